#pragma once
// The engine's render-surface wrappers around the display's GL buffers, and
// how the OpenGL ES device is told which of them is its back buffer: the
// shell's surface calls, forwarded to the OpenGL ES 2.0 device's display
// surfaces. The wrappers belong to the device (they exist only while it does);
// the GL objects they name belong to the display.

#include <cstdint>

struct RenderSurfaceBase;

// Made when surface is null, else updated in place; null without a device. A
// texture name of 0 means the colour lives in the renderbuffer.
RenderSurfaceBase* CreateColorSurfaceGLES(RenderSurfaceBase* surface, uint32_t texture, uint32_t renderbuffer,
                                          int width, int height, bool use32bitColor, int samples, bool backBuffer);
// A renderbuffer of 0 stands for a screen's depth without storage.
RenderSurfaceBase* CreateDepthSurfaceGLES(RenderSurfaceBase* surface, uint32_t renderbuffer, int width, int height,
                                          bool use24bitDepth, int samples, bool backBuffer);
// Null does nothing; the pointer is cleared.
void DestroyColorSurfaceGLES(RenderSurfaceBase*& surface);
void DestroyDepthSurfaceGLES(RenderSurfaceBase*& surface);
// The framebuffer the pair is drawn through.
void BindSurfacesToFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
// The pair becomes the device's back buffer.
void SetBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The pair becomes the back buffer and the active render target.
void SetRenderTargetAndBackBufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth);
