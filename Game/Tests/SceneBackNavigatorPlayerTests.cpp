// The scene back navigator in the player: where the back key leads for each level source, an open
// overlay dialog that keeps it, game time running again, and the continue report.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/OverlayDialog.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Menus/SceneBackNavigator.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiEventHub.h"

namespace scenebacknavigatorplayertests
{
using Game::LevelContext;
using Game::SceneBackNavigator;
using managed::Ref;
using managed::String;

managed::Ref<managed::String> S(const std::string& text) { return managed::String::FromUtf8(text); }

using Request = std::pair<std::string, int32_t>;

// Takes the scene loader's place so that a test can read where the back key leads while no scene
// is really loaded. The navigator reaches it through SceneLoader::instance, which SetUp points
// here. Only the name and the kind are kept; the third argument is dropped, so these tests say
// nothing about it.
class BackLoader final : public Game::SceneLoader
{
    MANAGED_CLASS(BackLoader, Game::SceneLoader)
public:
    std::vector<Request> requests;
    Ref<ZelvoEngine::Coroutine> LoadScene(Ref<String> name, int32_t kind, bool) override
    {
        requests.emplace_back(name ? name->ToUtf8() : "<null>", kind);
        // Hands back an empty coroutine reference: nothing was started, so there is no routine to
        // wait for.
        return {};
    }
};

// Runs the navigator next to a real level context, settings store and overlay dialog, with only
// the loader replaced. Tests set the context's level source and return scene, trigger the
// navigator, and read the resulting requests through Taken.
class SceneBackNavigatorPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        const std::string scene = gametest::ScriptObject("Context", "LevelContext") + "," +
                                  gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
                                  gametest::ScriptObject("Back", "SceneBackNavigator") + "," +
                                  gametest::ScriptObject("Dialog", "OverlayDialog");
        ASSERT_NO_FATAL_FAILURE(Compile(
            gametest::GameDescription({"LevelContext", "SaveFileStoreHost", "SceneBackNavigator", "OverlayDialog"}, scene)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        context = LevelContext::get_Instance();
        ASSERT_TRUE(context);
        loader = ZelvoEngine::GameObject::Create(S("Loader"))->AddComponent<BackLoader>();
        // The compiled scene has no loader of its own, so this has to be in place before a test
        // makes the navigator leave.
        Game::SceneLoader::instance = loader;
        navigator = Find<SceneBackNavigator>("Back");
        dialog = Find<Game::OverlayDialog>("Dialog");
        ASSERT_TRUE(navigator && dialog);
        Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
    }
    void TearDown() override
    {
        // The continue test's sender refers to a vector local to that test, which is gone by now,
        // so it is dropped before the application quits.
        Game::AnalyticsReporter::sender = nullptr;
        Game::GameConfig::Current()->AnalyticsEnabled = false;
        // The pause is static state and would otherwise carry over into the next test of the
        // process.
        Game::TimeScaleControl::SetPaused(false);
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        // These statics outlive the player. Left set, they would hand objects of this finished run
        // to the next test.
        LevelContext::instance = nullptr;
        Game::SceneLoader::instance = nullptr;
        Game::ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
    }
    // Empties the list while returning it, so each expectation sees just the requests made since
    // the previous call.
    std::vector<Request> Taken() { return std::exchange(loader->requests, {}); }

    Ref<LevelContext> context;
    Ref<BackLoader> loader;
    Ref<SceneBackNavigator> navigator;
    Ref<Game::OverlayDialog> dialog;
};
}  // namespace scenebacknavigatorplayertests

MANAGED_REGISTER(scenebacknavigatorplayertests::BackLoader, Game::kGameImage, "", "BackLoader")
{
    builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(requests);
}

namespace scenebacknavigatorplayertests
{
// The fixed menu scene: the episode selection, scene kind 2; a stored scene: kind 3.
const Request kFixedScene{"EpisodeSelection", 2};

TEST_F(SceneBackNavigatorPlayerTest, ANavigatorStartsGameTimeAgain)
{
    Game::TimeScaleControl::SetPaused(true);
    ZelvoEngine::GameObject::Create(S("Later"))->AddComponent<SceneBackNavigator>();
    // Adding the component does not clear the pause by itself; that happens during the next frame.
    // Both checks together pin down the moment.
    EXPECT_TRUE(Game::TimeScaleControl::IsPaused());
    RunFrames(1);
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
}

// GoBack is static and takes its answer from the context's two fields. Source 4 with "Workshop"
// gives {"Workshop", 3}, while source 1 with "Episode1" ignores the stored name and gives
// {"EpisodeSelection", 2}.
TEST_F(SceneBackNavigatorPlayerTest, OnlyLevelsOfSources3And4GoBackToTheirStoredSceneWhenItHasAName)
{
    const struct
    {
        int32_t source;
        const char* stored;
        Request expected;
    } cases[] = {
        {3, "", kFixedScene},
        {3, "ExtraLevels", {"ExtraLevels", 3}},
        {4, "Workshop", {"Workshop", 3}},
        {1, "Episode1", kFixedScene},
        {2, "Sandbox", kFixedScene},
        {0, "", kFixedScene},
    };
    for (const auto& c : cases)
    {
        context->levelSource = c.source;
        context->returnScene = S(c.stored);
        SceneBackNavigator::GoBack();
        // Compares the whole list with a single entry, so a second request from one GoBack would
        // fail as well.
        EXPECT_EQ(Taken(), std::vector<Request>{c.expected}) << c.source << " " << c.stored;
    }
    context->levelSource = 3;
    // Source 3 would use a stored name, so this shows that a null reference leads to the fixed
    // scene and is not passed on to the loader.
    context->returnScene = nullptr;
    SceneBackNavigator::GoBack();
    EXPECT_EQ(Taken(), std::vector<Request>{kFixedScene});
}

TEST_F(SceneBackNavigatorPlayerTest, TheBackKeyLeavesUnlessTheScenesOverlayDialogIsOpen)
{
    dialog->Open();
    Game::UiEventHub::Dispatch(Game::UiEventHub::buttonListeners, SceneBackNavigator::kBackKey);
    EXPECT_TRUE(Taken().empty());
    // The handler returns true although no scene was requested, whereas key 13 below returns
    // false. A caller therefore cannot read true as "the scene is being left".
    EXPECT_TRUE(navigator->OnButtonEvent(SceneBackNavigator::kBackKey));

    // An open dialog whose object is hidden no longer counts.
    dialog->get_gameObject()->SetActive(false);
    EXPECT_FALSE(navigator->OnButtonEvent(13));
    // The dialog is already hidden here, so it is the key alone that keeps the list empty.
    EXPECT_TRUE(Taken().empty()) << "other keys do nothing";
    Game::UiEventHub::Dispatch(Game::UiEventHub::buttonListeners, SceneBackNavigator::kBackKey);
    EXPECT_EQ(Taken(), std::vector<Request>{kFixedScene});

    // Disabled, it no longer listens.
    navigator->set_enabled(false);
    Game::UiEventHub::Dispatch(Game::UiEventHub::buttonListeners, SceneBackNavigator::kBackKey);
    // The dialog is still hidden, so only the disabled component can explain why nothing was
    // requested.
    EXPECT_TRUE(Taken().empty());
}

TEST_F(SceneBackNavigatorPlayerTest, ContinueResumesTimeAndReportsTheStatisticOnlyWithAnalyticsOn)
{
    std::vector<std::pair<std::string, std::string>> sent;
    Game::AnalyticsReporter::sender = Game::AnalyticsReporter::Sender::FromCallable(
        navigator.Get(), [&sent](Ref<String> name, Ref<Game::AnalyticsReporter::Parameters> parameters) {
            sent.emplace_back(name->ToUtf8(), parameters->get_Item(S(SceneBackNavigator::kContinueParameter))->ToUtf8());
        });
    // Stored as an integer but expected as the text "12" below, so the conversion happens on the
    // way to the sender.
    Game::ProgressStore::SetInt(S(SceneBackNavigator::kStatCounterKey), 12, Game::ProgressStore::LocalStore);

    Game::TimeScaleControl::SetPaused(true);
    // The first call runs with analytics off: the pause must go even though nothing is sent, which
    // keeps resuming independent of reporting.
    navigator->ResumeAndReport();
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
    EXPECT_TRUE(sent.empty()) << "analytics off";

    Game::GameConfig::Current()->AnalyticsEnabled = true;
    navigator->ResumeAndReport();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::pair<std::string, std::string>{SceneBackNavigator::kContinueEvent, "12"}));
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
}
}  // namespace scenebacknavigatorplayertests
