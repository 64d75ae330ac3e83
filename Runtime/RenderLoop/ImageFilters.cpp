/*
 * Runs a camera's image filters in two stages, opaque and final, passing the image between pooled
 * textures until the last filter writes the stage's destination. Prepare takes the frame's two
 * textures, Render runs one stage, and GetSourceTexture tells the final stage which of them holds
 * the image. While a filter runs, g_State names the stage's source and destination, so that
 * GetRenderTargetSurfaces can pair the destination with the scene's depth. The opaque stage has to
 * come first, because the final stage gives both textures up.
 */
#include "Runtime/RenderLoop/ImageFilters.h"

#include <vector>

#include "Runtime/Camera/ImageFilterList.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/RenderLoop/GraphicsBlit.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

namespace imagefilters_detail
{
// One program-wide state, saved and restored around each stage so that nested stages keep the outer one's.
struct FilterState
{
    bool inFilter = false;
    RenderTexture* stageSource = nullptr;
    RenderTexture* stageDestination = nullptr;
};
FilterState g_State;
bool g_ReportedUnusable = false;

constexpr int kDepthWithStencil = 2;
constexpr int kReadWriteLinear = 1;
constexpr int kReadWriteSRGB = 2;

void MarkUpright(RenderTexture& texture)
{
    // Only the sign changes: a height of -0.002 becomes 0.002, and a positive one stays as it is.
    if (texture.GetTexelSizeY() < 0.0f)
        texture.SetTexelSize(texture.GetTexelSizeX(), -texture.GetTexelSizeY());
}

void Discard(GfxDevice& device, RenderSurfaceHandle surface)
{
    if (surface != nullptr && !surface->backBuffer)
        device.DiscardContents(surface);
}
}  // namespace imagefilters_detail

using namespace imagefilters_detail;

bool CanUseImageFilters()
{
    // The chain's copies need the copy material.
    return RenderTexture::IsEnabled() && GetDeviceCaps().npotRenderTextureSupport > 0 &&
           GetBlitCopyMaterial() != nullptr;
}

RenderTexture* CreateImageFilterTexture(bool withDepth, bool hdr, bool linear, int antiAliasing)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    GfxDevice* device = GetGfxDevice();
    if (pool == nullptr || device == nullptr)
        return nullptr;
    const int format = hdr ? device->GetDefaultHDRRTFormat() : device->GetDefaultRTFormat();
    // Only an LDR texture in linear colour space gets the sRGB mode; an HDR one takes the linear
    // mode in either colour space.
    const int readWrite = !hdr && linear ? kReadWriteSRGB : kReadWriteLinear;
    RenderTexture* texture = pool->Get(-1, -1, withDepth ? kDepthWithStencil : 0, format, 0, readWrite, antiAliasing);
    if (texture != nullptr)
        MarkUpright(*texture);
    return texture;
}

void GetRenderTargetSurfaces(RenderTexture* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth)
{
    if (texture != nullptr && !texture->IsCreated())
        texture->Create();
    RenderTexture* source = g_State.stageSource;
    // Colour and depth are bound together, so their sizes have to match: a 1920 × 1080 destination
    // borrows the depth of a 1920 × 1080 source, while a 960 × 540 one falls through to its own.
    if (texture != nullptr && texture == g_State.stageDestination && g_State.inFilter && source != nullptr &&
        texture->GetDataWidth() == source->GetDataWidth() && texture->GetDataHeight() == source->GetDataHeight())
    {
        if (!source->IsCreated())
            source->Create();
        color = texture->GetColorSurface();
        depth = source->GetDepthSurface();
        return;
    }
    if (texture != nullptr)
    {
        color = texture->GetColorSurface();
        depth = texture->GetDepthSurface();
        return;
    }
    GfxDevice* device = GetGfxDevice();
    color = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    depth = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
}

ImageFilters::~ImageFilters()
{
    ReturnToPool(m_First);
    ReturnToPool(m_Second);
}

void ImageFilters::ReturnToPool(RenderTexture*& texture)
{
    if (texture != nullptr)
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->Release(texture);
    // Cleared through the reference even without a pool, so a second call, such as the
    // destructor's after a final stage, does nothing.
    texture = nullptr;
}

void ImageFilters::Prepare(bool needsTemp, bool hdr, int antiAliasing)
{
    // Both textures stay null here, which GetRenderTargetSurfaces takes to mean the back buffer.
    if (m_List.IsEmpty() && !needsTemp)
        return;
    if (!CanUseImageFilters())
    {
        if (!g_ReportedUnusable)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        g_ReportedUnusable = true;
        return;
    }
    const bool linear = IsLinearColorSpace();
    m_First = CreateImageFilterTexture(true, hdr, linear, antiAliasing);
    // The second texture receives the opaque stage's result, so one converting filter in that
    // stage is enough to make it LDR while the first stays HDR.
    bool secondHDR = hdr;
    for (const ImageFilter& filter : m_List.GetOpaqueFilters())
        if (filter.transformsToLDR)
            secondHDR = false;
    m_Second = CreateImageFilterTexture(false, secondHDR, linear, antiAliasing);
}

RenderTexture* ImageFilters::GetSourceTexture(bool needsTemp, bool direct) const
{
    // Has to agree with the destination Render picks for the opaque stage. With opaque and final
    // filters and neither flag set, both choose m_Second; with no opaque filters nothing was
    // written there, so the scene is still in m_First.
    const bool opaqueWrote = !m_List.GetOpaqueFilters().empty() && (!m_List.GetFinalFilters().empty() || needsTemp);
    return opaqueWrote && (!direct || needsTemp) ? m_Second : m_First;
}

RenderTexture* ImageFilters::CreateSpare(bool hdr, bool linear) const
{
    return CreateImageFilterTexture(false, hdr, linear, 1);
}

void ImageFilters::Render(RenderTexture* destination, bool needsTemp, bool opaqueStage, bool direct, bool hdr)
{
    if (!CanUseImageFilters())
        return;
    GfxDevice* device = GetGfxDevice();
    const bool linear = IsLinearColorSpace();
    // Stands as the result when the stage runs no filter and makes no copy.
    m_LastTarget = GetActiveRenderTexture();
    RenderTexture* source;
    RenderTexture* stageDestination;
    if (opaqueStage)
    {
        source = m_First;
        stageDestination = (!m_List.GetFinalFilters().empty() && !direct) || needsTemp ? m_Second : destination;
    }
    else
    {
        source = GetSourceTexture(needsTemp, direct);
        stageDestination = destination;
    }
    const FilterState saved = g_State;
    g_State = FilterState{false, source, stageDestination};

    // The loop works on a copy, so a filter function that changes the camera's list can't
    // invalidate the iteration.
    const std::vector<ImageFilter> filters = opaqueStage ? m_List.GetOpaqueFilters() : m_List.GetFinalFilters();
    bool currentHDR = hdr;
    RenderTexture* src = source;
    RenderTexture* spare = nullptr;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const ImageFilter& filter = filters[i];
        RenderTexture* target = stageDestination;
        // Every filter but the last writes to the spare, and its source then becomes the next
        // spare. Three filters without an LDR conversion go source to new texture, back to source,
        // then to the stage's destination.
        if (i + 1 < filters.size())
        {
            if (filter.transformsToLDR && currentHDR)
            {
                // This spare is an earlier HDR source, so an LDR texture replaces it. A member
                // that pointed to it has to follow, or it would keep a texture already given back
                // to the pool.
                if (spare != nullptr)
                {
                    RenderTexture* replacement = CreateSpare(false, linear);
                    if (m_First == spare)
                        m_First = replacement;
                    if (m_Second == spare)
                        m_Second = replacement;
                    GetTemporaryRenderTexturePool()->Release(spare);
                    spare = replacement;
                }
                currentHDR = false;
            }
            if (spare == nullptr)
                spare = CreateSpare(currentHDR, linear);
            target = spare;
        }
        g_State.inFilter = true;
        RenderSurfaceHandle color = nullptr, depth = nullptr;
        GetRenderTargetSurfaces(target, color, depth);
        if (device != nullptr)
        {
            Discard(*device, color);
            // The destination may be borrowing the source's depth buffer, which holds the scene's
            // depth and must survive for later drawing.
            if (source == nullptr || depth != source->GetDepthSurface())
                Discard(*device, depth);
        }
        filter.function(*filter.object, src, target);
        g_State.inFilter = false;
        // After a conversion the HDR source can't serve as an LDR spare, so it is released and the
        // next intermediate filter makes a new one. When the converting filter is the last,
        // currentHDR is still true and the source is kept as the spare.
        if (filter.transformsToLDR && hdr && src != nullptr && !currentHDR)
        {
            if (src == m_First)
                m_First = nullptr;
            if (src == m_Second)
                m_Second = nullptr;
            GetTemporaryRenderTexturePool()->Release(src);
            spare = nullptr;
        }
        else
            spare = src;
        if (spare != nullptr)
            MarkUpright(*spare);
        src = target;
    }

    // With no final filter to write the destination, the image would stay in the temporary
    // texture, so it is copied across.
    if (!opaqueStage && needsTemp && filters.empty())
    {
        BlitWithCopyMaterial(source, destination);
        m_LastTarget = destination;
    }
    else if (!filters.empty())
        m_LastTarget = stageDestination;

    // The last filter's source, unless the frame keeps it.
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (spare != nullptr && spare != m_First && spare != m_Second && spare != stageDestination &&
        spare != destination && pool != nullptr)
        pool->Release(spare);
    if (!opaqueStage)
    {
        // The second texture is about to return to the pool, so GetLastTarget must not hand it out
        // afterwards.
        if (m_LastTarget == m_Second)
            m_LastTarget = nullptr;
        ReturnToPool(m_First);
        ReturnToPool(m_Second);
    }
    if (device != nullptr)
        device->SetSRGBWrite(false);
    g_State = saved;
}
