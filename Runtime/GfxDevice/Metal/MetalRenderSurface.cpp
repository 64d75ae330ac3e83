/*
 * Sets up and frees surface records, either on the heap or in storage the caller already has. The
 * texture handles are left empty here, so whoever wraps a texture must put it in after the record
 * is initialised.
 */
#include "Runtime/GfxDevice/Metal/MetalRenderSurface.h"

#include "Runtime/Core/MemoryManager.h"

RenderSurfaceMetal* InitRenderSurface(RenderSurfaceMetal* record, bool isColor, TextureID texture,
                                      const MetalSurfaceSize& size, uint32_t createFlags)
{
    // Resetting a reused record also clears its texture handles and its load and store states, so
    // nothing of the former surface carries over.
    if (record == nullptr)
        record = NewObject<RenderSurfaceMetal>(kMemGfxDevice);
    else
        *record = RenderSurfaceMetal();
    record->isColor = isColor;
    record->width = size.width;
    record->height = size.height;
    record->backBuffer = size.backBuffer;
    if ((createFlags & kSurfaceCreateNoBuffer) != 0)
    {
        // A placeholder drops the other create flags, the requested sample count and the texture
        // ID.
        record->samples = 1;
        record->flags = kSurfaceCreateNoBuffer;
        return record;
    }
    record->flags = createFlags;
    // Sample counts are held to 1 through 4: 0 becomes 1 and 8 becomes 4.
    record->samples = size.samples < 1 ? 1 : size.samples > 4 ? 4 : size.samples;
    record->textureID = texture;
    return record;
}

RenderSurfaceMetal* CreatePlaceholderSurface(bool isColor, const MetalSurfaceSize& size)
{
    return InitRenderSurface(nullptr, isColor, 0, size, kSurfaceCreateNoBuffer);
}

void FreeRenderSurface(RenderSurfaceMetal* record)
{
    DeleteObject(record, kMemGfxDevice);
}
