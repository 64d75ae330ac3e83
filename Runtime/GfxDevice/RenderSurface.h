#pragma once
// The render-surface record the devices' render-surface operations hand out
// and the shell and the render textures hold. Devices extend it.

#include <cstdint>

#include "Runtime/GfxDevice/TextureID.h"

enum RenderSurfaceFlags
{
    kSurfaceCreateMipmap = 0x2,
    kSurfaceCreateSRGB = 0x4,
    kSurfaceCreateShadowMap = 0x8,
    kSurfaceCreateNoBuffer = 0x40,
    kSurfaceCreateAutoGenMips = 0x80,
};

enum DepthBufferFormat
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2, // with stencil
};

struct RenderSurfaceBase
{
    TextureID textureID = 0; // 0: none
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    uint32_t flags = 0;
    bool isColor = false;
    bool backBuffer = false;    // owned by the display, never destroyed by the device
    bool shouldDiscard = false; // contents hints
    bool shouldClear = false;
};

typedef RenderSurfaceBase* RenderSurfaceHandle;
