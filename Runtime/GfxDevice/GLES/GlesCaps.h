#pragma once
// Reads the current OpenGL ES context once, before a device is built: strings,
// limits, extension-gated flags, the GPU family, workarounds and the render
// target formats that really work. Fills DeviceCaps and the entry-point table.

#include <cstdint>

struct DeviceCaps;

// The whole OpenGL ES 2.0 set-up; the context must be current.
void SetUpCapsGLES20(DeviceCaps& caps);
// Its first step: entry points, multisampling, renderer information, program binary cache.
void SetUpContextGLES20(DeviceCaps& caps);
// The whole OpenGL ES 3.0 set-up; the context must be current.
void SetUpCapsGLES30(DeviceCaps& caps);
// Its first step: entry points, renderer information, program binary cache.
void SetUpContextGLES30(DeviceCaps& caps);
// Strings, limits, GPU families, console lines (shared by both APIs).
void ReadRendererInfo(DeviceCaps& caps);
// The multisample extension family: flags, the max-samples query and the table's slots.
void ChooseMultisampleExtension(DeviceCaps& caps);

// A framebuffer with an 8x8 16-bit depth renderbuffer and one texture, set up
// for a run of probes; the previous bindings come back at the end.
class RenderTargetFormatProbe
{
public:
    RenderTargetFormatProbe();
    ~RenderTargetFormatProbe();
    RenderTargetFormatProbe(const RenderTargetFormatProbe&) = delete;
    RenderTargetFormatProbe& operator=(const RenderTargetFormatProbe&) = delete;

    // Whether an 8x8 texture of that kind is a complete colour attachment.
    bool IsComplete(uint32_t internalFormat, uint32_t format, uint32_t type);

private:
    int32_t m_SavedFramebuffer = 0;
    int32_t m_SavedRenderbuffer = 0;
    uint32_t m_Framebuffer = 0;
    uint32_t m_DepthBuffer = 0;
    uint32_t m_Texture = 0;
};
