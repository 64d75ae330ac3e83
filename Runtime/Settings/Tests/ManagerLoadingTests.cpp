/*
 * Checks that manager settings survive the trip through a serialized data file and are then
 * reachable through the manager context. The first test fills managers, turns them into file
 * entries, writes the file, resolves the objects by path and local ID, and puts them in their
 * context slots before using the global getters. The second calls the global loader without
 * writing a data file first and expects managers with default values. Both share the persistent
 * manager and the context slots, which the fixture tears down in a fixed order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Settings/Tests/SettingsTestSupport.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/TempDirectory.h"

using namespace settingstest;

namespace managerloadingtests_detail
{
// The stored entry of a manager as the build writes it.
SerializedObjectEntry ManagerEntry(int64_t localID, Object& manager)
{
    // The class ID serves as the type ID too. The data comes from the manager's own TransferWrite,
    // so the entry holds what the manager held at this moment.
    SerializedObjectEntry entry;
    entry.localID = localID;
    entry.classID = manager.GetClassID();
    entry.typeID = manager.GetClassID();
    entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) { manager.TransferWrite(transfer); });
    return entry;
}

class ManagerLoadingTest : public SettingsTest
{
protected:
    ManagerLoadingTest() { CreatePersistentManager(); }
    ~ManagerLoadingTest() override
    {
        // Slots are emptied before the objects are deleted, so the context never points at a
        // deleted manager. The managers must also go before the persistent manager is destroyed.
        for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
            SetManagerInContext(slot, nullptr);
        std::vector<Object*> managers;
        // The objects are collected into a vector first, so the deletion loop does not walk a
        // registry that it is changing.
        Object::FindObjectsOfType(kGameManagerClassID, &managers, false);
        for (Object* manager : managers)
            DeleteObject(manager);
        DestroyPersistentManager();
    }

    testsupport::TempDirectory m_Directory;
};
}  // namespace managerloadingtests_detail

using namespace managerloadingtests_detail;

TEST_F(ManagerLoadingTest, ManagersLoadFromTheMainDataFileAndAreReachedByTheirIndex)
{
    SerializedFileDescription description;
    {
        ManagerGuard<PlayerSettings> player;
        player->targetIOSGraphics = 9000;
        player->productName = "Demo";
        ManagerGuard<BuildSettings> build;
        build->levels = {"Assets/Menu.scene", "Assets/Game.scene"};
        build->m_Version = "4.6.9f1";
        ManagerGuard<TimeManager> time;
        time->SetFixedDeltaTime(0.01f);
        ManagerGuard<QualitySettings> quality;
        quality->SetCurrentIndexUnchecked(1);
        ManagerGuard<LightmapSettings> lightmaps;
        lightmaps->SetLightmapsMode(kSingleLightmapsMode);
        Object* managers[] = {player.Get(), build.Get(), time.Get(), quality.Get(), lightmaps.Get()};
        // Local IDs follow the array order, so the player settings get 1 and the lightmap settings
        // get 5.
        int64_t localID = 1;
        for (Object* manager : managers)
        {
            description.objects.push_back(ManagerEntry(localID++, *manager));
        }
    }
    const std::string path = m_Directory.File("mainData");
    ASSERT_TRUE(WriteSerializedFile(description, path));

    PersistentManager& persistent = *GetPersistentManager();
    // This order must match the array written above: index i is looked up as local ID i + 1.
    // Swapping two entries on one side alone would make the class ID check fail.
    const int slots[] = {ManagerContext::kPlayerSettings, ManagerContext::kBuildSettings, ManagerContext::kTimeManager,
                         ManagerContext::kQualitySettings, ManagerContext::kLightmapSettings};
    for (int i = 0; i < 5; ++i)
    {
        Object* manager = ResolveInstanceID(persistent.InstanceIDForPathAndLocalID(path, i + 1));
        ASSERT_NE(manager, nullptr) << i;
        EXPECT_EQ(manager->GetClassID(), GetManagerContext().m_ManagerClassIDs[slots[i]]);
        SetManagerInContext(slots[i], manager);
    }

    ASSERT_NE(GetPlayerSettings(), nullptr);
    // The file stores the old value 9000, and reading upgrades it to 4.
    EXPECT_EQ(GetPlayerSettings()->targetIOSGraphics, 4);
    EXPECT_EQ(GetPlayerSettings()->productName, "Demo");
    EXPECT_EQ(GetBuildSettings()->GetLevelFileName(1), "level0");  // built by the awake after the read
    // The test sets only the m_Version string "4.6.9f1", so this number has to be derived from it.
    EXPECT_EQ(GetBuildSettings()->versionNumber, 0x4698001);
    EXPECT_FLOAT_EQ(GetTimeManager()->GetFixedDeltaTime(), 0.01f);
    // The inverse is expected to follow the loaded step: 1 / 0.01 = 100.
    EXPECT_FLOAT_EQ(GetTimeManager()->GetFixedTime().invDeltaTime, 100.0f);
    EXPECT_EQ(GetQualitySettings()->GetCurrent().name, "Fast");
    EXPECT_EQ(GetLightmapSettings()->GetLightmapsMode(), kSingleLightmapsMode);
    EXPECT_EQ(m_Log.Count(), 0u);
}

// The test writes no data file to its directory, so the expected values are the code defaults,
// such as six quality levels with "Good" current.
TEST_F(ManagerLoadingTest, GlobalManagersMissingFromTheDataAreCreatedFromCode)
{
    ASSERT_EQ(PlayerLoadGlobalManagers(m_Directory.File("mainData")), "");
    EXPECT_NE(GetPlayerSettings(), nullptr);
    EXPECT_NE(GetBuildSettings(), nullptr);
    EXPECT_EQ(GetBuildSettings()->GetLevelFileName(0), "mainData");
    EXPECT_STREQ(GetBuildSettings()->GetName(), "BuildSettings");
    ASSERT_NE(GetQualitySettings(), nullptr);
    EXPECT_EQ(GetQualitySettings()->GetLevels().size(), 6u);
    EXPECT_EQ(GetQualitySettings()->GetCurrent().name, "Good");
    ASSERT_NE(GetTimeManager(), nullptr);
    EXPECT_FLOAT_EQ(GetTimeManager()->GetFixedDeltaTime(), 0.02f);
    // A level manager is not among them.
    EXPECT_EQ(GetLightmapSettings(), nullptr);
}
