// The level context's scene changes, handed to a recording loader, and its level progression.
#include <gtest/gtest.h>

#include <tuple>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "ScriptApi/Platform/Application.h"

namespace scenechangeplayertests
{
using Game::LevelContext;
using managed::Ref;
using managed::String;

using Request = std::tuple<std::string, int32_t, bool>;

// Records every request instead of loading.
class RecordingSceneLoader final : public Game::SceneLoader
{
    MANAGED_CLASS(RecordingSceneLoader, Game::SceneLoader)
public:
    std::vector<Request> requests;
    Ref<ZelvoEngine::Coroutine> LoadScene(Ref<String> name, int32_t kind, bool placeCurtain) override
    {
        // A null name is recorded as "<null>", so it shows up in a failed comparison and is never
        // dereferenced. All three arguments are kept because the expectations compare the curtain
        // flag too.
        requests.emplace_back(name ? name->ToUtf8() : std::string("<null>"), kind, placeCurtain);
        return {};
    }
};

// Pairs the player with the catalogue builder, which provides the game data. A test calls
// StartScene first, usually followed by SelectEpisode, then calls the context's operations and
// reads what reached the recording loader through Taken.
class SceneChangePlayerTest : public gametest::GamePlayerTest, public gametest::CatalogBuilder
{
protected:
    // This body runs before the destructors of the base classes, so the statics let go of the
    // player's objects before the base fixture is taken down, and none of them reaches the next
    // test.
    ~SceneChangePlayerTest() override
    {
        LevelContext::instance = nullptr;
        Game::SceneLoader::instance = nullptr;
        Game::ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
    }
    // Called by each test inside ASSERT_NO_FATAL_FAILURE, because a failed ASSERT in a helper only
    // returns from the helper. Without the wrapper the test would carry on with a null context or
    // loader.
    void StartScene()
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"LevelContext", "SaveFileStoreHost"},
            gametest::ScriptObject("Context", "LevelContext") + "," + gametest::ScriptObject("Settings", "SaveFileStoreHost"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // The catalogue has to be made before m_Data is handed to the context. Both then refer to
        // the same data, which is why a test can add extra levels through m_Data later and the
        // context finds them.
        MakeCatalog();
        m_Context = LevelContext::get_Instance();
        ASSERT_TRUE(m_Context);
        m_Context->gameData = m_Data;
        m_Loader = ZelvoEngine::GameObject::Create(S("Loader"))->AddComponent<RecordingSceneLoader>();
        ASSERT_TRUE(m_Loader);
        Game::SceneLoader::instance = m_Loader;
        Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
    }
    // An episode of `count` levels selected in the context.
    void SelectEpisode(int count, std::vector<int32_t> thresholds = {})
    {
        // Level names carry the position: in a list of 15, position 2 is "e2".
        Ref<Game::LevelList> episode = AddEpisode("e", count, {});
        // A fresh list replaces the former one, so a test can select several episodes in turn and
        // each has exactly `count` levels.
        m_Context->episodeLevels = managed::New<managed::List<Ref<Game::LevelInfo>>>();
        m_Context->episodeLevels->AddRange(episode->content);
        // Thresholds are appended, unlike the level list, which is replaced. A second call with
        // thresholds in the same test would add its values behind the first ones.
        for (int32_t threshold : thresholds)
            m_Context->groupThresholds->Add(threshold);
        m_Context->levelSource = static_cast<int32_t>(Game::LevelSource::EpisodeLevel);
    }
    std::vector<Request> Taken()
    {
        std::vector<Request> taken = std::move(m_Loader->requests);
        // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly
        // to start the next round empty.
        m_Loader->requests.clear();
        return taken;
    }

    Ref<LevelContext> m_Context;
    Ref<RecordingSceneLoader> m_Loader;
};
}  // namespace scenechangeplayertests

MANAGED_REGISTER(scenechangeplayertests::RecordingSceneLoader, Game::kGameImage, "", "RecordingSceneLoader")
{
    builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(requests);
}

using namespace scenechangeplayertests;

TEST_F(SceneChangePlayerTest, EachOperationHandsTheLoaderItsSceneKindAndCurtainFlag)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    SelectEpisode(15);
    m_Context->endingCutscene = S("Ending");
    m_Context->midCutscene = S("Middle");
    m_Context->introCutscene = S("Intro");

    LevelContext::LoadMenuScene(false);
    LevelContext::LoadNamedScene(S("Levels1"), true);
    LevelContext::LoadLevelScene();
    // LoadLevelScene takes no flag and yet asks for the curtain; the other two pass on the flag
    // they were given. The order of the list is also the order of the calls.
    EXPECT_EQ(Taken(), (std::vector<Request>{{"MainMenu", 1, false}, {"Levels1", 3, true}, {"Gameplay", 4, true}}));

    m_Context->PlayEpisodeLevel(2);
    EXPECT_EQ(m_Context->levelName->ToUtf8(), "e2");
    m_Context->PlayEpisodeLevelNamed(S("nowhere"));
    EXPECT_EQ(m_Context->get_LevelPosition(), 2) << "a name not in the list changes nothing";
    EXPECT_EQ(Taken(), (std::vector<Request>{{"Gameplay", 4, true}})) << "and loads nothing";

    struct Case
    {
        int32_t episode;
        int32_t position;
        Request expected;
    };
    // Only position 13 of episodes 4 and 5 leads to the middle cutscene. Changing just the episode
    // to 3, or just the position to 12, falls back to the ending. All of them use scene kind 5.
    for (Case c : {Case{4, 13, {"Middle", 5, true}}, Case{5, 13, {"Middle", 5, true}}, Case{3, 13, {"Ending", 5, true}},
                   Case{4, 12, {"Ending", 5, true}}})
    {
        m_Context->episodeIndex = c.episode;
        m_Context->levelPosition = c.position;
        m_Context->cutsceneFlag = true;
        m_Context->PlayEndingCutscene();
        EXPECT_EQ(Taken(), std::vector<Request>{c.expected}) << c.episode << "/" << c.position;
        // The flag is set before each call, and only the middle cutscene is required to clear it;
        // nothing is stated about it after the ending.
        if (std::get<0>(c.expected) == "Middle")
        {
            EXPECT_FALSE(m_Context->get_CutsceneFlag());
        }
    }

    // The position moves to the last place of its group of five. For 7 the group starts at 5, so
    // it ends at 9; for 10 it starts at 10 and ends at 14; 9 is already the last place and stays.
    for (auto [from, to] : {std::pair{7, 9}, std::pair{9, 9}, std::pair{10, 14}})
    {
        m_Context->levelPosition = from;
        m_Context->PlayBonusScene(S("BonusScene"));
        EXPECT_EQ(m_Context->get_LevelPosition(), to) << from;
    }
    // One request per call, including the one from 9, where the position did not change.
    EXPECT_EQ(Taken().size(), 3u);

    m_Context->sceneKind = 4;
    m_Context->ReloadScene(false);
    // A reload combines the name of the scene that is loaded now with the kind kept in the
    // context, and passes the caller's curtain flag through.
    EXPECT_EQ(Taken(), (std::vector<Request>{{ZelvoEngine::Application::get_loadedLevelName()->ToUtf8(), 4, false}}));

    m_Context->PlayExtraLevel(S("missing"));
    EXPECT_TRUE(Taken().empty()) << "no extra level of that name";
    // The same call that was refused a moment ago succeeds once the catalogue has the entry, so
    // the name is looked up at call time.
    m_Data->extraLevels->Add(managed::New<Game::LevelInfo>(S("x-1")));
    m_Context->PlayExtraLevel(S("x-1"));
    EXPECT_EQ(Taken(), (std::vector<Request>{{"Gameplay", 4, true}}));
    EXPECT_EQ(m_Context->get_LevelSource(), static_cast<int32_t>(Game::LevelSource::ExtraLevel));
}

TEST_F(SceneChangePlayerTest, ProgressionSkipsBonusLevelsAndStopsAtExtraStages)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    SelectEpisode(20);
    // Levels come in groups of five whose last place, 4, 9, 14 or 19, is the bonus level. From 3
    // the step jumps over 4 to 5, from the bonus level 4 it goes on to 5, and at 19, the end of
    // the list, the position stays.
    for (auto [from, to] : {std::pair{2, 3}, std::pair{3, 5}, std::pair{4, 5}, std::pair{19, 19}})
    {
        m_Context->levelPosition = from;
        EXPECT_EQ(m_Context->NextLevelPosition(), to) << from;
    }

    // A list of whole groups ends before its last bonus level; a shorter last group at its last level.
    for (auto [count, last] : {std::pair{10, 8}, std::pair{4, 3}})
    {
        SelectEpisode(count);
        m_Context->levelPosition = last - 1;
        EXPECT_FALSE(m_Context->IsLastRegularLevel()) << count;
        EXPECT_TRUE(m_Context->CanOfferNextLevel()) << count;
        EXPECT_EQ(m_Context->NextLevelPosition(), last) << count;
        m_Context->levelPosition = last;
        EXPECT_TRUE(m_Context->IsLastRegularLevel()) << count;
        EXPECT_FALSE(m_Context->CanOfferNextLevel()) << count;
    }

    SelectEpisode(35);
    struct Case
    {
        int32_t position;
        int32_t extraStages;
        bool offered;
    };
    // In these cases the stop lies at the last regular level of every fifteen: one extra stage
    // stops at 15 - 2 = 13, two stop at 30 - 2 = 28. One stage no longer stops at 28, and with
    // none 13 goes on. Position 14 is a bonus place and offers nothing even without extra stages.
    for (Case c : {Case{13, 1, false}, Case{13, 0, true}, Case{28, 1, true}, Case{28, 2, false}, Case{14, 0, false}})
    {
        m_Context->levelPosition = c.position;
        m_Context->extraStageCount = c.extraStages;
        EXPECT_EQ(m_Context->CanOfferNextLevel(), c.offered) << c.position << "/" << c.extraStages;
    }

    // The first group needs 99 and the second 1. Position 7 lies in group 7 / 5 = 1, so a single
    // rating point must be enough; taking the first group's threshold by mistake would keep the
    // bonus closed.
    SelectEpisode(10, {99, 1});
    m_Context->levelPosition = 7;
    EXPECT_FALSE(m_Context->IsGroupBonusOpen());
    Game::ProgressStore::SetInt(S("e8_rating"), 1, Game::ProgressStore::LocalStore);
    EXPECT_TRUE(m_Context->IsGroupBonusOpen()) << "positions 5 to 8 against threshold 1";
    // The rating of e8 goes back to 0 so that the 3 points of e9, the bonus level, are all the
    // group has.
    Game::ProgressStore::SetInt(S("e8_rating"), 0, Game::ProgressStore::LocalStore);
    Game::ProgressStore::SetInt(S("e9_rating"), 3, Game::ProgressStore::LocalStore);
    EXPECT_FALSE(m_Context->IsGroupBonusOpen()) << "the bonus level itself does not count";

    m_Data->extraLevels->Add(managed::New<Game::LevelInfo>(S("x-1")));
    m_Data->extraLevels->Add(managed::New<Game::LevelInfo>(S("x-2")));
    // The successor follows the order in the extra level list and not the names themselves.
    m_Context->extraLevelName = S("x-1");
    EXPECT_EQ(m_Context->NextExtraLevelName()->ToUtf8(), "x-2");
    m_Context->extraLevelName = S("x-2");
    EXPECT_EQ(m_Context->NextExtraLevelName()->ToUtf8(), "") << "no level after the last";
}

TEST_F(SceneChangePlayerTest, TheNextLevelActionPlaysAnOpenLevelOrLeavesAndStoresTheSelectionPage)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    SelectEpisode(20);
    m_Context->returnScene = S("Levels1");
    std::vector<int32_t> events;
    // The handler writes to the local vector by reference, so it must not stay registered beyond
    // this test.
    Game::TypedEventHub<Game::UiEvent>::AddListener(Game::TypedEventHub<Game::UiEvent>::Handler::FromCallable(
        &events, [&events](Game::UiEvent event) { events.push_back(event.code); }));

    // From position 13 the next level is 15, the first of a group that is not open yet: leave.
    m_Context->levelPosition = 13;
    m_Context->AdvanceToNextLevel();
    EXPECT_TRUE(Taken().empty());
    EXPECT_EQ(events, std::vector<int32_t>{3});
    // The key is the return scene's name followed by "_page". The default of -1 differs from any
    // page expected here, so it would reveal that nothing was stored.
    EXPECT_EQ(Game::SaveFileStoreHost::sharedStore->GetInt(S("Levels1_page"), -1), 1) << "the next page, 15 not marked";

    // Leaving did not change the position, so the second call starts from 13 again. With e13
    // completed, the same step now plays 15, passing over bonus level 14.
    Game::ProgressStore::MarkLevelCompleted(S("e13"));
    m_Context->AdvanceToNextLevel();
    EXPECT_EQ(Taken(), (std::vector<Request>{{"Gameplay", 4, true}}));
    EXPECT_EQ(m_Context->get_LevelPosition(), 15);
    EXPECT_EQ(m_Context->levelName->ToUtf8(), "e15");
    EXPECT_EQ(Game::SaveFileStoreHost::sharedStore->GetInt(S("Levels1_page"), -1), 1);
    Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
}

TEST_F(SceneChangePlayerTest, TheMenusPlayOperationsLoadWhatTheirSceneChangesLoad)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    SelectEpisode(10);
    // Selects the episode whose isSpecial mark is set further down; PlayLevelRecord has to consult
    // that very entry.
    m_Context->episodeIndex = 0;

    m_Context->PlayLevelNamed(S("e3"));
    m_Context->PlayLevelNamed(S("nowhere"));
    EXPECT_EQ(Taken(), (std::vector<Request>{{"Gameplay", 4, true}})) << "a name not in the list loads nothing";
    EXPECT_EQ(m_Context->get_LevelPosition(), 3);

    // Only the scene in between is requested, with kind 5, but the context already points to level
    // 6. The gameplay scene that follows can then rely on the selection.
    m_Context->PlayLevelAfterScene(m_Context->episodeLevels->get_Item(6), S("Gate"));
    EXPECT_EQ(Taken(), (std::vector<Request>{{"Gate", 5, true}})) << "the scene first";
    EXPECT_EQ(m_Context->get_LevelPosition(), 6) << "then the level it leads to";
    EXPECT_EQ(m_Context->levelName->ToUtf8(), "e6");

    m_Context->PlayLevelRecord(m_Context->episodeLevels->get_Item(2));
    EXPECT_EQ(Taken(), (std::vector<Request>{{"Gameplay", 4, true}}));
    EXPECT_EQ(m_Context->get_LevelPosition(), 2);
    // The mark belongs to the episode, not to the level. It sends the same operation to
    // "SpecialLevel" with kind 7 where the call before it gave "Gameplay" with kind 4.
    m_Data->get_Episodes()->get_Item(0)->isSpecial = true;
    m_Context->PlayLevelRecord(m_Context->episodeLevels->get_Item(8));
    EXPECT_EQ(Taken(), (std::vector<Request>{{"SpecialLevel", 7, true}})) << "an entry of a special episode";
    EXPECT_EQ(m_Context->get_LevelPosition(), 8);

    m_Context->PlaySpecialLevel(S("x-1"));
    EXPECT_TRUE(Taken().empty()) << "no special level of that name";
    m_Data->extraLevels->Add(managed::New<Game::LevelInfo>(S("x-1")));
    // Despite its name this operation looks among the extra levels and loads the normal gameplay
    // scene. It also records the scene to return to, so leaving the level leads back to the extra
    // level selection.
    m_Context->PlaySpecialLevel(S("x-1"));
    EXPECT_EQ(Taken(), (std::vector<Request>{{"Gameplay", 4, true}}));
    EXPECT_EQ(m_Context->get_LevelSource(), static_cast<int32_t>(Game::LevelSource::ExtraLevel));
    EXPECT_EQ(m_Context->get_ReturnScene()->ToUtf8(), "ExtraLevelSelection");
}

TEST_F(SceneChangePlayerTest, TheExtraLevelNoteIsTheTextAfterTheSelectedEntrysName)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    Ref<Game::LevelInfo> entry = managed::New<Game::LevelInfo>(S("x-1"));
    // The note is read from assetPath, the same field in which an episode's level carries the path
    // of its prefab.
    entry->assetPath = S("note of x-1");
    // Put in front of x-1, so a lookup that simply took the first entry would return the wrong
    // note.
    m_Data->extraLevels->Add(managed::New<Game::LevelInfo>(S("x-0")));
    m_Data->extraLevels->Add(entry);
    m_Context->extraLevelName = S("x-1");
    EXPECT_EQ(m_Context->GetExtraLevelNote()->ToUtf8(), "note of x-1");
    m_Context->extraLevelName = S("x-0");
    EXPECT_EQ(m_Context->GetExtraLevelNote()->ToUtf8(), "") << "an entry without the text";
    m_Context->extraLevelName = S("x-9");
    EXPECT_EQ(m_Context->GetExtraLevelNote()->ToUtf8(), "") << "no extra level of that name";
}
