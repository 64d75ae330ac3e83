#include "Platform/UIKit/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <vector>

namespace uikit
{
namespace
{
const char* const kSystemFontFolder = "/usr/share/fonts/truetype/open-sans/";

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

private:
    double m_Advance;
    double m_Ascender;
    double m_Descender;
};

class FreeTypeFace : public FontFace
{
public:
    ~FreeTypeFace() override
    {
        if (m_Face != nullptr)
            FT_Done_Face(m_Face);
        if (m_Library != nullptr)
            FT_Done_FreeType(m_Library);
    }

    bool Open(const std::string& path, std::string& error)
    {
        if (FT_Init_FreeType(&m_Library) != 0)
        {
            error = "FreeType could not start";
            return false;
        }
        if (FT_New_Face(m_Library, path.c_str(), 0, &m_Face) != 0 || m_Face->units_per_EM == 0)
        {
            error = "not a readable font file: " + path;
            return false;
        }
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

private:
    double Measure(uint32_t codePoint)
    {
        FT_Fixed advance = 0;
        const FT_UInt glyph = FT_Get_Char_Index(m_Face, codePoint);
        if (FT_Get_Advance(m_Face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
            return 0.0;
        return static_cast<double>(advance) / m_Face->units_per_EM;
    }

    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    double m_Ascender = 0.0;
    double m_Descender = 0.0;
    double m_LineHeight = 0.0;
    std::array<float, 128> m_Ascii{};
    std::unordered_map<uint32_t, double> m_Other;
};

std::map<std::string, std::shared_ptr<FontFace>>& Faces()
{
    static auto* faces = new std::map<std::string, std::shared_ptr<FontFace>>();
    return *faces;
}

std::shared_ptr<FontFace> SystemFace(const std::string& name)
{
    const char* file = nullptr;
    if (name == "OpenSans")
        file = "OpenSans-Regular.ttf";
    else if (name == "OpenSans-CondensedBold")
        file = "OpenSans-CondBold.ttf";
    std::string error;
    // The sharing views' text face is a system face under another name.
    if (name == "GrumblewingText")
        return MakeFreeTypeFace("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error);
    if (file == nullptr)
        return nullptr;
    return MakeFreeTypeFace(std::string(kSystemFontFolder) + file, error);
}

double LineWidth(const std::vector<uint32_t>& codePoints, size_t begin, size_t end, FontFace& face, double size)
{
    double width = 0.0;
    for (size_t i = begin; i < end; ++i)
        width += face.AdvanceEm(codePoints[i]);
    return width * size;
}
}  // namespace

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

Size TextSizeInBox(const std::string& utf8, const Font& font, Size limit, int maxLines)
{
    FontFace& face = *FindFontFace(font.name);
    const double size = font.pointSize;
    std::vector<uint32_t> codePoints;
    for (size_t offset = 0; offset < utf8.size();)
        codePoints.push_back(NextCodePoint(utf8, offset));

    // Greedy breaking: each line takes the words that fit; a lone word that
    // does not fit is cut where the width runs out.
    std::vector<double> lineWidths;
    size_t begin = 0;
    while (begin < codePoints.size())
    {
        size_t end = begin;
        size_t lastBreak = begin;
        while (end < codePoints.size() && codePoints[end] != '\n')
        {
            if (LineWidth(codePoints, begin, end + 1, face, size) > limit.width)
                break;
            ++end;
            if (end < codePoints.size() && codePoints[end] == ' ')
                lastBreak = end;
        }
        if (end < codePoints.size() && codePoints[end] != '\n' && lastBreak > begin)
            end = lastBreak;
        if (end == begin && codePoints[end] != '\n')
            end = begin + 1;
        lineWidths.push_back(LineWidth(codePoints, begin, end, face, size));
        begin = end;
        while (begin < codePoints.size() && (codePoints[begin] == ' ' || codePoints[begin] == '\n'))
        {
            const bool newline = codePoints[begin] == '\n';
            ++begin;
            if (newline)
                break;
        }
    }
    if (lineWidths.empty())
        lineWidths.push_back(0.0);

    const double lineHeight = face.LineHeightEm() * size;
    size_t lines = lineWidths.size();
    if (maxLines > 0)
        lines = std::min(lines, static_cast<size_t>(maxLines));
    if (lineHeight > 0.0)
        lines = std::max<size_t>(1, std::min(lines, static_cast<size_t>(limit.height / lineHeight)));
    double width = 0.0;
    for (size_t i = 0; i < lines; ++i)
        width = std::max(width, lineWidths[i]);
    return Size{std::min(width, limit.width), lines * lineHeight};
}

double FontAscender(const Font& font) { return FindFontFace(font.name)->AscenderEm() * font.pointSize; }
double FontDescender(const Font& font) { return FindFontFace(font.name)->DescenderEm() * font.pointSize; }
double FontLineHeight(const Font& font) { return FindFontFace(font.name)->LineHeightEm() * font.pointSize; }
}  // namespace uikit
