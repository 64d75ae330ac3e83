#pragma once
// RenderTexture: the texture cameras and image effects render into. A colour
// and a depth buffer are created on the device on demand (with every capability
// check and message), and sampled afterwards like any texture. The setters
// refuse changes once the surfaces exist. Binding render targets keeps the
// device's list of active render textures, resolves multisampled ones and sets
// viewport and projection. Main thread only.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Texture.h"

// Flags of SetActive and SetActiveSurfaces.
enum RenderTextureActiveFlags
{
    kRTKeepViewport = 1 << 0,
    kRTResolveBoundTextures = 1 << 1,
};

class RenderTexture : public Texture
{
public:
    static constexpr int kClassID = kRenderTextureClassID;

    explicit RenderTexture(MemoryLabel label);
    // Releases the surfaces and leaves the list of all render textures.
    ~RenderTexture() override;

    // Normalises the stored values and joins the list of all render textures; never creates surfaces.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    size_t GetRuntimeMemorySize() const override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    int GetDimension() const override { return m_Dimension; }
    bool ExtractScaledImage(ImageBuffer&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // The device renders to textures.
    static bool IsEnabled();
    // Creates the device surfaces; false, after its message, when the device cannot.
    bool Create();
    // Logs when this is the active render texture (and unbinds it), then destroys the surfaces.
    void Release();
    void DestroySurfaces();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    // Back buffer, then every render texture released.
    static void ReleaseAll();
    // The render texture with its surfaces (created on demand), or null.
    static RenderTexture* GetUsable(RenderTexture* texture);
    // Binds the render texture (or the back buffer for null, or when it cannot be created).
    static bool SetActive(RenderTexture* texture, int mipLevel, int cubeFace, uint32_t flags);
    // False when the same render-texture surfaces stay bound.
    static bool SetActiveSurfaces(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  RenderTexture** textures, int mipLevel, int cubeFace, uint32_t flags);
    // sRGB writes in a linear project, for the back buffer or an sRGB render texture.
    static void SetSRGBWrite(RenderTexture* texture);

    void ResolveAntiAliasedSurface();
    void DiscardContents();
    // Copies the rectangle of the bound target, clipped to this texture, into it.
    void GrabPixels(int left, int bottom, int width, int height);
    void CorrectVerticalTexelSize(bool positive);
    // Assigns the texture to the global property with an identity placement.
    void SetGlobalProperty(FastPropertyName property);
    // UV scale (1, 1), told to the users; texel size from the size.
    void UpdateTexelSize();

    // Each refuses, with its message, once the surfaces exist.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int format);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetAntiAliasing(int samples);
    void SetMipMap(bool mipMap);
    void SetSRGBReadWrite(bool sRGB);

    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetNoRestoreHint() const { return m_NoRestoreHint; }
    void SetNoRestoreHint(bool hint) { m_NoRestoreHint = hint; }
    bool GetDepthOption() const { return m_DepthOption; }
    void SetDepthOption(bool option) { m_DepthOption = option; }
    bool IsDepthAsTexture() const { return m_DepthAsTexture; }
    TextureID GetDepthTextureID() const { return m_DepthTexID; }
    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }

private:
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    bool RefuseWhenCreated(const char* message) const;
    bool CheckCreateSize();
    void LinkIntoList();
    void UnlinkFromList();

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = 0;
    int m_DepthFormat = 2;
    int m_Dimension = 2;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_NoRestoreHint = false;
    bool m_DepthOption = false;
    TextureID m_DepthTexID = 0;
    RenderSurfaceHandle m_ColorSurface = nullptr;
    RenderSurfaceHandle m_ResolveSurface = nullptr;
    RenderSurfaceHandle m_DepthSurface = nullptr;
    int64_t m_DeviceMemory = 0;
    RenderTexture* m_Previous = nullptr;
    RenderTexture* m_Next = nullptr;
    bool m_Linked = false;
    bool m_DepthAsTexture = false;
};

// The first entry of the device's active render textures; null while the back buffer is bound.
RenderTexture* GetActiveRenderTexture();
// Discards the contents of the texture's surfaces, or of the back buffer's for null.
void DiscardRenderTargetContents(RenderTexture* texture, bool discardColor, bool discardDepth);
// Bytes of one sample of a render texture of that description.
int64_t ComputeRenderTextureMemorySize(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                       int dimension, bool mipMap);

void RegisterRenderTextureClass();
