// The scene loader in the player: what it does before, during and after a real scene load.
#include <gtest/gtest.h>

#include "Game/Framework/BundleStore.h"
#include "Game/Framework/FallbackValueSelector.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/LevelSceneBuilder.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoadEvents.h"
#include "Game/Levels/SceneLoadedAnnouncer.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Tests/TestBundles.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/Managed/IO/File.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/WaitFor.h"

namespace sceneloaderplayertests
{
using Game::SceneLoader;
using managed::Ref;
using managed::String;

// A camera at (0, 1, -10) with a near plane of 0.3, tagged as the interface camera the input router
// picks through, as every scene of the game has one.
std::string MainCamera()
{
    // The curtain test depends on these numbers: with the camera at z = -10 and a near plane of
    // 0.3, the curtain is expected at -10 + 2 * 0.3 = -9.4.
    return R"({"name": "Main Camera", "fields": {"m_Tag": )" + std::to_string(gametest::TagValue(Game::kInterfaceCameraTag)) +
           R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": {"x": 0, "y": 1, "z": -10}}},
           {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 5, "near clip plane": 0.3, "far clip plane": 1000}}]})";
}

// The platform's side of the screen: whether the device may dim it.
class RecordingScreenServices final : public ShellScreenServices
{
public:
    bool IsScreenSleepAllowed() override { return sleepAllowed; }
    void SetScreenSleepAllowed(bool allowed) override { sleepAllowed = allowed; }
    float GetScreenDPI() override { return 160; }
    void AttemptRotationToDeviceOrientation() override {}

    // Holds the last value the game set, so a test reads the outcome of the latest change and not
    // how many there were.
    bool sleepAllowed = true;
};

// Works with the game's own loader, curtain, input router and context, and with real loads of two
// small scenes. A test calls StartScene, asks the loader for a scene, then either steps frames
// itself or lets FinishLoad do so, and reads the state the loader left in the context, the touch
// switch, the pause and the screen services.
class SceneLoaderPlayerTest : public gametest::GamePlayerTest, public gametest::CatalogBuilder
{
protected:
    ~SceneLoaderPlayerTest() override
    {
        // The store forgets its handlers as it is destroyed, which needs it still the instance.
        StopPlayer();
        // The screen services are a member of this fixture and are destroyed after this body, so
        // the player's pointer to them is withdrawn first.
        SetShellScreenServices(nullptr);
        Game::SceneLoadEvents::LoadStarting = nullptr;
        Game::SceneLoadedAnnouncer::ClearListeners();
        Game::LevelContext::instance = nullptr;
        SceneLoader::instance = nullptr;
        Game::InputRouter::instance = nullptr;
        Game::ProgressStore::Store = nullptr;
        Game::TimeScaleControl::paused = false;
        Game::BundleStore::Records = nullptr;
        Game::BundleStore::Instance = nullptr;
        Game::BundleStore::AllBundlesLoaded = false;
    }
    // Every load runs through to the player quitting without an exception.
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }
    void StartScene()
    {
        // Both further scenes hold a camera and nothing else. The loader, context and input router
        // that tests use after a load are therefore the ones that came over from the first scene.
        const std::string second = MainCamera();
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"LevelContext", "SceneLoader", "InputRouter"},
            gametest::ScriptObject("Context", "LevelContext") + "," + gametest::ScriptObject("Curtain", "SceneLoader") + "," +
                gametest::ScriptObject("Input", "InputRouter") + "," + MainCamera(),
            {second, second})));
        ASSERT_NO_FATAL_FAILURE(Start());
        SetShellScreenServices(&m_Screen);
        RunFrames(1);
        MakeCatalog();
        Game::LevelContext::get_Instance()->gameData = m_Data;
        // The scene's own "Curtain" object has registered itself during the first frame, so the
        // loader can only be fetched after it.
        m_Loader = SceneLoader::instance;
        ASSERT_TRUE(m_Loader.Get() != nullptr);
        Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
    }
    // Runs frames until the load the loader started has been integrated and its completion delivered,
    // for at most twenty seconds of real time (the level is read on the loading thread).
    void FinishLoad(const std::string& level)
    {
        // These frames let the load routine get as far as requesting the level. Without them the
        // preload manager could still be idle, and the wait below would end before the load had
        // begun.
        RunFrames(2);
        ASSERT_TRUE(testsupport::WaitFor([this] {
            // The condition steps the player itself, because finished loads are integrated on the
            // main thread during a frame; merely waiting would never see the work complete.
            RunFrames(1);
            return !GetPreloadManager().HasPendingWork();
        })) << "the level load did not finish";
        RunFrames(1);
        ASSERT_EQ(ZelvoEngine::Application::get_loadedLevelName()->ToUtf8(), level);
    }
    // Selects a level whose builder, found among the resources, names the container "levelpack",
    // which comes from the source.
    void SelectLevelWithContainer(const std::string& source)
    {
        Ref<ZelvoEngine::GameObject> level = ZelvoEngine::GameObject::Create(S("WaitingLevel"));
        // Switched off before the component is added, so the builder does not wake up and start
        // building in the current scene.
        level->SetActive(false);
        level->AddComponent<Game::LevelSceneBuilder>()->dataSource =
            managed::New<Game::FallbackValueSelector>(S("levelpack"), S("levels/waiting"));
        // Enters the object in the resource table by hand, so a lookup of "levels/waiting" finds
        // it although no such asset was compiled into the player.
        GetResourceManager()->GetContainer().emplace("levels/waiting", level->GetInstanceID());
        Ref<Game::LevelContext> context = Game::LevelContext::get_Instance();
        Ref<Game::LevelInfo> entry = managed::New<Game::LevelInfo>(S("Waiting"));
        // Without the leading "Assets/Resources/" and the ".prefab" ending this is
        // "levels/waiting", the key registered above. The two must agree or the builder is not
        // found.
        entry->assetPath = S("Assets/Resources/levels/waiting.prefab");
        context->episodeLevels->Add(entry);
        // Position 0 is the entry just added only while the context's level list was empty before.
        context->levelPosition = 0;
        Game::BundleStore::Records = managed::New<Game::BundleStore::RecordTable>();
        // The record's key has to equal the container name in the builder's data source, since
        // that name is the link between the level and its source.
        Game::BundleStore::Records->Add(S("levelpack"), managed::New<Game::BundleRecord>(S("levelpack"), S(".bundle"), false, S(source)));
    }
    bool CurtainShown() { return m_Loader->get_gameObject()->get_activeSelf(); }
    static bool TouchEnabled() { return Game::InputRouter::get_Instance()->get_TouchEnabled(); }

    Ref<SceneLoader> m_Loader;
    RecordingScreenServices m_Screen;
};

// Waits for a load routine, then notes whether the pause was still set.
managed::IEnumerator AwaitLoad(Ref<ZelvoEngine::Coroutine> load, bool* resumed, bool* pausedAtResume)
{
    // Yielding a coroutine suspends this one until the other has ended, so the lines below note
    // the state the load routine left behind.
    co_yield Ref<managed::Object>(load);
    *resumed = true;
    *pausedAtResume = Game::TimeScaleControl::paused;
}
}  // namespace sceneloaderplayertests

using namespace sceneloaderplayertests;

TEST_F(SceneLoaderPlayerTest, ALoadSavesFirstSwitchesTouchOffUntilTheLevelIsLoadedAndTellsTheComingKind)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    EXPECT_FALSE(CurtainShown()) << "hidden at start-up";
    // Gives the store something to save before the load is asked for.
    Game::ProgressStore::SetCoins(5);

    m_Loader->LoadScene(S("Level1"), 3, true);
    // No frame has run since LoadScene returned, so saving, raising and placing the curtain and
    // noting the name all happen inside the call. Touch and the coming kind are checked only after
    // a frame.
    EXPECT_TRUE(managed::File::Exists(S(PersistentFolder() + "/progress.dat"))) << "progress saved before anything else";
    EXPECT_TRUE(CurtainShown());
    EXPECT_NEAR(m_Loader->get_transform()->get_position().z, -10 + 2 * 0.3f, 1e-4f) << "just beyond the near plane";
    EXPECT_EQ(m_Loader->GetLoadingSceneName()->ToUtf8(), "Level1");
    RunFrames(1);
    EXPECT_FALSE(TouchEnabled()) << "no touches reach the old scene";
    EXPECT_EQ(Game::LevelContext::get_Instance()->pendingSceneKind, 3) << "the coming kind is told before the load";

    // The engine's level-loaded message.
    LoadLevel(1);
    RunFrames(2);
    EXPECT_TRUE(TouchEnabled()) << "on again after the level-loaded message";
    EXPECT_FALSE(CurtainShown());
    // The kind that was pending has become the current one, which the context takes over once the
    // level is in.
    EXPECT_EQ(Game::LevelContext::get_Instance()->get_SceneKind(), 3);
}

TEST_F(SceneLoaderPlayerTest, AMenuSceneWithoutCurtainPlacementLeavesTheCurtainWhereItRests)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    const float restZ = m_Loader->get_transform()->get_position().z;
    m_Loader->LoadScene(S("Level1"), 1, false);
    EXPECT_TRUE(CurtainShown());
    // An exact comparison is right here: the position must not have been written at all, so no
    // rounding can come in.
    EXPECT_EQ(m_Loader->get_transform()->get_position().z, restZ);
}

TEST_F(SceneLoaderPlayerTest, ALevelSceneWhoseBuilderNamesNoContainerLoadsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    // No level prefab is selected: no builder, so no container to wait for.
    m_Loader->LoadScene(S(SceneLoader::kLevelSceneName), 4, true);
    // The container tests use the same scene name and kind but give the level a builder with a
    // container. The kind appearing within three frames shows that this path does not enter the
    // wait.
    RunFrames(3);
    EXPECT_EQ(Game::LevelContext::get_Instance()->pendingSceneKind, 4) << "the kind was requested without waiting";
}

TEST_F(SceneLoaderPlayerTest, TheRoutineOutlivesTheHiddenCurtainAndClearsThePauseOnlyAfterKindsTwoThreeAndEight)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    struct Case
    {
        int32_t kind;
        bool clearsPause;
    };
    int scene = 1;
    for (Case c : {Case{1, false}, Case{2, true}, Case{3, true}, Case{4, false}, Case{8, true}, Case{5, false}})
    {
        // Set again in each round, since kinds 2, 3 and 8 clear it.
        Game::TimeScaleControl::SetPaused(true);
        const std::string name = "Level" + std::to_string(scene);
        m_Loader->LoadScene(S(name), c.kind, false);
        ASSERT_NO_FATAL_FAILURE(FinishLoad(name)) << c.kind;
        EXPECT_EQ(Game::LevelContext::get_Instance()->get_SceneKind(), c.kind);
        EXPECT_FALSE(CurtainShown());
        EXPECT_EQ(Game::TimeScaleControl::paused, !c.clearsPause) << "kind " << c.kind;
        // Kind 8 follows kind 4 in the list, so this also shows that the permission to sleep is
        // given back on leaving a level.
        EXPECT_EQ(m_Screen.sleepAllowed, c.kind != 4) << "the screen stays awake in kind 4 only: kind " << c.kind;
        // Alternates between the two scenes: 3 - 1 = 2 and 3 - 2 = 1. Each load thus has a name
        // other than the current scene's, and FinishLoad cannot be satisfied by the scene that was
        // there before.
        scene = 3 - scene;
    }
}

TEST_F(SceneLoaderPlayerTest, TheReturnedRoutineEndsOnlyAfterTheLoadHasFinished)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    Game::TimeScaleControl::SetPaused(true);
    Ref<ZelvoEngine::Coroutine> load = m_Loader->LoadScene(S("Level2"), 2, false);
    ASSERT_TRUE(load.Get() != nullptr);
    bool resumed = false;
    // Starts as true, the failing value, so the last check passes only if the waiter really saw
    // the pause cleared.
    bool pausedAtResume = true;
    // The waiter sits on an object of its own that outlives the scene change.
    Game::SceneLoadRunner::Create()->StartCoroutine(AwaitLoad(load, &resumed, &pausedAtResume));
    // Frame by frame, however fast the load goes: the routine may end only once the level is in.
    bool loadedAtResume = false;
    ASSERT_TRUE(testsupport::WaitFor([&] {
        RunFrames(1);
        // Judged right after the frame in which the waiter resumed. A check after the loop had
        // gone on would also accept a load that finished late.
        if (resumed)
            loadedAtResume = !GetPreloadManager().HasPendingWork() &&
                             ZelvoEngine::Application::get_loadedLevelName()->ToUtf8() == "Level2";
        return resumed;
    })) << "the routine never ended";
    EXPECT_TRUE(loadedAtResume) << "the routine ended while the load was still running";
    EXPECT_FALSE(pausedAtResume) << "the routine's last step, clearing the pause, ran before it ended";
}

TEST_F(SceneLoaderPlayerTest, ListenersHearTheSceneNameBeforeTheComingKindIsToldAndEveryLoadedSceneIsAnnounced)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    std::vector<std::pair<std::string, int32_t>> heard;
    static int s_Key = 0;
    int announced = 0;
    Game::SceneLoadedAnnouncer::add_SceneLoaded(Game::SceneLoadedAnnouncer::Callback::FromCallable(&announced, [&announced] { ++announced; }));
    // Notes the pending kind at the moment of the call. The expected pair {"Level2", 0} means the
    // listener was called while the context had not yet been told kind 2.
    Ref<Game::SceneLoadEvents::Handler> listener = Game::SceneLoadEvents::Handler::FromCallable(
        &s_Key, [&heard](Ref<String> name) { heard.emplace_back(name->ToUtf8(), Game::LevelContext::get_Instance()->pendingSceneKind); });
    Game::SceneLoadEvents::add_LoadStarting(listener);
    m_Loader->LoadScene(S("Level2"), 2, true);
    ASSERT_NO_FATAL_FAILURE(FinishLoad("Level2"));
    // Removal uses the same handler reference that was added; with it gone the event is null
    // again, and the next load has to cope with that.
    Game::SceneLoadEvents::remove_LoadStarting(listener);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, int32_t>>{{"Level2", 0}}));
    EXPECT_TRUE(Game::SceneLoadEvents::LoadStarting.IsNull()) << "the last listener removed";
    m_Loader->LoadScene(S("Level1"), 3, true);
    ASSERT_NO_FATAL_FAILURE(FinishLoad("Level1")) << "a load without listeners";
    EXPECT_EQ(heard.size(), 1u);
    // Level2 and Level1 were both announced, while the name was heard only once because that
    // listener had been removed in between.
    EXPECT_EQ(announced, 2) << "the per-scene announcer of each load";
}

TEST_F(SceneLoaderPlayerTest, AContainerThatDoesNotArriveWithinThirtySecondsLeavesTheSceneWithTouchBackOnAndTheCurtainDown)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    // The selected level's builder names a container whose source has nothing to give.
    ASSERT_NO_FATAL_FAILURE(SelectLevelWithContainer("/nowhere/levelpack"));
    Ref<Game::LevelContext> context = Game::LevelContext::get_Instance();
    const std::string before = ZelvoEngine::Application::get_loadedLevelName()->ToUtf8();

    m_Loader->LoadScene(S(SceneLoader::kLevelSceneName), 4, true);
    RunFrames(3);
    // The limit is approached from both sides: after 29 seconds the loader must still be waiting,
    // and another 1.5 bring it to at least 30.5, past the thirty.
    Stall(29);
    RunFrames(2);
    EXPECT_TRUE(CurtainShown()) << "still waiting after 29 s";
    EXPECT_FALSE(TouchEnabled());
    // Still 0 and not 4, so the context never takes a kind from a load that is given up.
    EXPECT_EQ(context->pendingSceneKind, 0) << "the coming kind is told only when the load starts";
    Stall(1.5);
    RunFrames(2);
    // The message names the container and is logged once, so giving up is not repeated in the
    // following frame.
    EXPECT_EQ(m_Log.CountContaining("'levelpack' did not arrive"), 1u);
    EXPECT_FALSE(CurtainShown());
    EXPECT_TRUE(TouchEnabled());
    EXPECT_EQ(context->pendingSceneKind, 0);
    // Some more frames, so that a load started by mistake after giving up would have a chance to
    // show in the scene name.
    RunFrames(5);
    EXPECT_EQ(ZelvoEngine::Application::get_loadedLevelName()->ToUtf8(), before) << "the current scene stays";
}

TEST_F(SceneLoaderPlayerTest, AContainerWithASourceIsFetchedAndTheLoadGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    testsupport::LoopbackServer server;
    const std::vector<uint8_t> bundle = gametest::TextAssetBundle("levelpack", "level data", "blocks");
    server.route("GET", "/levelpack.bundle", {testsupport::LoopbackReply::text(200, std::string(bundle.begin(), bundle.end()))});
    ASSERT_NO_FATAL_FAILURE(SelectLevelWithContainer(server.url("/levelpack.bundle")));
    // Rules out that the container was there from the start, in which case the load would go on
    // without any fetch.
    EXPECT_FALSE(Game::BundleStore::IsContainerLoaded(S("levelpack")));

    m_Loader->LoadScene(S(SceneLoader::kLevelSceneName), 4, true);
    // The coming kind is told only when the load starts, so seeing 4 means the wait for the
    // container is over. The test ends at this point and does not wait for the scene itself.
    ASSERT_TRUE(testsupport::WaitFor([this] {
        RunFrames(1);
        return Game::LevelContext::get_Instance()->pendingSceneKind == 4;
    })) << "the load did not go on";
    // Exactly one request: the frames spent waiting must not ask for the container again.
    EXPECT_EQ(server.requestCount("/levelpack.bundle"), 1u);
    EXPECT_TRUE(Game::BundleStore::IsContainerLoaded(S("levelpack")));
    EXPECT_EQ(m_Log.CountContaining("did not arrive"), 0u);
}
