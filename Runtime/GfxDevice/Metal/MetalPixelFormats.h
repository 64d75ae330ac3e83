#pragma once
// The Metal pixel formats of the engine's texture formats (with the format
// the data is handed over in), of render-texture colour formats and depth
// formats, and the engine format a read-back of a Metal format comes in.

#include <cstdint>

struct MetalTextureFormat
{
    uint32_t pixelFormat = 0;  // 0: Metal has none
    int uploadFormat = 0;      // the engine format Metal takes the data in
};

// sRGB picks a format's sRGB variant where it has one.
MetalTextureFormat GetMetalPixelFormat(int textureFormat, bool sRGB);
uint32_t GetColorSurfacePixelFormat(int renderTextureFormat, bool sRGB);
// Depth32Float for every depth format but 0 (none).
uint32_t GetDepthSurfacePixelFormat(int depthFormat);
// Stencil8 for depth format 2 (depth with stencil), else 0.
uint32_t GetStencilSurfacePixelFormat(int depthFormat);
// RGBA half (17) for RGBA16Float, RGBA32 (4) for RGBA8, BGRA32 (14) for anything else.
int MetalPixelFormatToImageFormat(uint32_t pixelFormat);
