#pragma once
// What the engine's texture name map holds for a texture on the Metal device:
// the texture and the settings it is sampled with, 16 bytes in all. The
// sampler key's bytes are compared as bytes: 0-3 zero, 4 the filter mode
// (0 point, 1 bilinear, 2 trilinear), 5 the wrap mode (0 repeat, 1 clamp),
// 6 the anisotropy level, 7 flags (bit 0: the texture has mip levels).

#include <cstdint>
#include <cstring>

#include "Platform/Metal/Resources.h"
#include "Runtime/GfxDevice/TextureID.h"

struct MetalSamplerKey
{
    uint8_t bytes[8] = {};

    enum
    {
        kFilterByte = 4,
        kWrapByte = 5,
        kAnisotropyByte = 6,
        kFlagsByte = 7,
        kFlagHasMipmaps = 1,
    };

    int Filter() const { return bytes[kFilterByte]; }
    int Wrap() const { return bytes[kWrapByte]; }
    int Anisotropy() const { return bytes[kAnisotropyByte]; }
    bool operator<(const MetalSamplerKey& other) const { return std::memcmp(bytes, other.bytes, 8) < 0; }
    bool operator==(const MetalSamplerKey& other) const { return std::memcmp(bytes, other.bytes, 8) == 0; }
};

struct MetalTextureEntry
{
    mtl::Texture texture;
    MetalSamplerKey sampler;
};
static_assert(sizeof(MetalTextureEntry) == 16, "an entry is 16 bytes");

// The entry of a texture ID; null when the ID has none.
MetalTextureEntry* FindMetalTextureEntry(TextureID id);
// Stores the texture under the ID: an entry's texture is replaced, else a new entry (zero key) made.
MetalTextureEntry* SetNativeTextureObject(TextureID id, const mtl::Texture& texture);
// A new entry outside the name map, for a texture made outside the engine.
MetalTextureEntry* CreateExternalTexture(const mtl::Texture& texture);
// Releases the texture, frees the entry and erases the ID; the result of the erase.
bool RemoveNativeTextureObject(TextureID id);
