#pragma once
// A writer of tiny TrueType fonts for tests. Every glyph is one filled
// rectangle in font units; with units per em a multiple of the pixel size and
// edges on multiples of unitsPerEm / size, the rendered coverage is exactly 0
// or 255. A collection writes several faces into one file.

#include <cstdint>
#include <string>
#include <vector>

struct BoxGlyph
{
    uint16_t code = 0;
    // Font units; an empty box (x0 == x1) has no outline.
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint16_t advance = 0;
};

struct BoxFontFace
{
    std::string familyName = "Box";
    std::string styleName = "Regular";
    bool bold = false;
    bool italic = false;
    uint16_t unitsPerEm = 1024;
    int16_t ascender = 768;
    int16_t descender = -256;
    std::vector<BoxGlyph> glyphs;
};

// One face: a ".ttf" file's bytes.
std::vector<char> WriteBoxFont(const BoxFontFace& face);
// Several faces: a ".ttc" collection's bytes, face i the i-th entry.
std::vector<char> WriteBoxFontCollection(const std::vector<BoxFontFace>& faces);
// The printable ASCII range 32..126, each glyph a box of unitsPerEm / 2 wide
// (one eighth margin left) and ascender high on the baseline; space is empty.
std::vector<BoxGlyph> AsciiBoxGlyphs(uint16_t unitsPerEm, int16_t ascender);
// Writes bytes to a path; false on failure.
bool WriteFileBytes(const std::string& path, const std::vector<char>& bytes);
