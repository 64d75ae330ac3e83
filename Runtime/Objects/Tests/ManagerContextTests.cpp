/*
 * Exercises the context that keeps managers by index: lookup, validation, loading from a data
 * file, and the collecting and destroying of level managers. A fake file source hands the loaders
 * pairs of class ID and instance ID, and the strings the loaders return are compared whole, with
 * an empty string meaning success. The test bodies expect a full set of managers to be in place
 * when they start, and some of them empty slots or change class IDs on the way.
 */
#include "Runtime/Objects/CursorRecord.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Tests/SceneServicesTestSupport.h"

class ManagerContextTest : public SceneServicesTest
{
};

namespace
{
// A data file as the persistent manager would list it.
class FakeManagerFile : public GlobalManagerFileSource
{
public:
    // Answers only for the path "data". For another path it returns false and leaves the pairs
    // untouched, which lets a test play a file that cannot be listed.
    bool ListGlobalManagers(const std::string& path, std::vector<std::pair<int, int>>& pairs) override
    {
        if (path != "data")
            return false;
        pairs = managers;
        return true;
    }
    // Only counts the calls, so a test can tell whether a load had to reserve IDs.
    void ReserveLowInstanceIDs() override { ++reserveCount; }

    std::vector<std::pair<int, int>> managers;
    int reserveCount = 0;
};

// Installs a source for the length of a scope and sets it back to null afterwards, also when an
// ASSERT leaves the test early. Declare it after the file it points to, so that it is destroyed
// first and no pointer to a dead file stays installed.
struct FileSourceScope
{
    explicit FileSourceScope(GlobalManagerFileSource* source) { SetGlobalManagerFileSource(source); }
    ~FileSourceScope() { SetGlobalManagerFileSource(nullptr); }
};
}  // namespace

TEST_F(ManagerContextTest, ManagersAreFoundByIndexAndClearTheirSlotWhenDestroyed)
{
    ManagerContext& context = GetManagerContext();
    EXPECT_EQ(context.m_ManagerClassIDs[ManagerContext::kTimeManager], kTimeManagerClassID);
    EXPECT_EQ(context.m_ManagerClassIDs[ManagerContext::kRenderSettings], kRenderSettingsClassID);

    ASSERT_NE(GetTagManager(), nullptr);
    ASSERT_NE(GetDelayedCallManager(), nullptr);
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kTagManager), GetTagManager());
    EXPECT_STREQ(GetTagManager()->GetName(), "TagManager");
    Object* time = GetManagerFromContext(ManagerContext::kTimeManager);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(dynamic_cast<TestManagerBase*>(time)->resetCount, 1);
    EXPECT_EQ(dynamic_cast<TestManagerBase*>(time)->lastAwakeMode, kDefaultAwakeFromLoad);
    EXPECT_LT(time->GetInstanceID(), 0);

    // The time manager now sits in two slots, so its destruction has to clear both and not stop at
    // the first match.
    SetManagerInContext(ManagerContext::kSceneSettings, time);
    DestroySingleObject(time);
    EXPECT_FALSE(HasManagerInContext(ManagerContext::kTimeManager));
    EXPECT_FALSE(HasManagerInContext(ManagerContext::kSceneSettings));
}

TEST_F(ManagerContextTest, ValidationReportsMissingAndDuplicatedGlobalManagers)
{
    EXPECT_EQ(ValidateGlobalManagers(), "");
    EXPECT_NE(GetManagerFromContext(ManagerContext::kInputManager), nullptr);

    Object* extraTime = CreateManagerFromCode(kTimeManagerClassID);
    DestroySingleObject(GetManagerFromContext(ManagerContext::kAudioManager));
    EXPECT_EQ(ValidateGlobalManagers(), " Missing AudioManager Too many instances of TimeManager");
    // With two time managers alive the slot ends up empty rather than holding either of them.
    EXPECT_FALSE(HasManagerInContext(ManagerContext::kTimeManager));
    DestroySingleObject(extraTime);
}

TEST_F(ManagerContextTest, PlayerLoadCreatesMissingManagersAndValidates)
{
    DestroyAllManagers();
    FakeManagerFile file;
    FileSourceScope scope(&file);
    Object* loadedInput = CreateManagerFromCode(kInputManagerClassID);
    // The file lists only the input manager, so the loader has to create the others itself.
    file.managers = {{kInputManagerClassID, loadedInput->GetInstanceID()}};

    EXPECT_EQ(PlayerLoadGlobalManagers("data"), "");
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kInputManager), loadedInput);
    EXPECT_NE(GetTagManager(), nullptr);
    // Managers were missing from the file here, so low IDs were reserved once. The second load
    // below finds every manager listed and leaves the count at 1.
    EXPECT_EQ(file.reserveCount, 1);

    // Now every manager comes from the file, and a second time manager is alive.
    file.managers.clear();
    for (int i = 0; i < ManagerContext::kGlobalManagerCount; ++i)
        file.managers.push_back({GetManagerContext().m_ManagerClassIDs[i], GetManagerFromContext(i)->GetInstanceID()});
    Object* secondTime = CreateManagerFromCode(kTimeManagerClassID);
    EXPECT_EQ(PlayerLoadGlobalManagers("data"), "PlayerLoadGlobalManagers:  Too many instances of TimeManager\n");
    EXPECT_EQ(file.reserveCount, 1);
    DestroySingleObject(secondTime);
}

TEST_F(ManagerContextTest, PreloadStopsAtTheFirstMissingManager)
{
    FakeManagerFile file;
    FileSourceScope scope(&file);
    auto entry = [](int index) {
        return std::make_pair(GetManagerContext().m_ManagerClassIDs[index], GetManagerFromContext(index)->GetInstanceID());
    };
    // The entries are read before the first load, because a failed preload can leave a slot empty,
    // as the build settings show below, and entry() dereferences what the slot holds.
    const auto player = entry(ManagerContext::kPlayerSettings), input = entry(ManagerContext::kInputManager),
               build = entry(ManagerContext::kBuildSettings), graphics = entry(ManagerContext::kGraphicsSettings),
               quality = entry(ManagerContext::kQualitySettings);

    file.managers = {player, input, quality};
    // The i counts places in the preload order: player and input pass as 0 and 1, and the build
    // settings fail as 2, before the graphics settings, which are missing too, are reported.
    EXPECT_EQ(PreloadGlobalManagers("data"), "Could..... not preload global game manager #10   i=2");
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kBuildSettings), nullptr);
    // The listing itself fails for this path, so the very first manager already counts as missing.
    EXPECT_EQ(PreloadGlobalManagers("other"), "Could..... not preload global game manager #0   i=0");

    // A class left out of the build is skipped, not reported.
    int& buildClassID = GetManagerContext().m_ManagerClassIDs[ManagerContext::kBuildSettings];
    // The reference writes into the context's own table, so the saved ID in build.first is put
    // back once this case is done.
    buildClassID = -1;
    file.managers = {player, input, graphics, quality};
    EXPECT_EQ(PreloadGlobalManagers("data"), "");
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kBuildSettings), nullptr);
    buildClassID = build.first;

    // The list is in reverse order here: entries are matched by class ID, so their position in the
    // file does not matter.
    file.managers = {quality, graphics, build, input, player};
    EXPECT_EQ(PreloadGlobalManagers("data"), "");
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kBuildSettings)->GetInstanceID(), build.second);
}

TEST_F(ManagerContextTest, LevelManagersAreCollectedCreatedAndDestroyed)
{
    LogMessageCapture log;
    Object* loadedScene = CreateManagerFromCode(kSceneSettingsClassID);
    Object* lightmapsA = CreateManagerFromCode(kLightmapSettingsClassID);
    Object* lightmapsB = CreateManagerFromCode(kLightmapSettingsClassID);
    std::vector<Object*> loaded = {lightmapsB, loadedScene, lightmapsA};

    CollectLevelManagers(loaded);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(dynamic_cast<TestManagerBase*>(loadedScene)->lastAwakeMode, kLoadManagersAwakeFromLoad);
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kSceneSettings), loadedScene);
    // Either of the two may win the slot, so the test accepts both and remembers which one it was.
    Object* lightmaps = GetManagerFromContext(ManagerContext::kLightmapSettings);
    EXPECT_TRUE(lightmaps == lightmapsA || lightmaps == lightmapsB);
    EXPECT_TRUE(log.Contains("Multiple managers are loaded of type: LightmapSettings"));
    // No render settings were among the loaded objects, so this one was created during collection,
    // which its negative run-time ID confirms.
    Object* render = GetManagerFromContext(ManagerContext::kRenderSettings);
    ASSERT_NE(render, nullptr);
    EXPECT_STREQ(render->GetName(), "RenderSettings");
    EXPECT_LT(render->GetInstanceID(), 0);
    EXPECT_NE(GetTagManager(), nullptr);

    std::vector<int> levelIDs;
    CollectLevelManagerInstanceIDs(levelIDs);
    EXPECT_EQ(levelIDs.size(), 5u);
    DestroyLevelManagers();
    for (int id : levelIDs)
        EXPECT_FALSE(IsAlive(id));
    for (int i = ManagerContext::kSceneSettings; i < ManagerContext::kManagerCount; ++i)
        EXPECT_FALSE(HasManagerInContext(i));
    EXPECT_NE(GetTagManager(), nullptr);
    // The duplicate that lost the slot is not reached by DestroyLevelManagers, so it is destroyed
    // by hand.
    DestroySingleObject(lightmaps == lightmapsA ? lightmapsB : lightmapsA);
}

TEST_F(ManagerContextTest, DefaultCursorRecordLivesUntilCleanup)
{
    SetDefaultCursor(nullptr, 1.0f, 2.0f);
    ASSERT_NE(GetCursorRecord(), nullptr);
    EXPECT_FALSE(GetCursorRecord()->changed);
    // Any live object will do as the texture, since the record is only checked for its instance
    // ID.
    Object* texture = GetTagManager();
    SetDefaultCursor(texture, 3.0f, 4.0f);
    EXPECT_TRUE(GetCursorRecord()->changed);
    EXPECT_EQ(GetCursorRecord()->defaultCursor.textureInstanceID, texture->GetInstanceID());
    EXPECT_EQ(GetCursorRecord()->current.hotspotY, 4.0f);
    CleanupObjectModel();
    EXPECT_EQ(GetCursorRecord(), nullptr);
}
