#pragma once
// Fonts by name and the size of a text in a font. A name stands for a face
// (the shapes' advances and vertical metrics, in ems) registered under it;
// "OpenSans" and "OpenSans-CondensedBold" are the system's Open Sans files and
// "GrumblewingText" its DejaVu Sans (Platform/FontFiles), read through
// FreeType at first use. Tests
// register faces of their own, such as a fixed-advance face whose widths are
// computed by hand. Main thread.
//
// Widths are the sums of the advances (no kerning); a line is as tall as the
// face's line height.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Geometry.h"

namespace uikit
{
// A glyph's coverage: 8-bit rows top first, its top left corner at (left, -top) pixels from the
// pen on the baseline (y down).
struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

class FontFace
{
public:
    virtual ~FontFace() = default;
    // The advance of a code point, in ems.
    virtual double AdvanceEm(uint32_t codePoint) = 0;
    // Above the baseline (positive) and below it (negative), in ems.
    virtual double AscenderEm() const = 0;
    virtual double DescenderEm() const = 0;
    virtual double LineHeightEm() const = 0;
    // The code point's coverage at a size in pixels per em; false when nothing is drawn for it
    // (a space, or a face that only measures).
    virtual bool RenderGlyph(uint32_t codePoint, double pixelsPerEm, GlyphBitmap& glyph);
};


// Null (with the reason in error) when the file is not a font FreeType reads.
std::shared_ptr<FontFace> MakeFreeTypeFace(const std::string& path, std::string& error);
// Every code point advances the same; a line is ascender - descender high. It draws each code
// point but the space as a box its advance wide, from the baseline up to the ascender.
std::shared_ptr<FontFace> MakeFixedAdvanceFace(double advanceEm, double ascenderEm, double descenderEm);

// Replaces what the name stood for; null removes it.
void RegisterFontFace(const std::string& name, std::shared_ptr<FontFace> face);
// Forgets every registration: the system faces are read again at next use.
void ResetFontFaces();
// The face of a name; an unknown name, or a system file that cannot be read,
// gives a fallback face of half-em advances.
std::shared_ptr<FontFace> FindFontFace(const std::string& name);

struct Font
{
    std::string name;
    double pointSize = 12.0;

    Font WithSize(double size) const { return Font{name, size}; }
    bool operator==(const Font& other) const { return name == other.name && pointSize == other.pointSize; }
};

// One line: the advances' sum and the line height.
Size TextSize(const std::string& utf8, const Font& font);
// Broken into lines no wider than the limit's width (at spaces, inside a word
// only when it alone is too wide); maxLines 0 means any number. The height is
// that of the lines that fit in the limit's height (at least one).
Size TextSizeInBox(const std::string& utf8, const Font& font, Size limit, int maxLines);
// One line of broken text: code points [begin, end) of the text, and its width in points.
struct TextLine
{
    size_t begin = 0;
    size_t end = 0;
    double width = 0.0;
};
std::vector<uint32_t> DecodeUTF8(const std::string& utf8);
// The lines as TextSizeInBox breaks them within the width, at most maxLines (0: all).
std::vector<TextLine> BreakTextLines(const std::vector<uint32_t>& codePoints, const Font& font, double width,
                                     size_t maxLines);
double FontAscender(const Font& font);
double FontDescender(const Font& font);
double FontLineHeight(const Font& font);

// The next code point of UTF-8 text at offset (moved past it); a malformed
// byte gives U+FFFD and moves one byte.
uint32_t NextCodePoint(const std::string& utf8, size_t& offset);
// Where the last character of UTF-8 text starts (backed over continuation bytes); 0 when empty.
size_t LastCharacterStart(const std::string& utf8);
}  // namespace uikit
