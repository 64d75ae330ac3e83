// The collected-items counter and the recording toggle in the player: the counter shown only in a
// sandbox level with its setting on, redrawn once for pick-ups of one frame; the toggle flipping the
// stored recording setting and hidden where the device cannot record.
#include <gtest/gtest.h>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/CollectedItemsCounter.h"
#include "Game/Menus/RecordingToggle.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/VideoRecorder/ScriptedVideoRecorder.h"
#include "ScriptApi/Core/Transform.h"

namespace collecteditemsandrecordingplayertests
{
using Game::ProgressStore;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

// Starts a counter and a recording toggle in a small scene and checks what they show for given
// settings and events. SetUp leaves both objects inactive under an active holder and publishes a
// director through SceneRefs; a test first sets the director, the store or the recorder and then
// calls StartHeld, which activates the object and runs a frame. Pick-ups reach the counter through
// the static event hub. Store, hub, recorder and scene references are static, so TearDown clears
// them for the next test.
class CollectedItemsAndRecordingPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Used for both Count and CountShadow, since the counter writes its number to each of
        // them.
        const std::string label = R"("components": [{"class": "Transform"}, {"class": "MeshRenderer"}, {"class": "TextMesh", "fields": {"m_Font": {"ref": "digits"}}}])";
        // Both start inactive, so that their start-up sees what the test puts in place.
        const std::string counter = R"({"name": "Counter", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "CollectedItemsCounter.script"}}}],
            "children": [{"name": "Count", )" + label + R"(}, {"name": "CountShadow", )" + label + R"(}, {"name": "Bump"}, {"name": "Burst"}]})";
        const std::string toggle = R"({"name": "Toggle", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "RecordingToggle.script"}}}], "children": [{"name": "On"}, {"name": "Off"}]})";
        // The holder is active and can be found by name; Held then reaches the two inactive
        // objects through its transform.
        const std::string scene = gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
                                  R"({"name": "Holder", "components": [{"class": "Transform"}], "children": [)" + counter + "," + toggle + "]}";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"SaveFileStoreHost", "CollectedItemsCounter", "RecordingToggle"}, scene, {},
                                                                  menutest::FontAsset("digits", 16))));
        // Opened on a file of this test's own bundle and before Start, so that the scene starts
        // with a store in place and the settings of one test do not reach another.
        ProgressStore::OpenStore(String::FromUtf8(m_Bundle.File("progress.dat")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // The tests write this director's fields directly, and the counter reads sandboxMode and
        // itemsCollected from it by way of SceneRefs.
        director = gametest::InactiveManager<Game::GameplayDirector>("Director");
        Game::SceneRefs::gameplayDirector = director;
    }
    // Quits before looking at the log, so that exceptions from the shutdown count as well, and
    // clears the statics after the scene's objects have had their last use of them.
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        videorecorder::SetVideoRecorder(nullptr);
        Game::SceneRefs::gameplayDirector = nullptr;
        ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::TypedEventHub<Game::CollectiblePicked>::handlers = nullptr;
    }
    Ref<GameObject> Held(const char* name)
    {
        return GameObject::Find(String::FromUtf8("Holder"))->get_transform()->Find(String::FromUtf8(name))->get_gameObject();
    }
    // Everything the object reads at start-up must be set before this call. The object is returned
    // even if it has switched itself off during the frame.
    Ref<GameObject> StartHeld(const char* name)
    {
        Ref<GameObject> object = Held(name);
        object->SetActive(true);
        RunFrames(1);
        return object;
    }
    // Reads the child's own flag, so a hidden parent does not make the child count as hidden.
    bool ChildShown(const Ref<GameObject>& object, const char* name)
    {
        return object->get_transform()->Find(String::FromUtf8(name))->get_gameObject()->get_activeSelf();
    }

    Ref<Game::GameplayDirector> director;
};

// The setting is on, so the level's kind alone hides the counter. StartHeld has just activated the
// object; an inactive one afterwards means the counter switched itself off.
TEST_F(CollectedItemsAndRecordingPlayerTest, TheCounterShowsOnlyInASandboxLevelWithItsSettingOn)
{
    ProgressStore::SetBool(String::FromUtf8(Game::CollectedItemsCounter::kShownKey), true, ProgressStore::LocalStore);
    director->sandboxMode = false;
    EXPECT_FALSE(StartHeld("Counter")->get_activeSelf());
}

// The other half of the condition: a sandbox level, but the setting was never stored and so reads
// as off.
TEST_F(CollectedItemsAndRecordingPlayerTest, TheCounterIsHiddenInASandboxLevelWithoutItsSetting)
{
    director->sandboxMode = true;
    EXPECT_FALSE(StartHeld("Counter")->get_activeSelf());
}

// A pick-up marks the counter as dirty and the next frame does the drawing, so several pick-ups in
// a frame cost one redraw. The number comes from the director and is not counted from events: two
// events take the text from 2 to 4 because itemsCollected is 4 by then.
TEST_F(CollectedItemsAndRecordingPlayerTest, TwoPickUpsInOneFrameRedrawTheCounterOnce)
{
    ProgressStore::SetBool(String::FromUtf8(Game::CollectedItemsCounter::kShownKey), true, ProgressStore::LocalStore);
    director->sandboxMode = true;
    director->itemsCollected = 2;
    Ref<GameObject> object = StartHeld("Counter");
    ASSERT_TRUE(object->get_activeSelf());
    Ref<Game::CollectedItemsCounter> counter = object->GetComponent<Game::CollectedItemsCounter>();
    EXPECT_EQ(counter->countText->get_text()->ToUtf8(), "2") << "drawn once at start";

    director->itemsCollected = 4;
    Game::TypedEventHub<Game::CollectiblePicked>::Send(Game::CollectiblePicked());
    Game::TypedEventHub<Game::CollectiblePicked>::Send(Game::CollectiblePicked());
    // Both flags are still set here, as no frame has run since the events; the next frame draws
    // and clears them.
    EXPECT_TRUE(counter->textDirty);
    EXPECT_TRUE(counter->playBump);
    RunFrames(1);
    EXPECT_EQ(counter->countText->get_text()->ToUtf8(), "4");
    EXPECT_EQ(counter->countShadow->get_text()->ToUtf8(), "4");
    EXPECT_FALSE(counter->playBump);
    // Changes the number without sending an event. The text stays at 4, which shows that the
    // counter does not compare the number each frame; code that changes itemsCollected has to send
    // the event too.
    director->itemsCollected = 9;
    RunFrames(1);
    EXPECT_EQ(counter->countText->get_text()->ToUtf8(), "4") << "no pick-up, no redraw";
}

// With nothing stored the toggle starts as off. The three presses go on, off and on again, so both
// directions are covered and so is a return to a state already seen.
TEST_F(CollectedItemsAndRecordingPlayerTest, TheRecordingToggleFlipsTheStoredSettingAndShowsOneChild)
{
    videorecorder::ScriptedVideoRecorder recorder(true);
    videorecorder::SetVideoRecorder(&recorder);
    Ref<GameObject> object = StartHeld("Toggle");
    Ref<Game::RecordingToggle> toggle = object->GetComponent<Game::RecordingToggle>();
    EXPECT_FALSE(ChildShown(object, "On"));
    EXPECT_TRUE(ChildShown(object, "Off"));
    for (const bool expected : {true, false, true})
    {
        // No frame runs between the press and the checks: the stored setting and the two children
        // must change within the call itself.
        toggle->OnPressed();
        EXPECT_EQ(ProgressStore::GetVideoRecordingEnabled(), expected);
        EXPECT_EQ(ChildShown(object, "On"), expected);
        EXPECT_EQ(ChildShown(object, "Off"), !expected);
    }
}

// This test installs no recorder. The setting is stored as on, so a toggle that looked at the
// setting alone would show On; with both children hidden, it is the missing support that decides.
TEST_F(CollectedItemsAndRecordingPlayerTest, TheRecordingToggleHidesWhereRecordingIsUnsupported)
{
    ProgressStore::SetVideoRecordingEnabled(true);
    Ref<GameObject> object = StartHeld("Toggle");
    EXPECT_FALSE(ChildShown(object, "On"));
    EXPECT_FALSE(ChildShown(object, "Off"));
}
}  // namespace collecteditemsandrecordingplayertests
