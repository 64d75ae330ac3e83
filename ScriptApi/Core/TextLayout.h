#pragma once
// Where text sits: TextAnchor, the point of the text block placed at the element's position, and
// TextAlignment, how lines line up with each other.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
MANAGED_ENUM_DECL(TextAnchor)

enum class TextAlignment : int32_t {
    Left = 0,
    Center = 1,
    Right = 2,
};
MANAGED_ENUM_DECL(TextAlignment)

}  // namespace ZelvoEngine
