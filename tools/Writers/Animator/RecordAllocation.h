#pragma once
// Records of the animator's constants placed in an allocator, as the builders make them.

#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"

namespace animatorbuilders
{
template <class T>
T* NewRecord(stridon::memory::Allocator& allocator)
{
    return new (allocator.Allocate(sizeof(T), alignof(T))) T();
}
}  // namespace animatorbuilders
