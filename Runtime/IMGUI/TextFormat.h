#pragma once
// One entry of the layout's format stack and one parsed rich-text tag.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Rectf.h"

enum TextFormatFlags
{
    kFormatBold = 1,
    kFormatItalic = 2,
    kFormatColor = 4,
    kFormatSize = 8,
    kFormatMaterial = 16,
    kFormatQuad = 32,
    kFormatClosing = 0x8000,
};

struct TextFormat
{
    // Bit 0 bold, bit 1 italic.
    int32_t style = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    // Pixels; 0: the font's default size.
    int32_t size = 0;
    // The sub-mesh, 0..7.
    int32_t material = 0;
    // A quad tag's texture rectangle.
    Rectf quadRect = Rectf(0, 0, 1, 1);
};

struct TextFormatChange
{
    // UTF-16 index of the tag's '<' and the code units it takes.
    int32_t position = 0;
    int32_t length = 0;
    TextFormat format;
    int32_t flags = kFormatClosing;
};

// Pushes the format a tag opens on the stack, or pops it for a closing tag (the base entry stays).
void ApplyTextFormatChange(std::vector<TextFormat>& stack, const TextFormatChange& change);
