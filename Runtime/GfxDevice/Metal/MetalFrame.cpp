/*
 * Keeps the one Metal frame state, and opens and closes render passes on the current command
 * buffer. Setting targets only records them; the pass begins later, either with a clear, which
 * becomes its load action, or through EnsureRenderPassMTL. Viewport and scissor are stored at any
 * time and sent when a pass is open or opens. The shell supplies the back buffer and starts
 * frames, and it can take the command buffer away. A command buffer must have been acquired before
 * a pass begins.
 */
#include "Runtime/GfxDevice/Metal/MetalFrame.h"

#include <algorithm>
#include <cstring>

#include "Platform/Metal/Descriptors.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/GfxDevice/Metal/MetalTextureEntry.h"
#include "Runtime/Textures/GraphicsHelper.h"

namespace
{
// Shared by all functions here and handed out by GetMetalFrameState. The back buffer records live
// inside it, so their addresses stay the same from frame to frame.
MetalFrameState g_Frame;

void ClearWithEngineQuad(int clearFlags, const ColorRGBA& color)
{
    if (GfxDevice* device = GetRealGfxDevice())
        GraphicsHelper::ClearWithQuad(*device, clearFlags, color);
}

MetalQuadClear g_QuadClear = &ClearWithEngineQuad;

// The width and height the targets render at: colour target 0's, else the depth target's.
void TargetSize(const MetalRenderTargets& targets, int& width, int& height, bool withMipLevel)
{
    const RenderSurfaceMetal* surface = targets.colors[0] != nullptr ? targets.colors[0] : targets.depth;
    width = surface != nullptr ? surface->width : 0;
    height = surface != nullptr ? surface->height : 0;
    // Each mip level halves the size: 1024 by 512 at level 2 becomes 256 by 128.
    if (withMipLevel)
    {
        width >>= targets.mipLevel;
        height >>= targets.mipLevel;
    }
}

// A clear wins over the surface's load state. Without one, old contents are loaded unless the
// surface was marked as not needing them.
uint32_t LoadAction(bool clear, const RenderSurfaceMetal& surface)
{
    if (clear)
        return mtl::kLoadActionClear;
    return surface.loadState == RenderSurfaceMetal::kLoadNotNeeded ? mtl::kLoadActionDontCare : mtl::kLoadActionLoad;
}

void SendViewport()
{
    mtl::Viewport viewport;
    viewport.originX = g_Frame.viewport[0];
    viewport.originY = g_Frame.viewport[1];
    viewport.width = g_Frame.viewport[2];
    viewport.height = g_Frame.viewport[3];
    viewport.znear = 0.0;
    viewport.zfar = 1.0;
    g_Frame.renderEncoder.SetViewport(viewport);
}

// The stored scissor, kept inside the target: Metal refuses rectangles that pass its bounds.
void SendScissor()
{
    int width = 0, height = 0;
    TargetSize(g_Frame.targets, width, height, true);
    // The origin is clamped first so that the room left, width - x, cannot be negative. On a
    // target 100 wide, x = 80 with width 50 is sent as x = 80, width 20.
    const int x = std::clamp(g_Frame.scissor[0], 0, width);
    const int y = std::clamp(g_Frame.scissor[1], 0, height);
    mtl::ScissorRect rect;
    rect.x = uint64_t(x);
    rect.y = uint64_t(y);
    rect.width = uint64_t(std::clamp(g_Frame.scissor[2], 0, width - x));
    rect.height = uint64_t(std::clamp(g_Frame.scissor[3], 0, height - y));
    g_Frame.renderEncoder.SetScissorRect(rect);
}

// Runs only after the render encoder has ended, because a Metal command buffer allows one open
// encoder at a time. Only colour target 0 is handled, and its record must carry both mipmap flags.
void GenerateMipmapsOfTarget()
{
    RenderSurfaceMetal* color = g_Frame.targets.colors[0];
    const uint32_t both = kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips;
    if (color == nullptr || !color->texture || (color->flags & both) != both)
        return;
    mtl::BlitCommandEncoder blit = g_Frame.commandBuffer.NewBlitCommandEncoder();
    blit.GenerateMipmaps(color->texture);
    blit.EndEncoding();
}

// A null source leaves the record as it was.
void CopyRecord(RenderSurfaceMetal& into, const RenderSurfaceMetal* from)
{
    if (from != nullptr)
        into = *from;
}
}  // namespace

// Zeroes padding bytes along with the fields, because operator== compares raw memory.
MetalRenderTargets::MetalRenderTargets() { std::memset(this, 0, sizeof(*this)); }

bool MetalRenderTargets::operator==(const MetalRenderTargets& other) const
{
    // Surfaces are compared by pointer, so a record whose texture was replaced still counts as the
    // same target.
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

MetalFrameState& GetMetalFrameState() { return g_Frame; }

// BeginRenderPassMTL builds its descriptors from these classes, so this has to run before the
// first pass.
void LoadMetalClasses()
{
    const mtl::Bundle& bundle = mtl::Bundle::Framework();
    MetalClasses& c = g_Frame.classes;
    c.depthStencilDescriptor = bundle.ClassNamed("MTLDepthStencilDescriptor");
    c.stencilDescriptor = bundle.ClassNamed("MTLStencilDescriptor");
    c.renderPipelineDescriptor = bundle.ClassNamed("MTLRenderPipelineDescriptor");
    c.renderPipelineColorAttachmentDescriptor = bundle.ClassNamed("MTLRenderPipelineColorAttachmentDescriptor");
    c.renderPassDescriptor = bundle.ClassNamed("MTLRenderPassDescriptor");
    c.renderPassAttachmentDescriptor = bundle.ClassNamed("MTLRenderPassAttachmentDescriptor");
    c.renderPassColorAttachmentDescriptor = bundle.ClassNamed("MTLRenderPassColorAttachmentDescriptor");
    c.renderPassDepthAttachmentDescriptor = bundle.ClassNamed("MTLRenderPassDepthAttachmentDescriptor");
    c.renderPassStencilAttachmentDescriptor = bundle.ClassNamed("MTLRenderPassStencilAttachmentDescriptor");
    c.samplerDescriptor = bundle.ClassNamed("MTLSamplerDescriptor");
    c.vertexDescriptor = bundle.ClassNamed("MTLVertexDescriptor");
    c.vertexAttributeDescriptor = bundle.ClassNamed("MTLVertexAttributeDescriptor");
    c.vertexBufferLayoutDescriptor = bundle.ClassNamed("MTLVertexBufferLayoutDescriptor");
    c.textureDescriptor = bundle.ClassNamed("MTLTextureDescriptor");
}

// Drops the encoder, command buffer and queue before the device they came from. The loaded
// classes, the stored viewport and scissor and the encoder serial are kept.
void ResetMetalFrameState()
{
    g_Frame.renderEncoder = mtl::RenderCommandEncoder();
    g_Frame.commandBuffer = mtl::CommandBuffer();
    g_Frame.commandQueue = mtl::CommandQueue();
    g_Frame.passState = kMetalPassNotBegun;
    g_Frame.targets = MetalRenderTargets();
    g_Frame.backBufferColor = RenderSurfaceMetal();
    g_Frame.backBufferDepth = RenderSurfaceMetal();
    g_Frame.currentFrame = 0;
    // One below currentFrame, so frame 0 does not count as completed.
    g_Frame.completedFrame = -1;
    g_Frame.device = mtl::Device();
}

// Null brings back the engine's quad, so ClearMTL can call the pointer without a check.
void SetMetalQuadClear(MetalQuadClear clear) { g_QuadClear = clear != nullptr ? clear : &ClearWithEngineQuad; }

// ---- for the shell ----

void SetBackBufferMTL(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth)
{
    // What the next pass does with the old contents stays: the frame start's "not needed" survives
    // the drawable's arrival.
    const uint8_t colorLoad = g_Frame.backBufferColor.loadState;
    const uint8_t depthLoad = g_Frame.backBufferDepth.loadState;
    // The copy overwrites the whole record, load state included, which is why both states were
    // saved first.
    CopyRecord(g_Frame.backBufferColor, color);
    CopyRecord(g_Frame.backBufferDepth, depth);
    g_Frame.backBufferColor.loadState = colorLoad;
    g_Frame.backBufferDepth.loadState = depthLoad;
    // The records stay the back buffer's whatever was copied into them.
    g_Frame.backBufferColor.backBuffer = true;
    g_Frame.backBufferDepth.backBuffer = true;
    g_Frame.backBufferColor.isColor = true;
    g_Frame.backBufferDepth.isColor = false;
}

void StartFrameMTL(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth, int32_t frameNumber)
{
    AcquireCommandBufferMTL();
    SetBackBufferMTL(color, depth);
    // Has to follow SetBackBufferMTL, which puts the previous load states back. The first pass
    // then skips loading last frame's pixels unless it clears.
    g_Frame.backBufferColor.loadState = RenderSurfaceMetal::kLoadNotNeeded;
    g_Frame.backBufferDepth.loadState = RenderSurfaceMetal::kLoadNotNeeded;
    auto* device = static_cast<GfxDeviceMetal*>(GetRealGfxDevice());
    if (device == nullptr || device->GetRenderer() != kGfxRendererMetal)
        return;
    RenderSurfaceHandle colors[1] = {&g_Frame.backBufferColor};
    device->SetRenderTargets(1, colors, &g_Frame.backBufferDepth, 0, 0);
    // The same back buffer as last frame changes no targets, but no pass of the new frame has begun:
    // its first clear is the pass's load action, not a quad over the previous frame.
    if (g_Frame.passState == kMetalPassEnded)
        g_Frame.passState = kMetalPassNotBegun;
    device->SetFrameIndex(frameNumber);
}

void SetRenderTargetMTL(RenderSurfaceMetal* color, RenderSurfaceMetal* depth)
{
    GfxDevice* device = GetRealGfxDevice();
    if (device == nullptr)
        return;
    RenderSurfaceHandle colors[1] = {color};
    device->SetRenderTargets(1, colors, depth, 0, 0);
}

mtl::CommandBuffer GetCurrentCommandBufferMTL() { return g_Frame.commandBuffer; }

// Empties the slot, so the next AcquireCommandBufferMTL makes a new buffer. An open pass is not
// ended here; Metal requires its encoder to have ended before the buffer is committed, so
// EndRenderEncodingMTL comes first.
mtl::CommandBuffer TakeCommandBufferMTL()
{
    mtl::CommandBuffer buffer = g_Frame.commandBuffer;
    g_Frame.commandBuffer = mtl::CommandBuffer();
    return buffer;
}

void FrameCompletedMTL(int32_t frameNumber)
{
    if (auto* device = static_cast<GfxDeviceMetal*>(GetRealGfxDevice()))
        if (device->GetRenderer() == kGfxRendererMetal)
            device->SetCompletedFrameIndex(frameNumber);
}

// Reuses the given record, or works on the one InitRenderSurface returns for null, so callers must
// keep the returned pointer. For colour, secondTexture is the resolve target.
RenderSurfaceMetal* WrapColorTextureMTL(RenderSurfaceMetal* record, const mtl::Texture& texture,
                                        const mtl::Texture& resolve, const MetalSurfaceSize& size)
{
    // Read before the record is initialised again, so that its texture ID carries over.
    const TextureID id = record != nullptr ? record->textureID : 0;
    record = InitRenderSurface(record, true, id, size, 0);
    // The texture's real sample count overrides the requested one. BeginRenderPassMTL resolves
    // into secondTexture when it is above 1.
    record->samples = texture ? int(texture.SampleCount()) : size.samples;
    record->texture = texture;
    record->secondTexture = resolve;
    // Passes the new texture on under the existing ID; ID 0 means there is none to update.
    if (record->textureID != 0 && texture)
        SetNativeTextureObject(record->textureID, texture);
    return record;
}

// For depth records secondTexture holds the stencil texture, not a resolve target.
RenderSurfaceMetal* WrapDepthTextureMTL(RenderSurfaceMetal* record, const mtl::Texture& depth,
                                        const mtl::Texture& stencil, const MetalSurfaceSize& size)
{
    record = InitRenderSurface(record, false, 0, size, 0);
    record->texture = depth;
    record->secondTexture = stencil;
    return record;
}

RenderSurfaceMetal* CreateEmptySurfaceMTL(bool isColor, const MetalSurfaceSize& size)
{
    RenderSurfaceMetal* record = InitRenderSurface(nullptr, isColor, 0, size, 0);
    return record;
}

void DestroySurfaceMTL(RenderSurfaceMetal* record)
{
    if (record == nullptr)
        return;
    // The current targets hold plain pointers, so they are cleared before the record is freed. A
    // slot emptied this way is skipped when the next pass begins.
    for (RenderSurfaceMetal*& color : g_Frame.targets.colors)
        if (color == record)
            color = nullptr;
    if (g_Frame.targets.depth == record)
        g_Frame.targets.depth = nullptr;
    FreeRenderSurface(record);
}

void EndRenderEncodingMTL() { EndRenderPassMTL(); }

// ---- for the device ----

void AcquireCommandBufferMTL()
{
    g_Frame.commandQueue = GetMainCommandQueueMTL();
    // A buffer already in place is kept, so repeated calls go on encoding into the same one.
    if (!g_Frame.commandBuffer)
        g_Frame.commandBuffer = g_Frame.commandQueue.NewCommandBuffer();
}

void SetRenderTargetsMTL(const MetalRenderTargets& targets)
{
    // Must come before the targets change: ending the pass generates mipmaps for the targets it
    // rendered to.
    EndRenderPassMTL();
    g_Frame.targets = targets;
    g_Frame.passState = kMetalPassNotBegun;
    int width = 0, height = 0;
    // Viewport and scissor start again at the full size of the chosen mip level, so callers set
    // their own rectangles after the targets.
    TargetSize(targets, width, height, true);
    const int rect[4] = {0, 0, width, height};
    std::copy(rect, rect + 4, g_Frame.viewport);
    std::copy(rect, rect + 4, g_Frame.scissor);
}

// Builds the pass from the recorded targets. The clear values matter only for the attachments
// named in clearFlags; the others follow their surface's load state.
void BeginRenderPassMTL(int clearFlags, const ColorRGBA& color, int stencil, float depth)
{
    const MetalClasses& classes = g_Frame.classes;
    const MetalRenderTargets& targets = g_Frame.targets;
    mtl::RenderPassDescriptor pass = mtl::RenderPassDescriptor::New(classes.renderPassDescriptor);
    for (int i = 0; i < targets.count && i < 4; ++i)
    {
        RenderSurfaceMetal* surface = targets.colors[i];
        // The attachment index is the slot index, so a gap does not shift later targets.
        if (surface == nullptr || !surface->texture)
            continue;
        mtl::RenderPassColorAttachmentDescriptor attachment =
            mtl::RenderPassColorAttachmentDescriptor::New(classes.renderPassColorAttachmentDescriptor);
        attachment.SetTexture(surface->texture);
        attachment.SetSlice(uint64_t(targets.face));
        attachment.SetClearColor(mtl::ClearColor{color.r, color.g, color.b, color.a});
        attachment.SetLevel(uint64_t(targets.mipLevel));
        attachment.SetLoadAction(LoadAction((clearFlags & kClearColor) != 0, *surface));
        // Only the resolved image is kept from a multisampled target; its store state is not
        // consulted.
        if (surface->samples > 1)
        {
            attachment.SetStoreAction(mtl::kStoreActionMultisampleResolve);
            attachment.SetResolveTexture(surface->secondTexture);
        }
        else
            attachment.SetStoreAction(surface->storeState == RenderSurfaceMetal::kStoreNotNeeded
                                          ? mtl::kStoreActionDontCare
                                          : mtl::kStoreActionStore);
        // Load and store hints count for one pass. Resetting them makes the next pass load the
        // contents and store its result.
        surface->loadState = RenderSurfaceMetal::kLoadContents;
        surface->storeState = RenderSurfaceMetal::kStoreContents;
        pass.SetColorAttachment(i, attachment);
    }
    if (RenderSurfaceMetal* surface = targets.depth)
    {
        // Shared by depth and stencil. Multisampled depth is dropped at the end of the pass, as
        // nothing here resolves it.
        const uint32_t store =
            surface->storeState == RenderSurfaceMetal::kStoreNotNeeded || surface->samples > 1
                ? mtl::kStoreActionDontCare
                : mtl::kStoreActionStore;
        if (surface->texture)
        {
            mtl::RenderPassDepthAttachmentDescriptor attachment =
                mtl::RenderPassDepthAttachmentDescriptor::New(classes.renderPassDepthAttachmentDescriptor);
            attachment.SetTexture(surface->texture);
            attachment.SetSlice(uint64_t(targets.face));
            attachment.SetClearDepth(depth);
            attachment.SetLoadAction(LoadAction((clearFlags & kClearDepth) != 0, *surface));
            attachment.SetStoreAction(store);
            pass.SetDepthAttachment(attachment);
        }
        // Depth and stencil are attached independently, so a surface may have either one alone.
        if (surface->secondTexture)
        {
            mtl::RenderPassStencilAttachmentDescriptor attachment =
                mtl::RenderPassStencilAttachmentDescriptor::New(classes.renderPassStencilAttachmentDescriptor);
            attachment.SetTexture(surface->secondTexture);
            attachment.SetSlice(uint64_t(targets.face));
            attachment.SetClearStencil(uint32_t(stencil));
            attachment.SetLoadAction(LoadAction((clearFlags & kClearStencil) != 0, *surface));
            attachment.SetStoreAction(store);
            pass.SetStencilAttachment(attachment);
        }
        // Reset only after both attachments are built, since each reads the same load state.
        surface->loadState = RenderSurfaceMetal::kLoadContents;
        surface->storeState = RenderSurfaceMetal::kStoreContents;
    }
    g_Frame.renderEncoder = g_Frame.commandBuffer.NewRenderCommandEncoder(pass);
    ++g_Frame.encoderSerial;
    g_Frame.passState = kMetalPassOpen;
    // A new Metal encoder knows nothing of earlier settings, so the stored rectangles are sent
    // again for each pass.
    SendViewport();
    SendScissor();
}

// Called when drawing needs an encoder and no clear came first. With no clear flags the colour,
// stencil and depth values passed here have no effect.
void EnsureRenderPassMTL()
{
    if (g_Frame.passState != kMetalPassOpen)
        BeginRenderPassMTL(0, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 0, 1.0f);
}

// Does nothing unless a pass is open, so repeated calls are harmless. The encoder is ended before
// the mipmap blit opens its own.
void EndRenderPassMTL()
{
    if (g_Frame.passState != kMetalPassOpen)
        return;
    g_Frame.renderEncoder.EndEncoding();
    g_Frame.renderEncoder = mtl::RenderCommandEncoder();
    GenerateMipmapsOfTarget();
    g_Frame.passState = kMetalPassEnded;
}

// Before the first pass on these targets a clear costs no drawing, as it becomes the load action.
// Once a pass has been open, even if it has since ended, the clear is drawn as a quad so that it
// falls in order after earlier draws.
void ClearMTL(int clearFlags, const ColorRGBA& color, int stencil, float depth)
{
    if (g_Frame.passState == kMetalPassNotBegun)
        BeginRenderPassMTL(clearFlags, color, stencil, depth);
    else
        g_QuadClear(clearFlags, color);
}

void SetViewportMTL(const int rect[4])
{
    std::copy(rect, rect + 4, g_Frame.viewport);
    // With no pass open the rectangle just waits; BeginRenderPassMTL sends it.
    if (g_Frame.passState == kMetalPassOpen)
        SendViewport();
}

void SetScissorRectMTL(const int rect[4])
{
    std::copy(rect, rect + 4, g_Frame.scissor);
    if (g_Frame.passState == kMetalPassOpen)
        SendScissor();
}

void DisableScissorMTL()
{
    int width = 0, height = 0;
    // Takes the size without the mip level; SendScissor cuts it down. A 512 wide target at level 2
    // stores 512 and sends 128.
    TargetSize(g_Frame.targets, width, height, false);
    const int rect[4] = {0, 0, width, height};
    SetScissorRectMTL(rect);
}
