#pragma once
// BitmapFont: a downloaded font: a binary file of glyph rectangles (big-endian: the magic "QBMX",
// four ignored bytes, then chunks of tag, size and body; "FONT" chunks of version 1 or 2 hold the
// name, the spacing and the glyphs) over a texture, drawn with a material made at load. Builds text
// meshes centred on a point.
#include <map>

#include "Game/Utility/SpriteRegion.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/Text/Encoding.h"

namespace ZelvoEngine
{
class Material;
class Mesh;
class Texture2D;
}  // namespace ZelvoEngine

namespace Game
{
class BitmapFont final : public managed::Object
{
    MANAGED_CLASS(BitmapFont, managed::Object)
public:
    // False for a file that cannot be read whole (another magic, short data, a chunk past the end,
    // a glyph outside the texture or a code given twice): the texture and the material are then gone.
    bool Load(managed::Ref<managed::ByteArray> bytes, managed::Ref<ZelvoEngine::Texture2D> texture);
    // Big-endian reads that advance `position`; EndOfStreamException past the end.
    uint32_t ReadUInt32();
    uint16_t ReadUInt16();
    int32_t Remaining();
    // The glyphs' widths plus the spacing between them; 0 for an empty text.
    int32_t MeasureText(managed::Ref<managed::String> text);
    // Quads of the text centred on (x, y) at depth z; KeyNotFoundException for a character
    // without a glyph.
    managed::Ref<ZelvoEngine::Mesh> BuildTextMesh(managed::Ref<managed::String> text, float x, float y, float z);
    // Destroys the material and its texture.
    void Unload();

    bool TryGetGlyph(char16_t code, SpriteRegion& region) const;

    managed::Ref<managed::ByteArray> data;
    int32_t position = 0;
    managed::Ref<managed::String> name;
    managed::Ref<ZelvoEngine::Material> material;
    int32_t spacing = 0;
    int32_t ascent = 0;
    int32_t descent = 0;

private:
    bool ReadChunks(int32_t textureWidth, int32_t textureHeight);
    bool ReadFontChunk(int32_t end, int32_t textureWidth, int32_t textureHeight);
    int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }

    std::map<char16_t, SpriteRegion> m_Glyphs;
};
}  // namespace Game
