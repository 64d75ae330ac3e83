/*
 * Connects the texture classes to services that reach them through interfaces and hooks.
 * InstallTextureSystem hands out two static adapter objects and three callbacks, and
 * UninstallTextureSystem withdraws them. Class registration and the procedural material callbacks
 * are set separately from that pair; the upload adapter reads the latter at each call.
 */
#include "Runtime/Textures/TextureSystem.h"

#include "Runtime/Assets/BackgroundLoadingServices.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/TextureSettingsTarget.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/LowerResBlitTexture.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"

namespace texturesystem_detail
{
class TextureSettings : public TextureSettingsTarget
{
public:
    void SetAnisoLimit(int mode) override { Texture::SetAnisotropicFiltering(mode); }
    void SetMasterTextureLimit(int limit, bool reloadTextures) override
    {
        Texture::SetMasterTextureLimit(limit, reloadTextures);
    }
    TextureID GetTextureDeviceHandle(Object* texture) override
    {
        // The type is checked before the cast, because the caller hands in a plain Object; null
        // and objects of other classes get 0.
        return texture != nullptr && texture->IsDerivedFrom(kTextureClassID)
                   ? static_cast<Texture*>(texture)->GetTextureID()
                   : 0;
    }
};

ProceduralMaterialWork g_ProceduralWork;

class BackgroundUploads : public BackgroundLoadingServices
{
public:
    void UploadTexturesLoadedInBackground() override { Texture2D::UploadQueuedTextures(); }
    // A missing callback counts as no work.
    bool HasProceduralMaterialWork() override { return g_ProceduralWork.hasWork != nullptr && g_ProceduralWork.hasWork(); }
    void UpdateProceduralMaterials(bool stop) override
    {
        if (g_ProceduralWork.update != nullptr)
            g_ProceduralWork.update(stop);
    }
};

TextureSettings g_Settings;
BackgroundUploads g_Uploads;

void ReuploadAllTextures()
{
    Texture::ReloadAll(true, true, false);
}
}

using namespace texturesystem_detail;

void RegisterTextureClasses()
{
    RegisterTextureClass();
    RegisterTexture2DClass();
    RegisterCubemapClass();
    RegisterTexture3DClass();
    RegisterRenderTextureClass();
    RegisterSpriteClass();
}

void InstallTextureSystem()
{
    SetTextureSettingsTarget(&g_Settings);
    SetBackgroundLoadingServices(&g_Uploads);
    SetLowerResBlitTextureCreator(CreateLowerResBlitTexture);
    // The hooks are read, changed and stored again so that other entries in the structure survive.
    GraphicsResourceReloadHooks hooks = GetGraphicsResourceReloadHooks();
    hooks.reuploadAllTextures = ReuploadAllTextures;
    hooks.recreateAllRenderTextures = RenderTexture::ReleaseAll;
    SetGraphicsResourceReloadHooks(hooks);
}

void UninstallTextureSystem()
{
    // Only an object installed here is withdrawn; a target set by other code in the meantime
    // stays. The blit creator and the two hooks are cleared without such a check.
    if (GetTextureSettingsTarget() == &g_Settings)
        SetTextureSettingsTarget(nullptr);
    if (GetBackgroundLoadingServices() == &g_Uploads)
        SetBackgroundLoadingServices(nullptr);
    SetLowerResBlitTextureCreator(nullptr);
    GraphicsResourceReloadHooks hooks = GetGraphicsResourceReloadHooks();
    hooks.reuploadAllTextures = nullptr;
    hooks.recreateAllRenderTextures = nullptr;
    SetGraphicsResourceReloadHooks(hooks);
}

void SetProceduralMaterialWork(const ProceduralMaterialWork& work)
{
    // The whole structure is replaced, so one with null callbacks switches procedural work off.
    texturesystem_detail::g_ProceduralWork = work;
}
