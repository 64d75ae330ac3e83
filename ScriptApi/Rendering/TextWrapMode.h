#pragma once
// HorizontalWrapMode and VerticalWrapMode: whether text that runs past its extents wraps (or is cut
// off) or overflows them.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine
{
enum class HorizontalWrapMode : int32_t
{
    Wrap = 0,
    Overflow = 1,
};
MANAGED_ENUM_DECL(HorizontalWrapMode)

enum class VerticalWrapMode : int32_t
{
    Truncate = 0,
    Overflow = 1,
};
MANAGED_ENUM_DECL(VerticalWrapMode)
}  // namespace ZelvoEngine
