#pragma once
// The Metal device's frame and render-pass state (one set per process): the
// frame's command buffer, the open render command encoder and whether a pass
// is open, the installed render targets, viewport and scissor, the back-buffer
// surface records and the frame numbers; and the functions that the shell
// and the device operations call on it.
//
// A frame: the shell opens the frame's command buffer before the player loop
// (StartFrameMTL), the device starts its frame and the shell takes the
// drawable and installs it (SetBackBufferMTL), passes open lazily (a clear
// right after new targets becomes the pass's load action, anything else loads),
// the shell presents on the frame's command buffer, takes it
// (TakeCommandBufferMTL) and commits it with a completion handler that calls
// FrameCompletedMTL.

#include <atomic>
#include <cstdint>

#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/Commands.h"
#include "Runtime/GfxDevice/Metal/MetalRenderSurface.h"
#include "Runtime/Math/ColorRGBA.h"

// The installed render targets, compared as bytes (zeroed before filling).
struct MetalRenderTargets
{
    RenderSurfaceMetal* colors[4];
    RenderSurfaceMetal* depth;
    int32_t count;
    int32_t mipLevel;
    int32_t face;
    int32_t padding;

    MetalRenderTargets();
    bool operator==(const MetalRenderTargets& other) const;
};

enum MetalPassState
{
    kMetalPassNotBegun = 0,
    kMetalPassOpen = 1,
    kMetalPassEnded = 2,
};

// The fourteen classes the device makes its descriptors from.
struct MetalClasses
{
    mtl::Class depthStencilDescriptor;
    mtl::Class stencilDescriptor;
    mtl::Class renderPipelineDescriptor;
    mtl::Class renderPipelineColorAttachmentDescriptor;
    mtl::Class renderPassDescriptor;
    mtl::Class renderPassAttachmentDescriptor;
    mtl::Class renderPassColorAttachmentDescriptor;
    mtl::Class renderPassDepthAttachmentDescriptor;
    mtl::Class renderPassStencilAttachmentDescriptor;
    mtl::Class samplerDescriptor;
    mtl::Class vertexDescriptor;
    mtl::Class vertexAttributeDescriptor;
    mtl::Class vertexBufferLayoutDescriptor;
    mtl::Class textureDescriptor;
};

struct MetalFrameState
{
    mtl::Device device;
    MetalClasses classes;
    mtl::CommandQueue commandQueue;
    mtl::CommandBuffer commandBuffer;
    mtl::RenderCommandEncoder renderEncoder;
    int passState = kMetalPassNotBegun;
    // Counts the render encoders begun: what one was sent, the next has not seen.
    uint32_t encoderSerial = 0;
    MetalRenderTargets targets;
    int viewport[4] = {};
    int scissor[4] = {};
    RenderSurfaceMetal backBufferColor;
    RenderSurfaceMetal backBufferDepth;
    int32_t currentFrame = 0;
    // Written by the completion handler, on whatever thread it runs.
    std::atomic<int32_t> completedFrame{-1};
};

MetalFrameState& GetMetalFrameState();
// Asks the framework bundle for the classes (in the order the device names them).
void LoadMetalClasses();
// Forgets the frame's command buffer, encoder, targets and back-buffer textures
// (the device's destruction, and tests between devices).
void ResetMetalFrameState();

// ---- for the shell ----

// Copies every field of the given records into the back-buffer records.
void SetBackBufferMTL(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth);
// Opens the frame: its command buffer, the pair as back buffer (its old
// contents are not loaded) and render target, the frame number.
void StartFrameMTL(const RenderSurfaceMetal* color, const RenderSurfaceMetal* depth, int32_t frameNumber);
// The pair becomes the render target (the shell's present step).
void SetRenderTargetMTL(RenderSurfaceMetal* color, RenderSurfaceMetal* depth);
mtl::CommandBuffer GetCurrentCommandBufferMTL();
// The frame's command buffer; the device no longer has one.
mtl::CommandBuffer TakeCommandBufferMTL();
// From the completion handler of that frame's command buffer.
void FrameCompletedMTL(int32_t frameNumber);
// A wrapper of the shell's texture (and resolve or stencil texture) as a
// surface record; null record makes one. The texture is registered under the
// record's texture ID when it has one.
RenderSurfaceMetal* WrapColorTextureMTL(RenderSurfaceMetal* record, const mtl::Texture& texture,
                                        const mtl::Texture& resolve, const MetalSurfaceSize& size);
RenderSurfaceMetal* WrapDepthTextureMTL(RenderSurfaceMetal* record, const mtl::Texture& depth,
                                        const mtl::Texture& stencil, const MetalSurfaceSize& size);
// A record without storage: the drawable's texture is put in at each frame.
RenderSurfaceMetal* CreateEmptySurfaceMTL(bool isColor, const MetalSurfaceSize& size);
void DestroySurfaceMTL(RenderSurfaceMetal* record);
// Ends the current render encoding (the shell's blit onto the drawable).
void EndRenderEncodingMTL();

// ---- for the device ----

void AcquireCommandBufferMTL();
// Ends any open pass and installs the targets; viewport and scissor cover colour target 0's level.
void SetRenderTargetsMTL(const MetalRenderTargets& targets);
void BeginRenderPassMTL(int clearFlags, const ColorRGBA& color, int stencil, float depth);
void EnsureRenderPassMTL();
// Only an open pass ends; the targets stay installed, so the next pass reopens on them.
void EndRenderPassMTL();
// A clear right after new targets is the pass's load action; later ones draw a quad.
void ClearMTL(int clearFlags, const ColorRGBA& color, int stencil, float depth);
void SetViewportMTL(const int rect[4]);
void SetScissorRectMTL(const int rect[4]);
void DisableScissorMTL();

// The quad clear (the engine's clear quad; tests count it).
typedef void (*MetalQuadClear)(int clearFlags, const ColorRGBA& color);
void SetMetalQuadClear(MetalQuadClear clear);
