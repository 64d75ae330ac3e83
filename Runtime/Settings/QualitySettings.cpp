#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ProcessState/PreferenceStore.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/LODSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/TextureSettingsTarget.h"
#include "Runtime/Settings/TransferRecord.h"

namespace qualitysettings_detail
{
constexpr int32_t kQualitySettingsVersion = 5;
constexpr int32_t kLevelTypeTreeVersion = 2;
constexpr int32_t kQualityFieldFlags = 0x800;
constexpr int32_t kSoftVegetationFieldFlags = 0x801;
// A stored level is at least its name's length, eleven 4-byte values, two flags padded to 4 and four more values.
constexpr size_t kMinimumStoredLevelSize = 64;
constexpr const char* kQualityPreference = "ZelvoGraphicsQuality";

template <class TransferFunction>
void TransferLevel(TransferFunction& transfer, QualitySetting& level)
{
    SetTransferVersion(transfer, kLevelTypeTreeVersion);
    transfer.TransferString(level.name, "name", kQualityFieldFlags);
    transfer.Align();
    transfer.Transfer(level.pixelLightCount, "pixelLightCount", kQualityFieldFlags);
    transfer.Transfer(level.shadows, "shadows", kQualityFieldFlags);
    transfer.Transfer(level.shadowResolution, "shadowResolution", kQualityFieldFlags);
    transfer.Transfer(level.shadowProjection, "shadowProjection", kQualityFieldFlags);
    transfer.Transfer(level.shadowCascades, "shadowCascades", kQualityFieldFlags);
    transfer.Transfer(level.shadowDistance, "shadowDistance", kQualityFieldFlags);
    transfer.Transfer(level.blendWeights, "blendWeights", kQualityFieldFlags);
    transfer.Transfer(level.textureQuality, "textureQuality", kQualityFieldFlags);
    transfer.Transfer(level.anisotropicTextures, "anisotropicTextures", kQualityFieldFlags);
    transfer.Transfer(level.antiAliasing, "antiAliasing", kQualityFieldFlags);
    transfer.Transfer(level.softParticles, "softParticles", kQualityFieldFlags);
    transfer.Transfer(level.softVegetation, "softVegetation", kSoftVegetationFieldFlags);
    transfer.Align();
    transfer.Transfer(level.vSyncCount, "vSyncCount", kQualityFieldFlags);
    transfer.Transfer(level.lodBias, "lodBias", kQualityFieldFlags);
    transfer.Transfer(level.maximumLODLevel, "maximumLODLevel", kQualityFieldFlags);
    transfer.Transfer(level.particleRaycastBudget, "particleRaycastBudget", kQualityFieldFlags);
    transfer.Align();
}

int32_t Clamp(int32_t value, int32_t minimum, int32_t maximum)
{
    return value < minimum ? minimum : (value > maximum ? maximum : value);
}

// 1, 2 or 4 (3 becomes 2).
int32_t ClampOneTwoFour(int32_t value)
{
    value = Clamp(value, 1, 4);
    return value == 3 ? 2 : value;
}

// 0, 2, 4 or 8 samples.
int32_t ClampAntiAliasing(int32_t value)
{
    if (value <= 1)
        return 0;
    if (value <= 3)
        return 2;
    if (value <= 7)
        return 4;
    return 8;
}

// Stores the clamped value; with report, a change is logged with the level's name.
template <class T>
void StoreClamped(T& field, T clamped, bool report, const QualitySetting& level, const char* fieldName)
{
    if (field == clamped)
        return;
    if (report)
        WarningString(FormatString("QualitySettings: level \"%s\" stored %s %g is out of range; using %g.",
                                   level.name.c_str(), fieldName, static_cast<double>(field),
                                   static_cast<double>(clamped)));
    field = clamped;
}

void ClampLevel(QualitySetting& level, bool report)
{
    StoreClamped(level.pixelLightCount, std::max(level.pixelLightCount, 0), report, level, "pixelLightCount");
    StoreClamped(level.shadows, Clamp(level.shadows, 0, 2), report, level, "shadows");
    StoreClamped(level.shadowResolution, Clamp(level.shadowResolution, 0, 3), report, level, "shadowResolution");
    StoreClamped(level.shadowProjection, Clamp(level.shadowProjection, 0, 1), report, level, "shadowProjection");
    StoreClamped(level.shadowCascades, ClampOneTwoFour(level.shadowCascades), report, level, "shadowCascades");
    StoreClamped(level.shadowDistance, level.shadowDistance >= 0.0f ? level.shadowDistance : 0.0f, report, level,
                 "shadowDistance");
    StoreClamped(level.blendWeights, ClampOneTwoFour(level.blendWeights), report, level, "blendWeights");
    StoreClamped(level.textureQuality, Clamp(level.textureQuality, 0, 10), report, level, "textureQuality");
    StoreClamped(level.anisotropicTextures, Clamp(level.anisotropicTextures, 0, 3), report, level,
                 "anisotropicTextures");
    StoreClamped(level.vSyncCount, Clamp(level.vSyncCount, 0, 2), report, level, "vSyncCount");
    StoreClamped(level.maximumLODLevel, Clamp(level.maximumLODLevel, 0, 7), report, level, "maximumLODLevel");
    StoreClamped(level.antiAliasing, ClampAntiAliasing(level.antiAliasing), report, level, "antiAliasing");
    StoreClamped(level.lodBias, level.lodBias > 0.0f ? level.lodBias : 0.0f, report, level, "lodBias");
}

void RegisterQualitySettingsClassRecord()
{
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kQualitySettingsClassID, kGlobalGameManagerClassID, "QualitySettings",
                          sizeof(QualitySettings), ProduceObject<QualitySettings>, false);
}

void InitializeQualitySettingsClass() {}
void CleanupQualitySettingsClass() {}
}  // namespace qualitysettings_detail

using namespace qualitysettings_detail;

QualitySetting QualitySettings::DefaultLevel(int index)
{
    struct Row
    {
        const char* name;
        int32_t pixelLightCount, shadows, shadowResolution, shadowProjection, shadowCascades;
        float shadowDistance;
        int32_t blendWeights, textureQuality, anisotropicTextures, antiAliasing;
        bool softParticles, softVegetation;
        int32_t vSyncCount;
        float lodBias;
        int32_t maximumLODLevel, particleRaycastBudget;
    };
    static const Row kRows[6] = {
        {"Fastest", 0, 0, 0, 1, 1, 15.0f, 1, 1, 0, 0, false, false, 0, 0.3f, 0, 4},
        {"Fast", 0, 0, 0, 1, 1, 20.0f, 2, 0, 0, 0, false, false, 0, 0.4f, 0, 16},
        {"Simple", 1, 1, 0, 1, 1, 20.0f, 2, 0, 1, 0, false, false, 0, 0.7f, 0, 64},
        {"Good", 2, 2, 1, 1, 2, 40.0f, 2, 0, 1, 0, false, true, 1, 1.0f, 0, 256},
        {"Beautiful", 3, 2, 2, 1, 2, 70.0f, 4, 0, 2, 2, true, true, 1, 1.5f, 0, 1024},
        {"Fantastic", 4, 2, 2, 1, 4, 150.0f, 4, 0, 2, 2, true, true, 1, 2.0f, 0, 4096},
    };
    const Row& row = kRows[Clamp(index, 0, 5)];
    QualitySetting level;
    level.name = row.name;
    level.pixelLightCount = row.pixelLightCount;
    level.shadows = row.shadows;
    level.shadowResolution = row.shadowResolution;
    level.shadowProjection = row.shadowProjection;
    level.shadowCascades = row.shadowCascades;
    level.shadowDistance = row.shadowDistance;
    level.blendWeights = row.blendWeights;
    level.textureQuality = row.textureQuality;
    level.anisotropicTextures = row.anisotropicTextures;
    level.antiAliasing = row.antiAliasing;
    level.softParticles = row.softParticles;
    level.softVegetation = row.softVegetation;
    level.vSyncCount = row.vSyncCount;
    level.lodBias = row.lodBias;
    level.maximumLODLevel = row.maximumLODLevel;
    level.particleRaycastBudget = row.particleRaycastBudget;
    return level;
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kQualityFieldFlags);
    TransferRecordVector(
        transfer, m_QualitySettings, "m_QualitySettings", "QualitySetting", kMinimumStoredLevelSize,
        [](TransferFunction& t, QualitySetting& level) { TransferLevel(t, level); }, kQualityFieldFlags);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

template void QualitySettings::Transfer(BinaryReadTransfer&);
template void QualitySettings::Transfer(BinaryWriteTransfer&);
template void QualitySettings::Transfer(TypeTreeTransfer&);

void QualitySettings::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void QualitySettings::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    ValidateLoadedValues();
}

void QualitySettings::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "QualitySettings", this, kNoFieldFlags);
    transfer.SetVersion(kQualitySettingsVersion);
    Transfer(transfer);
    transfer.EndTransfer();
}

void QualitySettings::ValidateLoadedValues()
{
    if (m_QualitySettings.empty())
    {
        WarningString("QualitySettings: the stored list has no quality level; using the default \"Good\" level.");
        m_QualitySettings.push_back(DefaultLevel(kDefaultLevel));
    }
    ClampLevels(true);
}

void QualitySettings::ClampLevels(bool report)
{
    for (QualitySetting& level : m_QualitySettings)
        ClampLevel(level, report);
}

void QualitySettings::CheckConsistency()
{
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(DefaultLevel(kDefaultLevel));
    ClampLevels(false);
    m_CurrentQuality = Clamp(m_CurrentQuality, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
}

void QualitySettings::Reset()
{
    GlobalGameManager::Reset();
    m_QualitySettings.clear();
    for (int i = 0; i < 6; ++i)
        m_QualitySettings.push_back(DefaultLevel(i));
    m_CurrentQuality = kDefaultLevel;
}

const QualitySetting& QualitySettings::GetCurrent() const
{
    if (m_QualitySettings.empty())
    {
        static const QualitySetting s_Default = DefaultLevel(kDefaultLevel);
        return s_Default;
    }
    return m_QualitySettings[Clamp(m_CurrentQuality, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1)];
}

void QualitySettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    if (m_QualitySettings.empty())
        return;
    const int preferred = GetPreferenceInt(kQualityPreference, m_CurrentQuality);
    m_CurrentQuality = Clamp(preferred, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
    ApplySettings(-1, false);
}

void QualitySettings::ApplySettings(int previousIndex, bool applyExpensiveChanges)
{
    if (m_QualitySettings.empty())
        return;
    const QualitySetting& current = GetCurrent();
    if (TextureSettingsTarget* textures = GetTextureSettingsTarget())
    {
        textures->SetAnisoLimit(current.anisotropicTextures);
        textures->SetMasterTextureLimit(current.textureQuality, true);
    }
    LODSettings* lod = GetLODSettings();
    if (lod != nullptr)
        lod->lodBias = current.lodBias;
    int maximumLODLevel = current.maximumLODLevel;
    if (IsPlayMode())
        maximumLODLevel = std::max(maximumLODLevel, static_cast<int>(m_StrippedMaximumLODLevel));
    if (lod != nullptr)
        lod->maximumLODLevel = maximumLODLevel;

    // Only a level that exists can be compared against.
    if (!applyExpensiveChanges || previousIndex < 0 || previousIndex >= static_cast<int>(m_QualitySettings.size()))
        return;
    const QualitySetting& previous = m_QualitySettings[previousIndex];
    if (previous.antiAliasing != current.antiAliasing || previous.vSyncCount != current.vSyncCount)
        ReapplyScreenResolution();
}

void ReapplyScreenResolution()
{
    ScreenManager* screen = GetScreenManager();
    if (screen == nullptr)
        return;
    const int width = screen->GetRequestedWidth() != -1 ? screen->GetRequestedWidth() : screen->GetWidth();
    const int height = screen->GetRequestedHeight() != -1 ? screen->GetRequestedHeight() : screen->GetHeight();
    const bool fullscreen =
        screen->GetRequestedFullscreen() != -1 ? screen->GetRequestedFullscreen() == 1 : screen->IsFullScreen();
    const int refreshRate = screen->GetRequestedRefreshRate() != -1 ? screen->GetRequestedRefreshRate()
                                                                     : screen->GetCurrentResolution().refreshRate;
    screen->RequestResolution(width, height, fullscreen ? 1 : 0, refreshRate);
}

QualitySettings* GetQualitySettings()
{
    return static_cast<QualitySettings*>(GetManagerFromContext(ManagerContext::kQualitySettings));
}

void RegisterQualitySettingsClass()
{
    RegisterClassCallbacks(kQualitySettingsClassID, RegisterQualitySettingsClassRecord, InitializeQualitySettingsClass,
                           nullptr, CleanupQualitySettingsClass);
}
