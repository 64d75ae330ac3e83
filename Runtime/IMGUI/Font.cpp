/*
 * Answers glyph metric queries for static and dynamic fonts from two stores filled out of
 * m_CharacterRects on load. A query normalises size and style, turns the code into an index, then
 * reads either a directly indexed table or a list kept sorted for binary search. AwakeFromLoad has
 * to run first, since it upgrades old metrics, fills both stores and, for a dynamic font, loads
 * the faces and resets the glyph texture. IsCharacterCached also stamps the glyph it finds with
 * the global font frame count.
 */
#include "Runtime/IMGUI/Font.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/IMGUI/FontFaceCache.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Textures/Texture.h"

namespace font_detail
{
int32_t g_FontFrameCount = 0;

CharacterInfo EmptyCharacter()
{
    return CharacterInfo();
}

// The index is unsigned, so a negative character index arrives as a huge value and fails the range
// test instead of reading before the table.
bool InAsciiTable(uint32_t index, int32_t size, int32_t style)
{
    return index < static_cast<uint32_t>(Font::kAsciiTableSize) && size == 0 && style == 0;
}
}

using namespace font_detail;

int32_t GetFontFrameCount()
{
    return g_FontFrameCount;
}

void AdvanceFontFrameCount()
{
    ++g_FontFrameCount;
}

// The table gets its full 256 entries here, so indexing it is valid even before anything is
// loaded.
Font::Font(MemoryLabel label) : NamedObject(label), m_AsciiTable(kAsciiTableSize, EmptyCharacter()) {}

// Defined here, where FontFaceCache is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
Font::~Font() = default;

FontFaceCache& Font::GetFaceCache()
{
    // Created on the first request and owned by the font, so a font that never asks for faces has
    // no cache.
    if (m_FaceCache == nullptr)
        m_FaceCache = std::make_unique<FontFaceCache>();
    return *m_FaceCache;
}

void Font::Reset()
{
    NamedObject::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

Material* Font::GetMaterial() const
{
    return PPtr<Material>(m_DefaultMaterial).Get();
}

Texture* Font::GetTexture() const
{
    return PPtr<Texture>(m_Texture).Get();
}

// ---- lookup ----

int32_t Font::GetCharacterIndex(int32_t code) const
{
    if (m_ConvertCase == 2)
    {
        // Only the low byte takes part and it is read back as signed: 'A' (0x41) becomes 0x61,
        // while 0xE9 becomes -23. Codes pass unchanged in modes other than 1 and 2, the dynamic
        // one included.
        int32_t low = code & 0xFF;
        if (low >= 'A' && low <= 'Z')
            low += 0x20;
        code = static_cast<int8_t>(static_cast<uint8_t>(low));
    }
    else if (m_ConvertCase == 1)
    {
        int32_t low = code & 0xFF;
        if (low >= 'a' && low <= 'z')
            low &= ~0x20;
        code = static_cast<int8_t>(static_cast<uint8_t>(low));
    }
    // Subtracting as unsigned keeps wraparound defined. With offset 32 and no case conversion, 'A'
    // (65) gives 33 and code 10 gives -22.
    return static_cast<int32_t>(static_cast<uint32_t>(code) - static_cast<uint32_t>(m_AsciiStartOffset));
}

void Font::NormalizeSizeAndStyle(int32_t& size, int32_t& style) const
{
    // Done before the static check, so asking a static font of size 16 for size 16 raises no
    // warning. It also gives default-size glyphs a single key, the one the table accepts.
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        WarningStringObject("Font size and style overrides are only supported for dynamic fonts.", GetInstanceID());
        size = 0;
        style = 0;
    }
}

const CharacterInfo* Font::FindCharacter(uint32_t index, int32_t size, int32_t style) const
{
    if (InAsciiTable(index, size, style))
        return &m_AsciiTable[index];
    // The cast is harmless because the search changes nothing; the non-const result serves
    // IsCharacterCached, which writes the frame stamp.
    return const_cast<Font*>(this)->FindListCharacter(index, size, style);
}

CharacterInfo* Font::FindListCharacter(uint32_t index, int32_t size, int32_t style)
{
    CharacterInfo key;
    key.index = index;
    key.size = size;
    key.style = style;
    // lower_bound yields the first entry not less than the key, which may be another glyph, hence
    // the equality test. The returned pointer goes stale once the list is inserted into.
    auto it = std::lower_bound(m_OtherGlyphs.begin(), m_OtherGlyphs.end(), key, CharacterKeyLess);
    if (it == m_OtherGlyphs.end() || !SameCharacterKey(*it, key))
        return nullptr;
    return &*it;
}

void Font::GetCharacterRects(int32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped) const
{
    GetCharacterRectsAndAdvance(code, size, style, vert, uv, flipped);
}

float Font::GetCharacterRectsAndAdvance(int32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv,
                                        bool& flipped) const
{
    NormalizeSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacter(static_cast<uint32_t>(GetCharacterIndex(code)), size, style);
    if (info == nullptr)
    {
        vert = Rectf();
        uv = Rectf();
        flipped = false;
        return 0.0f;
    }
    vert = info->vert;
    uv = info->uv;
    flipped = info->flipped;
    return info->width * m_Kerning;
}

float Font::GetCharacterAdvance(int32_t code, int32_t size, int32_t style) const
{
    NormalizeSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacter(static_cast<uint32_t>(GetCharacterIndex(code)), size, style);
    return info != nullptr ? info->width * m_Kerning : 0.0f;
}

bool Font::IsCharacterCached(int32_t code, int32_t size, int32_t style)
{
    NormalizeSizeAndStyle(size, style);
    const uint32_t index = static_cast<uint32_t>(GetCharacterIndex(code));
    // Table slots always exist, so a zero width is what marks one as absent.
    if (InAsciiTable(index, size, style) && m_AsciiTable[index].width != 0.0f)
    {
        m_AsciiTable[index].lastUsedFrame = g_FontFrameCount;
        return true;
    }
    CharacterInfo* info = FindListCharacter(index, size, style);
    if (info == nullptr)
        return false;
    info->lastUsedFrame = g_FontFrameCount;
    return true;
}

bool Font::HasCharacter(int32_t code, int32_t size, int32_t style)
{
    // Answered without a lookup or a frame stamp, so true does not mean the glyph is already in
    // the texture.
    if (IsDynamic())
        return code >= 32;
    return IsCharacterCached(code, size, style);
}

float Font::GetLineSpacingForSize(int32_t size) const
{
    // Size 0 means the default size, and a zero m_FontSize must not reach the division. Spacing 20
    // at font size 16 gives 40 for size 32; SizeForLineSpacing turns 40 back into 32.
    if (size == 0 || m_FontSize == 0)
        return m_LineSpacing;
    return m_LineSpacing * static_cast<float>(size) / static_cast<float>(m_FontSize);
}

float Font::SizeForLineSpacing(float lineSpacing) const
{
    return static_cast<float>(m_FontSize) * lineSpacing / m_LineSpacing;
}

void Font::InsertCharacterInfo(const CharacterInfo& info)
{
    // Duplicates differ by store: a later table entry replaces the earlier one, while the list
    // keeps the first.
    if (InAsciiTable(info.index, info.size, info.style))
    {
        m_AsciiTable[info.index] = info;
        return;
    }
    auto it = std::lower_bound(m_OtherGlyphs.begin(), m_OtherGlyphs.end(), info, CharacterKeyLess);
    if (it != m_OtherGlyphs.end() && SameCharacterKey(*it, info))
        return;
    m_OtherGlyphs.insert(it, info);
}

void Font::RebuildCharacterLookup()
{
    m_AsciiTable.assign(kAsciiTableSize, EmptyCharacter());
    m_OtherGlyphs.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& info = m_CharacterRects[i];
        // An all-ones index means the glyph's position is its index, so the sixth entry gets 5. It
        // is written back to m_CharacterRects, not just to the copy inserted.
        if (info.index == 0xFFFFFFFFu)
            info.index = static_cast<uint32_t>(i);
        InsertCharacterInfo(info);
    }
}

// ---- loading ----

void Font::ConvertOldMetrics()
{
    Texture* texture = GetTexture();
    if (texture == nullptr)
        if (Material* material = GetMaterial())
            texture = material->GetTexture(Tintforge::GetPropertyID("_MainTex"));
    // A scale of -1 with a 256-wide texture gives 1/256, so a width of 0.05 becomes 12.8. Without
    // a usable texture the factor is 1 and widths and line spacing keep their values.
    const float factor =
        texture != nullptr && texture->GetDataWidth() > 0 ? -m_PixelScale / static_cast<float>(texture->GetDataWidth()) : 1.0f;
    // Now positive, so the next awake does not convert the same metrics again.
    m_PixelScale = factor;
    for (CharacterInfo& info : m_CharacterRects)
    {
        info.vert = Rectf(0, 0, 1.0f / factor, -1.0f / factor);
        info.width = info.width / factor;
    }
    m_LineSpacing = m_LineSpacing / factor;
}

void Font::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    // Must precede the rebuild, which copies each CharacterInfo: converting afterwards would leave
    // old values in the lookup stores.
    if (m_PixelScale < 0.0f)
        ConvertOldMetrics();
    RebuildCharacterLookup();
    if (IsDynamic() && m_FontNames.empty())
    {
        ErrorStringObject("Font does not contain font names!", GetInstanceID());
        m_FontNames.push_back("Arial");
    }
    if (IsDynamic())
    {
        // Text of the default size renders at this size: none is drawn at 0 or below.
        if (m_FontSize <= 0)
            ErrorStringObject(FormatString("Dynamic font '%s' has font size %d: text of its default size is not drawn",
                                           GetName(), m_FontSize),
                              GetInstanceID());
        LoadFaceFromFontData();
        ResetGlyphTexture();
    }
}

namespace font_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kFontClassID, kNamedObjectClassID, "Font", sizeof(Font), ProduceObject<Font>, false);
}
}

void RegisterFontClass()
{
    RegisterClassCallbacks(kFontClassID, font_detail::RegisterClass, StartFontServices, nullptr, StopFontServices);
}
