#pragma once
// Records of the animator's constants placed in an allocator, as the fixtures build them.

#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"

namespace animatorfixtures
{
template <class T>
T* NewRecord(stridon::memory::Allocator& allocator)
{
    return new (allocator.Allocate(sizeof(T), alignof(T))) T();
}
}  // namespace animatorfixtures
