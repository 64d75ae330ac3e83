// The dynamic font's glyph texture: glyphs rendered with FreeType on demand,
// packed block by block into one Alpha8 texture that is rebuilt with the
// glyphs of the current frame when full, and grows when even those do not fit.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <bitset>
#include <bit>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/IMGUI/FontFaceCache.h"
#include "Runtime/IMGUI/GlyphClip.h"
#include "Runtime/IMGUI/GlyphRunSlots.h"
#include "Runtime/IMGUI/TextFormat.h"
#include "Runtime/IMGUI/TextMesh.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
int g_RebuildNesting = 0;
// Set by a reset made while text meshes are refreshed: meshes refreshed before it hold the old
// texture's coordinates.
bool g_ResetDuringRefresh = false;
// Two texts that fit only one at a time would take turns resetting the texture without end.
constexpr int kMaxRefreshRounds = 4;
constexpr int32_t kMaxGlyphTextureSize = 4096;

// Glyph pixel buffers kept between glyphs (fonts render on the main thread); one grown past the
// kept size for a huge glyph is let go.
constexpr size_t kKeptGlyphBufferBytes = 64 * 1024;
std::vector<uint8_t> g_SpareGlyphPixels;
std::vector<uint8_t> g_SpareTransposedPixels;

struct SpareGlyphBuffers
{
    std::vector<uint8_t>& pixels;
    std::vector<uint8_t>& transposed;

    static void Keep(std::vector<uint8_t>& buffer, std::vector<uint8_t>& spare)
    {
        if (buffer.capacity() <= kKeptGlyphBufferBytes)
            spare.swap(buffer);
    }
    ~SpareGlyphBuffers()
    {
        Keep(pixels, g_SpareGlyphPixels);
        Keep(transposed, g_SpareTransposedPixels);
    }
};

uint32_t GlyphTextureLimit()
{
    return static_cast<uint32_t>(std::clamp(GetDeviceCaps().maxTextureSize, 1, kMaxGlyphTextureSize));
}

void LogGlyphTextureFull(int32_t fontID)
{
    ErrorStringObject("Failed to generate dynamic font texture, because all the needed characters do not fit onto "
                      "a single texture. Try using less text or a smaller font size.",
                      fontID);
}

uint32_t NextPowerOfTwo(uint32_t v)
{
    return v == 0 ? 0 : std::bit_ceil(v);
}

bool UsesCpuUpdates()
{
    return GetDeviceCaps().fontTextureFlag;
}

int32_t LoadFlagsForMode(int32_t mode)
{
    switch (mode)
    {
    case 0:
    case 3:
        return FT_LOAD_NO_HINTING;
    case 1:
        return FT_LOAD_DEFAULT;
    case 2:
        return FT_LOAD_TARGET_MONO;
    default:
        ErrorString("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

// The first code unit from `from` on, before `end`, that is neither a control code nor an ASCII
// glyph already known: most code units of a text are, and need one test each.
int32_t SkipKnownAscii(const uint16_t* units, int32_t from, int32_t end, const std::bitset<128>& known)
{
    int32_t i = from;
    while (i < end)
    {
        const uint32_t code = units[i];
        if (code >= 128 || (code >= 32 && !known[code]))
            break;
        ++i;
    }
    return i;
}

}  // namespace

// ---- rendering ----

bool Font::RasterizeGlyph(int32_t code, int32_t size, int32_t style, GlyphBitmap& out)
{
    if (size == 0)
        size = m_FontSize;
    size = std::clamp(size, 0, kMaxGlyphPixelSize);
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr)
        return false;
    const uint32_t character = static_cast<uint16_t>(code);
    FT_UInt glyphIndex = 0;
    FT_Face face = FindFaceForCharacter(GetFaceCache(), m_FontNames, m_FallbackFonts, style, character, &glyphIndex);
    // No face of this font has it: the built-in font's faces may.
    Font* builtin = face == nullptr ? GetDefaultTextFont() : nullptr;
    if (builtin != nullptr && builtin != this)
        face = FindFaceForCharacter(builtin->GetFaceCache(), m_FontNames, builtin->m_FallbackFonts, style, character,
                                    &glyphIndex);
    if (face == nullptr)
        return false;

    FT_Matrix transform;
    transform.xx = (style & 1) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0 ? 0x14000 : 0x10000;
    transform.xy = (style & 2) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0 ? 0x4000 : 0;
    transform.yx = 0;
    transform.yy = 0x10000;
    FT_Set_Transform(face, &transform, nullptr);
    // Setting the size recomputes the face's scaled metrics: skip it when the face already has it.
    const bool sized = face->size != nullptr && face->size->metrics.x_ppem == size && face->size->metrics.y_ppem == size;
    if (!sized && FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, 72, 72) != 0)
        return false;
    const int32_t loadFlags = LoadFlagsForMode(m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, static_cast<FT_Render_Mode>(FT_LOAD_TARGET_MODE(loadFlags))) != 0)
        return false;

    const FT_Bitmap* bitmap = &slot->bitmap;
    bool scaleLevels = false;
    int32_t levels = 256;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        FT_Bitmap& target = GetFontConversionBitmap();
        if (FT_Bitmap_Convert(library, bitmap, &target, 4) != 0)
            return false;
        bitmap = &target;
        levels = target.num_grays;
        scaleLevels = levels != 256 && levels > 1;
    }

    out.width = bitmap->width;
    out.rows = bitmap->rows;
    out.pitch = out.width;
    out.vert = Rectf(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top) - m_Ascent,
                     static_cast<float>(bitmap->width), -static_cast<float>(bitmap->rows));
    out.advance = std::floor(static_cast<float>(slot->advance.x) / 64.0f + 0.5f);
    out.pixels.clear();
    if (out.width * out.rows == 0)
        return true;
    // Rows copied tightly top-down, whatever the sign of the pitch.
    const int pitch = bitmap->pitch;
    const uint8_t* top = pitch >= 0 ? bitmap->buffer : bitmap->buffer - ptrdiff_t(pitch) * (bitmap->rows - 1);
    const uint32_t width = out.width;
    if (!scaleLevels && pitch == static_cast<int>(width))
    {
        out.pixels.assign(top, top + size_t(width) * out.rows);
        return true;
    }
    out.pixels.resize(size_t(out.width) * out.rows);
    for (uint32_t y = 0; y < out.rows; ++y)
    {
        const uint8_t* row = top + ptrdiff_t(pitch) * y;
        uint8_t* dest = &out.pixels[size_t(y) * width];
        if (!scaleLevels)
        {
            std::memcpy(dest, row, width);
            continue;
        }
        for (uint32_t x = 0; x < width; ++x)
            dest[x] = static_cast<uint8_t>(row[x] * 255 / (levels - 1));
    }
    return true;
}

void Font::UploadGlyph(const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t rows)
{
    Texture2D* texture = dynamic_cast<Texture2D*>(GetTexture());
    GlyphClip clip;
    if (texture == nullptr ||
        !ClipGlyphToTexture(x, y, width, rows, int32_t(m_TexWidth), int32_t(m_TexHeight), clip))
        return;
    // Rows of clip.width pixels: the glyph itself unless the texture's edge cuts it.
    const bool whole = clip.sourceX == 0 && clip.sourceY == 0 && clip.width == width && clip.rows == rows;
    std::vector<uint8_t> clipped;
    if (!whole)
        clipped = CopyClippedGlyph(pixels, width, clip);
    const uint8_t* packed = whole ? pixels : clipped.data();
    if (UsesCpuUpdates())
    {
        ImageBuffer image;
        if (!texture->ExtractImage(image, 0, 0))
            return;
        ImageBuffer target = image.GetSubImage(clip.x, clip.y, clip.width, clip.rows);
        if (target.GetWidth() != clip.width || target.GetHeight() != clip.rows)
            return;
        for (int32_t row = 0; row < clip.rows; ++row)
            std::copy(packed + ptrdiff_t(row) * clip.width, packed + ptrdiff_t(row + 1) * clip.width,
                      target.GetRow(row));
        m_ImageDirty = true;
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const PlayerSettings* settings = GetPlayerSettings();
    const int colorSpace = settings != nullptr && settings->m_ActiveColorSpace == 1 ? texture->GetStoredColorSpace() : 0;
    device->UploadTextureSubData2D(texture->GetTextureID(), packed, 0, clip.x, clip.y, clip.width, clip.rows,
                                   kTexFormatAlpha8, colorSpace);
}

bool Font::PlaceGlyphInTexture(int32_t code, int32_t size, int32_t style)
{
    // The pixel buffers of the previous glyph are used again; a call made meanwhile (from script
    // code a font load runs) finds none spare and makes its own.
    GlyphBitmap glyph;
    std::vector<uint8_t> transposed;
    glyph.pixels.swap(g_SpareGlyphPixels);
    transposed.swap(g_SpareTransposedPixels);
    const SpareGlyphBuffers spare{glyph.pixels, transposed};

    const bool rendered = RasterizeGlyph(code, size, style | static_cast<int32_t>(m_DefaultStyle), glyph);
    if (!rendered || (glyph.pixels.empty() && glyph.width * glyph.rows != 0))
    {
        glyph.pixels.clear();
        glyph.width = glyph.rows = glyph.pitch = 0;
        glyph.vert = Rectf();
        glyph.advance = 0.0f;
    }

    bool flipped = false;
    uint32_t width = glyph.width, rows = glyph.rows;
    if (glyph.width > glyph.rows)
    {
        // Transposed and flipped, so that wide glyphs pack as tall cells.
        // Source (x, y) goes to (rows - 1 - y, width - 1 - x): along a source row, one target row up.
        transposed.resize(glyph.pixels.size());
        const size_t targetRow = glyph.rows;
        for (uint32_t y = 0; y < glyph.rows; ++y)
        {
            const uint8_t* source = glyph.pixels.data() + size_t(y) * glyph.width;
            size_t at = size_t(glyph.width - 1) * targetRow + (glyph.rows - 1 - y);
            for (uint32_t x = 0; x < glyph.width; ++x, at -= targetRow)
                transposed[at] = source[x];
        }
        std::swap(width, rows);
        flipped = true;
    }
    const std::vector<uint8_t>& stored = flipped ? transposed : glyph.pixels;

    // Padding and spacing come from stored files: sizes are summed wide, and a
    // cell no texture can hold is refused like one that does not fit.
    const int64_t wideWidth = int64_t(width) + m_CharacterSpacing + 2 * int64_t(m_CharacterPadding);
    const int64_t wideHeight = int64_t(rows) + m_CharacterSpacing + 2 * int64_t(m_CharacterPadding);
    if (std::max({std::abs(wideWidth), std::abs(wideHeight), std::abs(int64_t(m_CharacterPadding))}) >
        kMaxGlyphTextureSize)
        return false;
    const int32_t p = m_CharacterPadding;
    Rectf vert = glyph.vert;
    vert.x -= p;
    vert.y += p;
    vert.width += 2 * p;
    vert.height -= 2 * p;

    const int32_t cellWidth = static_cast<int32_t>(wideWidth);
    const int32_t cellHeight = static_cast<int32_t>(wideHeight);
    int32_t x = 0, y = 0;
    if (!PackCell(cellWidth, cellHeight, x, y))
        return false;
    const int32_t blocksPerRow = static_cast<int32_t>(m_TexWidth / m_BlockSize);
    const int32_t X = x + static_cast<int32_t>((m_BlockIndex % blocksPerRow) * m_BlockSize);
    const int32_t Y = y + static_cast<int32_t>((m_BlockIndex / blocksPerRow) * m_BlockSize);
    if (!stored.empty())
        UploadGlyph(stored.data(), X + p, Y + p, static_cast<int32_t>(width), static_cast<int32_t>(rows));

    const float texWidth = static_cast<float>(m_TexWidth), texHeight = static_cast<float>(m_TexHeight);
    const Rectf uv(X / texWidth, (Y + rows + 2.0f * p) / texHeight, (width + 2.0f * p) / texWidth,
                   -(rows + 2.0f * p) / texHeight);
    AddRenderedCharacter(uv, vert, code, flipped, size, style, glyph.advance);
    return true;
}

void Font::AddRenderedCharacter(const Rectf& uv, const Rectf& vert, int32_t code, bool flipped, int32_t size,
                                int32_t style, float advance)
{
    CharacterInfo info;
    info.index = static_cast<uint32_t>(code) - static_cast<uint32_t>(m_AsciiStartOffset);
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedFrame = GetFontFrameCount();
    info.flipped = flipped;
    m_CharacterRects.push_back(info);
    InsertCharacterInfo(info);
}

// ---- the texture ----

bool Font::ResetGlyphTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    RebuildCharacterLookup();
    const uint32_t limit = GlyphTextureLimit();
    if (m_TexWidth > limit || m_TexHeight > limit)
    {
        LogGlyphTextureFull(GetInstanceID());
        m_TexWidth = std::min(m_TexWidth, limit);
        m_TexHeight = std::min(m_TexHeight, limit);
        return false;
    }
    Texture2D* texture = dynamic_cast<Texture2D*>(GetTexture());
    if (texture == nullptr)
        return false;
    const bool cpu = UsesCpuUpdates();
    if (cpu)
        texture->SetIsReadable(true);
    else
        texture->SetIsUnreloadable(true);
    const int width = static_cast<int>(m_TexWidth), height = static_cast<int>(m_TexHeight);
    const bool sized = texture->GetDataWidth() == width && texture->GetDataHeight() == height &&
                       texture->GetTextureFormat() == kTexFormatAlpha8 && texture->GetRawImageData() != nullptr;
    if (!(sized && texture->IsUploaded()))
    {
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1, 0))
            return false;
        texture->Apply(false, false);
    }
    if (cpu)
    {
        std::fill(texture->GetRawImageData(), texture->GetRawImageData() + size_t(width) * height, uint8_t(0));
        texture->Apply(false, false);
    }
    else if (GfxDevice* device = GetGfxDevice())
    {
        const std::vector<uint8_t> zeros(size_t(width) * height, 0);
        device->UploadTextureSubData2D(texture->GetTextureID(), zeros.data(), 0, 0, 0, width, height,
                                       kTexFormatAlpha8, 0);
    }
    ResetGlyphPacking();
    m_BlockIndex = 0;
    m_BlockSize = std::min(m_TexWidth, std::max(m_BlockSize, NextPowerOfTwo(static_cast<uint32_t>(
                                                                 std::max(m_FontSize, 0)) * 8)));
    return true;
}

bool Font::GrowingPassesGlyphTextureLimit() const
{
    const uint32_t limit = GlyphTextureLimit();
    const uint32_t doubled = std::min(m_TexWidth, m_TexHeight);
    return m_TexWidth <= limit && m_TexHeight <= limit && uint64_t(doubled) * 2 > limit;
}

void Font::EnlargeGlyphTexture(int32_t largestSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    const uint32_t wanted = NextPowerOfTwo(static_cast<uint32_t>(std::clamp(largestSize, 0, kMaxGlyphPixelSize)) * 4);
    m_BlockSize = std::min(m_TexWidth, std::max(m_BlockSize, wanted));
}

void Font::CollectCharactersUsedThisFrame(std::vector<uint16_t>& text, std::vector<int32_t>& sizes,
                                          std::vector<int32_t>& styles) const
{
    sizes.assign(text.size(), -1);
    styles.assign(text.size(), -1);
    const int32_t frame = GetFontFrameCount();
    for (const CharacterInfo& info : m_CharacterRects)
    {
        // Lookups mark their own copy of the entry as used.
        const CharacterInfo* used = FindCharacter(info.index, info.size, info.style);
        if (used != nullptr && used->lastUsedFrame == frame)
        {
            // The stored index is the code less the start offset: add it back.
            text.push_back(static_cast<uint16_t>(info.index + static_cast<uint32_t>(m_AsciiStartOffset)));
            sizes.push_back(info.size);
            styles.push_back(info.style);
        }
    }
}

// One pass over a text: the code units it reads and what it has found so far.
struct Font::GlyphPass
{
    const uint16_t* units = nullptr;
    int32_t count = 0;
    // A re-request after a reset: the size and style each glyph the frame used was made at
    // (-1: the text's own), and no skipping over known ASCII runs.
    bool rerequest = false;
    const std::vector<int32_t>* charSizes = nullptr;
    const std::vector<int32_t>* charStyles = nullptr;
    // The largest size any pass so far asked for: the size the texture grows for.
    int32_t largestSize = 0;
    // ASCII codes already found or placed, per size and style: a pass places glyphs and drops
    // none, so each needs looking up once however often the text returns to its run.
    GlyphRunSlots<std::bitset<128>> present;
};

bool Font::PlaceTextGlyphs(GlyphPass& pass, int32_t size, int32_t style, const std::vector<TextFormatChange>& changes)
{
    pass.present = GlyphRunSlots<std::bitset<128>>();
    std::vector<TextFormat> format(1);
    format[0].size = size;
    format[0].style = style;
    size_t nextChange = 0;
    for (int32_t i = 0; i < pass.count;)
    {
        while (nextChange < changes.size() && changes[nextChange].position <= i)
        {
            ApplyTextFormatChange(format, changes[nextChange]);
            i += std::max(changes[nextChange].length, 0);
            ++nextChange;
        }
        if (i >= pass.count)
            break;
        // The code units up to the next tag share the format in force.
        const int32_t runEnd =
            nextChange < changes.size() ? std::min(pass.count, changes[nextChange].position) : pass.count;
        if (!PlaceRunGlyphs(pass, format.back(), i, runEnd))
            return false;
        i = runEnd;
    }
    return true;
}

bool Font::PlaceRunGlyphs(GlyphPass& pass, const TextFormat& format, int32_t from, int32_t runEnd)
{
    for (int32_t i = from; i < runEnd; ++i)
    {
        int32_t charSize = format.size;
        int32_t charStyle = format.style;
        if (pass.rerequest && i < static_cast<int32_t>(pass.charSizes->size()) && (*pass.charSizes)[i] != -1)
        {
            charSize = (*pass.charSizes)[i];
            charStyle = (*pass.charStyles)[i];
        }
        if (charSize == 0)
            charSize = m_FontSize;
        charSize = std::clamp(charSize, 0, kMaxGlyphPixelSize);
        // No glyph is made at size 0 (a font stored without its size).
        if (charSize == 0)
            continue;
        pass.largestSize = std::max(pass.largestSize, charSize);
        std::bitset<128>& known = pass.present.For(charSize, charStyle);
        if (!pass.rerequest)
            i = SkipKnownAscii(pass.units, i, runEnd, known);
        if (i >= runEnd)
            break;
        const int32_t code = pass.units[i];
        if (code < 32 || (code < 128 && known[static_cast<size_t>(code)]))
            continue;
        if (!IsCharacterCached(code, charSize, charStyle) && !PlaceGlyphInTexture(code, charSize, charStyle))
            return false;
        if (code < 128)
            known.set(static_cast<size_t>(code));
    }
    return true;
}

bool Font::RequestCharactersForText(const uint16_t* text, int32_t length, int32_t size, int32_t style,
                                    const std::vector<TextFormatChange>& changes)
{
    if (!IsDynamic())
        return true;
    if (dynamic_cast<Texture2D*>(GetTexture()) == nullptr && !ResetGlyphTexture())
        return false;
    // The caller's text is read in place; a re-request after a reset copies it once to append the
    // glyphs this frame used.
    std::vector<uint16_t> current;
    std::vector<int32_t> charSizes, charStyles;
    GlyphPass pass;
    pass.units = text;
    pass.count = std::max(length, 0);
    pass.charSizes = &charSizes;
    pass.charStyles = &charStyles;
    bool resetHappened = false;
    m_ImageDirty = false;
    while (!PlaceTextGlyphs(pass, size, style, changes))
    {
        if (!pass.rerequest)
        {
            current.assign(pass.units, pass.units + pass.count);
            CollectCharactersUsedThisFrame(current, charSizes, charStyles);
            pass.units = current.data();
            pass.count = static_cast<int32_t>(current.size());
            pass.rerequest = true;
        }
        else if (GrowingPassesGlyphTextureLimit())
        {
            // The reset before growing would drop the glyphs this pass placed, which the texture
            // holds: they stay, and only what did not fit is missing.
            LogGlyphTextureFull(GetInstanceID());
            ApplyGlyphImage();
            return false;
        }
        else
            EnlargeGlyphTexture(pass.largestSize);
        resetHappened = true;
        if (!ResetGlyphTexture())
            return false;
    }
    ApplyGlyphImage();
    if (resetHappened)
        RefreshAfterReset();
    return true;
}

void Font::ApplyGlyphImage()
{
    if (m_ImageDirty)
        if (Texture2D* texture = dynamic_cast<Texture2D*>(GetTexture()))
            texture->Apply(false, false);
    m_ImageDirty = false;
}

void Font::RefreshAfterReset()
{
    TextMeshCache::Clear();
    // A reset made by a mesh being refreshed starts no refresh inside this one: this one runs
    // again, a bounded number of times.
    if (g_RebuildNesting > 0)
    {
        g_ResetDuringRefresh = true;
        return;
    }
    ++g_RebuildNesting;
    for (int round = 0; round < kMaxRefreshRounds; ++round)
    {
        g_ResetDuringRefresh = false;
        RefreshAllTextMeshes();
        if (!g_ResetDuringRefresh)
            break;
    }
    g_ResetDuringRefresh = false;
    --g_RebuildNesting;
    InvokeTextureRebuiltCallback();
}

void Font::InvokeTextureRebuiltCallback()
{
    ScriptingObject* wrapper = GetManagedReference();
    if (wrapper == nullptr)
        return;
    static ScriptingMethodRef method;
    if (method.IsNull())
        method = FindMethodByClassNames("", "ZelvoEngine", "Font", "InvokeTextureRebuilt_Internal", 0);
    if (method.IsNull())
        return;
    void* arguments[1] = {ToManagedObject(wrapper)};
    managed::Ref<managed::Exception> exception;
    ScriptingInvokeMethod(method, nullptr, arguments, &exception, 0);
}

// ---- faces ----

void Font::LoadFaceFromFontData()
{
    FT_Library library = GetFreeTypeLibrary();
    if (m_FontData.empty() || library == nullptr)
        return;
    FT_Face face = nullptr;
    const FT_Byte* bytes = reinterpret_cast<const FT_Byte*>(m_FontData.data());
    const FT_Long count = static_cast<FT_Long>(m_FontData.size());
    if (FT_New_Memory_Face(library, bytes, count, 0, &face) != 0)
    {
        ErrorStringObject("Failed to load font from memory", GetInstanceID());
        return;
    }
    const std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    const int32_t faceStyle = ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 1 : 0) |
                              ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? 2 : 0);
    GetFaceCache().SetFace(FaceKey{family, faceStyle}, face);
    if (faceStyle != 0)
    {
        FT_Face plain = nullptr;
        if (FT_New_Memory_Face(library, bytes, count, 0, &plain) == 0)
            GetFaceCache().SetFace(FaceKey{family, 0}, plain);
    }
}
