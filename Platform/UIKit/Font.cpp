#include "Platform/UIKit/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "Platform/FontFiles/FixedFonts.h"
#include "Platform/FontFiles/FontFaceLoader.h"

namespace uikit
{
namespace
{
class FixedAdvanceFace : public FontFace
{
public:
    FixedAdvanceFace(double advance, double ascender, double descender)
        : m_Advance(advance), m_Ascender(ascender), m_Descender(descender)
    {
    }
    double AdvanceEm(uint32_t) override { return m_Advance; }
    double AscenderEm() const override { return m_Ascender; }
    double DescenderEm() const override { return m_Descender; }
    double LineHeightEm() const override { return m_Ascender - m_Descender; }
    bool RenderGlyph(uint32_t codePoint, double pixelsPerEm, GlyphBitmap& glyph) override
    {
        if (codePoint == ' ' || codePoint == '\n')
            return false;
        glyph.width = static_cast<int>(std::lround(m_Advance * pixelsPerEm));
        glyph.height = static_cast<int>(std::lround(m_Ascender * pixelsPerEm));
        glyph.left = 0;
        glyph.top = glyph.height;
        glyph.coverage.assign(static_cast<size_t>(std::max(0, glyph.width)) * std::max(0, glyph.height), 255);
        return glyph.width > 0 && glyph.height > 0;
    }

private:
    double m_Advance;
    double m_Ascender;
    double m_Descender;
};

class FreeTypeFace : public FontFace
{
public:
    bool Open(const std::string& path, std::string& error)
    {
        m_Handle = fontfiles::OpenFontFace(path, error);
        m_Face = m_Handle.get();
        if (m_Face == nullptr)
            return false;
        const double units = m_Face->units_per_EM;
        m_Ascender = m_Face->ascender / units;
        m_Descender = m_Face->descender / units;
        m_LineHeight = m_Face->height / units;
        for (uint32_t codePoint = 0; codePoint < m_Ascii.size(); ++codePoint)
            m_Ascii[codePoint] = static_cast<float>(Measure(codePoint));
        return true;
    }

    double AdvanceEm(uint32_t codePoint) override
    {
        if (codePoint < m_Ascii.size())
            return m_Ascii[codePoint];
        auto found = m_Other.find(codePoint);
        if (found != m_Other.end())
            return found->second;
        const double advance = Measure(codePoint);
        m_Other.emplace(codePoint, advance);
        return advance;
    }
    double AscenderEm() const override { return m_Ascender; }
    double DescenderEm() const override { return m_Descender; }
    double LineHeightEm() const override { return m_LineHeight; }

    bool RenderGlyph(uint32_t codePoint, double pixelsPerEm, GlyphBitmap& glyph) override
    {
        const long size = std::lround(pixelsPerEm * 64.0);
        if (size <= 0 || size > kLargestGlyphSize * 64)
            return false;
        const uint64_t key = (static_cast<uint64_t>(codePoint) << 32) | static_cast<uint64_t>(size);
        auto found = m_Glyphs.find(key);
        if (found == m_Glyphs.end())
        {
            // The cache stays small: a long run of new glyphs starts it again.
            if (m_Glyphs.size() >= kGlyphCacheEntries)
                m_Glyphs.clear();
            found = m_Glyphs.emplace(key, Rasterize(codePoint, size)).first;
        }
        glyph = found->second;
        return glyph.width > 0 && glyph.height > 0;
    }

private:
    // Pixels per em; a bigger glyph is not drawn (no view shows one that big).
    static constexpr long kLargestGlyphSize = 1024;
    static constexpr size_t kGlyphCacheEntries = 4096;

    GlyphBitmap Rasterize(uint32_t codePoint, long size26Dot6)
    {
        GlyphBitmap glyph;
        // Whole pixels at 72 dots an inch: the size is in pixels; the same light hinting every run.
        if (FT_Set_Char_Size(m_Face, 0, size26Dot6, 72, 72) != 0 ||
            FT_Load_Char(m_Face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            return glyph;
        const FT_Bitmap& bitmap = m_Face->glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr)
            return glyph;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.left = m_Face->glyph->bitmap_left;
        glyph.top = m_Face->glyph->bitmap_top;
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
        for (int row = 0; row < glyph.height; ++row)
            std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, glyph.width,
                        glyph.coverage.begin() + static_cast<ptrdiff_t>(row) * glyph.width);
        return glyph;
    }

    double Measure(uint32_t codePoint)
    {
        FT_Fixed advance = 0;
        const FT_UInt glyph = FT_Get_Char_Index(m_Face, codePoint);
        if (FT_Get_Advance(m_Face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
            return 0.0;
        return static_cast<double>(advance) / m_Face->units_per_EM;
    }

    fontfiles::FontFaceHandle m_Handle;
    FT_Face m_Face = nullptr;
    double m_Ascender = 0.0;
    double m_Descender = 0.0;
    double m_LineHeight = 0.0;
    std::array<float, 128> m_Ascii{};
    std::unordered_map<uint32_t, double> m_Other;
    std::unordered_map<uint64_t, GlyphBitmap> m_Glyphs;
};

std::map<std::string, std::shared_ptr<FontFace>>& Faces()
{
    static auto* faces = new std::map<std::string, std::shared_ptr<FontFace>>();
    return *faces;
}

std::shared_ptr<FontFace> SystemFace(const std::string& name)
{
    using fontfiles::FixedFamily;
    using fontfiles::FixedStyle;
    std::string path;
    if (name == "OpenSans")
        path = fontfiles::FixedFontPath(FixedFamily::kOpenSans, FixedStyle::kRegular);
    else if (name == "OpenSans-CondensedBold")
        path = fontfiles::FixedFontPath(FixedFamily::kOpenSansCondensed, FixedStyle::kBold);
    // The sharing views' text face is a system face under another name.
    else if (name == "GrumblewingText")
        path = fontfiles::FixedFontPath(FixedFamily::kDejaVuSans, FixedStyle::kRegular);
    std::string error;
    return path.empty() ? nullptr : MakeFreeTypeFace(path, error);
}

}  // namespace

bool FontFace::RenderGlyph(uint32_t, double, GlyphBitmap&) { return false; }

std::shared_ptr<FontFace> MakeFreeTypeFace(const std::string& path, std::string& error)
{
    auto face = std::make_shared<FreeTypeFace>();
    if (!face->Open(path, error))
        return nullptr;
    return face;
}

std::shared_ptr<FontFace> MakeFixedAdvanceFace(double advanceEm, double ascenderEm, double descenderEm)
{
    return std::make_shared<FixedAdvanceFace>(advanceEm, ascenderEm, descenderEm);
}

void RegisterFontFace(const std::string& name, std::shared_ptr<FontFace> face)
{
    if (face == nullptr)
        Faces().erase(name);
    else
        Faces()[name] = std::move(face);
}

void ResetFontFaces() { Faces().clear(); }

std::shared_ptr<FontFace> FindFontFace(const std::string& name)
{
    auto found = Faces().find(name);
    if (found != Faces().end())
        return found->second;
    std::shared_ptr<FontFace> face = SystemFace(name);
    if (face == nullptr)
        face = MakeFixedAdvanceFace(0.5, 0.8, -0.2);
    Faces()[name] = face;
    return face;
}

uint32_t NextCodePoint(const std::string& text, size_t& offset)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    int length = 0;
    uint32_t codePoint = 0;
    if (lead < 0x80)
    {
        ++offset;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        codePoint = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        codePoint = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        codePoint = lead & 0x07;
    }
    else
    {
        ++offset;
        return 0xFFFD;
    }
    if (offset + length > text.size())
    {
        ++offset;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i)
    {
        if ((byte(offset + i) & 0xC0) != 0x80)
        {
            ++offset;
            return 0xFFFD;
        }
        codePoint = (codePoint << 6) | (byte(offset + i) & 0x3F);
    }
    offset += length;
    return codePoint;
}

size_t LastCharacterStart(const std::string& utf8)
{
    if (utf8.empty())
        return 0;
    size_t start = utf8.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

Size TextSize(const std::string& utf8, const Font& font)
{
    FontFace& face = *FindFontFace(font.name);
    double width = 0.0;
    for (size_t offset = 0; offset < utf8.size();)
        width += face.AdvanceEm(NextCodePoint(utf8, offset));
    return Size{width * font.pointSize, face.LineHeightEm() * font.pointSize};
}

std::vector<uint32_t> DecodeUTF8(const std::string& utf8)
{
    std::vector<uint32_t> codePoints;
    codePoints.reserve(utf8.size());
    for (size_t offset = 0; offset < utf8.size();)
        codePoints.push_back(NextCodePoint(utf8, offset));
    return codePoints;
}

std::vector<TextLine> BreakTextLines(const std::vector<uint32_t>& codePoints, const Font& font, double width,
                                     size_t maxLines)
{
    FontFace& face = *FindFontFace(font.name);
    const double size = font.pointSize;
    // Greedy breaking: each line takes the words that fit; a lone word that
    // does not fit is cut where the width runs out. The advances are summed as
    // the line grows, so a long line costs its length once.
    std::vector<TextLine> lines;
    size_t begin = 0;
    while (begin < codePoints.size() && (maxLines == 0 || lines.size() < maxLines))
    {
        size_t end = begin;
        size_t lastBreak = begin;
        double ems = 0.0;
        double emsAtBreak = 0.0;
        while (end < codePoints.size() && codePoints[end] != '\n')
        {
            const double grown = ems + face.AdvanceEm(codePoints[end]);
            if (grown * size > width)
                break;
            ems = grown;
            ++end;
            if (end < codePoints.size() && codePoints[end] == ' ')
            {
                lastBreak = end;
                emsAtBreak = ems;
            }
        }
        if (end < codePoints.size() && codePoints[end] != '\n' && lastBreak > begin)
        {
            end = lastBreak;
            ems = emsAtBreak;
        }
        if (end == begin && codePoints[end] != '\n')
        {
            end = begin + 1;
            ems = face.AdvanceEm(codePoints[begin]);
        }
        lines.push_back(TextLine{begin, end, ems * size});
        begin = end;
        while (begin < codePoints.size() && (codePoints[begin] == ' ' || codePoints[begin] == '\n'))
        {
            const bool newline = codePoints[begin] == '\n';
            ++begin;
            if (newline)
                break;
        }
    }
    return lines;
}

Size TextSizeInBox(const std::string& utf8, const Font& font, Size limit, int maxLines)
{
    const double lineHeight = FontLineHeight(font);
    // Only the lines that can show are broken.
    size_t cap = maxLines > 0 ? static_cast<size_t>(maxLines) : 0;
    const double fit = lineHeight > 0.0 ? std::max(0.0, limit.height / lineHeight) : 0.0;
    if (lineHeight > 0.0 && fit < static_cast<double>(cap == 0 ? SIZE_MAX : cap))
        cap = std::max<size_t>(1, static_cast<size_t>(fit));
    std::vector<TextLine> lines = BreakTextLines(DecodeUTF8(utf8), font, limit.width, cap);
    if (lines.empty())
        lines.push_back(TextLine());
    double width = 0.0;
    for (const TextLine& line : lines)
        width = std::max(width, line.width);
    return Size{std::min(width, limit.width), lines.size() * lineHeight};
}

double FontAscender(const Font& font) { return FindFontFace(font.name)->AscenderEm() * font.pointSize; }
double FontDescender(const Font& font) { return FindFontFace(font.name)->DescenderEm() * font.pointSize; }
double FontLineHeight(const Font& font) { return FindFontFace(font.name)->LineHeightEm() * font.pointSize; }
}  // namespace uikit
