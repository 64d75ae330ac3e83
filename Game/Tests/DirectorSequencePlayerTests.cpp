// The director's coroutines and the scene notifiers in the player: the level-complete sequence and
// its score, the deferred build waiting for bundle downloads, the scene-loaded announcement and the
// joint-break notifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/JointBreakNotifier.h"
#include "Game/Framework/BundleStore.h"
#include "Game/Levels/SceneLoadedAnnouncer.h"
#include "Game/Menus/HudPanel.h"
#include "Game/Tests/LevelCompleteTestSupport.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "ScriptApi/Physics/BoxCollider.h"

using directortest::DirectorPlayerTest;
using Game::GameplayDirector;
using Game::GameState;
using Game::ProgressStore;
using managed::Ref;
using ZelvoEngine::Vector3;
using GO = ZelvoEngine::GameObject;

namespace directorsequencetests
{
// Fixture for the coroutine and notifier tests. MakeHud is needed just where the level-complete
// sequence runs; the other tests use the scene and level set-up of the base class.
class DirectorSequenceTest : public DirectorPlayerTest
{
protected:
    // The download state and the listeners are static. A listener left behind would be called in a
    // later test with references to locals that are gone, and a download flag left on would hold
    // back a later deferred build.
    ~DirectorSequenceTest() override
    {
        Game::BundleStore::Downloading = false;
        Game::BundleStore::Records = nullptr;
        Game::SceneLoadedAnnouncer::ClearListeners();
    }

    // The interface's panel holder with its panel and the results widget, as the sequence finds them.
    void MakeHud()
    {
        // The holder and the results widget carry the names the director defines for them, because
        // the sequence gets no pointer to either.
        Ref<GO> hud = GO::Create(S(GameplayDirector::kInterfacePanelName));
        hudPanel = hud->AddComponent<Game::HudPanel>();
        hudPanel->panel = GO::Create(S("Panel"));
        hudPanel->panel->get_transform()->set_parent(hud->get_transform());
        results = levelcompletetest::MakeScreen(hud, GameplayDirector::kLevelCompletePanelName);
    }

    // Reads 0 when no best score was stored for the level, so a first score above 0 shows up as a
    // change.
    int32_t BestScore()
    {
        return ProgressStore::GetInt(S(LevelName() + GameplayDirector::kBestScoreSuffix), 0, ProgressStore::LocalStore, nullptr);
    }

    Ref<Game::HudPanel> hudPanel;
    Ref<Game::LevelCompleteScreen> results;
};
}  // namespace directorsequencetests

using directorsequencetests::DirectorSequenceTest;

TEST(DirectorScoreTest, ItemsAboveAQuarterCountAsCollectedOthersAsMissed)
{
    struct Case
    {
        int32_t collected, total, score;
    };
    // The scores work out at 500 an item. For 8 of 10 the 8 collected count, 4000. For 2 of 10,
    // below the quarter of 2.5, the 8 missed count, again 4000. For 3 of 10 the 3 collected count,
    // 1500, and for 0 of 4 the 4 missed, 2000.
    const Case cases[] = {{8, 10, 4000}, {2, 10, 4000}, {3, 10, 1500}, {0, 0, 0}, {10, 10, 5000}, {0, 4, 2000}};
    for (const Case& c : cases)
        EXPECT_EQ(GameplayDirector::ScoreFor(c.collected, c.total), c.score) << c.collected << " of " << c.total;
}

TEST_F(DirectorSequenceTest, TheLevelCompleteSequenceHidesTheHudStopsTheRunFillsTheResultsAndKeepsTheBestScore)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 3}}));
    Ref<Game::EnginePart> engine = Prefab<Game::EnginePart>("Engine");
    // The same kind number links the prefab, its allowance, the placed part and the lookup in the
    // running contraption, so all of them have to use 16.
    engine->kind = 16;
    engine->get_gameObject()->AddComponent<ZelvoEngine::BoxCollider>();
    m_Data->partPrefabs->Add(engine->get_gameObject());
    director->partAllowances->Add(managed::New<Game::PartAllowance>(16, 1));
    // Two separate objects, so that comparing pointers later tells which picture was chosen.
    m_Data->goalIconA = GO::Create(S("IconA"));
    m_Data->goalIconDefault = GO::Create(S("IconPlain"));
    MakeHud();
    director->BuildSceneObjects();
    director->LeaveIntro();
    ASSERT_TRUE(director->get_ConstructionUi()->PlacePart(m_Data->GetPartPrefab(16), 0, 0));
    Send(Game::UiEvent::Play);
    Ref<Game::Contraption> run = director->get_Contraption();
    ASSERT_TRUE(run);
    Ref<Game::PartBase> runEngine = run->FindPartOfKind(16);
    ASSERT_TRUE(runEngine);
    // Switched on first, since an engine that was already off would prove nothing about the run
    // being stopped.
    runEngine->SetOn(true);
    ASSERT_TRUE(runEngine->IsOn());
    RunFrames(3);

    director->itemsTotal = 10;
    director->itemsCollected = 8;
    // The checks that follow run without a frame in between, so all of these effects have to
    // happen before the sequence first waits.
    director->OnGoalReached();
    EXPECT_EQ(director->get_GameState(), GameState::LevelComplete);
    EXPECT_TRUE(director->get_GoalReached());
    EXPECT_EQ(director->get_FinishTime(), director->get_RunTime());
    EXPECT_FALSE(hudPanel->panel->get_activeSelf()) << "the HUD's panel is hidden";
    EXPECT_FALSE(runEngine->IsOn()) << "the run is stopped";
    EXPECT_EQ(results->completionGoal.Get(), m_Data->goalIconDefault.Get());
    EXPECT_TRUE(results->get_gameObject()->get_activeSelf()) << "the results screen is shown";
    // Compares pointers: the results screen has to share the director's own list, not hold a copy.
    EXPECT_EQ(results->challenges.Get(), director->challenges.Get());
    EXPECT_EQ(director->get_LevelScore(), 4000);
    EXPECT_EQ(BestScore(), 4000);
    EXPECT_TRUE(director->newBestScore);
    RunFrames(2);

    // An equal score is no better; a lower one keeps the stored best.
    director->newBestScore = false;
    // 2 of 10 reaches 4000 again, this time through the 8 missed items, which makes it the equal
    // score.
    director->itemsCollected = 2;
    director->OnGoalReached();
    EXPECT_EQ(director->get_LevelScore(), 4000);
    EXPECT_FALSE(director->newBestScore);
    director->itemsCollected = 3;
    director->OnGoalReached();
    EXPECT_EQ(director->get_LevelScore(), 1500);
    EXPECT_EQ(BestScore(), 4000);
    EXPECT_FALSE(director->newBestScore);

    // A level that allows goal item A shows its picture.
    director->SetPartAllowance(36, 1);
    // With kind 36 allowed, the same call has to replace the default picture set by the earlier
    // ones.
    director->OnGoalReached();
    EXPECT_EQ(results->completionGoal.Get(), m_Data->goalIconA.Get());
    RunFrames(2);
}

TEST_F(DirectorSequenceTest, TheDeferredBuildWaitsWhileBundlesDownloadAndBuildsOnItsFirstFrameOtherwise)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 3}}));
    Game::BundleStore::Records = managed::New<Game::BundleStore::RecordTable>();
    Game::BundleStore::Records->set_Item(S("levels"), managed::New<Game::BundleRecord>());
    Game::BundleStore::Downloading = true;
    // The coroutine starts while the download flag is set, so it has to keep waiting over the
    // three frames below.
    director->StartCoroutine(director->DeferredBuild());
    RunFrames(3);
    EXPECT_FALSE(director->get_ConstructionUi()) << "a bundle is still on its way";
    Game::BundleStore::Downloading = false;
    // One frame is enough: the wait looks at the flag again on each frame and builds in the same
    // one.
    RunFrames(1);
    EXPECT_TRUE(director->get_ConstructionUi());
    EXPECT_EQ(director->get_GameState(), GameState::IntroHold);
}

TEST_F(DirectorSequenceTest, WithoutDownloadsTheDeferredBuildBuildsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 3}}));
    // Starting a coroutine runs it up to its first wait, so without downloads the interface exists
    // before any frame has run.
    director->StartCoroutine(director->DeferredBuild());
    EXPECT_TRUE(director->get_ConstructionUi());
}

TEST_F(DirectorSequenceTest, SceneLoadedIsNeverEmptyAndTheAnnouncerCallsItsListenersInOrderThenGoes)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    using Announcer = Game::SceneLoadedAnnouncer;
    // The handler exists before anyone has subscribed, so callers may invoke it without a null
    // check.
    ASSERT_TRUE(Announcer::get_SceneLoaded());
    Announcer::get_SceneLoaded()->Invoke();

    std::vector<int> heard;
    // The addresses of these two variables serve as the callbacks' targets and give each its own
    // identity.
    int keyA = 0, keyB = 0;
    Ref<Announcer::Callback> first = Announcer::Callback::FromCallable(&keyA, [&] { heard.push_back(1); });
    Ref<Announcer::Callback> second = Announcer::Callback::FromCallable(&keyB, [&] { heard.push_back(2); });
    Announcer::add_SceneLoaded(first);
    Announcer::add_SceneLoaded(second);
    // Created after both listeners are added, so its announcement finds them in place.
    GO::Create(S(Announcer::kObjectName))->AddComponent<Announcer>();
    RunFrames(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(CountObjectsNamed(Announcer::kObjectName), 0) << "it destroyed its object";

    Announcer::remove_SceneLoaded(first);
    Announcer::remove_SceneLoaded(second);
    ASSERT_TRUE(Announcer::get_SceneLoaded()) << "the empty handler stays";
    // With both listeners removed the call reaches nobody, and the count stays at 2.
    Announcer::get_SceneLoaded()->Invoke();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(DirectorSequenceTest, AJointBreakIsForwardedWithTheNotifierToEveryHandlerInOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    Ref<Game::JointBreakNotifier> notifier = GO::Create(S("Jointed"))->AddComponent<Game::JointBreakNotifier>();
    // No handler is set yet; a break has to pass without one.
    notifier->OnJointBreak(5);

    std::vector<std::pair<int, Game::JointBreakNotifier*>> heard;
    int keyA = 0, keyB = 0;
    using Event = Game::JointBreakNotifier::JointBreakEvent;
    notifier->onJointBreak = Event::Combine(
        Event::FromCallable(&keyA, [&](Ref<Game::JointBreakNotifier> from) { heard.emplace_back(1, from.Get()); }),
        Event::FromCallable(&keyB, [&](Ref<Game::JointBreakNotifier> from) { heard.emplace_back(2, from.Get()); }));
    // The handlers receive the notifier, not the force of 120, so a listener learns which object
    // broke.
    notifier->OnJointBreak(120);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(1, notifier.Get()));
    EXPECT_EQ(heard[1], std::make_pair(2, notifier.Get()));
}
