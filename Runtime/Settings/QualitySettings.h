#pragma once
// The build's quality levels and the current one (context index 11). Loading
// picks the level the platform preference "ZelvoGraphicsQuality" remembers (if
// any) and hands its texture and level-of-detail settings to the subsystems
// that keep them; every other value of the current level is read directly by
// its users when they need it.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Objects/GameManager.h"

// One quality level; a new one holds the values of "Fastest".
struct QualitySetting
{
    std::string name = "Fastest";
    int32_t pixelLightCount = 0;
    // 0 none, 1 hard only, 2 hard and soft.
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    // 1, 2 or 4.
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    // Bone weights per vertex: 1, 2 or 4.
    int32_t blendWeights = 1;
    // Mip levels skipped on upload.
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    // Samples: 0, 2, 4 or 8.
    int32_t antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    int32_t vSyncCount = 0;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
};

class QualitySettings : public GlobalGameManager
{
public:
    static constexpr int kClassID = kQualitySettingsClassID;
    static constexpr int kDefaultLevel = 3;

    explicit QualitySettings(MemoryLabel label) : GlobalGameManager(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    // Chooses the level (preference, clamped) and applies it.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Every value into its valid range; an empty list gets one "Good" level.
    void CheckConsistency() override;
    // The six default levels, "Good" current.
    void Reset() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The level at the current index; a list that is still empty (before loading)
    // answers the default "Good" level, an index out of range the nearest level.
    const QualitySetting& GetCurrent() const;
    int GetCurrentIndex() const { return m_CurrentQuality; }
    float GetShadowDistance() const { return GetCurrent().shadowDistance; }
    const std::vector<QualitySetting>& GetLevels() const { return m_QualitySettings; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }

    // Hands the current level to the texture system and the level-of-detail
    // settings; with applyExpensiveChanges, a change of anti-aliasing or vertical
    // sync against the level at previousIndex rebuilds the display surface.
    void ApplySettings(int previousIndex, bool applyExpensiveChanges);

    // For code that builds settings: the list and the current index as given.
    void SetLevels(const std::vector<QualitySetting>& levels) { m_QualitySettings = levels; }
    void SetCurrentIndexUnchecked(int index) { m_CurrentQuality = index; }
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }

    // The level Reset puts at index.
    static QualitySetting DefaultLevel(int index);

private:
    // Clamps stored values outside their ranges, with a warning naming each.
    void ValidateLoadedValues();
    void ClampLevels(bool report);

    int32_t m_CurrentQuality = kDefaultLevel;
    std::vector<QualitySetting> m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel = 0;
};

// The manager at context index 11; null before the preload.
QualitySettings* GetQualitySettings();

// Requests the pending (or else the current) resolution again, so that the
// display surface is rebuilt.
void ReapplyScreenResolution();

void RegisterQualitySettingsClass();
