/*
 * Exercises the quality settings from their default levels through range checks, loading and
 * application. Loading takes a stored current level, lets a whole-number preference override it,
 * clamps the result and applies the level. Applying passes values to the texture target and the
 * level-of-detail settings, and may ask the screen manager to request the resolution again. The
 * fixture supplies recording or in-memory versions of the collaborators through global pointers,
 * so tests can read back what was handed over or check that nothing was.
 */
#include <gtest/gtest.h>

#include "Runtime/ProcessState/PreferenceStore.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Settings/LODSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Settings/TextureSettingsTarget.h"
#include "Runtime/Settings/Tests/SettingsTestSupport.h"

using namespace settingstest;

namespace qualitysettingstests_detail
{
// Records what the quality settings hand to the texture system.
class RecordingTextureTarget : public TextureSettingsTarget
{
public:
    void SetAnisoLimit(int mode) override { anisoModes.push_back(mode); }
    void SetMasterTextureLimit(int limit, bool reload) override
    {
        limits.push_back(limit);
        reloads.push_back(reload);
    }
    TextureID GetTextureDeviceHandle(Object*) override { return 0; }

    // The vectors grow with the calls received, so their sizes count handovers. Entries with the
    // same index in limits and reloads belong to the same call.
    std::vector<int> anisoModes;
    std::vector<int> limits;
    std::vector<bool> reloads;
};

class QualitySettingsTest : public SettingsTest
{
protected:
    QualitySettingsTest()
    {
        // The globals point at members of this fixture, which are already built when the
        // constructor body runs. The destructor clears them before the members go away.
        SetPreferenceStore(&m_Preferences);
        SetTextureSettingsTarget(&m_Textures);
        SetLODSettings(&m_LOD);
    }
    ~QualitySettingsTest() override
    {
        SetPreferenceStore(nullptr);
        SetTextureSettingsTarget(nullptr);
        SetLODSettings(nullptr);
    }

    // Loads the six default levels with the given stored current level.
    void LoadDefaults(int current)
    {
        // The order matters: Reset replaces the levels and the current index, the unchecked setter
        // then plants the stored index without clamping, and the awake applies the preference, the
        // clamp and the handover.
        m_Settings->Reset();
        m_Settings->SetCurrentIndexUnchecked(current);
        m_Settings->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    }

    InMemoryPreferenceStore m_Preferences;
    RecordingTextureTarget m_Textures;
    LODSettings m_LOD;
    ManagerGuard<QualitySettings> m_Settings;
};
}  // namespace qualitysettingstests_detail

using namespace qualitysettingstests_detail;

TEST_F(QualitySettingsTest, ResetBuildsTheSixDefaultLevels)
{
    m_Settings->Reset();
    ASSERT_EQ(m_Settings->GetLevels().size(), 6u);
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 3);
    EXPECT_EQ(m_Settings->GetCurrent().name, "Good");
    EXPECT_EQ(m_Settings->GetShadowDistance(), 40.0f);
    EXPECT_EQ(m_Settings->GetLevels()[5].particleRaycastBudget, 4096);
    EXPECT_EQ(m_Settings->GetLevels()[0].textureQuality, 1);
    EXPECT_TRUE(m_Settings->GetLevels()[4].softParticles);
    // A setting built on its own starts as "Fastest", not as "Good", the level that Reset makes
    // current.
    const QualitySetting fresh;
    EXPECT_EQ(fresh.name, "Fastest");
    EXPECT_EQ(fresh.lodBias, 0.3f);
}

TEST_F(QualitySettingsTest, ConsistencyCheckBringsEveryValueIntoRange)
{
    // An empty list is filled with one "Good" level, and index 4 drops to 0 because that is the
    // one index left.
    m_Settings->SetLevels({});
    m_Settings->SetCurrentIndexUnchecked(4);
    m_Settings->CheckConsistency();
    ASSERT_EQ(m_Settings->GetLevels().size(), 1u);
    EXPECT_EQ(m_Settings->GetLevels()[0].name, "Good");
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 0);

    struct Case
    {
        int antiAliasing, cascades, blendWeights, textureQuality, maximumLOD;
        float lodBias;
        int expectedAntiAliasing, expectedCascades, expectedBlendWeights, expectedTextureQuality, expectedMaximumLOD;
        float expectedLodBias;
    };
    // Anti-aliasing rounds down to 0, 2, 4 or 8, so 3 gives 2 and 16 gives 8. Cascades and blend
    // weights round down to 1, 2 or 4, with 0 raised to 1. Texture quality is clamped to 0 to 10
    // and maximum level of detail to 0 to 7; a negative bias becomes 0.
    const Case cases[] = {
        {1, 3, 3, 12, 9, -1.0f, 0, 2, 2, 10, 7, 0.0f},
        {3, 0, 7, -1, -2, 0.0f, 2, 1, 4, 0, 0, 0.0f},
        {5, 4, 1, 3, 2, 0.5f, 4, 4, 1, 3, 2, 0.5f},
        {16, 9, 0, 0, 7, 2.0f, 8, 4, 1, 0, 7, 2.0f},
    };
    for (const Case& entry : cases)
    {
        QualitySetting level;
        level.antiAliasing = entry.antiAliasing;
        level.shadowCascades = entry.cascades;
        level.blendWeights = entry.blendWeights;
        level.textureQuality = entry.textureQuality;
        level.maximumLODLevel = entry.maximumLOD;
        level.lodBias = entry.lodBias;
        // The raycast budget is not range checked, so -5 must come out unchanged.
        level.particleRaycastBudget = -5;
        m_Settings->SetLevels({level});
        m_Settings->CheckConsistency();
        const QualitySetting& checked = m_Settings->GetLevels()[0];
        EXPECT_EQ(checked.antiAliasing, entry.expectedAntiAliasing) << entry.antiAliasing;
        EXPECT_EQ(checked.shadowCascades, entry.expectedCascades) << entry.cascades;
        EXPECT_EQ(checked.blendWeights, entry.expectedBlendWeights) << entry.blendWeights;
        EXPECT_EQ(checked.textureQuality, entry.expectedTextureQuality) << entry.textureQuality;
        EXPECT_EQ(checked.maximumLODLevel, entry.expectedMaximumLOD) << entry.maximumLOD;
        EXPECT_EQ(checked.lodBias, entry.expectedLodBias) << entry.lodBias;
        EXPECT_EQ(checked.particleRaycastBudget, -5);
    }
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(QualitySettingsTest, ThePreferencePicksTheLevelWhenItIsAWholeNumber)
{
    // The stored level is 2 in each round. "9" is clamped to 5 and "-2" to 0, while "high" and
    // "2.5" are not whole numbers, so the stored level stands.
    const std::pair<const char*, int> cases[] = {{"9", 5}, {"-2", 0}, {"1", 1}, {"high", 2}, {"2.5", 2}, {nullptr, 2}};
    for (const auto& entry : cases)
    {
        m_Preferences.WritePreference("ZelvoGraphicsQuality", entry.first != nullptr ? entry.first : "");
        LoadDefaults(2);
        EXPECT_EQ(m_Settings->GetCurrentIndex(), entry.second) << (entry.first ? entry.first : "(none)");
    }
    // A stored current level out of range is clamped too.
    m_Preferences.WritePreference("ZelvoGraphicsQuality", "");
    LoadDefaults(40);
    EXPECT_EQ(m_Settings->GetCurrentIndex(), 5);
}

TEST_F(QualitySettingsTest, ApplyingHandsTheLevelToTexturesAndLevelOfDetail)
{
    LoadDefaults(4);
    // Loading applies the level exactly once; a second entry here would mean the awake applied it
    // twice.
    ASSERT_EQ(m_Textures.anisoModes.size(), 1u);
    EXPECT_EQ(m_Textures.anisoModes[0], 2);
    EXPECT_EQ(m_Textures.limits[0], 0);
    EXPECT_TRUE(m_Textures.reloads[0]);
    EXPECT_EQ(m_LOD.lodBias, 1.5f);
    EXPECT_EQ(m_LOD.maximumLODLevel, 0);

    // Play mode lifts the maximum level of detail to the stripped level.
    m_Settings->SetStrippedMaximumLODLevel(2);
    m_Settings->ApplySettings(-1, false);
    // Level 4 itself asks for 0, and the higher value, the stripped 2, wins.
    EXPECT_EQ(m_LOD.maximumLODLevel, 2);

    // Without level-of-detail settings or a texture system nothing is handed over.
    SetLODSettings(nullptr);
    SetTextureSettingsTarget(nullptr);
    m_Settings->ApplySettings(-1, false);
    // One handover came from loading and one from the first ApplySettings. The call made after the
    // target was removed adds none.
    EXPECT_EQ(m_Textures.anisoModes.size(), 2u);
}

TEST_F(QualitySettingsTest, ExpensiveChangesRequestTheResolutionAgain)
{
    LoadDefaults(4);
    // The shell state is global, so it is reset before the screen manager starts. This is also why
    // the current height below reads 0.
    GetShellScreenState() = ShellScreenState();
    InitScreenManager();
    ScreenManager& global = *GetScreenManager();
    global.RequestResolution(800, 600, 1, 30);
    m_Settings->ApplySettings(-1, true);
    m_Settings->ApplySettings(5, true);  // "Fantastic" has the same anti-aliasing and sync
    // Neither call replaced the pending request, so the 800 set by hand is still there.
    EXPECT_EQ(global.GetRequestedWidth(), 800);
    // Clears the pending request; otherwise the next step would reuse it instead of falling back
    // to the current size.
    global.UpdatePendingResolution();
    EXPECT_EQ(global.GetRequestedWidth(), -1);

    m_Settings->ApplySettings(0, true);  // "Fastest" differs in both
    EXPECT_EQ(global.GetRequestedHeight(), 0);  // the current size, from the shell
    EXPECT_EQ(global.GetRequestedFullscreen(), 0);
    EXPECT_EQ(global.GetRequestedRefreshRate(), 60);

    // With a request already pending, its size, full-screen state and rate are kept: 1024, 1 and
    // 50 come back instead of the 0, 0 and 60 seen before.
    global.RequestResolution(1024, 768, 1, 50);
    m_Settings->ApplySettings(0, true);
    EXPECT_EQ(global.GetRequestedWidth(), 1024);
    EXPECT_EQ(global.GetRequestedFullscreen(), 1);
    EXPECT_EQ(global.GetRequestedRefreshRate(), 50);
    ReleaseScreenManager();
}

TEST_F(QualitySettingsTest, StoredLevelsRoundTripAndBadOnesAreClampedWithAWarning)
{
    m_Settings->Reset();
    m_Settings->SetStrippedMaximumLODLevel(3);
    const std::vector<uint8_t> bytes = WriteObject(*m_Settings);
    ManagerGuard<QualitySettings> copy;
    // Emptied first, so the six levels found afterwards must have come from the bytes.
    copy->SetLevels({});
    EXPECT_EQ(ReadObject(*copy, bytes), bytes.size());
    ASSERT_EQ(copy->GetLevels().size(), 6u);
    EXPECT_EQ(copy->GetLevels()[5].name, "Fantastic");
    EXPECT_EQ(copy->GetLevels()[3].softVegetation, true);
    EXPECT_EQ(copy->GetLevels()[2].lodBias, 0.7f);
    EXPECT_EQ(copy->GetStrippedMaximumLODLevel(), 3);
    EXPECT_EQ(m_Log.Count(), 0u);

    QualitySetting bad = QualitySettings::DefaultLevel(1);
    bad.antiAliasing = 5;
    bad.shadows = 9;
    m_Settings->SetLevels({bad});
    ManagerGuard<QualitySettings> clamped;
    ReadObject(*clamped, WriteObject(*m_Settings));
    EXPECT_EQ(clamped->GetLevels()[0].antiAliasing, 4);
    EXPECT_EQ(clamped->GetLevels()[0].shadows, 2);
    // One warning is logged per clamped field, here anti-aliasing 5 to 4 and shadows 9 to 2.
    EXPECT_EQ(m_Log.CountContaining("QualitySettings: level \"Fast\""), 2u);

    // An empty stored list gets one "Good" level; a count the bytes cannot hold is refused.
    m_Log.Clear();
    m_Settings->SetLevels({});
    ManagerGuard<QualitySettings> empty;
    ReadObject(*empty, WriteObject(*m_Settings));
    ASSERT_EQ(empty->GetLevels().size(), 1u);
    EXPECT_EQ(empty->GetCurrent().name, "Good");
    EXPECT_TRUE(m_Log.Contains("no quality level"));
    // The stream claims 1000000 levels but has a single four-byte value after the count. The
    // reader must not size its list by the count, and it ends with one level.
    const std::vector<uint8_t> hostile = WriteStream([](BinaryWriteTransfer& transfer) {
        transfer.Transfer(int32_t{0});
        transfer.WriteArraySize(1000000);
        transfer.Transfer(int32_t{0});
    });
    ManagerGuard<QualitySettings> refused;
    ReadObject(*refused, hostile);
    EXPECT_EQ(refused->GetLevels().size(), 1u);

    const TypeTree tree = GenerateTree(*m_Settings);
    EXPECT_EQ(tree.m_Version, 5);
    EXPECT_EQ(tree.m_Children[0]->m_MetaFlag, 0x800);
    EXPECT_EQ(tree.m_Children[2]->m_MetaFlag, 0);
    const TypeTree* level = FindTypeTreeByPath(tree, "m_QualitySettings.Array.data");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_Type, "QualitySetting");
    EXPECT_EQ(level->m_Version, 2);
    const TypeTree* vegetation = FindTypeTreeByPath(*level, "softVegetation");
    ASSERT_NE(vegetation, nullptr);
    // The mask demands both bits of 0x801 and ignores any others that may be set.
    EXPECT_EQ(vegetation->m_MetaFlag & 0x801, 0x801);
}

TEST_F(QualitySettingsTest, AnEmptyListIsNeverIndexed)
{
    // An empty list with index 3 is set up without a consistency check. Awake and apply must then
    // return without touching the texture target, while GetCurrent still answers with a "Good"
    // level.
    m_Settings->SetLevels({});
    m_Settings->SetCurrentIndexUnchecked(3);
    m_Settings->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    m_Settings->ApplySettings(2, true);
    EXPECT_EQ(m_Settings->GetCurrent().name, "Good");
    EXPECT_TRUE(m_Textures.anisoModes.empty());
}
