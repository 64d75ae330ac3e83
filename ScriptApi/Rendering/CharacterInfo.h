#pragma once
// ZelvoEngine.CharacterInfo: one glyph of a font as script code sees it: its lookup index, where it
// lies in the font texture (uv, in texture coordinates) and the quad drawn relative to the pen
// (vert, in pixels), its advance, the pixel size and style it was rendered for (size 0: the font's
// own) and whether its pixels lie transposed in the texture.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/FontStyle.h"

namespace ZelvoEngine
{
struct CharacterInfo
{
    MANAGED_VALUE_TYPE(CharacterInfo)
    int32_t index = 0;
    Rect uv;
    Rect vert;
    float width = 0;
    int32_t size = 0;
    FontStyle style = FontStyle::Normal;
    bool flipped = false;
};
}  // namespace ZelvoEngine
