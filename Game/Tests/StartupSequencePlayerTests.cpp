// The start-up sequence in the player: the splash screens on the test clock, the age query offered
// offline, the wait for cloud services that never report ready, the download progress texts, and
// the menu handed to a recording scene loader.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "Client/identity/AgeQueryDialog.h"
#include "Client/identity/SAgeQueryControllerDelegate.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Levels/StartupSequence.h"
#include "Game/Levels/UpdateAgent.h"
#include "Game/Levels/UpdateCheck.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace startupsequencetests
{
using Game::StartupSequence;
using Game::UpdateAgent;
using managed::Ref;
using managed::String;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// The hooks are plain function pointers and cannot carry state, so the values they report live in
// globals that the fixture's constructor resets for each test. 0 means offline, and the tests use
// 2 for a network that is there.
int g_Reachability = 0;
int TestReachability() { return g_Reachability; }
// Real time stands still until a test sets it, while the game clock moves with the frames. A wait
// on real time can so be told from one on game time.
double g_Realtime = 0;
float TestRealtime() { return static_cast<float>(g_Realtime); }

// Filled in by the dialog below, so that a test can answer the query at a moment of its choosing.
svc::SAgeQueryControllerDelegate* g_QueryDelegate = nullptr;
int g_QueriesShown = 0;

// Takes the place of the platform's dialog. It never answers by itself: it passes its delegate out
// and counts how often it is presented, and all styling calls do nothing.
class AnsweringDialog final : public svc::AgeQueryDialog
{
public:
    void setDelegate(svc::SAgeQueryControllerDelegate* delegate) override { g_QueryDelegate = delegate; }
    void setCancellable(bool) override {}
    void setTitleText(const char*) override {}
    void setTextColor(const svc::AgeQueryColor&) override {}
    void setButtonTextColor(const svc::AgeQueryColor&) override {}
    void setHighlightColor(const svc::AgeQueryColor&) override {}
    void setRequiresGender(bool) override {}
    void present(bool) override { ++g_QueriesShown; }
};

// Records the scene requests instead of loading.
class MenuRecordingLoader final : public Game::SceneLoader
{
    MANAGED_CLASS(MenuRecordingLoader, Game::SceneLoader)
public:
    std::vector<std::string> requests;
    // Returns no coroutine, as nothing is loaded. A null name is written down as "<null>" so that
    // it fails a comparison in a readable way instead of crashing here.
    Ref<ZelvoEngine::Coroutine> LoadScene(Ref<String> name, int32_t, bool) override
    {
        requests.push_back(name ? name->ToUtf8() : std::string("<null>"));
        return {};
    }
};

class StartupSequenceTest : public gametest::GamePlayerTest
{
protected:
    // The hooks are in place before any scene is compiled, so the sequence cannot see the real
    // network, clock or dialog.
    StartupSequenceTest()
    {
        g_Reachability = 0;
        g_Realtime = 0;
        g_QueryDelegate = nullptr;
        g_QueriesShown = 0;
        SetInternetReachabilityHook(&TestReachability);
        StartupSequence::realtime = &TestRealtime;
        svc::setAgeQueryDialogFactory([] { return std::make_unique<AnsweringDialog>(); });
        Game::UpdateCheck::Reset();
    }
    // Everything set here is static and would reach into the next test. The clock goes back to the
    // engine's real one, and the instances are cleared because their objects belong to this test's
    // scene.
    ~StartupSequenceTest() override
    {
        svc::setAgeQueryDialogFactory(nullptr);
        SetInternetReachabilityHook(nullptr);
        StartupSequence::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        Game::LevelContext::instance = nullptr;
        Game::SceneLoader::instance = nullptr;
        Game::ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
        Game::UpdateCheck::Reset();
    }
    // Splashes of 1, 2 and 1.5 s; the store opened before the sequence starts; `ageQueryState` -1
    // for a first launch; `extraFields` more of the sequence's fields.
    void StartScene(int ageQueryState, const std::string& extraFields = "")
    {
        const std::string prefabs = R"({"name": "Splash A", "id": "splashA"}, {"name": "Splash B", "id": "splashB"},
                                       {"name": "Splash C", "id": "splashC"})";
        // The extra fields are pasted directly behind the splash list, so they must begin with a
        // comma. Boot is inactive, which keeps the sequence from starting before the store and the
        // loader are ready.
        const std::string level =
            gametest::ScriptObject("Context", "LevelContext") + "," + gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
            gametest::ScriptObject("Boot", "StartupSequence",
                                   R"("splashes": [{"prefab": {"ref": "splashA"}, "time": 1}, {"prefab": {"ref": "splashB"}, "time": 2},
                                                   {"prefab": {"ref": "splashC"}, "time": 1.5}])" + extraFields,
                                   "", R"("m_IsActive": false)");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"LevelContext", "SaveFileStoreHost", "StartupSequence"}, level, {}, "", prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
        // For -1 the key is not written at all. The sequence is meant to see a missing key then,
        // not a stored -1.
        if (ageQueryState >= 0)
            Game::ProgressStore::SetInt(S(UpdateAgent::kAgeQueryStateKey), ageQueryState, Game::ProgressStore::LocalStore);
        // The recording loader has to be the instance before Boot is activated, or the request for
        // the menu would go elsewhere.
        m_Loader = ZelvoEngine::GameObject::Create(S("Loader"))->AddComponent<MenuRecordingLoader>();
        Game::SceneLoader::instance = m_Loader;
        ::GameObject* boot = FindGameObject("Boot");
        ASSERT_NE(boot, nullptr);
        boot->Activate();
    }
    // Frames until the clock has reached `seconds` after the first frame.
    void RunUntil(double seconds)
    {
        // Counts from m_Start, which each test sets itself after StartScene. The small allowance
        // absorbs rounding in the summed frame times; the clock may end up to one frame past the
        // target.
        while (Now() - m_Start < seconds - 1e-6)
            RunFrames(1);
    }
    // Instantiated objects get "(Clone)" added to their name, so only splashes on screen are
    // counted and not the prefabs they are made from.
    std::tuple<int, int, int> Splashes() const
    {
        return {CountObjectsNamed("Splash A(Clone)"), CountObjectsNamed("Splash B(Clone)"), CountObjectsNamed("Splash C(Clone)")};
    }

    Ref<MenuRecordingLoader> m_Loader;
    double m_Start = 0;
};
}  // namespace startupsequencetests

// Registers the loader's type with the script runtime so that AddComponent can create it. The
// macro is used outside the test namespace, hence the qualified name.
MANAGED_REGISTER(startupsequencetests::MenuRecordingLoader, Game::kGameImage, "", "MenuRecordingLoader")
{
    builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(requests);
}

using namespace startupsequencetests;

TEST_F(StartupSequenceTest, SplashesFollowTheirTimesAndTheLastStaysUntilTheMenuLoads)
{
    ASSERT_NO_FATAL_FAILURE(StartScene(-1));
    m_Start = Now();
    RunFrames(1);
    EXPECT_EQ(Splashes(), std::make_tuple(1, 0, 0));
    // The checks sit just before and just after each change: with 1, 2 and 1.5 s the changes come
    // at 1, 3 and 4.5 s.
    RunUntil(0.95);
    EXPECT_EQ(Splashes(), std::make_tuple(1, 0, 0));
    RunUntil(1.1);
    EXPECT_EQ(Splashes(), std::make_tuple(0, 1, 0)) << "the second at 1 s";
    RunUntil(2.95);
    EXPECT_EQ(Splashes(), std::make_tuple(0, 1, 0));
    RunUntil(3.1);
    EXPECT_EQ(Splashes(), std::make_tuple(0, 0, 1)) << "the third at 3 s";
    EXPECT_TRUE(m_Loader->requests.empty());
    // All splashes are over at 4.5 s, so the menu must have been asked for by now, and only once.
    RunUntil(4.7);
    EXPECT_EQ(m_Loader->requests, std::vector<std::string>{"MainMenu"}) << "offline, first launch: no query";
    EXPECT_EQ(Splashes(), std::make_tuple(0, 0, 1)) << "the last splash stays";
    EXPECT_EQ(g_QueriesShown, 0);
    // Only the component removes itself, its object stays in the scene.
    EXPECT_EQ(CountObjectsNamed("Boot"), 1);
    EXPECT_FALSE(Find<StartupSequence>()) << "the sequence removed itself";
}

TEST_F(StartupSequenceTest, OfflineTheMenuLoadsAfterTheAgeQueryCloses)
{
    // A stored state of 0 marks a later launch, on which the query is offered. In the test above
    // the key is missing and no query appears.
    ASSERT_NO_FATAL_FAILURE(StartScene(0));
    m_Start = Now();
    // Half a second past the end of the splashes, so only the open query can be holding the menu
    // back.
    RunUntil(5);
    ASSERT_EQ(g_QueriesShown, 1);
    EXPECT_TRUE(m_Loader->requests.empty()) << "waiting for the query";
    ASSERT_NE(g_QueryDelegate, nullptr);
    // Closing the query without an answer is enough to go on. The two frames that follow give the
    // waiting sequence time to notice.
    g_QueryDelegate->onCancelled();
    RunFrames(2);
    EXPECT_EQ(m_Loader->requests, std::vector<std::string>{"MainMenu"});
    EXPECT_FALSE(Game::ProgressStore::HasKey(S(UpdateAgent::kConfigStatusKey), Game::ProgressStore::LocalStore, nullptr))
        << "no configuration fetched offline";
}

// Reachable, but the cloud services never report ready: the sequence begins after 30 s of real
// time, and the fetch (without services) ends at once.
TEST_F(StartupSequenceTest, ServicesThatNeverReportReadyDoNotKeepTheGameOnItsFirstScene)
{
    g_Reachability = 2;
    ASSERT_NO_FATAL_FAILURE(StartScene(-1));
    m_Start = Now();
    // Frames pass but real time is still 0, so the wait does not run out by game time.
    RunFrames(5);
    EXPECT_EQ(Splashes(), std::make_tuple(0, 0, 0)) << "waiting for the services";
    // Just past the limit of 30 s. The splashes then run on game time, and the real clock stands
    // still again.
    g_Realtime = 30.5;
    RunFrames(2);
    EXPECT_EQ(Splashes(), std::make_tuple(1, 0, 0));
    // The splashes began a few frames after m_Start and need 4.5 s, so at 5 s they are done and
    // only the fetch is open.
    RunUntil(5);
    EXPECT_TRUE(m_Loader->requests.empty()) << "the splashes are over; the fetch waits for the services";
    // The fetch has a wait of its own, which moving the clock on by another 30.5 s brings to an
    // end.
    g_Realtime = 61;
    RunFrames(3);
    EXPECT_EQ(m_Loader->requests, std::vector<std::string>{"MainMenu"});
    // The 9 is the default for a missing key, so reading -1 proves that the failed fetch stored
    // its status. Offline, by contrast, nothing is stored.
    EXPECT_EQ(Game::ProgressStore::GetInt(S(UpdateAgent::kConfigStatusKey), 9, Game::ProgressStore::LocalStore, nullptr), -1);
}

// A game without cloud services waits for none of them, though the network is there: the splashes
// come at once and the menu follows them, the real time standing still; no configuration is fetched
// and no age query offered, even on a later launch.
TEST_F(StartupSequenceTest, AGameWithoutServicesWaitsForNoneAndOffersNoQuery)
{
    g_Reachability = 2;
    // Network and stored state are both set so that a game with services would wait for them and
    // offer the query. The one field has to switch off both.
    ASSERT_NO_FATAL_FAILURE(StartScene(0, R"(, "cloudServices": false)"));
    m_Start = Now();
    RunFrames(1);
    EXPECT_EQ(Splashes(), std::make_tuple(1, 0, 0));
    // Real time is never moved in this test, so any wait for services would still be going on here
    // and no menu would have been requested.
    RunUntil(4.7);
    EXPECT_EQ(m_Loader->requests, std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(g_QueriesShown, 0);
    EXPECT_FALSE(Game::ProgressStore::HasKey(S(UpdateAgent::kConfigStatusKey), Game::ProgressStore::LocalStore, nullptr));
}

TEST_F(StartupSequenceTest, TheProgressTitleSwitchesOnceToThePercentageForm)
{
    ASSERT_NO_FATAL_FAILURE(StartScene(-1));
    Ref<StartupSequence> sequence = Find<StartupSequence>();
    ASSERT_TRUE(sequence);
    Ref<ZelvoEngine::GameObject> title = ZelvoEngine::GameObject::Create(S("Title"));
    sequence->progressTitle = title->AddComponent<ZelvoEngine::TextMesh>();
    // The arguments are the bytes loaded, the total, the number of bundles and the current one.
    // With nothing loaded yet the title stays at the checking form.
    sequence->OnProgress(managed::New<Game::BundleProgress>(0.0, 2048.0, 2, 1));
    EXPECT_EQ(sequence->currentTitle->ToUtf8(), StartupSequence::kCheckingTitle);
    sequence->OnProgress(managed::New<Game::BundleProgress>(0.005, 2048.0, 2, 1));
    EXPECT_EQ(sequence->currentTitle->ToUtf8(), StartupSequence::kCheckingTitle) << "below 0.01 byte";
    // The text is overwritten so that the check below proves that the switch writes to the text
    // mesh, and not only to currentTitle.
    sequence->progressTitle->set_text(S("changed"));
    sequence->OnProgress(managed::New<Game::BundleProgress>(1024.0, 2048.0, 2, 2));
    EXPECT_EQ(sequence->currentTitle->ToUtf8(), StartupSequence::kDownloadingTitle);
    EXPECT_EQ(sequence->progressTitle->get_text()->ToUtf8(), StartupSequence::kDownloadingTitle);
    // The same trick the other way round: this marker survives only if later progress leaves the
    // title alone.
    sequence->progressTitle->set_text(S("kept"));
    sequence->OnProgress(managed::New<Game::BundleProgress>(2000.0, 2048.0, 2, 2));
    EXPECT_EQ(sequence->progressTitle->get_text()->ToUtf8(), "kept") << "the title changes only once";
    // 1024 of 2048 bytes are 50%. The current bundle comes before the number of bundles, the
    // reverse of the constructor's order.
    EXPECT_EQ(StartupSequence::ProgressText(managed::New<Game::BundleProgress>(1024.0, 2048.0, 2, 2))->ToUtf8(), " 2/2 50%");
    // With a total of 0 there is no percentage to work out, so the text ends after the bundle
    // count.
    EXPECT_EQ(StartupSequence::ProgressText(managed::New<Game::BundleProgress>(0.0, 0.0, 3, 1))->ToUtf8(), " 1/3");
}
