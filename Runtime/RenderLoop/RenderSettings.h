#pragma once
// A level's render settings (context index 18, one per level): fog, the ambient
// colour, the default skybox, halo and flare strengths, the halo falloff texture
// and the default spot cookie. Fog goes to the device when the settings load and
// when the ambient colour is set from script; the loops read the ambient colour
// every time a camera renders.

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Objects/GameManager.h"

class Texture2D;

class RenderSettings : public LevelGameManager
{
public:
    static constexpr int kClassID = kRenderSettingsClassID;

    explicit RenderSettings(MemoryLabel label);

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Clamps fog density and halo strength to [0, 1]; values that are not finite fall back to the defaults.
    void CheckConsistency() override;
    void Reset() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Stores the fog mode in force in the global fog mode and the fog values in the device's built-in vectors.
    void ApplyFog() const;
    // The device's fixed-function ambient: the ambient colour (linear when the project is) times 0.5.
    void SetupAmbient() const;
    // 0 without fog; else 1 - e^-(density^2 d^2) whatever the mode.
    float CalcFogFactor(float distance) const;
    // The spot cookie, or the built-in "Soft.psd" when it does not resolve.
    Texture2D* GetSpotCookie() const;

    void SetAmbientLight(const ColorRGBA& color);
    const ColorRGBA& GetAmbientLight() const { return m_AmbientLight; }
    // The ambient colour in the project's colour space.
    ColorRGBA GetAmbientLightInActiveSpace() const;

    bool GetFog() const { return m_Fog; }
    void SetFog(bool fog) { m_Fog = fog; }
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode) { m_FogMode = mode; }
    const ColorRGBA& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBA& color) { m_FogColor = color; }
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogRange(float start, float end)
    {
        m_LinearFogStart = start;
        m_LinearFogEnd = end;
    }
    int32_t GetSkyboxMaterial() const { return m_SkyboxMaterial; }
    void SetSkyboxMaterial(int32_t material) { m_SkyboxMaterial = material; }
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength) { m_FlareStrength = strength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    int32_t GetHaloTexture() const { return m_HaloTexture; }
    void SetSpotCookie(int32_t texture) { m_SpotCookie = texture; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    bool m_Fog = false;
    ColorRGBA m_FogColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    int32_t m_FogMode = 3;
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBA m_AmbientLight = ColorRGBA(0.2f, 0.2f, 0.2f, 1.0f);
    int32_t m_SkyboxMaterial = 0;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    int32_t m_HaloTexture = 0;
    int32_t m_SpotCookie = 0;
};

// The manager at context index 18; null when no level brought one.
RenderSettings* GetRenderSettings();
// Registers class 104; its start-up creates the light registry and its shutdown destroys it.
void RegisterRenderSettingsClass();
// The built-in "Soft.psd" texture looked up once (a failed look-up is tried again next time).
Texture2D* GetSoftSpotCookie();
