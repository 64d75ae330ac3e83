/*
 * Drives level loads through a started player and checks which objects, managers, assets and
 * messages each kind of load leaves behind. The fixture compiles three levels, their shared assets
 * and a separately built level, then starts the player in level 0. Tests queue an operation, run
 * frames until it completes and read the result from the global player state, the persistent
 * manager and the recorded events. Probe numbers identify the objects: 10 to 12 belong to level 0,
 * 20 to level 1, 30 to level 2 and 40 to the level loaded from memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/SerializedFile.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "Runtime/Player/Tests/PlayerTestHarness.h"
#include "Runtime/Settings/LightmapSettings.h"

using namespace playertest;

namespace levelloadingtests_detail
{
// Plain functions, so that the same pointer can be passed to Register and later to Unregister.
void RecordPreviousLevelDestroyed() { Record("PreviousLevelDestroyed"); }
void RecordLevelWasLoaded() { Record("LevelWasLoaded"); }

// The recorded events that are among the names, in recorded order.
std::vector<std::string> EventsMatching(const std::vector<std::string>& names)
{
    // Compares whole event texts and keeps repeats, so an event that fired twice also fails a
    // comparison with an ordered list.
    std::vector<std::string> found;
    for (const std::string& event : Events())
        if (std::find(names.begin(), names.end(), event) != names.end())
            found.push_back(event);
    return found;
}

// Level 0 ("Main", in mainData): "Keeper" (probe 10, holding the shared asset "Kept"),
// "Doomed" (probe 11) with the child "DoomedChild" (probe 12), a level manager (marker 100)
// and dual lightmaps (3). Its shared assets: PreloadData listing the one object of
// "sharedassets3.assets" (which no level uses), then "Kept".
// Level 1 ("Second"): probe 20, level manager 200, dual lightmaps (2), renderers with
// lightmap indices 0 and 255.
// Level 2 ("Third"): probe 30, single lightmaps (2), a renderer with index 1.
class LevelLoadingTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        CompileDataFolder(R"({
          "mainData": {"name": "Main",
            "objects": [)" + GlobalManagerObjects() + R"(,
              {"class": "RenderSettings", "fields": {"m_Marker": 100}},
              {"class": "LightmapSettings", "fields": {"m_Lightmaps": [{}, {}, {}], "m_LightmapsMode": 1}}],
            "gameObjects": [
              {"name": "Keeper", "components": [{"class": "ProbeBehaviour",
                                                 "fields": {"m_Probe": 10, "m_Reference": {"ref": "kept"}}}]},
              {"name": "Doomed", "components": [{"class": "ProbeBehaviour", "fields": {"m_Probe": 11}}],
               "children": [{"name": "DoomedChild",
                             "components": [{"class": "ProbeBehaviour", "fields": {"m_Probe": 12}}]}]}]},
          "levels": [
            {"name": "Second",
             "objects": [{"class": "RenderSettings", "fields": {"m_Marker": 200}},
                         {"class": "LightmapSettings", "fields": {"m_Lightmaps": [{}, {}], "m_LightmapsMode": 1}}],
             "gameObjects": [
               {"name": "Second", "components": [{"class": "ProbeBehaviour", "fields": {"m_Probe": 20}},
                                                 {"class": "Renderer", "fields": {"m_LightmapIndex": 0}}]},
               {"name": "Unlit", "components": [{"class": "Renderer", "fields": {"m_LightmapIndex": 255}}]}]},
            {"name": "Third",
             "objects": [{"class": "LightmapSettings", "fields": {"m_Lightmaps": [{}, {}], "m_LightmapsMode": 0}}],
             "gameObjects": [
               {"name": "Third", "components": [{"class": "ProbeBehaviour", "fields": {"m_Probe": 30}},
                                                {"class": "Renderer", "fields": {"m_LightmapIndex": 1}}]}]}],
          "sharedAssets": [
            {"objects": [{"class": "PreloadData", "localID": 1, "fields": {"m_Assets": [{"ref": "preloaded"}]}},
                         {"class": "TextAsset", "id": "kept", "localID": 2, "fields": {"m_Name": "Kept"}}]},
            {}, {},
            {"objects": [{"class": "TextAsset", "id": "preloaded", "localID": 1, "fields": {"m_Name": "Preloaded"}}]}]
        })");
        // A level held in memory for a streamed bundle, compiled on its own.
        CompileDataFolder(R"({"mainData": {"gameObjects": [
            {"name": "Bundled", "components": [{"class": "ProbeBehaviour", "fields": {"m_Probe": 40}}]}]}})",
                          m_Bundle.File("Streamed"));
        ASSERT_TRUE(StartPlayer());
        RunFrames(2);
    }

    // Runs frames until done answers true; false after ten seconds.
    bool RunFramesUntil(const std::function<bool()>& done)
    {
        // Measured in real time, since a background load depends on actual work and not on a
        // number of frames. The condition is tested before the clock, so one that already holds
        // returns true without running a frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames(1);
        }
        return true;
    }

    // Queues the load, runs frames until it completes and releases it.
    void LoadLevel(const std::string& name, int index, bool additive)
    {
        // The last argument is true here: the load then has to finish within the single frame run
        // below. The background test passes false and polls instead.
        PreloadLevelOperation* operation = QueueLevelLoad(name, index, additive, true);
        // A failed assertion returns from this helper only; the calling test goes on with its next
        // statement.
        ASSERT_NE(operation, nullptr);
        RunFrames(1);
        EXPECT_TRUE(operation->IsComplete());
        EXPECT_EQ(operation->GetProgressFraction(), 1.0f);
        // The caller holds a reference to the operation it was given, so the release comes after
        // the last read of its state.
        operation->Release();
    }

    static GameObject* GameObjectOfProbe(int probe)
    {
        Object* object = Object::IDToPointer(FindProbe(probe));
        // The cast relies on FindProbe giving the ID of a component. A probe that is not live ends
        // up as null here.
        return object != nullptr ? static_cast<Component*>(object)->GetGameObjectPtr() : nullptr;
    }

    static int LevelManagerMarker()
    {
        Object* manager = GetManagerFromContext(ManagerContext::kRenderSettings);
        // With no manager in the context the answer is -1, which differs from the markers 100 and
        // 200 in the levels.
        return manager != nullptr ? static_cast<TestLevelManager*>(manager)->m_Marker : -1;
    }

    // Lightmap indices of the live renderers, by ascending instance ID.
    static std::vector<int> RendererLightmapIndices()
    {
        // Tests compare the result as an ordered list, so renderers of an earlier load have to
        // come before those of a later one.
        std::vector<Object*> renderers;
        Object::FindObjectsOfType(kTestRendererClassID, &renderers, true);
        std::vector<int> indices;
        for (Object* renderer : renderers)
            indices.push_back(static_cast<TestRenderer*>(renderer)->m_LightmapIndex);
        return indices;
    }

    static bool IsAssetLoaded(const std::string& file, int32_t localID)
    {
        // The persistent manager's answer is only an ID; whether the asset is in memory shows in
        // the pointer lookup.
        return Object::IDToPointer(GetPersistentManager()->InstanceIDForPathAndLocalID(file, localID)) != nullptr;
    }
};
}  // namespace levelloadingtests_detail

using namespace levelloadingtests_detail;

TEST_F(LevelLoadingTest, TheFirstLevelBringsItsObjectsManagersAndPreloadedAssets)
{
    EXPECT_EQ(GetLoadedLevelIndex(), 0);
    EXPECT_NE(FindProbe(11), 0);
    EXPECT_EQ(LevelManagerMarker(), 100);
    ASSERT_NE(GetLightmapSettings(), nullptr);
    EXPECT_EQ(GetLightmapSettings()->GetLightmaps().size(), 3u);
    // Listed only by the PreloadData of the shared assets.
    EXPECT_TRUE(IsAssetLoaded("sharedassets3.assets", 1));
    // "Kept" is the second object of the same shared assets file, after the PreloadData, hence
    // local ID 2.
    EXPECT_TRUE(IsAssetLoaded("sharedassets0.assets", 2));
    // The probe's reference resolves to the shared asset.
    ProbeBehaviour* keeper = static_cast<ProbeBehaviour*>(Object::IDToPointer(FindProbe(10)));
    EXPECT_EQ(keeper->m_Reference, GetPersistentManager()->InstanceIDForPathAndLocalID("sharedassets0.assets", 2));
    // No level-load messages at start-up.
    EXPECT_TRUE(EventsStartingWith("10.OnLevelWasLoaded").empty());
}

TEST_F(LevelLoadingTest, ASingleLoadByIndexReplacesTheLevelAndKeepsWhatWasKept)
{
    GameObject* keeper = GameObjectOfProbe(10);
    ASSERT_NE(keeper, nullptr);
    DontDestroyOnLoad(keeper);
    // Null has to be accepted and add nothing: the list of kept objects is later expected to hold
    // the keeper alone.
    DontDestroyOnLoad(nullptr);
    // The ID is read before the load. In the compiled data only probe 10 refers to this asset, so
    // it can outlive level 0 only through the kept object.
    const int keptAsset = static_cast<ProbeBehaviour*>(Object::IDToPointer(FindProbe(10)))->m_Reference;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.sceneUnloaded.Register(RecordPreviousLevelDestroyed);
    callbacks.levelLoaded.Register(RecordLevelWasLoaded);
    // Drops the events of start-up, so that the counts below belong to this one load.
    Events().clear();

    LoadLevel("", 1, false);
    // The callback lists are global, so the recorders come off before the first check that could
    // leave the test early.
    callbacks.sceneUnloaded.Unregister(RecordPreviousLevelDestroyed);
    callbacks.levelLoaded.Unregister(RecordLevelWasLoaded);
    // Audio is told first, then the old level goes, then the new objects get their message, and
    // the global callback comes last. The message to the kept probe 10 is not in this list, so its
    // place in the order is left open; it is counted further down.
    const std::vector<std::string> order = EventsMatching(
        {"Audio.OnLevelLoad", "PreviousLevelDestroyed", "20.OnLevelWasLoaded(1)", "LevelWasLoaded"});
    EXPECT_EQ(order, (std::vector<std::string>{"Audio.OnLevelLoad", "PreviousLevelDestroyed",
                                               "20.OnLevelWasLoaded(1)", "LevelWasLoaded"}));

    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Second");
    EXPECT_EQ(FindProbe(11), 0);
    EXPECT_EQ(FindProbe(12), 0);
    EXPECT_NE(FindProbe(20), 0);
    // The keeper pointer is dereferenced below, so the test stops here if the kept object is gone.
    ASSERT_NE(FindProbe(10), 0);
    EXPECT_NE(Object::IDToPointer(keptAsset), nullptr);
    // Keeping an object is recorded as its instance ID in the player state and leaves its hide
    // flags untouched.
    EXPECT_EQ(keeper->GetHideFlags(), 0);
    EXPECT_EQ(GetPlayerState().loadedLevel.keepObjects, std::vector<int32_t>{keeper->GetInstanceID()});
    // The previous level's managers went with it.
    EXPECT_EQ(LevelManagerMarker(), 200);
    // The marker alone would also be 200 if the old manager were merely replaced in the context; a
    // count of one shows that it was destroyed.
    EXPECT_EQ(CountLiveObjects(kTestLevelManagerClassID), 1);
    EXPECT_EQ(GetLightmapSettings()->GetLightmaps().size(), 2u);
    EXPECT_EQ(CountEvents("10.OnLevelWasLoaded(1)"), 1u);
    EXPECT_EQ(CountEvents("20.OnLevelWasLoaded(1)"), 1u);
    EXPECT_TRUE(ConsoleContains("UnloadTime: "));
    for (const char* event : {"KeyboardHide", "Audio.OnLevelLoad", "ClearTextMeshCache", "InvalidateState",
                              "ReleaseStaleTemporaryRenderTextures(0)"})
        EXPECT_EQ(CountEvents(event), 1u) << event;
    // A level file on disk is closed once its objects are loaded, unlike the memory file of the
    // bundle test.
    EXPECT_FALSE(GetPersistentManager()->IsFileLoaded("level0"));
    // The new level runs.
    const int updates = ProbeBehaviour::UpdateCounts()[20];
    RunFrames(2);
    EXPECT_EQ(ProbeBehaviour::UpdateCounts()[20], updates + 2);
}

TEST_F(LevelLoadingTest, ABackgroundLoadByNameWaitsForItsActivation)
{
    // The lower-case name finds the level called "Third", so names match without regard to case;
    // the index is -1 because the name decides.
    PreloadLevelOperation* operation = QueueLevelLoad("third", -1, false, false);
    ASSERT_NE(operation, nullptr);
    // Has to be set before the next frame runs, or the load could activate at once.
    operation->SetActivationAllowed(false);
    ASSERT_TRUE(RunFramesUntil(
        [&] { return GetPreloadManager().GetOperationAwaitingActivation() == operation; }));
    // A load that is ready but not yet activated reports exactly 0.9; the value 1.0 is reached
    // only on completion.
    EXPECT_EQ(operation->GetProgressFraction(), 0.9f);
    // Further frames must change nothing: the operation stays incomplete and level 0 stays live
    // until activation is allowed.
    RunFrames(3);
    EXPECT_FALSE(operation->IsComplete());
    EXPECT_EQ(GetLoadedLevelIndex(), 0);
    EXPECT_NE(FindProbe(11), 0);

    operation->SetActivationAllowed(true);
    // Polled rather than expected after a fixed number of frames, since this load was queued as a
    // background one.
    ASSERT_TRUE(RunFramesUntil([&] { return operation->IsComplete(); }));
    EXPECT_EQ(operation->GetProgressFraction(), 1.0f);
    EXPECT_EQ(GetLoadedLevelIndex(), 2);
    EXPECT_EQ(GetLoadedLevelName(), "Third");
    EXPECT_EQ(FindProbe(11), 0);
    EXPECT_NE(FindProbe(30), 0);
    operation->Release();
}

TEST_F(LevelLoadingTest, AdditiveLoadsAddTheirObjectsAndShiftTheirLightmapsBehindTheCurrentOnes)
{
    LoadLevel("", 1, true);
    // An additive load leaves the current level's index as it was.
    EXPECT_EQ(GetLoadedLevelIndex(), 0);
    EXPECT_NE(FindProbe(11), 0);
    EXPECT_NE(FindProbe(20), 0);
    // Of the level managers only the lightmaps came, and they were merged.
    EXPECT_EQ(CountLiveObjects(kTestLevelManagerClassID), 1);
    // Level 1 has a level manager with marker 200; the marker is still 100, so the current one
    // won.
    EXPECT_EQ(LevelManagerMarker(), 100);
    EXPECT_EQ(CountLiveObjects(kLightmapSettingsClassID), 1);
    EXPECT_EQ(GetLightmapSettings()->GetLightmaps().size(), 5u);
    // Indices move up by the number of lightmaps present before the load: level 0 has 3, so index
    // 0 becomes 0 + 3 = 3, and the list grows to 3 + 2 = 5. Index 255 means no lightmap and is not
    // shifted.
    EXPECT_EQ(RendererLightmapIndices(), (std::vector<int>{3, 255}));
    // Objects that arrive by an additive load get no OnLevelWasLoaded message.
    EXPECT_TRUE(EventsStartingWith("20.OnLevelWasLoaded").empty());
    EXPECT_FALSE(m_Log.Contains("different lightmaps mode"));

    // The second merge starts from 5 lightmaps: index 1 becomes 1 + 5 = 6 and the total is 5 + 2 =
    // 7, while the indices shifted earlier stay. This level is in single mode and the current one
    // in dual mode, so the warning appears and dual mode remains.
    LoadLevel("Third", -1, true);
    EXPECT_EQ(GetLightmapSettings()->GetLightmaps().size(), 7u);
    EXPECT_EQ(GetLightmapSettings()->GetLightmapsMode(), kDualLightmapsMode);
    EXPECT_EQ(RendererLightmapIndices(), (std::vector<int>{3, 255, 6}));
    EXPECT_TRUE(m_Log.Contains("The loaded level has a different lightmaps mode than the current one. Current: Dual "
                               "Lightmaps. Loaded: Single Lightmaps. Will use: Dual Lightmaps."));
    EXPECT_EQ(GetLoadedLevelIndex(), 0);
}

TEST_F(LevelLoadingTest, ALevelTheBuildDoesNotHaveIsRefusedWithItsNameAndIndex)
{
    // The compiled build has the levels 0 to 2, so index 7 is outside it. A refused load gives
    // null, so there is no operation to release.
    EXPECT_EQ(QueueLevelLoad("", 7, false, true), nullptr);
    EXPECT_TRUE(m_Log.Contains("Level '' (7) couldn't be loaded because it has not been added to the build settings."
                               "\nTo add a level to the build settings use the menu File->Build Settings..."));
    EXPECT_EQ(QueueLevelLoad("Nowhere", -1, false, true), nullptr);
    EXPECT_TRUE(m_Log.Contains("Level 'Nowhere' (-1) couldn't be loaded"));
    // Neither refusal may leave anything in the preload queue.
    EXPECT_FALSE(GetPreloadManager().HasPendingWork());
}

TEST_F(LevelLoadingTest, ALevelHeldInMemoryForABundleLoadsByItsName)
{
    std::string bytes;
    ASSERT_TRUE(testsupport::ReadFileBytes(m_Bundle.File("Streamed/mainData"), bytes));
    // The whole file has to fit into one cache block, as only one is handed over.
    ASSERT_LE(bytes.size(), static_cast<size_t>(kMemoryFileCacheBlockSize));
    // The block has the full cache block size and is zero-filled by the trailing parentheses, so
    // the space behind the file's bytes is defined. The true length is passed separately.
    std::unique_ptr<uint8_t[]> block(new uint8_t[kMemoryFileCacheBlockSize]());
    std::copy(bytes.begin(), bytes.end(), block.get());
    uint8_t* blocks[] = {block.get()};
    // The name "BuildPlayer-" followed by the level's name is what lets IsStreamedLevel and the
    // load find it as "Streamed".
    ASSERT_TRUE(GetPersistentManager()->LoadFileFromMemory("BuildPlayer-Streamed", blocks, 0,
                                                           static_cast<int32_t>(bytes.size())));
    EXPECT_TRUE(IsStreamedLevel("Streamed"));

    LoadLevel("Streamed", -1, false);
    // A level outside the build has no index, and the same -1 is what its objects receive in
    // OnLevelWasLoaded.
    EXPECT_EQ(GetLoadedLevelIndex(), -1);
    EXPECT_EQ(GetLoadedLevelName(), "Streamed");
    EXPECT_NE(FindProbe(40), 0);
    EXPECT_EQ(CountEvents("40.OnLevelWasLoaded(-1)"), 1u);
    // A memory file stays open; the engine lets it go before the block does.
    EXPECT_TRUE(GetPersistentManager()->IsFileLoaded("BuildPlayer-Streamed"));
    // The block is a local of this test body and is freed when the body ends, before TearDown
    // runs, so the shutdown cannot wait until then.
    ShutDown();
}
