#pragma once
// The engine's render-surface wrappers around the display's GL buffers, and
// how the OpenGL ES device is told which of them is its back buffer.
//
// Until the OpenGL ES device makes display surfaces itself, the shell makes
// the wrappers (the device's own surface records) and registers them through
// the device's render targets: the framebuffer a colour and depth pair lives
// in, and the pair that is the back buffer. Without a device the wrappers are
// still made and nothing is told.

#include <cstdint>

struct RenderSurfaceBase;

// Created when surface is null, else updated in place. A texture name of 0
// means the colour lives in the renderbuffer.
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
