/*
 * Keeps the state that textures share in step with the device and with the texture environments
 * using them. A setter stores a changed value and calls the virtual ApplySettings, which sends the
 * sampler state to the device and the mip bias to the registered users. Each user also holds its
 * own index in the user list, so additions and removals have to keep both sides equal. The
 * process-wide limit and filtering mode live in globals here; changing one walks the live textures
 * and applies or uploads them again.
 */
#include "Runtime/Textures/Texture.h"

#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Modules/ActiveColorSpace.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/Sprite.h"

namespace texture_detail
{
// Procedural textures are rebuilt by their materials, never reloaded one by one.
constexpr int kProceduralTextureClassID = 186;

// Read by uploads as the number of top mip levels to skip, so a new value shows only after a
// texture is uploaded again.
int g_MasterTextureLimit = 0;
int g_AnisoMode = kAnisoEnabled;
// Lower bound in forced mode.
constexpr int kForcedMinAniso = 9;
constexpr int kMaxAniso = 16;
ProceduralMaterialReloadHook g_ProceduralReload = nullptr;

// Collects textures of all derived classes into a separate list, so callers can unload and upload
// while walking it. Passing false leaves out procedural textures, which the reload hook handles.
std::vector<Texture*> LiveTextures(bool withProcedural)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kTextureClassID, &objects, true);
    std::vector<Texture*> textures;
    for (Object* object : objects)
        if (withProcedural || !object->IsDerivedFrom(kProceduralTextureClassID))
            textures.push_back(static_cast<Texture*>(object));
    return textures;
}

// The base class has to be registered before this one. Texture is abstract, so it gets no factory
// function.
void RegisterClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kTextureClassID, kNamedObjectClassID, "Texture", sizeof(Texture), nullptr, true);
}
}

using namespace texture_detail;

// The ID is reserved at construction and names no image until a derived class uploads one. It is 0
// when there is no device.
Texture::Texture(MemoryLabel label) : NamedObject(label)
{
    m_TexID = NewTextureID();
}

Texture::~Texture()
{
    ReleaseTextureBase();
}

TextureID Texture::NewTextureID()
{
    GfxDevice* device = GetRealGfxDevice();
    return device != nullptr ? device->CreateTextureID() : 0;
}

// Ignoring 0 lets release code run twice, since released IDs are set to 0.
void Texture::FreeTextureID(TextureID texture)
{
    GfxDevice* device = GetRealGfxDevice();
    if (device != nullptr && texture != 0)
        device->FreeTextureID(texture);
}

int Texture::ReleaseMainThreadResources()
{
    ReleaseTextureBase();
    return 1;
}

// Runs from ReleaseMainThreadResources and again from the destructor. The second run finds ID 0
// and an empty user list and does nothing.
void Texture::ReleaseTextureBase()
{
    FreeTextureID(m_TexID);
    m_TexID = 0;
    DetachAllUsers();
    m_TexEnvUsers.shrink_to_fit();
}

// Clears each user's link first, so that no texture environment keeps pointing at a texture that
// is going away.
void Texture::DetachAllUsers()
{
    for (Tintforge::TexEnv* user : m_TexEnvUsers)
        user->SetUserLink(nullptr, 0);
    m_TexEnvUsers.clear();
}

void Texture::Reset()
{
    NamedObject::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

// The index given to the user is the list size before the push, which is the slot it then takes.
void Texture::AddTexEnvUser(Tintforge::TexEnv* user)
{
    user->SetUserLink(this, m_TexEnvUsers.size());
    m_TexEnvUsers.push_back(user);
}

// Removes in constant time by moving the last user into the gap. With users A, B, C, removing B at
// index 1 moves C there and tells it its new index 1. A stale index or a different user at that
// index changes nothing.
void Texture::RemoveTexEnvUser(Tintforge::TexEnv* user, size_t index)
{
    if (index >= m_TexEnvUsers.size() || m_TexEnvUsers[index] != user)
        return;
    m_TexEnvUsers[index] = m_TexEnvUsers.back();
    m_TexEnvUsers[index]->SetUserLink(this, index);
    m_TexEnvUsers.pop_back();
    // Has to come last: when the removed user is itself the last entry, the lines above have just
    // linked it again.
    user->SetUserLink(nullptr, 0);
}

void Texture::NotifyMipBiasChanged()
{
    for (Tintforge::TexEnv* user : m_TexEnvUsers)
        user->SetMipBias(m_TextureSettings.m_MipBias);
}

void Texture::NotifyUVScaleChanged()
{
    for (Tintforge::TexEnv* user : m_TexEnvUsers)
        user->SetUVScale(m_UVScaleX, m_UVScaleY);
}

// Any project setting other than 1 gives 0, whatever colour space is stored.
int Texture::GetActiveColorSpace() const
{
    return PlayerSettingsIntOrMinusOne() == 1 ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveColorSpace());
    NotifyMipBiasChanged();
}

// The early return saves a device call for an unchanged value. The new value is stored before
// ApplySettings, which reads it from m_TextureSettings; the other setters follow the same order.
void Texture::SetFilterMode(int mode)
{
    if (mode == m_TextureSettings.m_FilterMode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (mode == m_TextureSettings.m_WrapMode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (level == m_TextureSettings.m_Aniso)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (bias == m_TextureSettings.m_MipBias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetLightmapFormat(int format)
{
    if (format == m_LightmapFormat)
        return;
    m_LightmapFormat = format;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (colorSpace == m_ColorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

uint64_t Texture::GetNativeTexturePtr() const
{
    GfxDevice* device = GetRealGfxDevice();
    return device != nullptr ? device->GetNativeTexturePointer(m_TexID) : 0;
}

uint32_t Texture::GetNativeTextureID() const
{
    GfxDevice* device = GetRealGfxDevice();
    return device != nullptr ? device->GetNativeTextureID(m_TexID) : 0;
}

int Texture::GetMasterTextureLimit()
{
    return g_MasterTextureLimit;
}

// Without a reload the limit is only stored, and each texture follows it at its next upload.
void Texture::SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == g_MasterTextureLimit)
        return;
    // Stored before the loop, because the uploads below read it.
    g_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    for (Texture* texture : LiveTextures(false))
    {
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    if (g_ProceduralReload != nullptr)
        g_ProceduralReload(true, true);
    Sprite::MarkAllSpriteUVsDirty();
}

// Unloading and loading can be asked for separately. Unloading also detaches the users, which
// SetMasterTextureLimit doesn't do.
void Texture::ReloadAll(bool unload, bool load, bool forceUnloadAll)
{
    for (Texture* texture : LiveTextures(false))
    {
        if (unload)
        {
            texture->UnloadFromGfxDevice(forceUnloadAll);
            texture->DetachAllUsers();
        }
        if (load)
            texture->UploadToGfxDevice();
    }
    if (g_ProceduralReload != nullptr)
        g_ProceduralReload(unload, load);
    Sprite::MarkAllSpriteUVsDirty();
}

// Turns the mode into bounds for the anisotropy level: forced gives 9 to 16, enabled 1 to 16, and
// any other value 1 to 1.
void Texture::SetAnisotropicFiltering(int mode)
{
    if (mode == g_AnisoMode)
        return;
    g_AnisoMode = mode;
    if (mode == kAnisoForceEnabled)
        SetAnisoLimits(kForcedMinAniso, kMaxAniso);
    else if (mode == kAnisoEnabled)
        SetAnisoLimits(1, kMaxAniso);
    else
        SetAnisoLimits(1, 1);
    // The bounds have to be set before this loop applies the sampler state. Procedural textures
    // are included, since only settings are sent and no pixels are rebuilt.
    for (Texture* texture : LiveTextures(true))
        texture->ApplySettings();
}

int Texture::GetAnisotropicFilteringMode()
{
    return g_AnisoMode;
}

// Leaves the stored filtering mode alone. Setting that same mode afterwards returns early and
// keeps the bounds given here.
void Texture::SetAnisoLimits(int minimum, int maximum)
{
    SetTextureAnisoLimits(minimum, maximum);
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void Texture::GetAnisoLimits(int& minimum, int& maximum)
{
    GetTextureAnisoLimits(minimum, maximum);
}

// With support level 1, a texture without mip maps is allowed and one with mip maps isn't; level 2
// allows both and level 0 neither.
bool IsNPOTTextureAllowed(bool hasMipMap)
{
    const int support = GetDeviceCaps().npotSupport;
    return hasMipMap ? support == 2 : support >= 1;
}

void SetProceduralMaterialReloadHook(ProceduralMaterialReloadHook hook)
{
    g_ProceduralReload = hook;
}

void RegisterTextureClass()
{
    RegisterClassCallbacks(kTextureClassID, texture_detail::RegisterClass, nullptr, nullptr, nullptr);
}
