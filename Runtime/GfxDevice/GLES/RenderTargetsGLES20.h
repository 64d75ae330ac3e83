#pragma once
// The OpenGL ES 2.0 device's render surfaces and render targets: colour and
// depth surfaces of render textures with their GL storage, and the display's
// back buffer. The setup asked for (pending) is kept apart from the one bound
// in GL and bound lazily, before the next draw, clear or readback; every setup
// maps to a framebuffer object through a cache. The display's back buffer is
// adopted on first use: whatever framebuffer is bound then stands for it.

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
    ~RenderTargetsGLES20();
    RenderTargetsGLES20(const RenderTargetsGLES20&) = delete;
    RenderTargetsGLES20& operator=(const RenderTargetsGLES20&) = delete;

    // Run once by the device constructor: the null and back-buffer surfaces, the
    // back-buffer setup pending and bound, mapped to framebuffer 0.
    void Initialize();
    bool IsInitialized() const { return m_Initialized; }
    RenderColorSurfaceGLES20* GetBackBufferColor() { return &m_BackBufferColor; }
    RenderDepthSurfaceGLES20* GetBackBufferDepth() { return &m_BackBufferDepth; }

    // Null when render textures, the format or the size are not supported.
    RenderColorSurfaceGLES20* CreateColorSurface(TextureID texture, int width, int height, int samples,
                                                 int dimension, int format, uint32_t flags);
    RenderDepthSurfaceGLES20* CreateDepthSurface(TextureID texture, int width, int height, int samples,
                                                 int depthFormat, uint32_t flags);
    // Frees the surface's texture, framebuffers, storage and record; a surface in
    // use gives way to the back buffer. False for back-buffer surfaces (kept).
    bool DestroySurface(RenderSurfaceHandle& surface);
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination);
    // Copies a rectangle of the bound target into the surface's texture.
    void GrabIntoTexture(RenderSurfaceHandle surface, int x, int y, int width, int height);
    // A single-sample copy of a multisampled target, bound; null when none is needed.
    RenderColorSurfaceGLES20* CreateResolvedCopy();
    void DestroyResolvedCopy(uint32_t previousFramebuffer, RenderColorSurfaceGLES20* copy);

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

    TextureID CreateTextureIDForDisplay();
    // The surfaces standing for "no colour" and "no depth".
    RenderColorSurfaceGLES20* GetNullColor() { return &m_NullColor; }
    RenderDepthSurfaceGLES20* GetNullDepth() { return &m_NullDepth; }

private:
    void ResolveInto(RenderColorSurfaceGLES20* destination);
    void ForgetFramebuffersOf(const RenderSurfaceBase* surface);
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

// The render targets of the OpenGL ES 2.0 device that owns the context; null without one.
RenderTargetsGLES20* GetRenderTargetsGLES2();

// The display's surfaces, for the shell. Each fills the record given (or a new
// one when null) without making GL storage; the GL objects belong to the display.
RenderColorSurfaceGLES20* CreateDisplayColorSurfaceGLES2(RenderColorSurfaceGLES20* surface, uint32_t glTexture,
                                                         uint32_t renderbuffer, int width, int height, bool is32Bit,
                                                         int samples, bool isBackBuffer);
RenderDepthSurfaceGLES20* CreateDisplayDepthSurfaceGLES2(RenderDepthSurfaceGLES20* surface, uint32_t glTexture,
                                                         uint32_t renderbuffer, int width, int height, bool is32Bit,
                                                         int samples, bool isBackBuffer);
// Frees the record only.
void FreeDisplaySurfaceGLES2(RenderSurfaceBase* surface);
// The display's framebuffer for its surfaces (null: the null surfaces).
void RegisterDisplayFramebufferGLES2(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
// Adopts the display's surfaces as the back buffer and makes it pending.
void SetBackBufferGLES2(RenderColorSurfaceGLES20* color, RenderDepthSurfaceGLES20* depth);
