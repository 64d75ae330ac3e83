/*
 * Parses a chunked big-endian font file into a table of glyph rectangles and turns strings into
 * meshes with one quad per character. Load resets the object, then ReadChunks walks the file and
 * passes font chunks to ReadFontChunk, all of them sharing the read cursor in position. Measuring
 * and mesh building use only the resulting glyph table and metrics, so they need a successful Load
 * first. A failed Load drops the glyphs, the material and the texture it was given.
 */
#include "Game/Utility/BitmapFont.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/PromoMaterial.h"
#include "Platform/Managed/StandardExceptions.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Texture2D.h"

MANAGED_REGISTER(Game::BitmapFont, Game::kGameImage, "", "BitmapFont")
{
    builder.Sealed();
    MANAGED_FIELD(data);
    MANAGED_FIELD(position);
    MANAGED_FIELD(name);
    MANAGED_FIELD(material);
    MANAGED_FIELD(spacing);
    MANAGED_FIELD(ascent);
    MANAGED_FIELD(descent);
    MANAGED_NATIVE_FIELD(m_Glyphs);
    MANAGED_METHOD(Load);
    MANAGED_METHOD(ReadUInt32);
    MANAGED_METHOD(ReadUInt16);
    MANAGED_METHOD(Remaining);
    MANAGED_METHOD(MeasureText);
    MANAGED_METHOD(BuildTextMesh);
    MANAGED_METHOD(Unload);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
constexpr uint32_t kFontMagic = 0x51424D58;  // "QBMX"
constexpr uint32_t kFontChunk = 0x464F4E54;  // "FONT"
}  // namespace

// uvRect holds the two edges on each axis, while pixelRect holds a corner and a size. With x 64, w
// 32 and a texture 256 wide, the u edges are 0.25 and 0.375. Treating a size of 0 as 1 avoids a
// division by zero.
SpriteRegion SpriteRegion::Make(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox, int32_t oy,
                                int32_t textureWidth, int32_t textureHeight)
{
    SpriteRegion region;
    const float W = float(std::max(1, textureWidth)), H = float(std::max(1, textureHeight));
    region.uvRect[0] = float(x) / W;
    region.uvRect[1] = float(y) / H;
    region.uvRect[2] = float(x + w) / W;
    region.uvRect[3] = float(y + h) / H;
    region.pixelRect[0] = x;
    region.pixelRect[1] = y;
    region.pixelRect[2] = w;
    region.pixelRect[3] = h;
    region.offset = Vector2(float(ox), float(oy));
    return region;
}

// Counts to the end of the whole file, not of the current chunk; the chunk readers compare against
// their own end as well.
int32_t BitmapFont::Remaining()
{
    return data.IsNull() ? 0 : data->GetLength() - position;
}

uint32_t BitmapFont::ReadUInt32()
{
    if (Remaining() < 4)
        managed::Throw<managed::EndOfStreamException>("Unable to read beyond the end of the stream.");
    const uint8_t* p = data->Data() + position;
    position += 4;
    // The first byte is the highest: 00 00 01 02 reads as 258.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint16_t BitmapFont::ReadUInt16()
{
    if (Remaining() < 2)
        managed::Throw<managed::EndOfStreamException>("Unable to read beyond the end of the stream.");
    const uint8_t* p = data->Data() + position;
    position += 2;
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

bool BitmapFont::Load(Ref<managed::ByteArray> bytes, Ref<ZelvoEngine::Texture2D> texture)
{
    data = bytes;
    position = 0;
    // Glyphs and metrics must start empty, because the chunk reader refuses a code already in the
    // table and only ever raises ascent and descent.
    m_Glyphs.clear();
    ascent = descent = spacing = 0;
    material = MakePromoMaterial(texture);
    const int32_t width = texture ? texture->get_width() : 0;
    const int32_t height = texture ? texture->get_height() : 0;
    bool read = false;
    try
    {
        read = !data.IsNull() && ReadChunks(width, height);
    }
    catch (const managed::ManagedException&)
    {
        // A read past the end throws from deep inside the parser; here it becomes the same false
        // as any other malformed file.
        read = false;
    }
    if (!read)
    {
        m_Glyphs.clear();
        Unload();
        // The caller hands the texture over with the call and must not use it after a false.
        if (texture)
            ZelvoEngine::Object::DestroyImmediate(texture.Get());
    }
    return read;
}

bool BitmapFont::ReadChunks(int32_t textureWidth, int32_t textureHeight)
{
    // Another magic is no font of ours: refused rather than taken as a font without glyphs.
    if (ReadUInt32() != kFontMagic)
        return false;
    // The four bytes after the magic carry nothing the parser uses, but must be consumed to reach
    // the first chunk.
    ReadUInt32();
    while (Remaining() > 0)
    {
        const uint32_t tag = ReadUInt32();
        const uint32_t size = ReadUInt32();
        // Compared as unsigned before the cast: a size of 0xFFFFFFFF would turn into -1 as a
        // signed number. Passing this test also means that end cannot overflow or lie past the
        // data.
        if (size > uint32_t(Remaining()))
            return false;
        const int32_t end = position + int32_t(size);
        if (tag == kFontChunk && !ReadFontChunk(end, textureWidth, textureHeight))
            return false;
        // Jumping to the end, wherever the chunk reader stopped, skips unknown tags, unknown
        // versions and trailing bytes alike.
        position = end;
    }
    return true;
}

bool BitmapFont::ReadFontChunk(int32_t end, int32_t textureWidth, int32_t textureHeight)
{
    const int32_t version = ReadInt16();
    if (version != 1 && version != 2)
        return true;  // skipped by its size
    const int32_t nameLength = ReadInt16();
    // Checked before the name is copied, since that copy reads the buffer directly without the
    // bounds check of the Read methods.
    if (nameLength < 0 || nameLength > end - position)
        return false;
    if (nameLength > 0)
    {
        std::string ascii(reinterpret_cast<const char*>(data->Data() + position), size_t(nameLength));
        name = String::FromUtf8(ascii);
        position += nameLength;
    }
    // Read only to move the cursor past it.
    ReadInt16();
    spacing = ReadInt16();
    const int32_t glyphCount = ReadInt16();
    // An entry is its code, 2 bytes in version 1 or 4 in version 2, plus five 16-bit numbers.
    // Three version 2 glyphs therefore need 42 bytes before the chunk's end.
    const int32_t entrySize = version == 1 ? 12 : 14;
    if (glyphCount < 0 || int64_t(glyphCount) * entrySize > end - position)
        return false;
    for (int32_t i = 0; i < glyphCount; ++i)
    {
        const char16_t code = version == 1 ? char16_t(ReadUInt16()) : char16_t(ReadUInt32());
        const int32_t x = ReadInt16(), y = ReadInt16(), w = ReadInt16(), h = ReadInt16(), baseline = ReadInt16();
        // The sums cannot overflow, as each term comes from a 16-bit read.
        if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > textureWidth || y + h > textureHeight)
            return false;
        // emplace leaves an existing entry alone and reports false, which is how a repeated code
        // is caught.
        if (!m_Glyphs.emplace(code, SpriteRegion::Make(x, y, w, h, 0, baseline, textureWidth, textureHeight)).second)
            return false;
        // The line's extent is the largest reach on each side of the baseline over all glyphs: one
        // 20 high with baseline 15 gives ascent 15 and descent 5.
        ascent = std::max(ascent, baseline);
        descent = std::max(descent, h - baseline);
    }
    return true;
}

// On a miss the caller's region is left as it was.
bool BitmapFont::TryGetGlyph(char16_t code, SpriteRegion& region) const
{
    auto found = m_Glyphs.find(code);
    if (found == m_Glyphs.end())
        return false;
    region = found->second;
    return true;
}

int32_t BitmapFont::MeasureText(Ref<String> text)
{
    if (text.IsNull() || text->get_Length() == 0)
        return 0;
    int32_t width = 0;
    for (char16_t c : text->View())
    {
        SpriteRegion glyph;
        if (!TryGetGlyph(c, glyph))
            managed::Throw<managed::KeyNotFoundException>("The given key was not present in the dictionary.");
        width += glyph.pixelRect[2];
    }
    // Spacing goes between glyphs only: three glyphs 10 wide with spacing 2 measure 34. The early
    // return keeps an empty text from measuring minus one spacing.
    return width + spacing * (text->get_Length() - 1);
}

Ref<ZelvoEngine::Mesh> BitmapFont::BuildTextMesh(Ref<String> text, float x, float y, float z)
{
    // Measuring first also validates the text: it throws for a character without a glyph before
    // anything is allocated, which is why the lookup in the loop below ignores its result.
    const int32_t width = MeasureText(text);
    // Centres the line on y. With ascent 15 and descent 5 the baseline is y + 5, so a glyph 20
    // high with baseline 15 spans y - 10 to y + 10.
    const float baseline = float(ascent - ((ascent + descent) >> 1)) + y;
    // Halving in whole pixels keeps the pen on the pixel grid when x is whole; a width of 34
    // starts at x - 17, one of 35 as well.
    float pen = x - float(width >> 1);
    const int32_t length = text.IsNull() ? 0 : text->get_Length();
    Ref<managed::Array<Vector3>> vertices = managed::Array<Vector3>::New(length * 4);
    Ref<managed::Array<Vector2>> uvs = managed::Array<Vector2>::New(length * 4);
    Ref<managed::Array<int32_t>> triangles = managed::Array<int32_t>::New(length * 6);
    for (int32_t i = 0; i < length; ++i)
    {
        SpriteRegion g;
        TryGetGlyph(text->View()[size_t(i)], g);
        const float left = pen - g.offset.x, bottom = baseline - g.offset.y;
        const float w = float(g.pixelRect[2]), h = float(g.pixelRect[3]);
        const int32_t k = i * 4;
        (*vertices)[k] = Vector3(left, bottom, z);
        (*vertices)[k + 1] = Vector3(left + w, bottom, z);
        (*vertices)[k + 2] = Vector3(left + w, bottom + h, z);
        (*vertices)[k + 3] = Vector3(left, bottom + h, z);
        (*uvs)[k] = Vector2(g.uvRect[0], 1 - g.uvRect[1]);
        (*uvs)[k + 1] = Vector2(g.uvRect[2], 1 - g.uvRect[1]);
        (*uvs)[k + 2] = Vector2(g.uvRect[2], 1 - g.uvRect[3]);
        (*uvs)[k + 3] = Vector2(g.uvRect[0], 1 - g.uvRect[3]);
        // Both triangles share the diagonal from corner k to k + 2; the second character uses 4,
        // 5, 6 and 6, 7, 4.
        const int32_t t = i * 6;
        (*triangles)[t] = k;
        (*triangles)[t + 1] = k + 1;
        (*triangles)[t + 2] = k + 2;
        (*triangles)[t + 3] = k + 2;
        (*triangles)[t + 4] = k + 3;
        (*triangles)[t + 5] = k;
        pen += w + float(spacing);
    }
    Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    mesh->set_triangles(triangles);
    return mesh;
}

// Clearing the reference keeps a destroyed material from being used. The glyph table stays, so
// measuring still works afterwards.
void BitmapFont::Unload()
{
    DestroyPromoMaterial(material);
    material = nullptr;
}
}  // namespace Game
