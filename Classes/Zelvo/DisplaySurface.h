#pragma once
// The record of every buffer a display's frames go through, and the request
// to rebuild them. The engine renders into engineColorBuffer and
// engineDepthBuffer: the multisample buffer, else the offscreen target, else
// the screen buffer. The system buffers stand for the screen's own while an
// offscreen target or a multisample buffer sits in front of it.

#include <cstdint>
#include <memory>

#include "Platform/Metal/MetalLayer.h"

struct RenderSurfaceBase;

namespace gles
{
class Context;
class DrawableLayer;
}  // namespace gles

struct ZelvoDisplaySurfaceBase
{
    RenderSurfaceBase* engineColorBuffer = nullptr;
    RenderSurfaceBase* engineDepthBuffer = nullptr;
    RenderSurfaceBase* systemColorBuffer = nullptr;
    RenderSurfaceBase* systemDepthBuffer = nullptr;
    // No video texture cache exists on this platform; these stay empty.
    void* textureCache = nullptr;
    void* textureCacheTexture = nullptr;
    void* pixelBuffer = nullptr;
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    uint32_t systemWidth = 0;
    uint32_t systemHeight = 0;
    // 0 or 1: none.
    int32_t msaaSamples = 0;
    int32_t useTextureCache = 0;
    int32_t use32bitColor = 0;
    int32_t use24bitDepth = 0;
    int32_t screenshotAllowed = 0;
    int32_t api = 0;
};

struct ZelvoDisplaySurfaceGLES : ZelvoDisplaySurfaceBase
{
    gles::DrawableLayer* layer = nullptr;
    std::unique_ptr<gles::Context> context;
    uint32_t systemFB = 0;
    uint32_t systemColorRB = 0;
    uint32_t targetFB = 0;
    uint32_t targetColorRT = 0;
    uint32_t msaaFB = 0;
    uint32_t msaaColorRB = 0;
    uint32_t depthRB = 0;
    uint32_t colorFormat = 0;
    uint32_t depthFormat = 0;
    // The program of the shell's scaling blit (CopyBlitGLES), made on first use.
    uint32_t copyBlitProgram = 0;

    ZelvoDisplaySurfaceGLES();
    ~ZelvoDisplaySurfaceGLES();
    ZelvoDisplaySurfaceGLES(const ZelvoDisplaySurfaceGLES&) = delete;
    ZelvoDisplaySurfaceGLES& operator=(const ZelvoDisplaySurfaceGLES&) = delete;
};

// Under Metal: the layer and its drawable of the frame, the optional offscreen
// target and its multisample texture, the depth and stencil textures.
struct ZelvoDisplaySurfaceMTL : ZelvoDisplaySurfaceBase
{
    mtl::MetalLayer* layer = nullptr;
    mtl::Device device;
    mtl::CommandQueue commandQueue;
    mtl::Drawable drawable;
    mtl::Texture screenColorTexture;
    mtl::Texture targetColorTexture;
    mtl::Texture targetAAColorTexture;
    mtl::Texture depthTexture;
    mtl::Texture stencilTexture;
    uint32_t colorFormat = 0;
};

struct RenderingSurfaceParams
{
    int32_t msaaSampleCount = 0;
    // 0 or less: the screen's.
    int32_t renderW = -1;
    int32_t renderH = -1;
    bool use32bitColor = true;
    bool use24bitDepth = true;
    bool useCVTextureCache = false;
};
