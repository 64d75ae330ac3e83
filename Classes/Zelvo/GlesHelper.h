#pragma once
// The buffers of a display's OpenGL ES surface record: the screen buffers on
// the view's drawable layer, the offscreen target (when the engine renders at
// another size than the screen's), the multisample buffer, the depth buffer,
// and the engine's wrappers around them; and the steps before and of each
// present: resolve, frame-resolved callback, scaling onto the screen,
// discarding what need not be kept, presenting. Every function does its GL
// work with the record's context current and restores the caller's; every GL
// error is printed and the work goes on.

#include <memory>

#include "Classes/Zelvo/DisplaySurface.h"

struct GLESCapabilities
{
    bool discardSupported = false;
    bool multisampleSupported = false;
    bool packedDepthStencilSupported = false;
};

GLESCapabilities& GetGLESCapabilities();

// Makes the record's context current for a scope and puts the previous one back.
// On another thread than the render thread of a threaded device, the guard first takes the
// device (and with it the context) from the render thread and hands it back at the end.
class CurrentContextGuard
{
public:
    explicit CurrentContextGuard(gles::Context* context);
    ~CurrentContextGuard();
    CurrentContextGuard(const CurrentContextGuard&) = delete;
    CurrentContextGuard& operator=(const CurrentContextGuard&) = delete;

private:
    // Released after the context is given back.
    std::unique_ptr<class RenderThreadBorrow> m_Borrow;
    gles::Context* m_Previous;
    bool m_Changed;
};

// Prints "OpenGLES error 0x%04X in %s:%i" when GL reports one.
void CheckGLESError(const char* file, int line);

// The capability flags for the interface (2 or 3; anything else aborts).
void InitRenderingGLES(int api);
// A display's context in the shared context's sharegroup; without one, the
// newest interface the system and the settings allow.
std::unique_ptr<gles::Context> CreateContextGLES(gles::Context* shared);

void CreateScreenBuffersGLES(ZelvoDisplaySurfaceGLES* surface);
void DestroyScreenBuffersGLES(ZelvoDisplaySurfaceGLES* surface);
void CreateOffscreenTargetGLES(ZelvoDisplaySurfaceGLES* surface);
void DestroyOffscreenTargetGLES(ZelvoDisplaySurfaceGLES* surface);
void CreateDepthBufferGLES(ZelvoDisplaySurfaceGLES* surface);
void DestroyDepthBufferGLES(ZelvoDisplaySurfaceGLES* surface);
void WrapBuffersForEngineGLES(ZelvoDisplaySurfaceGLES* surface);
void ReleaseEngineWrappersGLES(ZelvoDisplaySurfaceGLES* surface);

void PreparePresentGLES(ZelvoDisplaySurfaceGLES* surface);
void PresentScreenGLES(ZelvoDisplaySurfaceGLES* surface);
// Before each frame: the main display's engine buffers become the render target and back buffer.
void BindMainBuffersForFrameGLES();
// The device's frame-start hook: with a render thread, the binding above happens there.
void BindMainBuffersAtFrameStartGLES();
// Nothing to do per display frame under OpenGL ES.
void BeginDisplayFrameGLES(ZelvoDisplaySurfaceGLES* surface);
void EndDisplayFrameGLES(ZelvoDisplaySurfaceGLES* surface);
void FinishFrameGLES();

// The framebuffer the engine renders into: multisample, else target, else screen.
uint32_t EngineFramebufferGLES(const ZelvoDisplaySurfaceGLES& surface);
