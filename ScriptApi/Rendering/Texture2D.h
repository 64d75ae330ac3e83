#pragma once
// ZelvoEngine.Texture2D: a texture whose pixels script code can write and read. The constructors
// make the engine texture; SetPixels without a block writes the whole of a mip level, whose size
// is the texture's halved per level (at least 1).
#include "Platform/Managed/Array.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/Texture.h"

namespace ZelvoEngine
{
class Texture2D : public Texture
{
    MANAGED_CLASS(Texture2D, Texture)
public:
    using Colors = managed::Ref<managed::Array<Color>>;

    // ARGB32 with mipmaps.
    static managed::Ref<Texture2D> Create(int32_t width, int32_t height);
    static managed::Ref<Texture2D> CreateWithFormat(int32_t width, int32_t height, TextureFormat format, bool mipmap);
    // Makes the engine texture of `self`; "Failed to create texture because of invalid
    // parameters." for a size or format the engine refuses.
    static void Internal_Create(managed::Object* self, int32_t width, int32_t height, TextureFormat format,
                                bool mipmap, bool linear, void* nativeTexture);

    // A shared 4 x 4 white texture.
    static managed::Ref<Texture2D> get_whiteTexture();

    Color GetPixelBilinear(float u, float v);
    void SetPixels(Colors colors);
    void SetPixels(Colors colors, int32_t miplevel);
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Colors colors);
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Colors colors, int32_t miplevel);
    // PNG or JPEG bytes: the texture takes the picture's size; false for bytes that are neither.
    bool LoadImage(managed::Ref<managed::Array<uint8_t>> data);
    void Apply();
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
};
}  // namespace ZelvoEngine
