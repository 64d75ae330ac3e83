#pragma once
// Framebuffer objects of the OpenGL ES 3.0 device, cached by their
// attachments (count, depth, cube face and the used colours), with shared
// renderbuffers for temporary readback framebuffers, and the binding step
// that invalidates contents marked as disposable. Also the display
// operations through which the shell hands over its own buffers.

#include <cstdint>
#include <map>
#include <tuple>

class RenderSurfaceGLES30;
class RenderBufferGLES30;
struct RenderSurfaceBase;

struct FramebufferSetupGLES30
{
    int32_t colorCount = 0;
    RenderSurfaceGLES30* colors[4] = {};
    RenderSurfaceGLES30* depth = nullptr;
    int32_t cubeFace = -1;

    // Count, depth, face, then the used colours; colours past the count do not count.
    bool operator<(const FramebufferSetupGLES30& other) const;
    bool Uses(const RenderSurfaceGLES30* surface) const;
};

struct FramebufferGLES30
{
    uint32_t name = 0; // 0: the system framebuffer
    FramebufferSetupGLES30 setup;
    bool ownsName = true; // false for the display's framebuffer, entered under its own name

    // Index of the surface among the used colour attachments, -1 when not one.
    int ColorIndexOf(const RenderSurfaceGLES30* surface) const;
    // The first colour attachment that is not a dummy, or null.
    RenderSurfaceGLES30* FirstColor() const;
};

class FramebufferManagerGLES30
{
public:
    FramebufferManagerGLES30() = default;
    ~FramebufferManagerGLES30() { ReleaseAll(); }
    FramebufferManagerGLES30(const FramebufferManagerGLES30&) = delete;
    FramebufferManagerGLES30& operator=(const FramebufferManagerGLES30&) = delete;

    // The cached record, or a new one: with an existing name (not -1) it takes
    // that name without GL work, else a framebuffer is made and checked.
    FramebufferGLES30* GetFramebuffer(const FramebufferSetupGLES30& setup, int64_t existingName = -1);
    RenderBufferGLES30* GetSharedRenderBuffer(uint32_t internalFormat, int width, int height);
    // Shared renderbuffers of the non-zero formats in one framebuffer.
    FramebufferGLES30* GetTemporaryFramebuffer(uint32_t colorFormat, uint32_t depthFormat, int width, int height);
    // Every record that uses the surface leaves the cache and is deleted.
    void InvalidateSurface(const RenderSurfaceGLES30* surface);
    void ReleaseAll();
    // As ReleaseAll without GL calls: the context is gone.
    void ForgetAll();

    size_t GetFramebufferCount() const { return m_Framebuffers.size(); }

private:
    std::map<FramebufferSetupGLES30, FramebufferGLES30*> m_Framebuffers;
    std::map<std::tuple<uint32_t, int, int>, RenderBufferGLES30*> m_SharedRenderBuffers;
};

// Binds the record with its draw buffers and performs its pending invalidations.
void BindFramebufferGLES3(FramebufferGLES30& framebuffer);

// Display operations of the shell. The create operations always make a new
// surface; a previous one only lends its texture ID.
RenderSurfaceBase* CreateDisplayColorSurfaceGLES3(RenderSurfaceBase* previous, uint32_t glTexture,
                                                  uint32_t renderbuffer, int width, int height, bool is32Bit,
                                                  int samples, bool isBackBuffer);
RenderSurfaceBase* CreateDisplayDepthSurfaceGLES3(RenderSurfaceBase* previous, uint32_t glTexture,
                                                  uint32_t renderbuffer, int width, int height, bool is32Bit,
                                                  int samples, bool isBackBuffer);
// The installed 3.0 device forgets every framebuffer that used it; the display's GL objects stay.
void FreeDisplaySurfaceGLES3(RenderSurfaceBase* surface);
// Enters the display's framebuffer into the installed 3.0 device's cache under its name.
void RegisterDisplayFramebufferGLES3(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
// Makes the display's framebuffer the installed 3.0 device's default; with bind, binds it too.
void SetBackBufferGLES3(RenderSurfaceBase* color, RenderSurfaceBase* depth, bool bind = false);
