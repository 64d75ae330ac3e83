#pragma once
// What the graphics device supports. The device fills this record at start-up;
// until then every limit is zero and no texture format is supported.

#include <cstdint>

enum { kTextureFormatCodeCount = 64 };

struct GraphicsCaps
{
    // Largest width or height a texture may have.
    int32_t maxTextureSize = 0;
    // One flag per texture format code: non-zero when the device can sample it.
    uint8_t supportsTextureFormat[kTextureFormatCodeCount] = {};
    // Largest number of varying vectors a shader program may pass between stages.
    uint32_t maxVaryings = 0;
    // The device reads and writes sRGB textures (linear colour space); the OpenGL ES devices do not.
    bool hasSRGBReadWrite = false;
};

GraphicsCaps& GetGraphicsCaps();
