#pragma once
// ZelvoEngine.CacheIndex: one download disk cache as script code sees it: the cache folder's name,
// the bytes its entries use and when it expires (seconds since 1970).
#include <cstdint>

#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
struct CacheIndex
{
    MANAGED_VALUE_TYPE(CacheIndex)
    managed::Ref<managed::String> name;
    int64_t bytesUsed = 0;
    int64_t expires = 0;
};
}  // namespace ZelvoEngine
