#pragma once
// The OpenGL ES 2.0 device's render targets: the setup asked for (pending) is
// kept apart from the one bound in GL and bound lazily, before the next draw,
// clear or readback; every setup maps to a framebuffer object through a cache.
// The display's back buffer is adopted on first use: whatever framebuffer is
// bound then stands for it.

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/RenderSurface.h"

class GfxDeviceGLES20;

struct RenderColorSurfaceGLES20 : RenderSurfaceBase
{
    uint32_t renderbuffer = 0;
    int32_t format = 0;     // render-texture colour format
    int32_t dimension = 2;  // 2 two-dimensional, 4 cube
};

struct RenderDepthSurfaceGLES20 : RenderSurfaceBase
{
    uint32_t renderbuffer = 0;
    int32_t depthFormat = kDepthFormatNone;
    bool hasStencil = false; // packed depth-stencil storage
};

struct RenderTargetSetup
{
    RenderSurfaceBase* color[4] = {nullptr, nullptr, nullptr, nullptr};
    RenderSurfaceBase* depth = nullptr;
    int32_t colorCount = 1;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;

    bool UsesSurface(const RenderSurfaceBase* surface) const;
    bool operator==(const RenderTargetSetup& other) const;
    bool operator<(const RenderTargetSetup& other) const;
};

class RenderTargetsGLES20
{
public:
    explicit RenderTargetsGLES20(GfxDeviceGLES20& device);
    RenderTargetsGLES20(const RenderTargetsGLES20&) = delete;
    RenderTargetsGLES20& operator=(const RenderTargetsGLES20&) = delete;

    // Run once by the device constructor: the null and back-buffer surfaces, the
    // back-buffer setup pending and bound, mapped to framebuffer 0.
    void Initialize();
    bool IsInitialized() const { return m_Initialized; }
    RenderColorSurfaceGLES20* GetBackBufferColor() { return &m_BackBufferColor; }
    RenderDepthSurfaceGLES20* GetBackBufferDepth() { return &m_BackBufferDepth; }

    // True when the setup changed; binding waits for Apply.
    bool SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int cubeFace);
    // Binds the pending setup unless it is bound already.
    void Apply();
    // The lazy back-buffer initialisation (runs once).
    void InitializeBackBuffer();

    void SetViewport(const int32_t rect[4]);
    void SetScissorRect(const int32_t rect[4]);

    // False when the pending colour target is a depth format.
    bool IsActiveColorTargetWritable() const;
    bool IsActiveTargetMultisampled() const;
    // The format of the pending colour target, or of the display's colour bits.
    int GetCurrentColorFormat();
    int GetSurfaceColorFormat(const RenderSurfaceBase* surface) const;
    int GetBackBufferColorFormat() const { return m_BackBufferColorFormat; }
    RenderSurfaceHandle GetActiveColor(int index) const { return m_Pending.color[index]; }
    RenderSurfaceHandle GetActiveDepth() const { return m_Pending.depth; }
    bool IsApplied() const { return m_Applied; }

    void BeginFrame();
    void EndFrame();
    void DiscardContents(RenderSurfaceHandle surface);

    // The framebuffer of a setup, made on first need.
    uint32_t GetFramebuffer(const RenderTargetSetup& setup);
    // Empties the cache without GL calls (the GL objects are gone with their context).
    void ForgetFramebuffers();
    // The display's own framebuffer for its surfaces.
    void RegisterDisplayFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
    // Adopts the display's surfaces as the back buffer and makes it pending.
    void SetBackBuffer(const RenderColorSurfaceGLES20& color, const RenderDepthSurfaceGLES20& depth);

private:
    void Discard(bool color, bool depth, uint32_t target);
    void BindSetup(const RenderTargetSetup& setup);
    RenderTargetSetup MakeBackBufferSetup();

    GfxDeviceGLES20& m_Device;
    RenderColorSurfaceGLES20 m_NullColor;
    RenderDepthSurfaceGLES20 m_NullDepth;
    RenderColorSurfaceGLES20 m_BackBufferColor;
    RenderDepthSurfaceGLES20 m_BackBufferDepth;
    RenderTargetSetup m_BackBufferSetup;
    RenderTargetSetup m_Pending;
    RenderTargetSetup m_Bound;
    bool m_Applied = false;
    bool m_BackBufferInitialized = false;
    bool m_Initialized = false;
    int32_t m_BackBufferColorFormat = 0;
    std::map<RenderTargetSetup, uint32_t> m_Framebuffers;
    int32_t m_Viewport[4] = {0, 0, 0, 0};
    int32_t m_Scissor[4] = {0, 0, 0, 0};
};
