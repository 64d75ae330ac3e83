/*
 * Lays text out in lines and paints them into a premultiplied BGRA picture of the visible part of
 * the text's box. DrawTextPicture settles the picture's size, LinesOf chooses the ranges of text
 * to show, and DrawLine moves a pen along each range and passes the glyphs to Blend. Layout is in
 * points from the box's top left corner; scale and the visible offset come in only when a glyph is
 * placed. Lines are indexes into the text decoded once at the start, so they are valid only
 * together with that vector.
 */
#include "Platform/UIKit/TextPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/UIKit/Label.h"

namespace uikit
{
namespace
{
constexpr uint32_t kEllipsis = 0x2026;

// A line as it is drawn: code points of the text, then maybe an ellipsis.
struct ShownLine
{
    // Half-open range of code points, not bytes. The width includes the ellipsis when there is
    // one, which alignment relies on.
    size_t begin = 0;
    size_t end = 0;
    bool ellipsis = false;
    double width = 0.0;
};

double Advance(FontFace& face, uint32_t codePoint, double size) { return face.AdvanceEm(codePoint) * size; }

// The longest start of [begin, end) that fits the width with an ellipsis after it.
ShownLine CutWithEllipsis(const std::vector<uint32_t>& text, size_t begin, size_t end, FontFace& face, double size,
                          double width)
{
    // The ellipsis is paid for first. If it takes 10, each character 8 and the width is 35, the
    // sum goes 18, 26, 34 and stops before 42, so three characters stay. The ellipsis is kept even
    // when it alone is too wide.
    ShownLine line{begin, begin, true, Advance(face, kEllipsis, size)};
    while (line.end < end && line.width + Advance(face, text[line.end], size) <= width)
        line.width += Advance(face, text[line.end++], size);
    return line;
}

size_t LineEnd(const std::vector<uint32_t>& text, size_t begin)
{
    // The line break itself is left out; without one the end is the size of the text.
    size_t end = begin;
    while (end < text.size() && text[end] != '\n')
        ++end;
    return end;
}

// One line: the text up to its first line break, cut with an ellipsis when asked and too wide.
ShownLine OneLine(const std::vector<uint32_t>& text, FontFace& face, double size, double width, int mode)
{
    const size_t end = LineEnd(text, 0);
    ShownLine line{0, 0, false, 0.0};
    // Summed only while it may still fit, unless the whole width is needed to place it.
    const bool cuts = mode == kLineBreakTruncateTail;
    while (line.end < end)
    {
        line.width += Advance(face, text[line.end++], size);
        // Tested after adding, so a line exactly as wide as the box is not cut.
        if (cuts && line.width > width)
            return CutWithEllipsis(text, 0, end, face, size, width);
    }
    return line;
}

std::vector<ShownLine> LinesOf(const std::vector<uint32_t>& text, const TextDrawing& drawing, FontFace& face)
{
    const double size = drawing.font.pointSize;
    // A limit of one line takes neither wrapping nor the box's height into account.
    if (drawing.numberOfLines == 1)
        return {OneLine(text, face, size, drawing.box.width, drawing.lineBreakMode)};
    const double lineHeight = face.LineHeightEm() * size;
    // Only whole lines count: a height of 50 with lines of 20 gives 2. The clamp keeps one line
    // even in a box too low for it, and bounds the value before it is cast to an integer.
    const double fit = lineHeight > 0.0 ? std::floor(drawing.box.height / lineHeight) : 1.0;
    size_t cap = static_cast<size_t>(std::clamp(fit, 1.0, 1.0e6));
    // Zero or less sets no limit of its own, leaving the one from the height.
    if (drawing.numberOfLines > 0)
        cap = std::min(cap, static_cast<size_t>(drawing.numberOfLines));
    std::vector<ShownLine> shown;
    for (const TextLine& line : BreakTextLines(text, drawing.font, drawing.box.width, cap))
        shown.push_back(ShownLine{line.begin, line.end, false, line.width});
    if (shown.empty())
        return shown;
    // Text left after the last line that shows: that line ends in an ellipsis.
    ShownLine& last = shown.back();
    // Spaces alone are not worth an ellipsis, but a line break is not skipped and does count as
    // text left.
    size_t rest = last.end;
    while (rest < text.size() && text[rest] == ' ')
        ++rest;
    // The last line is measured again from its start up to the next line break, so it can show
    // part of a word that wrapping had moved to the next line.
    if (drawing.lineBreakMode == kLineBreakTruncateTail && rest < text.size())
        last = CutWithEllipsis(text, last.begin, LineEnd(text, last.begin), face, size, drawing.box.width);
    return shown;
}

// Coverage into premultiplied BGRA, source over.
void Blend(LayerImage& picture, const GlyphBitmap& glyph, int x, int y, const Color& color)
{
    const double alpha = std::clamp(color.alpha, 0.0, 1.0);
    const double channels[3] = {color.blue, color.green, color.red};
    // Starting at -y skips the rows above the picture: with y at -3 the first row drawn is glyph
    // row 3. Columns work the same way, so no index falls outside the picture.
    for (int row = std::max(0, -y); row < glyph.height && y + row < picture.height; ++row)
        for (int column = std::max(0, -x); column < glyph.width && x + column < picture.width; ++column)
        {
            const double coverage = glyph.coverage[static_cast<size_t>(row) * glyph.width + column] / 255.0 * alpha;
            if (coverage <= 0.0)
                continue;
            uint8_t* pixel = &picture.bgra[(static_cast<size_t>(y + row) * picture.width + (x + column)) * 4];
            // Colour and old pixel share the weight. White at full coverage and alpha 0.5 over a
            // byte of 100 gives 127.5 + 50, rounded to 178.
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<uint8_t>(std::lround(std::clamp(channels[c], 0.0, 1.0) * coverage * 255.0 +
                                                            pixel[c] * (1.0 - coverage)));
            // Alpha uses the same weights as the colours, which keeps the pixel premultiplied.
            pixel[3] = static_cast<uint8_t>(std::lround(coverage * 255.0 + pixel[3] * (1.0 - coverage)));
        }
}

// In a box 100 wide a line of 60 starts at 20 when centred and at 40 when right-aligned. A line
// wider than the box gets a negative start and sticks out.
double LineStart(const ShownLine& line, const TextDrawing& drawing)
{
    if (drawing.alignment == kTextAlignmentCenter)
        return (drawing.box.width - line.width) / 2.0;
    if (drawing.alignment == kTextAlignmentRight)
        return drawing.box.width - line.width;
    return 0.0;
}

// Draws the line's glyphs that fall inside the picture; the pen is in points of the box.
void DrawLine(LayerImage& picture, const std::vector<uint32_t>& text, const ShownLine& line, double baseline,
              const TextDrawing& drawing, const Rect& visible, FontFace& face)
{
    const double size = drawing.font.pointSize;
    const double scale = drawing.scale;
    double pen = LineStart(line, drawing);
    // Rounded once for the line, so its glyphs all sit on the same pixel row.
    const int y = static_cast<int>(std::lround((baseline - visible.y) * scale));
    GlyphBitmap glyph;
    const auto draw = [&](uint32_t codePoint) {
        const double advance = Advance(face, codePoint, size);
        // A glyph wholly left of the visible part is not rendered, but the pen still moves on, so
        // the glyphs after it keep their places.
        if (pen + advance >= visible.x && face.RenderGlyph(codePoint, size * scale, glyph))
            Blend(picture, glyph, static_cast<int>(std::lround((pen - visible.x) * scale)) + glyph.left, y - glyph.top,
                  drawing.color);
        pen += advance;
    };
    // Nothing past the right edge can show, so a long line stops there.
    for (size_t i = line.begin; i < line.end && pen < visible.x + visible.width; ++i)
        draw(text[i]);
    if (line.ellipsis && pen < visible.x + visible.width)
        draw(kEllipsis);
}
}  // namespace

std::shared_ptr<LayerImage> DrawTextPicture(const TextDrawing& drawing)
{
    Rect visible = drawing.visible;
    // An empty visible rectangle stands for the whole box.
    if (visible.width <= 0.0 || visible.height <= 0.0)
        visible = Rect{0.0, 0.0, drawing.box.width, drawing.box.height};
    const double scale = drawing.scale > 0.0 ? drawing.scale : 1.0;
    const double widthPixels = std::ceil(visible.width * scale);
    const double heightPixels = std::ceil(visible.height * scale);
    // Written as a negated test so that a size that is not a number is refused too, as any
    // comparison with it is false.
    if (!(widthPixels >= 1.0 && heightPixels >= 1.0) || drawing.font.pointSize <= 0.0)
        return nullptr;
    auto picture = std::make_shared<LayerImage>();
    // Limited while still a double, so a huge box does not overflow the conversion to int.
    picture->width = static_cast<int>(std::min<double>(widthPixels, kLargestTextPictureSide));
    picture->height = static_cast<int>(std::min<double>(heightPixels, kLargestTextPictureSide));
    // Starts fully transparent, since Blend mixes each glyph with what is already there.
    picture->bgra.assign(static_cast<size_t>(picture->width) * picture->height * 4, 0);

    FontFace& face = *FindFontFace(drawing.font.name);
    const std::vector<uint32_t> text = DecodeUTF8(drawing.text);
    const std::vector<ShownLine> lines = LinesOf(text, drawing, face);
    const double lineHeight = face.LineHeightEm() * drawing.font.pointSize;
    // The block of lines is centred vertically: two lines of 20 in a box of 50 start at 5. Lines
    // taller than the box in total give a negative top.
    const double top = (drawing.box.height - lineHeight * static_cast<double>(lines.size())) / 2.0;
    const double ascender = face.AscenderEm() * drawing.font.pointSize;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const double lineTop = top + lineHeight * static_cast<double>(i);
        // Lines wholly above or below the visible part are skipped.
        if (lineTop + lineHeight < visible.y || lineTop > visible.y + visible.height)
            continue;
        DrawLine(*picture, text, lines[i], lineTop + ascender, drawing, visible, face);
    }
    return picture;
}
}  // namespace uikit
