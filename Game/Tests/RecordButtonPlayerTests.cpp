// The record button in the player, through the scripted recorder: the first press starts a
// recording (the pause look, the achievement), the next pauses (the record look) and the next
// resumes; where recording is unsupported the feature table hides the button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/FeatureSlot.h"
#include "Game/Menus/FeatureVisibility.h"
#include "Game/Menus/RecordButton.h"
#include "Game/Menus/VisibilityListener.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Utility/NamedListLookup.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/VideoRecorder/ScriptedVideoRecorder.h"
#include "ScriptApi/Core/Transform.h"

namespace recordbuttonplayertests
{
using Game::RecordButton;
using managed::Ref;
using ZelvoEngine::GameObject;

managed::Ref<managed::String> S(const std::string& text) { return managed::String::FromUtf8(text); }

// A test makes its recorder first and then calls ShowButton, which fills buttonObject and button.
// Look and the presses need both. SetUp fills platform, whose reports list collects the
// achievement reports a press causes.
class RecordButtonPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The instance is static and outlives a test, so one left by an earlier test in the
        // process is dropped before the scene makes its own.
        Game::AchievementReporter::instance = nullptr;
        // The button starts inactive, so that its start-up sees the recorder the test installs.
        const std::string button = R"({"name": "Button", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
            {"class": "MeshFilter"}, {"class": "MeshRenderer"}, {"class": "BoxCollider"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "NamedListLookup.script"}, "entries": [{"ref": "recordLook"}, {"ref": "pauseLook"}]}},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "RecordButton.script"}}},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "VisibilityListener.script"}, "Slot": 25, "DeactivateWhenHidden": true}}],
            "children": [{"name": "Record", "id": "recordLook", "components": [{"class": "Transform"}]},
                         {"name": "Pause", "id": "pauseLook", "components": [{"class": "Transform"}]}]})";
        // The button hangs under the active Holder, so that ShowButton can find Holder by name and
        // reach the inactive child through its Transform.
        const std::string scene = gametest::ScriptObject("Reporter", "AchievementReporter") + "," +
                                  gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
                                  gametest::ScriptObject("Context", "LevelContext") + "," +
                                  R"({"name": "Holder", "components": [{"class": "Transform"}], "children": [)" + button + "]}";
        // FeatureVisibility is listed although no object in the scene carries it: it is added by
        // code once the scene runs.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"AchievementReporter", "SaveFileStoreHost", "LevelContext", "NamedListLookup", "RecordButton", "VisibilityListener", "FeatureVisibility"},
            scene)));
        ASSERT_NO_FATAL_FAILURE(Start());
        Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
        // The feature table is made while the button is still inactive, so it already exists when
        // the button's listener for slot 25 wakes in ShowButton.
        GameObject::Create(S("Features"))->AddComponent<Game::FeatureVisibility>();
        RunFrames(1);
        // Installed after the first frame, so the reports hold nothing from the scene's own
        // start-up.
        platform = managed::New<gametest::RecordingPlatform>();
        Game::AchievementReporter::SetService(platform);
    }
    void TearDown() override
    {
        // Quitting comes first, so that exceptions thrown during the shutdown still reach the log
        // check. The statics are cleared after that, or the next test would begin with objects of
        // this scene.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::AchievementReporter::instance = nullptr;
        Game::FeatureVisibility::instance = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
    }
    // Needs a live recorder, because activating the button runs its start-up. The frame lets the
    // button and its listener settle before a test looks at them. A failed assertion returns from
    // this method alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void ShowButton()
    {
        buttonObject = GameObject::Find(S("Holder"))->get_transform()->Find(S("Button"))->get_gameObject();
        ASSERT_TRUE(buttonObject);
        buttonObject->SetActive(true);
        RunFrames(1);
        button = buttonObject->GetComponent<RecordButton>();
    }
    // Gives the name of the child that the lookup has selected, or an empty string when none is.
    std::string Look()
    {
        Ref<GameObject> selected = buttonObject->GetComponent<Game::NamedListLookup>()->get_Selected();
        return selected ? selected->get_name()->ToUtf8() : "";
    }

    Ref<gametest::RecordingPlatform> platform;
    Ref<GameObject> buttonObject;
    Ref<RecordButton> button;
};

TEST_F(RecordButtonPlayerTest, PressesStartPauseAndResumeTheRecordingAndTheLookShowsTheNextAction)
{
    // The recorder is local to the test body, so it is gone before TearDown quits the application.
    videorecorder::ScriptedVideoRecorder recorder(true);
    ASSERT_NO_FATAL_FAILURE(ShowButton());
    ASSERT_TRUE(buttonObject->get_activeSelf()) << "shown where recording is supported";
    EXPECT_EQ(Look(), RecordButton::kRecordLook);

    button->OnChainPress();
    EXPECT_EQ(recorder.Calls(), std::vector<std::string>{"Start"});
    EXPECT_EQ(Look(), RecordButton::kPauseLook);
    EXPECT_TRUE(Game::LevelContext::get_Instance()->get_HasRecording());
    // An ASSERT, because the next line indexes the first report, which an empty list does not
    // have.
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(platform->reports[0], std::make_pair(std::string(RecordButton::kAchievementId), 100.0));

    button->OnChainPress();
    EXPECT_EQ(Look(), RecordButton::kRecordLook);
    button->OnChainPress();
    EXPECT_EQ(Look(), RecordButton::kPauseLook);
    // Calls gathers over the whole test, so the Start of the first press is still at its head.
    EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"Start", "Pause", "Resume"}));
    EXPECT_EQ(platform->reports.size(), 1u) << "reported only when a recording starts";

    // A recording stopped elsewhere starts again on the next press, with the achievement again.
    recorder.Stop();
    // The press before this one resumed, so a button that merely alternated would pause here. The
    // second report shows that it goes by the recorder's state.
    button->OnChainPress();
    EXPECT_EQ(platform->reports.size(), 2u);
    EXPECT_EQ(Look(), RecordButton::kPauseLook);
}

TEST_F(RecordButtonPlayerTest, WhereRecordingIsUnsupportedTheButtonHides)
{
    videorecorder::ScriptedVideoRecorder recorder(false);
    ASSERT_NO_FATAL_FAILURE(ShowButton());
    // ShowButton itself set the object active, so an inactive one here was turned off during the
    // activation or the frame after it.
    EXPECT_FALSE(buttonObject->get_activeSelf());
    EXPECT_TRUE(recorder.Calls().empty());
}
}  // namespace recordbuttonplayertests
