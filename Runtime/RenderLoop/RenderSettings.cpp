/*
 * Stores a scene's fog, ambient, halo, flare and cookie settings and pushes them to the global
 * shader properties and the graphics device. Loading reads the fields through the shared Transfer
 * template, CheckConsistency repairs unusable numbers, and AwakeFromLoad then publishes the
 * textures and the fog. Colours are kept as authored and converted to the active colour space when
 * they are used. The class callbacks also tie the light registry and the built-in textures to the
 * engine's start and shutdown.
 */
#include "Runtime/RenderLoop/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/BuiltinValues.h"
#include "Runtime/RenderLoop/LightRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"

namespace rendersettings_detail
{
constexpr int32_t kShownFieldFlag = 0x800;
constexpr int32_t kColorNodeFlag = 0x200000;
// Fog values the device gets while fog is off.
constexpr float kNoFogStart = 10000.0f;
constexpr float kNoFogEnd = 20000.0f;

template <class TransferFunction>
constexpr bool IsTypeTree()
{
    return std::is_same_v<TransferFunction, TypeTreeTransfer>;
}

// A colour is stored as four floats in the order r, g, b, a. Only the type tree gets a parent node
// around them; if constexpr drops those calls for the other transfers, which then need not have
// such methods.
template <class TransferFunction>
void TransferColor(TransferFunction& transfer, ColorRGBA& color, const char* name, int32_t flags)
{
    if constexpr (IsTypeTree<TransferFunction>())
    {
        transfer.BeginTransfer(name, "ColorRGBA", &color, flags);
        transfer.AddActiveMetaFlags(kColorNodeFlag);
    }
    transfer.Transfer(color.r, "r", kInternalFieldFlag);
    transfer.Transfer(color.g, "g", kInternalFieldFlag);
    transfer.Transfer(color.b, "b", kInternalFieldFlag);
    transfer.Transfer(color.a, "a", kInternalFieldFlag);
    if constexpr (IsTypeTree<TransferFunction>())
        transfer.EndTransfer();
}

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// One bad channel replaces the whole colour, so (1, NaN, 0, 1) gives the fallback and not a mix of
// the two.
ColorRGBA FiniteColorOr(const ColorRGBA& color, const ColorRGBA& fallback)
{
    const bool finite =
        std::isfinite(color.r) && std::isfinite(color.g) && std::isfinite(color.b) && std::isfinite(color.a);
    return finite ? color : fallback;
}

Vector4f ToActiveSpace(const ColorRGBA& color)
{
    return ColorToActiveSpace(Vector4f(color.r, color.g, color.b, color.a));
}

// Held by instance ID: the texture may be unloaded while the program runs.
int32_t g_SoftSpotCookie = 0;

void RegisterRenderSettingsRecord()
{
    // The base class goes first, as the registration below names it as the parent.
    RegisterBaseClassIfMissing(kLevelGameManagerClassID);
    Object::RegisterClass(kRenderSettingsClassID, kLevelGameManagerClassID, "RenderSettings", sizeof(RenderSettings),
                          ProduceObject<RenderSettings>, false);
}

void InitializeRenderSettingsClass()
{
    CreateLightRegistry();
}

void PostInitializeRenderSettingsClass()
{
    InitializeBuiltinTextures();
}

void CleanupRenderSettingsClass()
{
    DestroyLightRegistry();
    // Clearing the ID keeps a second start in the same process from resolving one that belonged to
    // the first run.
    g_SoftSpotCookie = 0;
}
}  // namespace rendersettings_detail

using namespace rendersettings_detail;

RenderSettings::RenderSettings(MemoryLabel label) : LevelGameManager(label) {}

// Covers the plain values only; the skybox, halo texture and spot cookie references keep what they
// hold.
void RenderSettings::Reset()
{
    LevelGameManager::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = 3;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = ColorRGBA(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
}

void RenderSettings::CheckConsistency()
{
    LevelGameManager::CheckConsistency();
    // FiniteOr has to run inside the clamp: NaN fails both of clamp's comparisons and would come
    // out unchanged. A stored infinity becomes 0.01 here, not the upper limit 1.
    m_FogDensity = std::clamp(FiniteOr(m_FogDensity, 0.01f), 0.0f, 1.0f);
    m_HaloStrength = std::clamp(FiniteOr(m_HaloStrength, 0.5f), 0.0f, 1.0f);
    // Stored values that are not finite would reach the device and the shaders as they are.
    m_LinearFogStart = FiniteOr(m_LinearFogStart, 0.0f);
    m_LinearFogEnd = FiniteOr(m_LinearFogEnd, 300.0f);
    m_FlareStrength = FiniteOr(m_FlareStrength, 1.0f);
    m_FlareFadeSpeed = FiniteOr(m_FlareFadeSpeed, 3.0f);
    m_FogColor = FiniteColorOr(m_FogColor, ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f));
    m_AmbientLight = FiniteColorOr(m_AmbientLight, ColorRGBA(0.2f, 0.2f, 0.2f, 1.0f));
}

void RenderSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeFromLoad(mode);
    Tintforge::PropertySheet& globals = Tintforge::GetGlobalProperties();
    if (Texture2D* attenuation = GetAttenuationTexture())
        globals.SetTexture(Tintforge::GetPropertyID("_LightTextureB0"), attenuation);
    ApplyFog();
    // The scene's own halo texture wins over the built-in one; with neither, the global property
    // keeps its earlier value.
    Texture2D* halo = CastResolvedObject<Texture2D>(ResolveInstanceID(m_HaloTexture));
    if (halo == nullptr)
        halo = ::GetHaloTexture();
    if (halo != nullptr)
        globals.SetTexture(Tintforge::GetPropertyID("_HaloFalloff"), halo);
    if (GfxDevice* device = GetGfxDevice())
        device->SetLightCount(0);
}

void RenderSettings::ApplyFog() const
{
    // The shader fog mode is set before the device check, so it is right even when no device
    // exists. Mode 0 stands for fog off, while m_FogMode keeps the stored choice for when fog
    // comes back on.
    const int mode = m_Fog ? m_FogMode : 0;
    Tintforge::SetGlobalFogMode(mode);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // With fog off the values themselves also give none: density is 0, and by the usual linear
    // formula a distance of 300 gives (20000 - 300) / 10000 = 1.97, which clamps to fully clear.
    const float start = m_Fog ? m_LinearFogStart : kNoFogStart;
    const float end = m_Fog ? m_LinearFogEnd : kNoFogEnd;
    const float density = m_Fog ? m_FogDensity : 0.0f;
    SetBuiltinVector(*device, "zelvo_FogStart", Vector4f(start, start, start, start));
    SetBuiltinVector(*device, "zelvo_FogEnd", Vector4f(end, end, end, end));
    SetBuiltinVector(*device, "zelvo_FogDensity", Vector4f(density, density, density, density));
    SetBuiltinVector(*device, "zelvo_FogColor", ToActiveSpace(m_FogColor));
}

ColorRGBA RenderSettings::GetAmbientLightInActiveSpace() const
{
    const Vector4f color = ToActiveSpace(m_AmbientLight);
    return ColorRGBA(color.x, color.y, color.z, color.w);
}

void RenderSettings::SetupAmbient() const
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const ColorRGBA ambient = GetAmbientLightInActiveSpace();
    // The device gets half of each channel, alpha included: an active-space 0.2 is sent as 0.1.
    const float half[4] = {ambient.r * 0.5f, ambient.g * 0.5f, ambient.b * 0.5f, ambient.a * 0.5f};
    device->SetAmbient(half);
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // Exponential squared falloff, 0 at the camera and rising towards 1: density 0.01 at distance
    // 100 gives 1 - exp(-1), about 0.63. The sign of the distance does not matter.
    return 1.0f - std::exp(-(m_FogDensity * m_FogDensity * distance * distance));
}

Texture2D* RenderSettings::GetSpotCookie() const
{
    // Resolved on each call, so a cookie that has been unloaded falls back to the shared soft one.
    // The result can still be null if that resource is missing.
    if (Texture2D* cookie = CastResolvedObject<Texture2D>(ResolveInstanceID(m_SpotCookie)))
        return cookie;
    return GetSoftSpotCookie();
}

void RenderSettings::SetAmbientLight(const ColorRGBA& color)
{
    // Stored unconverted; GetAmbientLightInActiveSpace converts on each read, so a converted
    // colour passed in here would be converted twice.
    m_AmbientLight = color;
    ApplyFog();
}

// One template serves reading, writing and the type tree, so the order of these calls is the
// stored layout. Moving, adding or removing a line changes what existing data is read as.
template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Fog, "m_Fog", kShownFieldFlag);
    // Pads after the bool so that the colour's floats start at an aligned offset; reading skips
    // the same padding.
    transfer.Align();
    TransferColor(transfer, m_FogColor, "m_FogColor", kShownFieldFlag);
    transfer.Transfer(m_FogMode, "m_FogMode", kShownFieldFlag);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kShownFieldFlag);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kShownFieldFlag);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kShownFieldFlag);
    TransferColor(transfer, m_AmbientLight, "m_AmbientLight", kShownFieldFlag);
    transfer.TransferPPtr(m_SkyboxMaterial, "m_SkyboxMaterial", "PPtr<Material>", kShownFieldFlag);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.TransferPPtr(m_HaloTexture, "m_HaloTexture", "PPtr<Texture2D>");
    transfer.TransferPPtr(m_SpotCookie, "m_SpotCookie", "PPtr<Texture2D>");
}

void RenderSettings::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
    LevelGameManager::TransferWrite(transfer);
}

void RenderSettings::TransferRead(BinaryReadTransfer& transfer)
{
    // Own fields first, then the base class, matching TransferWrite; swapping the two on one side
    // only would misread the data.
    Transfer(transfer);
    LevelGameManager::TransferRead(transfer);
}

// The references are listed by hand, apart from Transfer, so a new one has to be added in both
// places or it keeps its old ID after a remap.
void RenderSettings::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    transfer.RemapPPtr(m_SkyboxMaterial);
    transfer.RemapPPtr(m_HaloTexture);
    transfer.RemapPPtr(m_SpotCookie);
    LevelGameManager::TransferRemapPPtrs(transfer);
}

void RenderSettings::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // The begin and end calls have to pair up: the fields described between them become children
    // of this root node.
    transfer.BeginTransfer("Base", "RenderSettings", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

RenderSettings* GetRenderSettings()
{
    return static_cast<RenderSettings*>(GetManagerFromContext(ManagerContext::kRenderSettings));
}

void RegisterRenderSettingsClass()
{
    RegisterClassCallbacks(kRenderSettingsClassID, RegisterRenderSettingsRecord, InitializeRenderSettingsClass,
                           PostInitializeRenderSettingsClass, CleanupRenderSettingsClass);
}

Texture2D* GetSoftSpotCookie()
{
    // The cached ID is tried first and the resource fetched again if the texture has gone. A
    // failed fetch stores 0, so no stale ID is left behind.
    if (Texture2D* cookie = CastResolvedObject<Texture2D>(ResolveInstanceID(g_SoftSpotCookie)))
        return cookie;
    Texture2D* cookie = GetBuiltinResource<Texture2D>("Soft.psd");
    g_SoftSpotCookie = cookie != nullptr ? cookie->GetInstanceID() : 0;
    return cookie;
}
