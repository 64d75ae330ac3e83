#pragma once
// Texture: the abstract base of every texture asset. It owns what all of them
// share: the sampler settings and their application to the device, the device
// handle (texture ID), the colour-space and lightmap-format values passed with
// every upload, the texel size and UV scale that shaders read, and the texture
// environments that hold the texture and must hear when its settings change.
// It also owns the process-wide texture policy: the master texture limit (top
// mip levels every upload skips), the anisotropic-filtering mode with its
// bounds, and unloading and reloading every texture on the device. Main thread.

#include <cstddef>
#include <vector>

#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Shaders/TexEnvTexture.h"
#include "Runtime/Textures/GLTextureSettings.h"

class ImageBuffer;

enum AnisotropicFilteringMode
{
    kAnisoDisabled = 0,
    kAnisoEnabled = 1,
    kAnisoForceEnabled = 2,
};

class Texture : public NamedObject, public Tintforge::TexEnvTexture
{
public:
    static constexpr int kClassID = kTextureClassID;

    explicit Texture(MemoryLabel label);
    ~Texture() override;

    // Frees the texture ID on the device and detaches every user.
    int ReleaseMainThreadResources() override;
    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    // Lightmap format and colour space 0; the concrete classes also reset the settings.
    void Reset() override;
    bool SkipInUnusedAssetScan() const override { return true; }
    int GetClassIDVirtual() const override { return kClassID; }

    // ---- the texture operations ----
    int GetDimension() const override = 0;
    // Copies the pixels of one image into the destination, scaled to its size.
    virtual bool ExtractScaledImage(ImageBuffer& destination, int imageIndex) const = 0;
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool IsNonPowerOfTwoUsable() const { return false; }
    int GetGLWidth() const override { return GetDataWidth(); }
    int GetGLHeight() const override { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    // Mip levels on the device.
    virtual int CountMipmaps() const = 0;
    // The sampler settings to the device, then the mip bias to every user.
    virtual void ApplySettings();
    // Deletes the device images; a class may refuse unless forced.
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    // Recreates the device images from the pixels.
    virtual void UploadToGfxDevice() = 0;

    // ---- what texture environments read ----
    TextureID GetTextureID() const override { return m_TexID; }
    float GetUVScaleX() const override { return m_UVScaleX; }
    float GetUVScaleY() const override { return m_UVScaleY; }
    float GetMipMapBias() const override { return m_TextureSettings.m_MipBias; }
    float GetTexelSizeX() const override { return m_TexelSizeX; }
    float GetTexelSizeY() const override { return m_TexelSizeY; }
    void AddTexEnvUser(Tintforge::TexEnv* user) override;
    void RemoveTexEnvUser(Tintforge::TexEnv* user, size_t index) override;
    size_t GetTexEnvUserCount() const { return m_TexEnvUsers.size(); }
    Tintforge::TexEnv* GetTexEnvUser(size_t index) const { return m_TexEnvUsers[index]; }

    // ---- settings: a changed value re-applies the sampler state ----
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    int GetLightmapFormat() const { return m_LightmapFormat; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetAnisoLevel(int level);
    void SetMipMapBias(float bias);
    void SetLightmapFormat(int format);
    void SetStoredColorSpace(int colorSpace);
    // Stores only (before the first upload).
    void SetStoredColorSpaceNoApply(int colorSpace) { m_ColorSpace = colorSpace; }
    // The colour space handed to the device: the stored one in a linear project, else 0.
    int GetActiveColorSpace() const;

    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }
    // Stores the UV scale; NotifyUVScaleChanged tells the users.
    void SetUVScale(float x, float y)
    {
        m_UVScaleX = x;
        m_UVScaleY = y;
    }
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();

    // The native object and name behind the texture ID; null and 0 when the device knows none.
    uint64_t GetNativeTexturePtr() const;
    uint32_t GetNativeTextureID() const;

    // ---- the process-wide texture policy ----
    static int GetMasterTextureLimit();
    // An unchanged limit does nothing; with reload every texture but procedural ones
    // is unloaded (unforced) and uploaded again.
    static void SetMasterTextureLimit(int limit, bool reloadTextures);
    // In ascending instance-ID order, procedural textures left to their materials.
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll);
    // 0 off, 1 per texture, 2 forced on; an unchanged mode does nothing.
    static void SetAnisotropicFiltering(int mode);
    static int GetAnisotropicFilteringMode();
    // Logs "gUserMinAniso < 1" and "gUserMaxAniso > 16"; the values stay in effect.
    static void SetAnisoLimits(int minimum, int maximum);
    static void GetAnisoLimits(int& minimum, int& maximum);

protected:
    // Device texture IDs come from the device that executes commands; 0 without one.
    static TextureID NewTextureID();
    static void FreeTextureID(TextureID texture);

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    int m_LightmapFormat = 0;
    int m_ColorSpace = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;

private:
    void ReleaseTextureBase();
    void DetachAllUsers();

    std::vector<Tintforge::TexEnv*> m_TexEnvUsers;
};

// Whether a texture of any size may go to the device as it is: with mip maps the
// device needs full non-power-of-two support, without any support will do.
bool IsNPOTTextureAllowed(bool hasMipMap);

// Procedural materials rebuild their textures through this when all textures
// reload (unload, load); the procedural library installs it. Null uninstalls.
typedef void (*ProceduralMaterialReloadHook)(bool unload, bool load);
void SetProceduralMaterialReloadHook(ProceduralMaterialReloadHook hook);

void RegisterTextureClass();
