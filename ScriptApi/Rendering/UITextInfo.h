#pragma once
// The per-character and per-line records a text generator fills: UICharInfo (cursor position and
// width of one character) and UILineInfo (first character and height of one line), laid out as
// the engine copies them.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine
{
struct UICharInfo
{
    MANAGED_VALUE_TYPE(UICharInfo)
    Vector2 cursorPos;
    float charWidth = 0;
};

struct UILineInfo
{
    MANAGED_VALUE_TYPE(UILineInfo)
    int32_t startCharIdx = 0;
    int32_t height = 0;
};
}  // namespace ZelvoEngine
