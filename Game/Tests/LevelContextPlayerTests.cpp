// The level context in the player: the names it composes, the scene-kind protocol across a real
// scene change, start-up detection of a level scene, and the memory janitor's frames.
#include <gtest/gtest.h>

#include "Game/Framework/BundleStore.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneKindMarkers.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/LevelSceneBuilder.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Tests/TestBundles.h"
#include "Runtime/Assets/ResourceManager.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Platform/Application.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/WaitFor.h"

namespace levelcontextplayertests
{
using Game::LevelContext;
using Game::LevelSource;
using Game::SceneKind;
using managed::Ref;
using managed::String;

// Kinds and sources are stored and compared as plain 32-bit integers, so the enums need an
// explicit cast.
constexpr int32_t K(SceneKind kind) { return static_cast<int32_t>(kind); }
constexpr int32_t Src(LevelSource source) { return static_cast<int32_t>(source); }

// Runs the context inside a real player, with a catalogue of episodes that a test fills as it
// needs. m_Context is the instance made by the scene's own script object, valid once StartScene
// has passed.
class LevelContextPlayerTest : public gametest::GamePlayerTest, public gametest::CatalogBuilder
{
protected:
    ~LevelContextPlayerTest() override
    {
        // The store forgets its handlers as it is destroyed, which needs it still the instance.
        StopPlayer();
        // Cleared only after the player has stopped. Statics outlive the test, so handlers,
        // current instances and the bundle table would otherwise reach into the next one.
        Game::TypedEventHub<Game::SceneKindEvent>::handlers = nullptr;
        Game::TypedEventHub<Game::SceneKindChange>::handlers = nullptr;
        LevelContext::instance = nullptr;
        Game::MemoryJanitor::instance = nullptr;
        Game::BundleStore::Records = nullptr;
        Game::BundleStore::BundlesLoaded = nullptr;
        Game::BundleStore::Instance = nullptr;
        Game::BundleStore::AllBundlesLoaded = false;
    }
    // A level context that wakes with the test's game data.
    Ref<LevelContext> WakeContext(const char* name)
    {
        // Made inactive so that its game data is in place before waking, when the sounds are
        // resolved.
        Ref<LevelContext> context = gametest::InactiveManager<LevelContext>(name);
        context->gameData = m_Data;
        context->get_gameObject()->SetActive(true);
        return context;
    }
    // extra is pasted straight after the context's object, so it must begin with a comma. The two
    // entries in levels give LoadLevel(1) a second scene to go to. Call this inside
    // ASSERT_NO_FATAL_FAILURE: a fatal check here ends only this helper, and the test would go on
    // with a null context.
    void StartScene(const std::string& extra = "", const std::vector<std::string>& levels = {"", ""})
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"LevelContext", "GameplayDirector", "LevelSceneBuilder", "MemoryJanitor"},
            gametest::ScriptObject("Context", "LevelContext") + extra, levels)));
        ASSERT_NO_FATAL_FAILURE(Start());
        MakeCatalog();
        m_Context = LevelContext::get_Instance();
        ASSERT_TRUE(m_Context);
        m_Context->gameData = m_Data;
    }
    std::string Name() { return m_Context->GetCurrentLevelName()->ToUtf8(); }
    static std::string Loaded() { return ZelvoEngine::Application::get_loadedLevelName()->ToUtf8(); }

    Ref<LevelContext> m_Context;
};
}  // namespace levelcontextplayertests

using namespace levelcontextplayertests;

TEST_F(LevelContextPlayerTest, TheCurrentLevelNameFollowsItsOrderAndFallsBackToTheLoadedScene)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    RunFrames(1);
    Ref<Game::LevelList> episode = AddEpisode("a", 12);
    episode->selectionScene = S("EpisodeOneLevels");
    episode->title = S("Episode1");

    EXPECT_EQ(Name(), Loaded()) << "nothing selected";
    // The return scene is the key to the episode: it is matched with selectionScene, and the
    // episode's title makes the first half of the name.
    m_Context->returnScene = S("EpisodeOneLevels");
    m_Context->levelSource = Src(LevelSource::EpisodeLevel);
    m_Context->levelPosition = 5;
    EXPECT_EQ(Name(), "Episode1_5") << "position 5 is the fifth regular level";
    // The second half comes from the position: 5 is written as 5, while 9 is written as the letter
    // B.
    m_Context->levelPosition = 9;
    EXPECT_EQ(Name(), "Episode1_B");
    // Only the title is lost when no episode matches; the position half is still composed.
    m_Context->returnScene = S("elsewhere");
    EXPECT_EQ(Name(), "Unknown_B") << "no episode of that selection scene";

    m_Context->levelSource = Src(LevelSource::SandboxLevel);
    m_Context->sandboxLevelName = S("S-Garden");
    EXPECT_EQ(Name(), "elsewhere") << "outside its scene a sandbox level names the return scene";
    m_Context->sceneKind = K(SceneKind::Level);
    EXPECT_EQ(Name(), "S-Garden");
    // The label drops the two-character prefix: S-Garden becomes Garden. The one-character name X
    // below is too short to cut.
    EXPECT_EQ(m_Context->GetLevelLabel()->ToUtf8(), "Garden");

    m_Context->levelSource = Src(LevelSource::ExtraLevel);
    m_Context->extraLevelName = S("X");
    EXPECT_EQ(Name(), "X");
    EXPECT_MANAGED_THROW(m_Context->GetLevelLabel(), managed::ArgumentOutOfRangeException) << "shorter than the prefix";

    // The extra level X is still selected here, which shows that this kind is looked at before the
    // source.
    m_Context->sceneKind = K(SceneKind::FixedLevel);
    EXPECT_EQ(Name(), "FixedLevel") << "whatever the source";

    m_Context->sceneKind = K(SceneKind::Level);
    m_Context->levelSource = Src(LevelSource::EpisodeLevel);
    // Without game data the episode cannot be looked up; the failure is caught inside and does not
    // reach the caller.
    m_Context->gameData = nullptr;
    EXPECT_EQ(Name(), Loaded()) << "an exception while composing gives the loaded scene";
    // A level name set directly wins over the loaded scene, and needs no game data.
    m_Context->levelName = S("a3");
    EXPECT_EQ(m_Context->GetLevelNameOrLoaded()->ToUtf8(), "a3");
}

TEST_F(LevelContextPlayerTest, SelectionTakesTheScreensEpisodeAndTheLevelAssetPathIsTrimmed)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    RunFrames(1);
    Ref<Game::LevelSelectionScreen> screen = managed::New<Game::LevelSelectionScreen>();
    screen->episodeIndex = 2;
    screen->extraStageA = true;
    screen->extraStageB = true;
    screen->levels->Add(managed::New<Game::LevelInfo>(S("a0")));
    screen->thresholds->Add(4);
    m_Context->SelectEpisode(screen);
    EXPECT_EQ(m_Context->extraStageCount, 2);
    EXPECT_EQ(m_Context->get_EpisodeIndex(), 2);
    EXPECT_EQ(m_Context->get_ReturnScene()->ToUtf8(), Loaded());
    // Emptying the screen's list afterwards shows whether the context shares it: a shared list
    // would count 0 here.
    screen->levels->Clear();
    EXPECT_EQ(m_Context->get_EpisodeLevelCount(), 1) << "a copy of the screen's list";

    // Positions start at 0 and the episode has one level, so 1 is the first position past the end.
    m_Context->levelPosition = 1;
    EXPECT_FALSE(m_Context->LoadLevelAsset()) << "past the episode's levels";
    m_Context->levelPosition = 0;
    m_Context->episodeLevels->get_Item(0)->assetPath = S("Assets/Resources/Levels/a0.prefab");
    EXPECT_FALSE(m_Context->LoadLevelAsset()) << "no such resource";
    // Only the leading Assets/Resources/ and the file extension go. The dot in v1.2 belongs to a
    // folder, so a cut at the first dot would leave Levels/v1; a path with no extension keeps its
    // whole name.
    EXPECT_EQ(LevelContext::ResourcePathOf(S("Assets/Resources/Levels/v1.2/a0.prefab"))->ToUtf8(), "Levels/v1.2/a0");
    EXPECT_EQ(LevelContext::ResourcePathOf(S("Assets/Resources/Levels/a0"))->ToUtf8(), "Levels/a0");
}

TEST_F(LevelContextPlayerTest, ARequestedKindIsAppliedOnceAcrossTheSceneChangeAndEverySceneHearsItsKindOnce)
{
    // The listeners are added before the player starts, as the first scene announces its kind
    // during its first frames.
    std::vector<int32_t> heard;
    Game::TypedEventHub<Game::SceneKindEvent>::AddListener(Game::TypedEventHub<Game::SceneKindEvent>::Handler::FromCallable(
        &heard, [&heard](Game::SceneKindEvent event) { heard.push_back(event.kind); }));
    std::vector<std::pair<int32_t, int32_t>> changes;
    Game::TypedEventHub<Game::SceneKindChange>::AddListener(Game::TypedEventHub<Game::SceneKindChange>::Handler::FromCallable(
        &changes, [&changes](Game::SceneKindChange change) { changes.emplace_back(change.from, change.to); }));
    ASSERT_NO_FATAL_FAILURE(StartScene());
    RunFrames(2);
    EXPECT_EQ(heard, std::vector<int32_t>{0}) << "the first scene's announcer";
    EXPECT_EQ(CountObjectsNamed("SceneKindAnnouncer"), 0) << "gone after announcing";

    m_Context->sceneKind = K(SceneKind::MainMenu);
    m_Context->RequestSceneKind(K(SceneKind::Level));
    // The request itself tells listeners at once, as a change from 1 (main menu) to 4 (level),
    // while the stored kind waits for the next scene.
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{1, 4}}));
    EXPECT_EQ(m_Context->get_SceneKind(), K(SceneKind::MainMenu)) << "applied by the marker, not at once";
    LoadLevel(1);
    RunFrames(2);
    EXPECT_EQ(m_Context->get_SceneKind(), K(SceneKind::Level));
    EXPECT_EQ(m_Context->get_PreviousSceneKind(), K(SceneKind::MainMenu));
    EXPECT_EQ(heard, (std::vector<int32_t>{0, 4})) << "the new scene hears the new kind once";
    // Were the pending kind not used up, applying it again would make Level the previous kind as
    // well.
    m_Context->ApplyPendingSceneKind();
    EXPECT_EQ(m_Context->get_PreviousSceneKind(), K(SceneKind::MainMenu)) << "nothing pending changes nothing";
    EXPECT_EQ(m_Context->get_SceneKind(), K(SceneKind::Level));
}

TEST_F(LevelContextPlayerTest, DetectingALevelWithABuilderButNoDirectorOnlySetsTheLevelName)
{
    ASSERT_NO_FATAL_FAILURE(StartScene("," + gametest::ScriptObject("Level", "LevelSceneBuilder", R"("levelName": "a7")")));
    RunFrames(1);
    m_Context->DetectLevelInScene();
    EXPECT_EQ(m_Context->levelName->ToUtf8(), "a7");
    // The kind and source stay 0: a builder alone does not make the scene a level being played.
    EXPECT_EQ(m_Context->get_SceneKind(), 0);
    EXPECT_EQ(m_Context->get_LevelSource(), 0);

    // With a director: the level of the catalogue, the last match winning.
    AddEpisode("x", 2)->selectionScene = S("First");
    Ref<Game::LevelList> second = AddEpisode("b", 9);
    second->selectionScene = S("Second");
    // Renames the ninth entry to the builder's level name, so the match is episode index 1,
    // position 8.
    second->content->get_Item(8)->name = S("a7");
    // The director's presence is what turns the same call into a full detection.
    ZelvoEngine::GameObject::Create(S("Director"))->AddComponent<Game::GameplayDirector>();
    m_Context->DetectLevelInScene();
    EXPECT_EQ(m_Context->get_SceneKind(), K(SceneKind::Level));
    EXPECT_EQ(m_Context->get_EpisodeIndex(), 1);
    EXPECT_EQ(m_Context->get_LevelPosition(), 8);
    EXPECT_EQ(m_Context->get_ReturnScene()->ToUtf8(), "Second");
}

TEST_F(LevelContextPlayerTest, AnEpisodeLevelPlaysItsEpisodesMusicAndAnyOtherTheLibrarysDefault)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    auto prefab = [](const char* name) {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(S(name));
        object->SetActive(false);
        return object;
    };
    Ref<ZelvoEngine::GameObject> episodeMusic = prefab("EpisodeMusic");
    Ref<ZelvoEngine::GameObject> defaultMusic = prefab("DefaultMusic");
    // Puts the default track in the resource table under the name the library refers to, so the
    // lookup by name finds it without a file.
    GetResourceManager()->GetContainer().emplace("music/default", defaultMusic->GetInstanceID());
    m_Data->soundLibrary = managed::New<Game::SoundLibrary>();
    m_Data->soundLibrary->musicTrack1->set_AssetName(S("music/default"));
    AddEpisode("a", 1);
    Ref<Game::LevelList> episode = AddEpisode("b", 1);
    episode->useOwnMusicFirst = true;
    episode->musicFirst = managed::New<Game::MusicEntry>();
    // Only the second of the entry's two prefabs is set, so the lookup must pass over the empty
    // first.
    episode->musicFirst->second = episodeMusic;

    m_Context->levelSource = Src(LevelSource::EpisodeLevel);
    m_Context->episodeIndex = 1;
    EXPECT_TRUE(m_Context->HasEpisodeTrackA());
    EXPECT_FALSE(m_Context->HasEpisodeTrackB());
    EXPECT_EQ(m_Context->GetTrackA().Get(), episodeMusic.Get()) << "the first set one of its two prefabs";
    EXPECT_EQ(m_Context->GetTrackB().Get(), nullptr) << "an episode without its own: no fallback to the library";
    // Episode 0 has no music of its own, yet the library's default, which is available, is not
    // used.
    m_Context->episodeIndex = 0;
    EXPECT_EQ(m_Context->GetTrackA().Get(), nullptr);

    m_Context->levelSource = Src(LevelSource::ExtraLevel);
    EXPECT_EQ(m_Context->GetTrackA().Get(), defaultMusic.Get());
    EXPECT_EQ(m_Context->GetTrackB().Get(), nullptr) << "a library reference naming nothing";

    // Two episodes make 2 the first index out of range. The source is still ExtraLevel, so this
    // query reads the episode list whatever the source.
    m_Context->episodeIndex = 2;
    EXPECT_MANAGED_THROW(m_Context->HasEpisodeTrackA(), managed::ArgumentOutOfRangeException);
}

TEST_F(LevelContextPlayerTest, WakingResolvesTheSoundsWhenTheBundlesArriveOrAtOnceAndKeepsSourcesStoredWithoutAReference)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    // A local server hands out the bundle, so the fetch goes over HTTP and ends some frames later.
    testsupport::LoopbackServer server;
    const std::vector<uint8_t> bundle = gametest::SoundPrefabBundle("sounds", "Whoosh");
    server.route("GET", "/sounds.bundle", {testsupport::LoopbackReply::text(200, std::string(bundle.begin(), bundle.end()))});
    Game::BundleStore::Records = managed::New<Game::BundleStore::RecordTable>();
    Game::BundleStore::Records->Add(S("sounds"), managed::New<Game::BundleRecord>(S("sounds"), S(".bundle"), true,
                                                                                  S(server.url("/sounds.bundle"))));
    auto reference = [](const char* bundleName, const char* assetName) {
        return managed::New<Game::FallbackValueSelector>(S(bundleName), S(assetName));
    };
    // A source stored without a reference, as the demo's data stores them, beside sounds referenced
    // in the bundle.
    Ref<ZelvoEngine::AudioSource> stored = ZelvoEngine::GameObject::Create(S("Stored"))->AddComponent<ZelvoEngine::AudioSource>();
    Ref<Game::SoundLibrary> library = managed::New<Game::SoundLibrary>();
    library->partPlaced = stored;
    library->partRemovedReference = reference("", "");
    library->partRemoved = stored;
    library->runStartReference = reference("sounds", "Whoosh");
    library->lightImpacts1References = managed::New<Game::SoundLibrary::ReferenceList>();
    // Three references, of which only the first names an asset in the bundle; the list must shrink
    // to one entry and hold no nulls.
    for (const char* asset : {"Whoosh", "Missing", ""})
        library->lightImpacts1References->Add(reference("sounds", asset));
    m_Data->soundLibrary = library;

    // Woken before the fetch starts, so the sounds can only come from the later report that the
    // bundles are loaded.
    WakeContext("Waking");
    EXPECT_FALSE(library->runStart) << "the bundle is not loaded yet";
    Game::BundleStore::StartFetch(S("sounds"));
    ASSERT_TRUE(testsupport::WaitFor([this] {
        RunFrames(1);
        return Game::BundleStore::IsContainerLoaded(S("sounds"));
    })) << "the bundle did not arrive";
    ASSERT_TRUE(library->runStart) << "resolved when the bundles were reported loaded";
    EXPECT_EQ(library->runStart->get_gameObject()->get_name()->ToUtf8(), "Whoosh");
    EXPECT_EQ(library->partPlaced.Get(), stored.Get()) << "no reference: the stored source stays";
    EXPECT_EQ(library->partRemoved.Get(), stored.Get()) << "a reference naming nothing: the stored source stays";
    ASSERT_TRUE(library->lightImpacts1);
    ASSERT_EQ(library->lightImpacts1->get_Count(), 1) << "a missing asset and an empty name drop out";
    // Both references name one asset, and both give the same object.
    EXPECT_EQ(library->lightImpacts1->get_Item(0).Get(), library->runStart.Get());

    // The new reference is added after the first resolving, so only the second context's waking
    // can fill it.
    library->promptOpenReference = reference("sounds", "Whoosh");
    WakeContext("Later");
    EXPECT_TRUE(library->promptOpen) << "every bundle loaded: resolved at once";
    EXPECT_EQ(library->partPlaced.Get(), stored.Get());
}

TEST_F(LevelContextPlayerTest, TheMemoryJanitorEndsThreeFramesAfterItStarts)
{
    ASSERT_NO_FATAL_FAILURE(StartScene("," + gametest::ScriptObject("Janitor", "MemoryJanitor")));
    RunFrames(1);
    Ref<Game::MemoryJanitor> janitor = Game::MemoryJanitor::get_Instance();
    ASSERT_TRUE(janitor);
    janitor->heldObject = managed::New<Game::LevelInfo>();
    // Stepping the coroutine by hand pins down each frame: three steps yield, the held object goes
    // on the second, and the fourth ends it.
    managed::IEnumerator cleanUp = janitor->CleanUp();
    ASSERT_TRUE(cleanUp->MoveNext()) << "frame 0";
    EXPECT_FALSE(janitor->heldObject.IsNull());
    ASSERT_TRUE(cleanUp->MoveNext()) << "frame 1";
    EXPECT_TRUE(janitor->heldObject.IsNull());
    ASSERT_TRUE(cleanUp->MoveNext()) << "frame 2";
    EXPECT_FALSE(cleanUp->MoveNext()) << "frame 3 unloads and ends";
}
