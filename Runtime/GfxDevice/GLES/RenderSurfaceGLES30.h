#pragma once
// The render surfaces of the OpenGL ES 3.0 device: 2D and cube render
// textures, plain and cube renderbuffers, and a dummy that stands for a
// missing buffer and for the display's back buffer. Each attaches itself to
// the framebuffer bound to GL_FRAMEBUFFER, always at mip level 0.

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"

enum RenderSurfaceTypeGLES30
{
    kSurfaceRenderTexture2D = 0,
    kSurfaceRenderTextureCube = 1,
    kSurfaceRenderBuffer = 2,
    kSurfaceRenderBufferCube = 3,
    kSurfaceDummy = 4,
};

class RenderSurfaceGLES30 : public RenderSurfaceBase
{
public:
    virtual ~RenderSurfaceGLES30() = default;
    virtual void AttachColor(int attachment, int cubeFace) = 0;
    virtual void AttachDepth(int cubeFace) = 0;

    int32_t surfaceType = kSurfaceDummy;
    uint32_t internalFormat = 0;
    uint32_t contentFlags = 0; // bit 0: invalidate when a framebuffer holding it is next bound

protected:
    RenderSurfaceGLES30(int type, uint32_t format, int surfaceWidth, int surfaceHeight, int surfaceSamples);
};

enum { kSurfaceInvalidateOnBind = 1 };

class RenderTexture2DGLES30 : public RenderSurfaceGLES30
{
public:
    // Without storage the GL texture is the display's own, and stays when the surface goes.
    RenderTexture2DGLES30(TextureID texture, uint32_t format, int width, int height, bool noStorage);
    ~RenderTexture2DGLES30() override;
    void AttachColor(int attachment, int cubeFace) override;
    void AttachDepth(int cubeFace) override;

private:
    bool m_OwnsTexture;
};

class RenderTextureCubeGLES30 : public RenderSurfaceGLES30
{
public:
    RenderTextureCubeGLES30(TextureID texture, uint32_t format, int width, int height);
    void AttachColor(int attachment, int cubeFace) override;
    void AttachDepth(int cubeFace) override;
};

class RenderBufferGLES30 : public RenderSurfaceGLES30
{
public:
    // A non-zero name is wrapped (the display's, which keeps it); else a renderbuffer is made.
    RenderBufferGLES30(uint32_t format, int width, int height, int samples, uint32_t existingName);
    ~RenderBufferGLES30() override;
    void AttachColor(int attachment, int cubeFace) override;
    void AttachDepth(int cubeFace) override;
    // Forgets the GL name without deleting it: its context is gone.
    void Forget() { renderbuffer = 0; }

    uint32_t renderbuffer = 0;

private:
    bool m_OwnsRenderbuffer = true;
};

class RenderBufferCubeGLES30 : public RenderSurfaceGLES30
{
public:
    RenderBufferCubeGLES30(uint32_t format, int width, int height, int samples);
    ~RenderBufferCubeGLES30() override;
    void AttachColor(int attachment, int cubeFace) override;
    void AttachDepth(int cubeFace) override;

    RenderBufferGLES30* faces[6] = {};
};

class DummyRenderSurfaceGLES30 : public RenderSurfaceGLES30
{
public:
    DummyRenderSurfaceGLES30(int width, int height);
    void AttachColor(int, int) override {}
    void AttachDepth(int) override {}
};

// Format tables. Colour formats above 19 give GL_RGBA8.
uint32_t GetColorFormatGLES3(int format);
// 0 -> GL_STENCIL_INDEX8, 1 and 2 -> GL_DEPTH24_STENCIL8; above 2, 0.
uint32_t GetDepthFormatGLES3(int depthFormat);
// 0 -> 0, 1 -> GL_DEPTH_COMPONENT16, 2 -> GL_DEPTH_COMPONENT24; above 2, 0.
uint32_t GetShadowDepthFormatGLES3(int depthFormat);
// The (format, type) pair glTexImage2D takes for a sized internal format; (0, 0) for others.
void GetTransferFormatGLES3(uint32_t internalFormat, uint32_t& format, uint32_t& type);
// The current framebuffer's colour format from its channel bits; 0 when no sized format fits.
uint32_t GetBackBufferFormatGLES3();
// GL_R32I, GL_RG32I or GL_RGBA32I.
bool IsIntegerFormatGLES3(uint32_t internalFormat);
