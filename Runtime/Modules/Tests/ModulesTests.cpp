/*
 * Checks the hook table, the interface slots, the colour-space query and the segment boxes. Fake
 * modules and hooks append a word to one shared list, and the tests compare that list with the
 * calls they expect, in order. The fixture empties the list before a test and afterwards resets
 * the hook table and the audio slot, since both are process-wide and would carry over into the
 * next test. Other interface slots are cleared by the test that fills them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Modules/ActiveColorSpace.h"
#include "Runtime/Modules/IAnimationStateNetworkProvider.h"
#include "Runtime/Modules/IAudio.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Modules/RaycastSegmentBatch.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/SettingsRegistration.h"

namespace modulestests_detail
{
// Global because the hook slots are plain function pointers: the lambdas put in them cannot
// capture a list of their own.
std::vector<std::string> g_Calls;

// An audio module that records what the core asks of it.
class RecordingAudio : public IAudio
{
public:
    void SetPause(bool paused) override { g_Calls.push_back(paused ? "pause" : "resume"); }
    void FixedUpdate() override { g_Calls.push_back("audio fixed"); }
    void Update() override { g_Calls.push_back("audio update"); }
    void StopVideoTextures() override { g_Calls.push_back("stop video"); }
    void UpdateVideoTextures() override { g_Calls.push_back("update video"); }
    void OnLevelLoad() override { g_Calls.push_back("level load"); }
    AudioClip* CreateAudioClipFromWebRequest(WWW&, bool, bool, bool, int) override { return nullptr; }
    AudioClip* CreateAudioClipFromDownloadedData(WWW&) override { return nullptr; }
    bool IsFormatSupported(const char*) override { return false; }
    void AwakeAudioManager(int) override { g_Calls.push_back("awake audio manager"); }
};

// What a player loop's fixed step does with the table and the audio slot.
void RunFixedStep(bool firstStep)
{
    // A reference, not a copy, so hooks installed between two steps are seen by the second one.
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (firstStep)
        CallPlayerLoopHook(hooks.fixedStepPhysicsPreStepHook);
    if (IAudio* audio = GetIAudio())
        audio->FixedUpdate();
    CallPlayerLoopHook(hooks.fixedStepAnimatorHook);
    CallPlayerLoopHook(hooks.fixedStepAnimationHook);
    CallPlayerLoopHook(hooks.fixedStepPhysicsHook);
    CallPlayerLoopHook(hooks.fixedStepPhysics2DHook);
    CallPlayerLoopHook(hooks.fixedStepAnimatorEndHook);
}

class ModulesTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Calls.clear(); }
    void TearDown() override
    {
        GetPlayerLoopHooks() = PlayerLoopHooks();
        // The audio object was a local of the test body and is gone by now, so the slot must not
        // keep its address.
        SetIAudio(nullptr);
    }
};
}  // namespace modulestests_detail

using namespace modulestests_detail;

TEST_F(ModulesTest, TheHookTableStartsEmptyAndMissingModulesAreSkipped)
{
    // Ties the table to the loop below: adding a slot fails here at compile time until 21 is
    // raised in both places.
    static_assert(sizeof(PlayerLoopHooks) == 21 * sizeof(PlayerLoopHook), "21 slots");
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // The struct holds nothing but slots of one type, so the index printed on a failure is the
    // slot's position in declaration order.
    const PlayerLoopHook* slots = reinterpret_cast<const PlayerLoopHook*>(&hooks);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(slots[i], nullptr) << i;

    // Nothing linked: a fixed step runs and calls nothing.
    RunFixedStep(true);
    EXPECT_TRUE(g_Calls.empty());

    // 3D physics and audio without 2D physics: the 2D slots stay empty and the rest still run.
    GetPlayerLoopHooks().fixedStepPhysicsPreStepHook = [] { g_Calls.push_back("pre step"); };
    GetPlayerLoopHooks().fixedStepPhysicsHook = [] { g_Calls.push_back("physics"); };
    RecordingAudio audio;
    SetIAudio(&audio);
    // This step records "pre step", "audio fixed" and "physics"; the next, not being the first of
    // its frame, leaves out the pre-step, which makes five entries in all.
    RunFixedStep(true);
    RunFixedStep(false);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"pre step", "audio fixed", "physics", "audio fixed", "physics"}));
    EXPECT_EQ(GetPlayerLoopHooks().fixedStepPhysics2DHook, nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().framePhysics2DHook, nullptr);
}

TEST_F(ModulesTest, InterfaceSlotsHoldWhatTheModulesSet)
{
    EXPECT_EQ(GetIAudio(), nullptr);
    RecordingAudio audio;
    SetIAudio(&audio);
    GetIAudio()->SetPause(true);
    GetIAudio()->OnLevelLoad();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"pause", "level load"}));
    SetIAudio(nullptr);
    EXPECT_EQ(GetIAudio(), nullptr);

    // The other slots store opaque pointers of their modules.
    int physics = 0, raycast = 0, terrain = 0, animation = 0;
    // Addresses of local ints serve as distinct pointer values; they are stored and compared, and
    // nothing here calls through them.
    SetIPhysics(reinterpret_cast<IPhysics*>(&physics));
    SetIRaycast(reinterpret_cast<IRaycast*>(&raycast));
    SetITerrainManager(reinterpret_cast<ITerrainManager*>(&terrain));
    SetIAnimation(reinterpret_cast<IAnimation*>(&animation));
    EXPECT_EQ(reinterpret_cast<int*>(GetIPhysics()), &physics);
    EXPECT_EQ(reinterpret_cast<int*>(GetIRaycast()), &raycast);
    EXPECT_EQ(reinterpret_cast<int*>(GetITerrainManager()), &terrain);
    EXPECT_EQ(reinterpret_cast<int*>(GetIAnimation()), &animation);
    // The fixture resets just the audio slot, so these are cleared by hand before the ints go out
    // of scope.
    SetIPhysics(nullptr);
    SetIRaycast(nullptr);
    SetITerrainManager(nullptr);
    SetIAnimation(nullptr);
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetIRaycast(), nullptr);
    EXPECT_EQ(GetITerrainManager(), nullptr);
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(GetIAnimationStateNetworkProvider(), nullptr);
}

TEST_F(ModulesTest, ColourSpaceIsMinusOneWithoutPlayerSettings)
{
    // The initialiser of a function static runs once per process, so repeating the test in the
    // same run does not register the classes again.
    static bool s_Started = [] {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterSettingsClasses();
        CallClassRegisterCallbacks();
        GetManagerContext().InitializeClassIDs();
        return true;
    }();
    (void)s_Started;
    // No player settings have been put in the manager context yet.
    EXPECT_EQ(PlayerSettingsIntOrMinusOne(), -1);
    Object* settings = CreateManagerFromCode(kPlayerSettingsClassID);
    ASSERT_NE(settings, nullptr);
    // Stored as 1 so that the 0 read back below proves the setting is overridden and not merely
    // returned.
    static_cast<PlayerSettings*>(settings)->m_ActiveColorSpace = 1;
    SetManagerInContext(ManagerContext::kPlayerSettings, settings);
    // The OpenGL ES devices read and write no sRGB: always gamma.
    EXPECT_EQ(PlayerSettingsIntOrMinusOne(), 0);
    // Deleting the object is enough to bring -1 back; the test does not clear the context entry
    // itself.
    DeleteObject(settings);
    EXPECT_EQ(PlayerSettingsIntOrMinusOne(), -1);
}

TEST(RaycastSegmentBatch, BoundsAndOverlaps)
{
    // The end point is lower in x and z but higher in y, so the bounds have to be chosen per axis.
    const RaycastSegment one{Vector3f(1, 2, 3), Vector3f(-1, 5, 0), 7};
    const MinMaxAABB bounds = BatchBounds(&one, 1);
    EXPECT_EQ(bounds.min, Vector3f(-1, 2, 0));
    EXPECT_EQ(bounds.max, Vector3f(1, 5, 3));
    // With a count of 0 the null array is not read and the box keeps its initial inverted state.
    const MinMaxAABB empty = BatchBounds(nullptr, 0);
    EXPECT_TRUE(std::isinf(empty.min.x) && empty.min.x > 0);
    EXPECT_TRUE(std::isinf(empty.max.z) && empty.max.z < 0);

    // The second box spans x 1 to 3, y 3 to 4 and z 1 to 2; the segment's box spans x -1 to 1, y 2
    // to 5 and z 0 to 3, so they share just a face.
    const AABB boxes[] = {
        AABB(Vector3f(10, 10, 10), Vector3f(1, 1, 1)),
        AABB(Vector3f(2, 3.5f, 1.5f), Vector3f(1, 0.5f, 0.5f)),  // touches the segment's box at x = 1
    };
    // The count limits the search: 1 tries the distant box alone, 2 reaches the touching one, and
    // 0 can match nothing.
    EXPECT_FALSE(SegmentOverlapsAny(one, boxes, 1));
    EXPECT_TRUE(SegmentOverlapsAny(one, boxes, 2));
    EXPECT_FALSE(SegmentOverlapsAny(one, boxes, 0));
}
