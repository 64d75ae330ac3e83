#pragma once
// The graphics device that draws through OpenGL ES 3.0. It shares the 2.0
// device's state shadowing, fixed-function programs, GLSL programs, matrices
// and texture units by deriving from it, and differs where the 3.0 API does:
// render targets are framebuffer objects cached by their attachments, bound
// when they are set; multisample resolve and readback go through blits;
// discards invalidate; buffers come from the data-buffer pool; textures take
// sRGB and 3D uploads; programs may read uniform buffers.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"

class DataBufferGLES30;
class DynamicGLES3VBO;
class FramebufferManagerGLES30;
class RenderSurfaceGLES30;
class TransformFeedbackSkinning;
struct FramebufferGLES30;
struct FramebufferSetupGLES30;

class GfxDeviceGLES30 : public GfxDeviceGLES20
{
public:
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    void InvalidateState() override;
    void BeforePluginRenderEvent() override {}
    void Clear(int clearFlags, const ColorRGBA& color, float depth, int stencil) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetScissorRect(int x, int y, int width, int height) override;

    void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float mipBias) override;
    void RegisterConstantBuffer(int bindingIndex, int size) override;
    void DeleteVBO(VBO* vbo) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipmaps) override;

    VBO* CreateVBO() override;
    DynamicVBO& GetDynamicVBO() override;

    // Skinning through transform feedback.
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;
    TransformFeedbackSkinning& GetTransformFeedbackSkinning() { return *m_TFSkinning; }
    // Binds a bone texture of the skinning on unit 0 through the texture cache (0 unbinds).
    void BindSkinningTexture(uint32_t name);

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 TextureDimension dimension, int colorFormat,
                                                 uint32_t createFlags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                 TextureDimension dimension, int depthFormat,
                                                 uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    bool SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int cubeFace) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    void DiscardContents(RenderSurfaceHandle surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;

    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                         int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y, int width,
                                int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                         int mipCount, uint32_t uploadFlags) override;

    void BeginFrame() override;
    void EndFrame() override;
    void ImmediateEnd() override;

    bool ReadbackImage(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height, int destX,
                             int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;

    void ResetDynamicResources() override;
    int GetDefaultRTFormat() const override { return 0; }
    int GetDefaultHDRRTFormat() const override;

    // The framebuffer cache, made on first use.
    FramebufferManagerGLES30& GetFramebufferManager();
    // The setup of one colour and one depth surface.
    FramebufferSetupGLES30 MakeSetup(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth) const;
    // The display's framebuffer becomes the default (and, with bind, is bound and active).
    void SetDefaultFramebuffer(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth, bool bind);
    FramebufferGLES30* GetDefaultFramebuffer() const { return m_DefaultFramebuffer; }
    FramebufferGLES30* GetActiveFramebuffer() const { return m_ActiveFramebuffer; }
    // A display surface about to be freed leaves the cache, the default and the active framebuffer.
    void ForgetDisplaySurface(RenderSurfaceGLES30* surface);
    // Binds the default framebuffer (the system one without a display record) and makes it active.
    void BindDefaultFramebuffer();

    struct UniformBuffer
    {
        uint8_t* shadow = nullptr;
        uint32_t buffer = 0;
        uint32_t key = 0; // binding index in the low 16 bits, size in the high 16
        bool dirty = false;
    };
    const std::vector<UniformBuffer>& GetUniformBuffers() const { return m_UniformBuffers; }
    // The registered buffer of that binding index and size, or null.
    UniformBuffer* FindUniformBuffer(int bindingIndex, int size);
    // Copies bytes into the buffer's shadow at offset; marked dirty only when they differ.
    void WriteUniformBuffer(UniformBuffer& buffer, int offset, const void* data, int bytes);
    // Sends every dirty buffer to the GL.
    void FlushUniformBuffers();
    // Forgets which buffer each binding point holds.
    void ResetUniformBufferBindings();

protected:
    void PrepareTargetsForDraw() override {}
    void SetBuiltinMatrix(const ProgramParamSet& params, const BuiltinProgramParams::Entry& entry,
                          const Matrix4x4f& matrix) override;
    void SetBuiltinNormalMatrix(const ProgramParamSet& params, const BuiltinProgramParams::Entry& entry,
                                const float upperLeft[9]) override;
    void FinishProgramUniforms(const ProgramParamSet& params) override;
    UniformBuffer* FindBlockOfEntry(const ProgramParamSet& params, const BuiltinProgramParams::Entry& entry);

private:
    // The surface a back-buffer stand-in means: the default record's own.
    RenderSurfaceGLES30* ResolveSurface(RenderSurfaceHandle surface, bool depth) const;
    bool ActiveHasColor() const;
    // The active framebuffer rebound for drawing and reading (or the default).
    void RebindActive();
    void DeleteUniformBuffers(bool deleteBuffers);
    void ReleaseImmediateQuadBuffer(bool forget);

    FramebufferManagerGLES30* m_Framebuffers = nullptr;
    FramebufferGLES30* m_ActiveFramebuffer = nullptr;
    FramebufferGLES30* m_DefaultFramebuffer = nullptr;
    RenderSurfaceGLES30* m_BackBufferColorDummy = nullptr;
    RenderSurfaceGLES30* m_BackBufferDepthDummy = nullptr;
    DynamicGLES3VBO* m_DynamicVBO3 = nullptr;
    DataBufferGLES30* m_ImmediateQuadBuffer = nullptr;
    TransformFeedbackSkinning* m_TFSkinning = nullptr;
    std::vector<UniformBuffer> m_UniformBuffers;
    std::vector<uint32_t> m_BoundUniformBuffers; // by binding index
};

// Initialises the shell's context, sets up the OpenGL ES 3.0 capabilities and
// makes the device; null when the shell has no context.
GfxDevice* CreateGfxDeviceGLES30();
