#pragma once
// The tiny textures made once at start-up: white, black, red, grey, the flat
// normal map, the grey ramp, light attenuation, halo falloff, random rotations,
// the dither mask and a default texture per texture dimension. They are bound
// to the shader runtime's built-in texture properties and stand in for texture
// properties without a texture.

#include <cstdint>

#include "Runtime/GfxDevice/TextureID.h"

class Cubemap;
class Texture2D;
class Texture3D;

// Writes one pixel of level 0 at (x, y).
typedef void (*TexturePixelGenerator)(uint8_t* pixel, int x, int y, int width, int height);
// Writes one voxel at (x, y, z).
typedef void (*VolumePixelGenerator)(uint8_t* pixel, int x, int y, int z, int width, int height, int depth);
// Writes one texel of a cube face in the direction (x, y, z).
typedef void (*CubePixelGenerator)(uint8_t* pixel, float x, float y, float z);

// Runs once; later calls do nothing.
void InitializeBuiltinTextures();
// Points every built-in texture environment at its texture and writes its "_TexelSize" vector.
void BindBuiltinTextureProperties();

Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
TextureID GetBlackTextureID();
// 0 for dimensions 0 and 1, and for 3 without volume textures.
TextureID GetDefaultTextureID(int dimension);

// Made by code with hide flags 13; the generator fills level 0 row by row from the
// bottom, then the texture uploads (rebuilding its mip maps when it has them).
Texture2D* BuildTexture(int width, int height, int format, TexturePixelGenerator generator, bool mipMaps);
// The same for generators that write 16-bit pixels.
Texture2D* BuildTexture16(int width, int height, int format, TexturePixelGenerator generator, bool mipMaps);
Texture3D* BuildTexture3D(int width, int height, int depth, int format, VolumePixelGenerator generator);
Cubemap* BuildCubeTexture(int size, int format, CubePixelGenerator generator);
// 4 x 4 x 16 alpha: slice s shows the pattern's entries below s (opaque), slice 15 - s the rest.
Texture3D* CreateDitherMaskTexture();

// The light-attenuation curve at texel x of 1024, as a 16-bit and an 8-bit pixel.
void GenerateAttenuation16(uint8_t* pixel, int x, int y, int width, int height);
void GenerateAttenuation8(uint8_t* pixel, int x, int y, int width, int height);

// The generator state of the random rotations (seed 0), and one step of it.
struct XorShift128
{
    uint32_t x = 0, y = 1, z = 1812433254u, w = 1900727103u;
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};
