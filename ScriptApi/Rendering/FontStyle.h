#pragma once
// FontStyle: the style a dynamic font renders its glyphs in.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine
{
enum class FontStyle : int32_t
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};
MANAGED_ENUM_DECL(FontStyle)
}  // namespace ZelvoEngine
