#pragma once
// One glyph of a font: where it lies in the font texture, the quad drawn
// relative to the pen and the advance. index, uv, vert, width and flipped are
// stored; size, style and lastUsedFrame exist only at run time.

#include <cstdint>

#include "Runtime/Math/Rectf.h"

struct CharacterInfo
{
    // The character code after case conversion minus the font's start offset; -1: empty.
    uint32_t index = 0xFFFFFFFFu;
    // In texture coordinates; rendered glyphs have a negative height.
    Rectf uv;
    // Pixels relative to the pen: left, top, width, height (negative: extends downward).
    Rectf vert;
    float width = 0.0f;
    // 0: the font's default size.
    int32_t size = 0;
    // Bit 0 bold, bit 1 italic.
    int32_t style = 0;
    int32_t lastUsedFrame = 0;
    // The glyph's pixels are stored transposed in the texture.
    bool flipped = false;
};

// Glyph order of the font's other-glyph list: index (unsigned), size (signed), style (unsigned).
inline bool CharacterKeyLess(const CharacterInfo& a, const CharacterInfo& b)
{
    if (a.index != b.index)
        return a.index < b.index;
    if (a.size != b.size)
        return a.size < b.size;
    return static_cast<uint32_t>(a.style) < static_cast<uint32_t>(b.style);
}

inline bool SameCharacterKey(const CharacterInfo& a, const CharacterInfo& b)
{
    return a.index == b.index && a.size == b.size && a.style == b.style;
}
