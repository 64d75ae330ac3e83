#pragma once
// What a texture environment reads of the texture object it holds, and how it
// registers with it: the texture classes implement this, so the property layer
// needs nothing of them. A texture tells its registered environments when its
// UV scale or mip bias changes.

#include <cstddef>

#include "Runtime/GfxDevice/TextureID.h"

namespace Tintforge
{
class TexEnv;

class TexEnvTexture
{
public:
    // Device handle of the main image.
    virtual TextureID GetTextureID() const = 0;
    // 2 for 2D textures, 3 for volumes, 4 for cube maps.
    virtual int GetDimension() const = 0;
    virtual float GetUVScaleX() const = 0;
    virtual float GetUVScaleY() const = 0;
    virtual float GetMipMapBias() const = 0;
    // 1 / sampled width and height.
    virtual float GetTexelSizeX() const = 0;
    virtual float GetTexelSizeY() const = 0;
    // Size of the image on the device, as shaders sample it.
    virtual int GetGLWidth() const = 0;
    virtual int GetGLHeight() const = 0;

    // The environment learns its index in the texture's list of users; removing
    // moves the last user into the freed index.
    virtual void AddTexEnvUser(TexEnv* user) = 0;
    virtual void RemoveTexEnvUser(TexEnv* user, size_t index) = 0;

protected:
    ~TexEnvTexture() = default;
};
}
