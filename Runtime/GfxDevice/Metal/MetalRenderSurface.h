#pragma once
// The Metal device's render-surface record: the engine's surface fields, what
// the next pass does with the old contents and whether they must be kept, and
// the textures (the second one is a multisampled colour surface's resolve
// texture, or a depth surface's stencil texture).

#include <cstdint>

#include "Platform/Metal/Resources.h"
#include "Runtime/GfxDevice/RenderSurface.h"

struct RenderSurfaceMetal : RenderSurfaceBase
{
    enum LoadState : uint8_t
    {
        kLoadContents = 0,
        kLoadNotNeeded = 2,
    };
    enum StoreState : uint8_t
    {
        kStoreContents = 0,
        kStoreNotNeeded = 1,
    };

    uint8_t loadState = kLoadContents;
    uint8_t storeState = kStoreContents;
    mtl::Texture texture;
    mtl::Texture secondTexture;

    bool IsPlaceholder() const { return (flags & kSurfaceCreateNoBuffer) != 0; }
};

// The size and kind of a surface a wrapper is made with.
struct MetalSurfaceSize
{
    int width = 0;
    int height = 0;
    int samples = 1;
    bool backBuffer = false;
};

// Fills (or makes, when record is null) a record. A placeholder keeps no texture ID.
RenderSurfaceMetal* InitRenderSurface(RenderSurfaceMetal* record, bool isColor, TextureID texture,
                                      const MetalSurfaceSize& size, uint32_t createFlags);
RenderSurfaceMetal* CreatePlaceholderSurface(bool isColor, const MetalSurfaceSize& size);
// Frees the record only; its textures go with it.
void FreeRenderSurface(RenderSurfaceMetal* record);
