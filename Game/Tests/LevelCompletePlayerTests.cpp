// The level-complete screen in the player: the result pass (stars, rewards, stored result, records,
// bad stored values), the presentation's schedule and effects, and the screen's keys, goal rows and
// analytics events.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/CoinSpawner.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/BundleStore.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Contraption/Pilot.h"
#include "Game/Levels/CollectibleItem.h"
#include "Game/Levels/LevelCatalog.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/MenusTwo/SandboxLevelButton.h"
#include "Game/Services/SpecialLevelBundle.h"
#include "Game/Services/VideoOfferAvailable.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Levels/OverlayDialog.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Menus/EpisodeButton.h"
#include "Game/Menus/EpisodeFlipCarousel.h"
#include "Game/Menus/LevelCompleteReports.h"
#include "Game/Menus/LevelResultStore.h"
#include "Game/MenusTwo/FloatingMarker.h"
// The grid's header needs the page dot class whole.
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Game/Utility/UiBinding.h"
#include "Game/Utility/UiWidget.h"
#include "Game/MenusTwo/LevelTimerDisplay.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/TimedRewardManager.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Tests/LevelCompleteTestSupport.h"
#include "Game/Utility/LevelChallenge.h"
#include "Platform/VideoRecorder/ScriptedVideoRecorder.h"
#include "ScriptApi/Core/AudioClip.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Time.h"

namespace levelcompletetests
{
using Game::LevelCompleteScreen;
using Game::LevelResultStore;
using Game::ProgressStore;
using levelcompletetest::ChildOf;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

// A challenge whose completion in this run the test decides.
class FixedChallenge final : public Game::LevelChallenge
{
    // The class has to be known to the managed type system because AddComponent creates it on a
    // game object; the registration below completes this.
    MANAGED_CLASS(FixedChallenge, Game::LevelChallenge)
public:
    // Set by the test before the screen is shown, as the result pass asks IsMet in its first
    // frame.
    bool met = false;
    bool IsMet() override { return met; }
};
}  // namespace levelcompletetests

// The registration stands at global scope, between the two namespace blocks, so it names the class
// in full.
MANAGED_REGISTER(levelcompletetests::FixedChallenge, Game::kGameImage, "", "LevelCompleteFixedChallenge")
{
    MANAGED_FIELD(met);
}

namespace levelcompletetests
{
// Goal ids as used in the stored goal states. Id 0 is the completion of the level itself, so the
// challenges start at 1.
constexpr int32_t kFirstId = 1;
constexpr int32_t kSecondId = 2;

// The fixture of the screen's tests. SetUp starts a level scene; a test writes stored progress,
// sets the rewards and calls Show, whose single frame runs the result pass. State, Stars and
// ShownIcons then read what the pass stored and displayed. The save lasts through the whole test,
// so a second Show acts as a replay of the level unless the progress is deleted in between.
class LevelCompleteTest : public directortest::DirectorPlayerTest
{
protected:
    // The checks sit in the destructor because gtest runs it after TearDown, so exceptions logged
    // during the tear-down count too. The statics set by the tests are cleared here as well, or
    // the next test would start with this one's reward table, timed rewards or listeners.
    ~LevelCompleteTest() override
    {
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u) << "the pass ran to its end";
        Game::AnalyticsReporter::sender = nullptr;
        Game::GameConfig::Current()->set_AnalyticsEnabled(false);
        Game::FloatingMarker::instance = nullptr;
        Game::KeyedValueTable::instance = nullptr;
        Game::TimedRewardManager::instance = nullptr;
        // Ends the time window that the test of doubled rewards opens; left running, it could
        // double the rewards of a later test.
        Game::GameTimer::RunFor(0);
        Game::LevelCompleteReports::persistent = nullptr;
        Game::UiEventHub::inputListeners = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure inside StartScene returns from that function alone. The wrapper makes
        // SetUp stop as well, before it uses the context that a failed start may not have made.
        ASSERT_NO_FATAL_FAILURE(StartScene());
        // Kept for the whole test, since the stored keys of the level are built from this name.
        level = m_Context->GetLevelNameOrLoaded();
        // Leaving the level is only recorded.
        Game::SceneLoader::instance = GameObject::Create(S("Loader"))->AddComponent<directortest::DirectorSceneLoader>();
    }

    // The reward table: V, W and U.
    void Rewards(int32_t completion, int32_t challenge, int32_t final)
    {
        // Builds a new table with one row, the reward section, and makes it the current one.
        // Calling this again replaces the earlier amounts. Rewards(3, 5, 8) means 3 coins for
        // completing the level, 5 for a challenge and 8 for the one that brings the last star.
        Ref<Game::KeyedValueTable> table = GameObject::Create(S("Rewards"))->AddComponent<Game::KeyedValueTable>();
        table->rows = managed::New<Game::KeyedValueTable::Rows>();
        auto columns = managed::New<Game::KeyedValueRow::TextList>();
        auto values = managed::New<Game::KeyedValueRow::TextList>();
        for (auto [key, value] : {std::pair{LevelCompleteScreen::kCompletionRewardKey, completion},
                                  std::pair{LevelCompleteScreen::kChallengeRewardKey, challenge},
                                  std::pair{LevelCompleteScreen::kFinalRewardKey, final}})
        {
            // Columns and values are parallel lists: the value at an index belongs to the column
            // at the same index, so both must grow together.
            columns->Add(S(key));
            // The table stores text, so the amounts go in as decimal strings.
            values->Add(S(std::to_string(value)));
        }
        table->rows->set_Item(S(LevelCompleteScreen::kRewardSection),
                              managed::New<Game::KeyedValueRow>(S(LevelCompleteScreen::kRewardSection), columns, values));
        // The table becomes current after its row is in place, so no reader can find it half
        // filled.
        Game::KeyedValueTable::instance = table;
    }

    // Makes a challenge with the goal id its state is stored under. Kind 2 is used for untimed
    // challenges and kind 1 for timed ones, which also get a time limit from the test. The
    // reference is the object that a tap on the challenge's goal row shows.
    Ref<FixedChallenge> Challenge(int32_t id, bool met, int32_t kind = 2)
    {
        Ref<FixedChallenge> challenge = GameObject::Create(S("Challenge" + std::to_string(id)))->AddComponent<FixedChallenge>();
        challenge->SetNumber(id);
        challenge->kind = kind;
        challenge->met = met;
        challenge->reference = GameObject::Create(S("Info" + std::to_string(id)));
        return challenge;
    }

    // A new screen given the challenges, shown; its result pass runs with the next frame.
    Ref<LevelCompleteScreen> Show(const std::vector<Ref<FixedChallenge>>& challenges = {})
    {
        // The screen is filled first and activated afterwards. The result pass runs in the first
        // frame after activation and would miss challenges added later.
        Ref<LevelCompleteScreen> screen = levelcompletetest::MakeScreen(nullptr);
        auto list = managed::New<LevelCompleteScreen::ChallengeList>();
        for (const Ref<FixedChallenge>& challenge : challenges)
            list->Add(challenge);
        screen->set_Challenges(list);
        // The director gets the same list object as the screen, so both see the same challenges in
        // the same order.
        director->challenges = list;
        screen->get_gameObject()->SetActive(true);
        RunFrames(1);
        return screen;
    }
    void Leave(const Ref<LevelCompleteScreen>& screen)
    {
        // Destroys the screen at once and runs a frame, so that the next Show in the test does not
        // find the old screen still working.
        ZelvoEngine::Object::DestroyImmediate(screen->get_gameObject().Get());
        RunFrames(1);
    }

    // The stored state of a goal: 0 not earned, 1 earned but not paid, 2 earned and paid. The
    // default of -1 keeps "nothing stored" apart from a stored 0.
    int32_t State(int32_t id) const { return ProgressStore::Store->GetInt(ProgressStore::ObjectiveKey(level, id), -1); }
    int32_t Stars() const { return ProgressStore::GetLevelRating(level); }
    // Writes past the store's own setters, so that values which those might not accept can be
    // planted as well.
    void SetStored(const std::string& suffix, int32_t value) const
    {
        ProgressStore::Store->SetInt(level + S(suffix), value);
    }
    void SetState(int32_t id, int32_t value) const { ProgressStore::Store->SetInt(ProgressStore::ObjectiveKey(level, id), value); }
    // A missing object counts as not shown, so a caller may pass the result of a lookup directly.
    static bool Active(const Ref<GameObject>& object) { return object && object->get_activeSelf(); }
    // Counts the reward icons shown for a goal row. Returns -1 if the row's reward object is
    // inactive and -2 if there is no such row, so neither can be mistaken for a reward with zero
    // icons.
    static int ShownIcons(const Ref<LevelCompleteScreen>& screen, int row)
    {
        // The reward objects are moved up to the goals panel; the rows keep their order.
        Ref<ZelvoEngine::Transform> panel = ChildOf(screen, LevelCompleteScreen::kGoalsPanelName)->get_transform();
        // Counts the reward objects passed so far. The increment stands behind the name test, so
        // other children of the panel do not advance it. For row 1, the first reward compares 0
        // with 1 and is skipped, the second compares 1 with 1 and is used.
        int seen = 0;
        for (int32_t i = 0; i < panel->get_childCount(); ++i)
        {
            Ref<GameObject> child = panel->GetChild(i)->get_gameObject();
            if (child->get_name()->ToUtf8() != Game::GoalRow::kRewardName || seen++ != row)
                continue;
            if (!child->get_activeSelf())
                return -1;
            int shown = 0;
            // Adds the active flag of each icon as 0 or 1.
            for (int32_t k = 0; k < child->get_transform()->get_childCount(); ++k)
                shown += child->get_transform()->GetChild(k)->get_gameObject()->get_activeSelf();
            return shown;
        }
        return -2;
    }

    // Runs frames until a short sound cloned from the prefab of that name plays (at most `frames`).
    bool SoundPlays(const std::string& prefab, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            RunFrames(1);
            if (GameObject::Find(S(std::string(Game::SoundPlayer::kShortSoundPrefix) + prefab)))
                return true;
        }
        return false;
    }
    // A reporter over a recording platform; the ids' targets come from the threshold table.
    Ref<gametest::RecordingPlatform> Reporter(const std::vector<std::pair<std::string, int32_t>>& targets)
    {
        GameObject::Create(S("Reporter"))->AddComponent<Game::AchievementReporter>();
        Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
        Game::AchievementReporter::SetService(platform);
        Game::SecondaryXmlStore::instance = nullptr;
        for (const auto& [id, target] : targets)
            gametest::AddAchievementDefinition(S(id), target, target);
        return platform;
    }
    // The episode of the level: `stars` gives each level's stored star count.
    void Episode(const std::string& key, const std::vector<int32_t>& stars, int32_t position)
    {
        // Level names count from 1 and the position from 0. Episode("EpisodeM", {3, 3, 2}, 1)
        // makes EpisodeM-1 to EpisodeM-3 with those ratings and places the run at EpisodeM-2. The
        // member holding the level's name is left as SetUp read it.
        m_Context->episodeLevels = managed::New<managed::List<Ref<Game::LevelInfo>>>();
        for (size_t i = 0; i < stars.size(); ++i)
        {
            const std::string name = key + "-" + std::to_string(i + 1);
            m_Context->episodeLevels->Add(managed::New<Game::LevelInfo>(S(name)));
            // Stores the rating even when it is 0, so a later call with the same key overwrites
            // what the earlier one left.
            ProgressStore::Store->SetInt(S(name + Game::ProgressKeys::kRatingSuffix), stars[i]);
        }
        m_Context->levelSource = static_cast<int32_t>(Game::LevelSource::EpisodeLevel);
        m_Context->levelPosition = position;
        // The return scene identifies the episode. Carousel items, the mastered flag and the
        // achievement entries are matched by this same name.
        m_Context->returnScene = S(key);
    }

    Ref<String> level;
};

TEST_F(LevelCompleteTest, AFirstCompletionWithoutChallengesPaysTheCompletionRewardOnceAndStoresOneStar)
{
    // Three different amounts show which reward was paid: 10 + 3 gives 13, while the 5 and the 8
    // stay out because the screen has no challenges.
    Rewards(3, 5, 8);
    ProgressStore::SetCoins(10);
    Ref<LevelCompleteScreen> screen = Show();
    EXPECT_EQ(ProgressStore::GetCoins(), 13);
    EXPECT_TRUE(ProgressStore::IsLevelCompleted(level));
    EXPECT_EQ(Stars(), 1);
    EXPECT_EQ(State(0), 2) << "earned and paid";
    EXPECT_EQ(screen->get_RewardFlags(), LevelCompleteScreen::kPaidCompletion);
    EXPECT_EQ(ShownIcons(screen, 0), 3);
    // All of it reached the file with one save.
    ProgressStore::Reload();
    EXPECT_EQ(ProgressStore::GetCoins(), 13);
    EXPECT_EQ(State(0), 2);
    EXPECT_EQ(Stars(), 1);
    Leave(screen);

    // The replay starts with goal 0 stored as 2, earned and paid, so it pays nothing and its
    // reward object is inactive.
    Ref<LevelCompleteScreen> again = Show();
    EXPECT_EQ(ProgressStore::GetCoins(), 13) << "a second completion pays nothing";
    EXPECT_EQ(again->get_RewardFlags(), 0);
    EXPECT_EQ(ShownIcons(again, 0), -1) << "no reward shown";
    EXPECT_EQ(Stars(), 1);
}

TEST_F(LevelCompleteTest, EachStarIsAddedToTheFirstStarCounterOnceWhenFirstEarned)
{
    Rewards(0, 0, 0);
    // The counter starts at 1 and not at 0, which tells adding a star from overwriting the count:
    // 1 held and 1 earned make 2.
    ProgressStore::IncrementCounterA();
    Ref<LevelCompleteScreen> first = Show();
    EXPECT_EQ(ProgressStore::GetCounterA(), 2) << "the completion's star on top of the one held";
    Leave(first);
    Ref<LevelCompleteScreen> again = Show();
    EXPECT_EQ(ProgressStore::GetCounterA(), 2) << "a replay earns no star twice";
    Leave(again);
    // The completion's star is already held here, so the two challenges add exactly two: 2 + 2 =
    // 4.
    Ref<LevelCompleteScreen> both = Show({Challenge(kFirstId, true), Challenge(kSecondId, true)});
    EXPECT_EQ(ProgressStore::GetCounterA(), 4) << "the two challenge stars";
    Leave(both);
    ProgressStore::Reload();
    EXPECT_EQ(ProgressStore::GetCounterA(), 4) << "saved with the result";
    // The second counter is separate and must not move with the first.
    EXPECT_EQ(ProgressStore::GetCounterB(), 0);
}

TEST_F(LevelCompleteTest, ChallengeRewardsPayTheRegularAmountFirstAndTheFinalAmountForTheLastStar)
{
    struct Case
    {
        const char* what;
        // The stored states of the two challenges before the run, followed by whether each is
        // completed in this run.
        int32_t before1, before2;
        bool done1, done2;
        // The coins expected from a start of 0, and the reward flags without the completion flag,
        // which the check adds. Flag 2 goes with W and 4 with U: both challenges at once pay 3 + 7
        // = 10 with flags 2 | 4, while the last star alone pays 7 with flag 4.
        int32_t paid, flags, after1, after2, stars;
    };
    // V 0 keeps the completion reward out of the sums; 3 challenge W, 7 final U.
    const Case cases[] = {
        {"both at once: W then U", 0, 0, true, true, 10, 2 | 4, 2, 2, 3},
        {"the first paid earlier, the second now: U", 2, 0, false, true, 7, 4, 2, 2, 3},
        {"only the second now: it takes the first row and W", 0, 0, false, true, 3, 2, 0, 2, 2},
        {"earned before, done again: nothing", 2, 2, true, true, 0, 0, 2, 2, 3},
        {"earned unpaid before, done now: W", 1, 0, true, false, 3, 2, 2, 0, 2},
    };
    // The cases share one save, so each round writes again what it depends on. The star count is
    // not reset: it is 3 after the second case and has to be 2 after the third, which shows that
    // the pass works it out from the goals and does not keep the highest value.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Rewards(0, 3, 7);
        // The level counts as completed earlier with its goal earned but unpaid, so each case
        // concerns the challenges alone.
        SetStored(Game::ProgressKeys::kCompletedSuffix, 1);
        SetState(0, 1);
        SetState(kFirstId, c.before1);
        SetState(kSecondId, c.before2);
        ProgressStore::SetCoins(0);
        Ref<LevelCompleteScreen> screen = Show({Challenge(kFirstId, c.done1), Challenge(kSecondId, c.done2)});
        EXPECT_EQ(ProgressStore::GetCoins(), c.paid);
        // The completion reward (0 here) counts as paid now: its goal state was 1.
        EXPECT_EQ(screen->get_RewardFlags(), c.flags | LevelCompleteScreen::kPaidCompletion);
        EXPECT_EQ(State(kFirstId), c.after1);
        EXPECT_EQ(State(kSecondId), c.after2);
        EXPECT_EQ(Stars(), c.stars);
        Leave(screen);
    }
}

TEST_F(LevelCompleteTest, DoubledRewardsAreDoubledBeforeUseAndAZeroRewardStoresEarnedOnly)
{
    Rewards(0, 4, 0);
    // The doubling needs both the manager as the current instance and a running timer. W then pays
    // 4 * 2 = 8, while U stays 0 * 2 = 0 and its goal is stored as earned, not paid.
    Ref<Game::TimedRewardManager> manager = GameObject::Create(S("Timed"))->AddComponent<Game::TimedRewardManager>();
    Game::GameTimer::RunFor(100.0);
    Game::TimedRewardManager::instance = manager;
    Ref<LevelCompleteScreen> screen = Show({Challenge(kFirstId, true), Challenge(kSecondId, true)});
    EXPECT_EQ(ProgressStore::GetCoins(), 8) << "W doubled; U doubled is still 0";
    EXPECT_EQ(State(0), 1) << "no completion reward configured: earned, not paid";
    EXPECT_EQ(State(kFirstId), 2);
    EXPECT_EQ(State(kSecondId), 1);
    // The number of icons is capped at 5, so the 8 coins paid show as 5 icons.
    EXPECT_EQ(ShownIcons(screen, 1), 8 > 5 ? 5 : 8);
}

TEST_F(LevelCompleteTest, MoreThanFiveCoinsShowFiveIconsButAllArePaidAndSprayed)
{
    Rewards(9, 0, 0);
    GameObject::Create(S("Marker"))->AddComponent<Game::FloatingMarker>();
    // The spawner must exist before the screen is shown, as the reward pass hands it the coins.
    // The count in flight is read after a single frame, while all 9 are still on their way.
    Ref<Game::CoinSpawner> spawner = GameObject::Create(S("Coins"))->AddComponent<Game::CoinSpawner>();
    Ref<LevelCompleteScreen> screen = Show();
    EXPECT_EQ(ShownIcons(screen, 0), 5);
    EXPECT_EQ(ProgressStore::GetCoins(), 9);
    EXPECT_EQ(spawner->get_CoinsInFlight(), 9);
}

TEST_F(LevelCompleteTest, ANewBestTimeIsARecordAnEqualOneIsNot)
{
    // Runs the level once with the given finish time against the given stored best, and returns
    // whether the record mark shows and what the time label says.
    auto timed = [this](float finish, float best) {
        director->finishTime = finish;
        ProgressStore::SetBestTime(level, best);
        // The time challenge is not met, yet a record still counts: a best time needs a timed
        // level, not a completed challenge.
        Ref<FixedChallenge> clock = Challenge(kFirstId, false, 1);
        clock->timeLimit = 60;
        Ref<LevelCompleteScreen> screen = Show({clock});
        // The mark and the label are read before Leave, which destroys the screen together with
        // its children.
        const bool record = Active(ChildOf(screen, LevelCompleteScreen::kNewRecordName));
        const std::string shown = ChildOf(screen, LevelCompleteScreen::kTimeLabelName)->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8();
        Leave(screen);
        return std::pair{record, shown};
    };
    // A record must be strictly faster. 20.5 and 20.25 have exact float values, so the equality
    // checks on the stored best time are exact too.
    EXPECT_FALSE(timed(20.5f, 20.5f).first);
    EXPECT_EQ(ProgressStore::GetBestTime(level), 20.5f);
    const auto [record, shown] = timed(20.25f, 20.5f);
    EXPECT_TRUE(record);
    EXPECT_EQ(shown, Game::LevelTimerDisplay::FormatClock(20.25f)->ToUtf8());
    EXPECT_EQ(ProgressStore::GetBestTime(level), 20.25f);
}

TEST_F(LevelCompleteTest, ATimedRunReportsItsTimeInHundredthsToTheLevelsLeaderboard)
{
    Ref<GameObject> reporter = GameObject::Create(S("Reporter"));
    reporter->AddComponent<Game::AchievementReporter>();
    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    ASSERT_TRUE(Game::AchievementReporter::get_IsInstantiated());
    // The flag switches both the challenge's kind and its time limit, so an untimed run has no
    // trace of a time challenge.
    auto run = [this](float finish, bool timed) {
        director->finishTime = finish;
        Ref<FixedChallenge> clock = Challenge(kFirstId, false, timed ? 1 : 2);
        clock->timeLimit = timed ? 60 : 0;
        Leave(Show({clock}));
    };
    // The time is cut to whole hundredths, not rounded: 20.257 s is 2025.7 hundredths and reports
    // 2025. The second run, 0.004 s, is cut to 0 and is left out, and the third has no time
    // challenge, so one score remains.
    run(20.257f, true);
    run(0.004f, true);
    run(33.5f, false);
    const std::vector<std::pair<std::string, int64_t>> expected = {{"level_time_" + level->ToUtf8(), 2025}};
    EXPECT_EQ(platform->scores, expected) << "under a hundredth and untimed levels report nothing";
    // The static instance is cleared before its object is destroyed, so it does not go on pointing
    // at a dead reporter.
    Game::AchievementReporter::instance = nullptr;
    ZelvoEngine::Object::DestroyImmediate(reporter.Get());
}

TEST_F(LevelCompleteTest, ALevelCounterAchievementListReportsOnlyItsFirstIdThatTheCountReaches)
{
    Ref<GameObject> reporter = GameObject::Create(S("Reporter"));
    reporter->AddComponent<Game::AchievementReporter>();
    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    // The list's first id needs two levels, the second one: a count equal to a threshold reaches it.
    Game::SecondaryXmlStore::instance = nullptr;
    // After the first run the count is 1: the first id needs 2 and is passed over, so the second
    // is reported. After the second run the count is 2 and the first id is reported; the second
    // would qualify too, but the search stops at the first match.
    gametest::AddAchievementDefinition(S("kind32_levels_a"), 2, 2);
    gametest::AddAchievementDefinition(S("kind32_levels_b"), 1, 1);
    gametest::AddAchievementDefinition(S("run_levels"), 1, 1);
    // The counter looks at the contraption that ran, so its part list holds a part of kind 32, the
    // kind this achievement counts.
    Ref<Game::Contraption> running = Prefab<Game::Contraption>("Running");
    running->parts = managed::New<Game::Contraption::PartList>();
    Ref<Game::PlainPartA> part = Prefab<Game::PlainPartA>("Part32");
    part->kind = 32;
    running->parts->Add(part);
    director->runContraption = running;
    Rewards(0, 0, 0);
    Leave(Show());
    // A contraption that was prepared for its run has its second flag off: that level counts too.
    running->secondFlag = false;
    Leave(Show());
    std::vector<std::string> reported;
    // Other achievements may be reported in the same run, so just these two families are compared.
    // Finding the prefix at position 0 means that the id starts with it.
    for (const auto& [id, progress] : platform->reports)
        if (id.rfind("kind32_levels_", 0) == 0 || id == "run_levels")
            reported.push_back(id);
    EXPECT_EQ(reported, (std::vector<std::string>{"kind32_levels_b", "kind32_levels_a", "run_levels"}));
    EXPECT_EQ(ProgressStore::GetInt(S("levels_with_kind32"), 0, ProgressStore::LocalStore, nullptr), 2);
    // The two runs differ in the second flag alone. The run counter moved only in the one with the
    // flag off, while the count for kind 32 moved in both.
    EXPECT_EQ(ProgressStore::GetInt(S("levels_with_run"), 0, ProgressStore::LocalStore, nullptr), 1);
    Game::SecondaryXmlStore::instance = nullptr;
    Game::AchievementReporter::instance = nullptr;
    ZelvoEngine::Object::DestroyImmediate(reporter.Get());
}

TEST_F(LevelCompleteTest, BadStoredValuesReadAsDefaultsAndNeverPayTwice)
{
    // Three different amounts, so that the sum names its parts: 2 for the completion and 3 for one
    // challenge. The 4 for the last star must not appear, since the second challenge is missing.
    Rewards(2, 3, 4);
    struct Case
    {
        const char* what;
        float best;
        int32_t stars, state;
    };
    // Each row plants a value outside its range: best times that are negative, huge or not a
    // number, ratings outside 0 to 3 and states outside 0 to 2. A NaN fails every ordered
    // comparison, so a range test passes it on unless it is written to accept good values and not
    // to reject bad ones.
    const Case cases[] = {{"negative best time and star count", -5.0f, -1, 7},
                          {"huge best time and star count", 1e30f, 99, -3},
                          {"not a number", std::nanf(""), 4, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProgressStore::SetCoins(0);
        ProgressStore::SetBestTime(level, c.best);
        SetStored(Game::ProgressKeys::kRatingSuffix, c.stars);
        SetState(0, c.state);
        SetState(kFirstId, c.state);
        EXPECT_FALSE(LevelResultStore::HasBestTime(level));
        EXPECT_EQ(LevelResultStore::BestTime(level), ProgressStore::kNoBestTime);
        // A bad rating reads as 0, not as the nearest valid count. Clamping 99 to 3 would give the
        // player stars that were not earned.
        EXPECT_EQ(LevelResultStore::Stars(level), 0);
        Ref<LevelCompleteScreen> screen = Show({Challenge(kFirstId, true)});
        EXPECT_EQ(ProgressStore::GetCoins(), 2 + 3) << "unknown states read as not earned";
        Leave(screen);
        // The first pass replaced the bad states with 2, so the replay finds valid, paid goals and
        // adds nothing to the 5 coins.
        Ref<LevelCompleteScreen> again = Show({Challenge(kFirstId, true)});
        EXPECT_EQ(ProgressStore::GetCoins(), 5) << "paid once";
        EXPECT_EQ(Stars(), 2);
        Leave(again);
        // Removes the completed flag and the goal states, so that the next case is a first
        // completion again.
        ProgressStore::DeleteAll();
    }
    // A level the context's episode lacks: its group has no bonus level to open.
    m_Context->levelPosition = 12;
    Ref<LevelCompleteScreen> screen = Show();
    EXPECT_FALSE(screen->bonusLevelUnlocked);
}

TEST_F(LevelCompleteTest, StarTotalRewardsFireOnlyForTheBestThresholdCrossedInThisRun)
{
    // The star total is taken over the episode's levels, named "e1-0" to "e1-2". The running
    // level's own rating is set to 0 so that it cannot add to that total.
    Ref<Game::LevelList> episode = AddEpisode("e1-", 3);
    SetStored(Game::ProgressKeys::kRatingSuffix, 0);
    ProgressStore::Store->SetInt(S("e1-0") + S(Game::ProgressKeys::kRatingSuffix), 3);
    ProgressStore::Store->SetInt(S("e1-1") + S(Game::ProgressKeys::kRatingSuffix), 3);
    // Builds a reward group from pairs of a star threshold and the reward id it gives.
    auto group = [](const char* name, std::vector<std::pair<int32_t, int32_t>> thresholds) {
        Ref<Game::StarRewardGroup> g = managed::New<Game::StarRewardGroup>();
        g->name = S(name);
        g->thresholds = managed::New<managed::List<Ref<Game::StarRewardThreshold>>>();
        for (auto [stars, id] : thresholds)
        {
            Ref<Game::StarRewardThreshold> t = managed::New<Game::StarRewardThreshold>();
            t->stars = stars;
            t->rewardId = id;
            g->thresholds->Add(t);
        }
        return g;
    };
    // A group takes part once its name is marked as unlocked. "closed" is not, so its threshold of
    // 7 is passed over although this run crosses it.
    ProgressStore::MarkLevelUnlocked(S("open"));
    Ref<LevelCompleteScreen> screen = levelcompletetest::MakeScreen(nullptr);
    screen->starRewardGroups = managed::New<LevelCompleteScreen::GroupList>();
    screen->starRewardGroups->Add(group("closed", {{7, 90}}));
    // The thresholds are out of order on purpose: the best one has to be found by its star count,
    // not by its place in the list.
    screen->starRewardGroups->Add(group("open", {{6, 10}, {8, 11}, {7, 12}, {9, 13}}));
    // Completes the total: 3 + 3 + 2 = 8. With 2 stars added by the run the total before it was 6,
    // so a threshold is crossed if it is above 6 and at most 8. That leaves out 6, which was
    // already reached, and 9.
    ProgressStore::Store->SetInt(S("e1-2") + S(Game::ProgressKeys::kRatingSuffix), 2);
    // The total is 8; the run added 2: thresholds 7 and 8 are crossed, 8 is the best.
    EXPECT_EQ(screen->CheckStarRewards(2), 11);
    EXPECT_EQ(screen->starRewardGroup->name->ToUtf8(), "open");
    // With 0 stars added the total before and after is 8, so nothing lies in between. With 1 added
    // it was 7 before, which leaves 8 as the single threshold crossed.
    EXPECT_EQ(screen->CheckStarRewards(0), 0) << "nothing crossed";
    EXPECT_EQ(screen->CheckStarRewards(1), 11) << "only 8 crossed";
    (void)episode;
}

// The frames (from the screen's first) at which the presentation reaches its steps.
TEST_F(LevelCompleteTest, ThePresentationFollowsItsScheduleAtSixtyFrames)
{
    Rewards(1, 0, 0);
    Ref<LevelCompleteScreen> screen = levelcompletetest::MakeScreen(nullptr);
    Ref<GameObject> panel = ChildOf(screen, LevelCompleteScreen::kGoalsPanelName);
    Ref<GameObject> bar = ChildOf(screen, LevelCompleteScreen::kButtonBarName);
    Ref<GameObject> star = ChildOf(screen, std::string(LevelCompleteScreen::kGoalsPanelName) + "/" + LevelCompleteScreen::kStarSlotNames[0]);
    Ref<GameObject> badge = ChildOf(screen, "StarBadge/BadgeBase");
    Ref<GameObject> one = ChildOf(screen, "StarBadge/BadgeOne");
    // The resting positions are read before the screen is activated, because the presentation
    // moves the panel and the bar away and slides them back in.
    const Vector3 panelHome = panel->get_transform()->get_position();
    const Vector3 barHome = bar->get_transform()->get_position();
    screen->get_gameObject()->SetActive(true);
    std::map<std::string, int> at;
    // Keeps the first frame at which a condition holds; later frames find the entry and leave it
    // alone.
    auto note = [&](const char* what, bool now, int frame) {
        if (now && !at.count(what))
            at[what] = frame;
    };
    // 400 frames are about 6.7 s, enough for the last step expected, the button bar at 5.35 s.
    for (int frame = 1; frame <= 400; ++frame)
    {
        RunFrames(1);
        // The panel must already be away from home after the first frame. Otherwise this would be
        // noted at frame 1 and the check against 1.8 s would fail.
        note("panel home", (panel->get_transform()->get_position() - panelHome).get_magnitude() < 1e-4f, frame);
        note("star", star->get_activeSelf(), frame);
        note("badge", badge->get_renderer()->get_enabled(), frame);
        note("bar home", (bar->get_transform()->get_position() - barHome).get_magnitude() < 1e-4f, frame);
        note("interactive", screen->interactive, frame);
    }
    // A missing step fails by name and leaves this lambda, so the steps after it are still
    // checked. The tolerance of two and a half frames allows for waits and moves that end on the
    // next whole frame.
    auto near = [&](const char* what, double seconds) {
        ASSERT_TRUE(at.count(what)) << what;
        EXPECT_NEAR(at[what] / 60.0, seconds, 2.5 / 60.0) << what;
    };
    // The sums are the start of a step plus its duration in seconds: 1.5 + 0.3 = 1.8 s is about
    // frame 108.
    near("panel home", 1.5 + 0.3);
    near("star", 2.2 + 0.25);
    near("badge", 3.6 + 1);
    near("bar home", 3.6 + 1.5 + 0.25);
    // The buttons may take taps once the bar has arrived, not while it is still moving.
    EXPECT_LE(at["bar home"], at["interactive"]);
    // One star is held, so the badge shows its first mark and not the second.
    EXPECT_TRUE(one->get_renderer()->get_enabled());
    EXPECT_FALSE(ChildOf(screen, "StarBadge/BadgeTwo")->get_renderer()->get_enabled());
    EXPECT_TRUE(ChildOf(screen, std::string(LevelCompleteScreen::kGoalsPanelName) + "/CompletionRow")->GetComponent<ZelvoEngine::Collider>()->get_enabled())
        << "the rows take taps once the bar is up";
}

TEST_F(LevelCompleteTest, AStarHeldFromBeforeShowsAtOnceAndAShakePutsTheCameraHolderBack)
{
    // The shake finds the camera holder by its name. The odd position shows whether it returns to
    // where it was and not to the origin.
    Ref<GameObject> holder = GameObject::Create(S(LevelCompleteScreen::kCameraHolderName));
    holder->get_transform()->set_position(Vector3(1, 2, 3));
    SetStored(Game::ProgressKeys::kCompletedSuffix, 1);
    // The first challenge is paid from an earlier run and not met now, while the second is met for
    // the first time.
    SetState(kFirstId, 2);
    Ref<LevelCompleteScreen> screen = Show({Challenge(kFirstId, false), Challenge(kSecondId, true)});
    // The swap puts the one completed now first; the held one is second and shows at once.
    Ref<GameObject> second = ChildOf(screen, std::string(LevelCompleteScreen::kGoalsPanelName) + "/" + LevelCompleteScreen::kStarSlotNames[2]);
    EXPECT_TRUE(second->get_activeSelf());
    EXPECT_FALSE(screen->shaking);
    bool moved = false;
    // 240 frames are 4 s. The flag collects any movement on the way, since the holder is back at
    // its place when the loop ends.
    for (int frame = 0; frame < 240; ++frame)
    {
        RunFrames(1);
        moved = moved || (holder->get_transform()->get_position() - Vector3(1, 2, 3)).get_magnitude() > 1e-5f;
    }
    EXPECT_TRUE(moved) << "two reveals shook the camera";
    EXPECT_FALSE(screen->shaking);
    EXPECT_LT((holder->get_transform()->get_position() - Vector3(1, 2, 3)).get_magnitude(), 1e-3f);

    // Two overlapping reveals (shakes from 0.5 s to 0.8 s after each start, 5 frames apart): the
    // first to end stops both shakes, and neither moves the camera afterwards.
    Ref<GameObject> slot = ChildOf(screen, std::string(LevelCompleteScreen::kGoalsPanelName) + "/" + LevelCompleteScreen::kStarSlotNames[0]);
    // The reveal is started directly on a slot, without its optional objects, so that just the
    // timing of the shakes is tested.
    screen->StartCoroutine(screen->PlayStarReveal(nullptr, slot, nullptr, S("none"), 0));
    RunFrames(5);
    screen->StartCoroutine(screen->PlayStarReveal(nullptr, slot, nullptr, S("none"), 0));
    // Starts at 5 because the first reveal is already 5 frames old; the count is the first
    // reveal's age.
    int frame = 5;
    bool seen = false;
    // Waits until a shake has been seen and is over again. Waiting just for "not shaking" would
    // end at once, as the shake begins 0.5 s into the reveal; the limit of 120 frames ends the
    // loop if none comes.
    while (frame < 120 && !(seen && !screen->shaking))
    {
        RunFrames(1);
        ++frame;
        seen = seen || screen->shaking;
    }
    EXPECT_TRUE(seen);
    // The second reveal alone would end at 5 / 60 + 0.8 = 0.88 s. The tolerance is about 0.04 s,
    // which keeps the two ends apart.
    EXPECT_NEAR(frame / 60.0, 0.8, 2.5 / 60.0) << "the first reveal's end, not the second's (0.88 s)";
    const Vector3 after = holder->get_transform()->get_position();
    RunFrames(30);
    // Exactly zero is asked for here: a shake still running would move the holder by at least a
    // little within 30 frames.
    EXPECT_EQ((holder->get_transform()->get_position() - after).get_magnitude(), 0.0f) << "both shakes are over";
}

TEST_F(LevelCompleteTest, ReshowWithAnUnlockPendingShowsNoBadgeAndShortListsHaveNoCutsceneButton)
{
    Ref<LevelCompleteScreen> screen = Show();
    Ref<GameObject> badge = ChildOf(screen, "StarBadge/BadgeBase");
    // A reward id other than 0 stands for an unlock still to be announced, which takes the badge's
    // place. Setting it back to 0 lets the next Reshow bring the badge.
    screen->starRewardId = 5;
    screen->Reshow();
    RunFrames(2);
    EXPECT_FALSE(badge->get_renderer()->get_enabled());
    screen->starRewardId = 0;
    screen->Reshow();
    RunFrames(2);
    EXPECT_TRUE(badge->get_renderer()->get_enabled());

    // A cut-scene after the last level of a list of fifteen: no cut-scene button.
    Ref<Game::LevelList> episode = AddEpisode("c-", 15);
    m_Context->episodeLevels = episode->content;
    m_Context->levelSource = static_cast<int32_t>(Game::LevelSource::EpisodeLevel);
    // Positions count from 0, so 13 is the fourteenth of fifteen entries, and what follows it is
    // the fifth place of its group.
    m_Context->levelPosition = 13;
    m_Context->endingCutscene = S("Ending");
    // The bar is configured again by a direct call, because the context was changed after the
    // screen had been shown.
    screen->ConfigureButtonBar();
    Ref<GameObject> bar = ChildOf(screen, LevelCompleteScreen::kButtonBarName);
    for (const char* name : LevelCompleteScreen::kLayoutNames)
        EXPECT_FALSE(bar->get_transform()->Find(S(name))->get_gameObject()->get_activeSelf()) << name;
}

TEST_F(LevelCompleteTest, AnOpenedBonusLevelIsAnnouncedByItsPopUpInPlaceOfTheBadge)
{
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
    // The sender copies each event into plain strings, so the comparison below is by value. It
    // refers to the local list by reference; the fixture's destructor clears the sender.
    Game::AnalyticsReporter::sender = Game::AnalyticsReporter::Sender::FromCallable(
        this, [&events](Ref<String> name, Ref<Game::AnalyticsReporter::Parameters> parameters) {
            std::map<std::string, std::string> map;
            for (const auto& pair : *parameters)
                map[pair.Key->ToUtf8()] = pair.Value->ToUtf8();
            events.emplace_back(name->ToUtf8(), map);
        });
    // The screen is shown while analytics are still off. The events of its result pass therefore
    // stay out of the list, and the pop-up's event is the single one counted below.
    Ref<LevelCompleteScreen> screen = Show();
    Game::GameConfig::Current()->set_AnalyticsEnabled(true);
    m_Context->episodeLevels = managed::New<managed::List<Ref<Game::LevelInfo>>>();
    // Five levels make one complete group. Position 1 is "b2", and the group's bonus level is its
    // fifth, index 4, "b5".
    for (int i = 1; i <= 5; ++i)
        m_Context->episodeLevels->Add(managed::New<Game::LevelInfo>(S("b" + std::to_string(i))));
    m_Context->levelPosition = 1;
    m_Context->returnScene = S("Episode1");
    // The pop-up, its button and its label are found by name under the screen, so they are built
    // with the names the screen class publishes.
    Ref<GameObject> holder = levelcompletetest::Part(screen->get_gameObject(), LevelCompleteScreen::kBonusPopupNames[2], false);
    Ref<GameObject> button = levelcompletetest::Part(holder, LevelCompleteScreen::kBonusButtonName, false);
    Ref<Game::UiWidget> widget = button->AddComponent<Game::UiWidget>();
    // The button gets an empty binding, which the pop-up then fills with the method and the level
    // to play.
    widget->binding = managed::New<Game::UiBinding>();
    Ref<GameObject> label = levelcompletetest::Part(button, "Label", true, true);

    // Set by hand, since this test concerns the announcement and not the rule that opens a bonus
    // level.
    screen->bonusLevelUnlocked = true;
    float delay = 3;
    EXPECT_TRUE(screen->ShowUnlockPopups(delay)) << "the caller shows no star badge";
    EXPECT_EQ(widget->binding->methodName->ToUtf8(), "PlayLevel");
    EXPECT_EQ(widget->binding->GetArgument<Ref<String>>(0)->ToUtf8(), "b5") << "the group's fifth level";
    const std::string shown = Game::LevelGridScreen::GetLevelLabel(4)->ToUtf8();
    EXPECT_EQ(label->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(), shown);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "bonus_level_unlocked");
    EXPECT_EQ(events[0].second, (std::map<std::string, std::string>{{"level", level->ToUtf8()}, {"bonus_level", "Episode1_" + shown}}));

    // Five seconds let the first pop-up run to its end before the second call.
    RunFrames(5 * 60);
    // Position 5 begins the second group, whose fifth level would be index 9. The list ends at
    // index 4, so there is nothing to announce.
    m_Context->levelPosition = 5;
    delay = 3;
    EXPECT_FALSE(screen->ShowUnlockPopups(delay)) << "a group without its fifth level in the list announces nothing";
}

TEST_F(LevelCompleteTest, AMasteredEpisodeCopiesTheBadgesOfItsCarouselItemsOntoTheBannerOnce)
{
    // The carousel and its items stay inactive: only their parts are read.
    Ref<GameObject> list = GameObject::Create(S("Episodes"));
    list->SetActive(false);
    Ref<Game::EpisodeFlipCarousel> carousel = list->AddComponent<Game::EpisodeFlipCarousel>();
    // Makes a carousel item whose button opens the given episode, with a badge that carries a
    // named mark. The copy on the banner is told from the others by that mark; a null mark makes
    // an item without a badge.
    auto item = [&](const std::string& name, const std::string& opens, const char* badgeMark) {
        Ref<GameObject> made = levelcompletetest::Part(list, name, false);
        Ref<Game::EpisodeButton> button = made->AddComponent<Game::EpisodeButton>();
        Ref<Game::UiWidget> widget = made->AddComponent<Game::UiWidget>();
        widget->binding = managed::New<Game::UiBinding>();
        widget->binding->Bind(button, S("OnPressed"), S(opens));
        if (badgeMark != nullptr)
            levelcompletetest::Part(levelcompletetest::Part(made, LevelCompleteScreen::kEpisodeBadgeName), badgeMark);
        carousel->get_FirstItems()->Add(made);
    };
    // The items cover what the search has to pass over: an item that opens nothing, one for
    // another episode, one for the right episode without a badge and, last, one without a widget.
    item("Spacer", "", "SpacerMark");
    item("Other", "EpisodeO", "OtherMark");
    item("Mastered", "EpisodeM", "MasteredMark");
    item("MasteredPlain", "EpisodeM", nullptr);
    carousel->get_FirstItems()->Add(levelcompletetest::Part(list, "NoWidget", false));
    Rewards(0, 0, 0);
    // Lists the marks of the badges found on the banner and checks that each copy sits at the
    // banner's own badge position.
    auto copies = [](const Ref<LevelCompleteScreen>& screen) {
        std::vector<std::string> found;
        Ref<ZelvoEngine::Transform> banner = ChildOf(screen, LevelCompleteScreen::kEpisodeBannerName)->get_transform();
        for (int32_t i = 0; i < banner->get_childCount(); ++i)
        {
            Ref<ZelvoEngine::Transform> copy = banner->GetChild(i);
            EXPECT_LT((copy->get_localPosition() - Vector3(0, 0.345f, 0)).get_magnitude(), 1e-5f);
            found.push_back(copy->get_childCount() > 0 ? copy->GetChild(0)->get_gameObject()->get_name()->ToUtf8() : "");
        }
        return found;
    };
    auto run = [&] {
        // Show runs just the first frame, and the banner comes much later, so it is early enough
        // to hand over the carousel here.
        Ref<LevelCompleteScreen> screen = Show();
        screen->episodeList = list;
        // Seven seconds take the presentation past the point where the banner would appear, so an
        // empty result means that no badge was copied, not that it was still to come.
        RunFrames(7 * 60);
        std::vector<std::string> found = copies(screen);
        Leave(screen);
        return found;
    };

    Episode("EpisodeM", {3, 3, 2}, 1);
    EXPECT_TRUE(run().empty()) << "a level without its third star";
    // The first run stored no mastered flag, as one level had 2 stars. With three full ratings
    // this run announces the episode and stores the flag.
    Episode("EpisodeM", {3, 3, 3}, 1);
    EXPECT_EQ(run(), std::vector<std::string>{"MasteredMark"}) << "only the badge of the item opening this episode";
    EXPECT_TRUE(ProgressStore::GetBool(S("EpisodeM_mastered"), false, ProgressStore::LocalStore, nullptr));
    // The badge is copied, not moved: the carousel is still there after the screen and needs its
    // own.
    EXPECT_TRUE(list->get_transform()->Find(S("Mastered/BannerBadge"))) << "the item keeps its own badge";
    // All ratings are still 3, so the stored flag is what holds the second announcement back.
    EXPECT_TRUE(run().empty()) << "a mastered episode is announced once";
}

TEST_F(LevelCompleteTest, BackSendsTheBackEventUnlessAnOverlayDialogIsOpen)
{
    std::vector<int32_t> sent;
    // Records the event codes in order, so one comparison at the end covers what was sent and also
    // what was not.
    Game::TypedEventHub<Game::UiEvent>::AddListener(Game::TypedEventHub<Game::UiEvent>::Handler::FromCallable(
        this, [&sent](Game::UiEvent event) { sent.push_back(event.code); }));
    Ref<LevelCompleteScreen> screen = Show();
    // Showing the screen may send events of its own; the list starts empty for the key presses.
    sent.clear();
    // Key 27 sends the exit event although the result is false; 13 sends nothing. With the dialog
    // open 27 gives true, meaning the key was taken, and sends nothing, so one event remains in
    // the list.
    EXPECT_FALSE(screen->OnInputEvent(27));
    EXPECT_FALSE(screen->OnInputEvent(13));
    Ref<Game::OverlayDialog> dialog = GameObject::Create(S("Dialog"))->AddComponent<Game::OverlayDialog>();
    dialog->Open();
    EXPECT_TRUE(screen->OnInputEvent(27));
    EXPECT_EQ(sent, std::vector<int32_t>{Game::UiEvent::ExitLevel});
}

// The presentation's end tags the recording with the level, the run's time and the level's stars
// (one here: the completion alone), then stops it.
TEST_F(LevelCompleteTest, TheRecordingButtonPlaysTheLastRecordingAfterThePresentationStoppedIt)
{
    // The recorder is a local object, so it stays alive until the test body ends, through all the
    // frames in which the screen uses it.
    videorecorder::ScriptedVideoRecorder recorder;
    // Recording has to be running before the screen appears, or there would be nothing to tag and
    // stop.
    recorder.Start();
    Ref<LevelCompleteScreen> screen = Show();
    // Eight seconds let the presentation run to its end, where the tags are written.
    RunFrames(8 * 60);
    EXPECT_EQ(Stars(), 1);
    EXPECT_EQ(recorder.Metadata(Game::GameplayDirector::kRecorderStarsKey), "1");
    EXPECT_EQ(recorder.Metadata(Game::GameplayDirector::kRecorderLevelKey), m_Context->GetCurrentLevelName()->ToUtf8());
    EXPECT_FALSE(recorder.Metadata(Game::GameplayDirector::kRecorderTimeKey).empty());
    // Drops the calls made during the presentation, so that the list below holds just what the
    // button caused.
    recorder.ClearCalls();
    screen->PlayLastRecording();
    EXPECT_EQ(recorder.Calls(), (std::vector<std::string>{"PlayLastRecording"}));
    EXPECT_FALSE(recorder.IsRecording());
}

TEST_F(LevelCompleteTest, GoalRowsShowTheirGoalsInformation)
{
    // Three different objects, so the check shows which one was picked: the plain one, the one for
    // kind 36 or the one for kind 42.
    m_Data->goalIconDefault = GameObject::Create(S("InfoPlain"));
    m_Data->goalIconA = GameObject::Create(S("Info36"));
    m_Data->goalIconB = GameObject::Create(S("Info42"));
    Ref<FixedChallenge> first = Challenge(kFirstId, false);
    Ref<LevelCompleteScreen> screen = Show({first});
    std::vector<int32_t> sent;
    Game::TypedEventHub<Game::UiEvent>::AddListener(Game::TypedEventHub<Game::UiEvent>::Handler::FromCallable(
        this, [&sent](Game::UiEvent event) { sent.push_back(event.code); }));
    // Rows 0 and 1 belong to the goal itself. Without an allowance for kind 36 or 42 both show the
    // plain information.
    for (const char* index : {"0", "1"})
    {
        screen->OnGoalRowPressed(S(index));
        EXPECT_EQ(director->goalInfoTarget.Get(), m_Data->goalIconDefault.Get()) << index;
    }
    screen->OnGoalRowPressed(S("2"));
    EXPECT_EQ(director->goalInfoTarget.Get(), first->reference.Get());
    // Cleared so that a press that does nothing can be seen; the target of row 2 would otherwise
    // still be there.
    director->goalInfoTarget = nullptr;
    screen->OnGoalRowPressed(S("3"));
    EXPECT_FALSE(director->goalInfoTarget) << "no second challenge: nothing";
    // The information depends on the parts the level allows: first 42 alone, then 36 as well, to
    // show which one wins when both are present.
    director->partAllowances->Add(managed::New<Game::PartAllowance>(42, 1));
    screen->OnGoalRowPressed(S("1"));
    EXPECT_EQ(director->goalInfoTarget.Get(), m_Data->goalIconB.Get());
    director->partAllowances->Add(managed::New<Game::PartAllowance>(36, 1));
    screen->OnGoalRowPressed(S("0"));
    EXPECT_EQ(director->goalInfoTarget.Get(), m_Data->goalIconA.Get()) << "kind 36 wins over 42";
    // Five presses found a target: rows 0, 1 and 2, then 1 and 0 again. The press on row 3 sent no
    // prompt.
    EXPECT_EQ(sent, std::vector<int32_t>(5, Game::UiEvent::OpenPrompt));
}

TEST_F(LevelCompleteTest, TheReportsCarryTheirParameterMapsOnlyWithAnalyticsOn)
{
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
    Game::AnalyticsReporter::sender = Game::AnalyticsReporter::Sender::FromCallable(
        this, [&events](Ref<String> name, Ref<Game::AnalyticsReporter::Parameters> parameters) {
            std::map<std::string, std::string> map;
            for (const auto& pair : *parameters)
                map[pair.Key->ToUtf8()] = pair.Value->ToUtf8();
            events.emplace_back(name->ToUtf8(), map);
        });
    Rewards(2, 0, 0);
    // The same rewards are earned with analytics off, so an empty list shows that the setting
    // holds the events back.
    Ref<LevelCompleteScreen> quiet = Show();
    EXPECT_TRUE(events.empty()) << "analytics off";
    Leave(quiet);
    // Without this the second run would be a replay and would send neither the first-completion
    // event nor the one for the coins.
    ProgressStore::DeleteAll();

    Game::GameConfig::Current()->set_AnalyticsEnabled(true);
    director->finishTime = 4.5f;
    Ref<Game::Contraption> built = Prefab<Game::Contraption>("Built");
    built->parts = managed::New<Game::Contraption::PartList>();
    // Each tuple is kind, grid x, grid y and rotation. The event lists the parts in this order
    // with a semicolon after each, "10,0,1,0;23,-1,0,1;", and the negative x shows that signs are
    // kept.
    for (auto [kind, x, y, rotation] : {std::tuple{10, 0, 1, 0}, std::tuple{23, -1, 0, 1}})
    {
        Ref<Game::PlainPartA> part = Prefab<Game::PlainPartA>("Part");
        part->kind = kind;
        part->gridX = x;
        part->gridY = y;
        part->rotation = rotation;
        built->parts->Add(part);
    }
    director->designContraption = built;
    // The collectible is found through the goal's tag and the named child under it; the game data
    // says which item it gives.
    Ref<GameObject> goal = GameObject::Create(S("Goal"));
    goal->set_tag(S(Game::kGoalTag));
    levelcompletetest::Part(goal, LevelCompleteScreen::kCollectibleChildName, false);
    m_Data->collectiblePrefab = Prefab<Game::CollectibleItem>("Collectible")->get_gameObject();
    m_Data->collectiblePrefab->GetComponent<Game::CollectibleItem>()->itemKey = S("gem");
    Ref<LevelCompleteScreen> screen = Show();
    EXPECT_EQ(ProgressStore::GetItemCount(S("gem")), 1) << "the collectible adds the item the game data names";
    const std::string name = level->ToUtf8();
    using Map = std::map<std::string, std::string>;
    // Indexes the events by name, so their order does not matter. If a name came twice, the map
    // would keep the first one.
    std::map<std::string, Map> byName(events.begin(), events.end());
    EXPECT_EQ(byName["level_first_complete"], (Map{{"level", name}}));
    EXPECT_EQ(byName["coins_earned"], (Map{{"source", "level_complete"}, {"amount", "2"}}));
    EXPECT_EQ(byName["level_complete"],
              (Map{{"level", name}, {"stars_before", "N"}, {"stars_now", "C"}, {"time", "4.5"}, {"contraption", "10,0,1,0;23,-1,0,1;"}}));
    EXPECT_EQ(byName["item_granted"], (Map{{"item", "gem"}, {"source", "level_complete"}, {"amount", "1"}}));
    // Emptied so that index 0 is the event of leaving, not one of the result pass.
    events.clear();
    screen->GoToLevelSelect();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].first, "level_chosen");
    EXPECT_EQ(events[0].second, (Map{{"chosen", "level_select"}, {"current", name}, {"total_stars", "0"}}));
}
}  // namespace levelcompletetests

namespace levelcompletetests
{
TEST_F(LevelCompleteTest, AFirstCompletionUnlocksTheLevelsPartsAndContentOnce)
{
    Rewards(0, 0, 0);
    // Two kinds with different amounts: both must be added to the inventory, while the screen
    // announces one, the last in the list.
    director->levelPartUnlocks->Add(managed::New<Game::PartAllowance>(static_cast<int32_t>(Game::PartKind::WoodFrame), 2));
    director->levelPartUnlocks->Add(managed::New<Game::PartAllowance>(static_cast<int32_t>(Game::PartKind::Engine), 1));
    Episode("u", {0, 0}, 0);
    // The content key belongs to the level at the current position, which Episode set to 0.
    m_Context->episodeLevels->get_Item(0)->unlockKey = S("crate_hills");
    const Ref<String> wood = Game::PartKindName(static_cast<int32_t>(Game::PartKind::WoodFrame));
    const Ref<String> engine = Game::PartKindName(static_cast<int32_t>(Game::PartKind::Engine));
    Ref<GameObject> badge;
    {
        Ref<LevelCompleteScreen> screen = Show();
        badge = ChildOf(screen, "StarBadge/BadgeBase");
        EXPECT_EQ(screen->unlockedPartKind, static_cast<int32_t>(Game::PartKind::Engine)) << "the list's last kind";
        EXPECT_TRUE(screen->contentUnlocked);
        // Six seconds are past the badge's usual time of 4.6 s, so a hidden badge here means that
        // it was replaced and not that it is late.
        RunFrames(6 * 60);
        EXPECT_FALSE(badge->get_renderer()->get_enabled()) << "the part's pop-up takes the badge's place";
        Leave(screen);
    }
    EXPECT_EQ(ProgressStore::GetParts(wood), 2);
    EXPECT_EQ(ProgressStore::GetNewParts(wood), 2) << "marked new";
    EXPECT_EQ(ProgressStore::GetParts(engine), 1);
    // One key opens both a sandbox level and a level of the level select, so both readers are
    // asked.
    EXPECT_TRUE(Game::SandboxLevelButton::IsSandboxLevelOpen(S("crate_hills")));
    EXPECT_TRUE(Game::LevelButton::IsLevelOpenedByOffer(S("crate_hills")));
    // The notice is left at 2, the armed value, so that the new content can still be pointed out
    // later.
    EXPECT_EQ(ProgressStore::GetNotice(S(LevelCompleteScreen::kContentNotice)), 2);

    // The replay finds the level completed. It unlocks nothing, so no pop-up takes the badge's
    // place and the badge shows again.
    Ref<LevelCompleteScreen> again = Show();
    EXPECT_EQ(again->unlockedPartKind, 0);
    EXPECT_FALSE(again->contentUnlocked);
    EXPECT_EQ(ProgressStore::GetParts(wood), 2) << "a second completion unlocks nothing more";
    RunFrames(6 * 60);
    EXPECT_TRUE(ChildOf(again, "StarBadge/BadgeBase")->get_renderer()->get_enabled());
}

// The scene also holds a sound player and two sound objects with clips: the unlock sounds.
class LevelCompleteSoundTest : public LevelCompleteTest
{
protected:
    // Returns scene text for an object with an audio source. The leading comma lets it follow
    // other objects directly. Its clip reference is the name plus ".clip", so SetUp must add a
    // clip under that id. It does not play on awake, so a sound heard in a test was started by the
    // code.
    static std::string SoundObject(const char* name)
    {
        return std::string(R"(,{"name": ")") + name + R"(", "components": [{"class": "Transform"}, {"class": "AudioSource", "fields": )" +
               R"({"m_audioClip": {"ref": ")" + name + R"(.clip"}, "m_PlayOnAwake": false}}]})";
    }
    // Takes the place of the base SetUp, which would start a scene without the sounds. The level
    // name and the scene loader are therefore set here again; something added to the base version
    // has to be added here as well.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartScene("", "," + gametest::ScriptObject("Sounds", "SoundPlayer") + SoundObject("BonusSound") +
                                                   SoundObject("ContentSound") + SoundObject("StarSound") + SoundObject("JingleOne") +
                                                   SoundObject("JingleTwo"),
                                           {"SoundPlayer"},
                                           gametest::SilentClip("BonusSound.clip", "bonus", 1) + "," +
                                               gametest::SilentClip("ContentSound.clip", "content", 1) + "," +
                                               gametest::SilentClip("StarSound.clip", "star", 1) + "," +
                                               gametest::SilentClip("JingleOne.clip", "jingle1", 1) + "," +
                                               gametest::SilentClip("JingleTwo.clip", "jingle2", 1)));
        level = m_Context->GetLevelNameOrLoaded();
        Game::SceneLoader::instance = GameObject::Create(S("Loader"))->AddComponent<directortest::DirectorSceneLoader>();
        m_Data->soundLibrary = managed::New<Game::SoundLibrary>();
        // The library points at the sound objects of the scene. What plays is a clone named after
        // such an object, and Playing counts the clones by that name.
        m_Data->soundLibrary->bonusUnlock = GameObject::Find(S("BonusSound"))->GetComponent<ZelvoEngine::AudioSource>();
        m_Data->soundLibrary->contentUnlock = GameObject::Find(S("ContentSound"))->GetComponent<ZelvoEngine::AudioSource>();
    }
    // Runs before the fixture's destructor and clears the one static that only these tests use.
    ~LevelCompleteSoundTest() override { Game::SoundPlayer::instance = nullptr; }

    // The short sounds of that prefab playing now.
    static int Playing(const char* prefab)
    {
        // Without a sound player the loop does not start and the count is 0. Sounds that have
        // finished leave references that test as false and are skipped before their name is read.
        Ref<Game::SoundPlayer> player = Game::SoundPlayer::get_Instance();
        int count = 0;
        for (int32_t i = 0; player && i < player->oneShots->get_Count(); ++i)
            if (Ref<ZelvoEngine::AudioSource> shot = player->oneShots->get_Item(i);
                shot && shot->get_gameObject()->get_name()->ToUtf8() == std::string(Game::SoundPlayer::kShortSoundPrefix) + prefab)
                ++count;
        return count;
    }
};

TEST_F(LevelCompleteSoundTest, TheUnlockPopUpsPlayTheSoundLibrarysUnlockSounds)
{
    Ref<LevelCompleteScreen> screen = Show();
    // The presentation is over after eight seconds, so its own sounds cannot be counted with those
    // started below.
    RunFrames(8 * 60);
    ASSERT_TRUE(Game::SoundPlayer::get_Instance());
    // The wait of 0.5 s is 30 frames: after 20 frames the sound must not play yet, after 40 it
    // must.
    screen->StartCoroutine(screen->PlayContentUnlock(0.5f));
    RunFrames(20);
    EXPECT_EQ(Playing("ContentSound"), 0) << "not before its wait";
    RunFrames(20);
    EXPECT_EQ(Playing("ContentSound"), 1);
    EXPECT_EQ(Playing("BonusSound"), 0);
    screen->StartCoroutine(screen->PlayBonusLevelUnlock(S(LevelCompleteScreen::kBonusPopupNames[2]), 0));
    RunFrames(3);
    EXPECT_EQ(Playing("BonusSound"), 1);
    // Both earlier sounds are still playing at this point, so the sum stays at 2 unless one of the
    // two new pop-ups adds a sound.
    screen->StartCoroutine(screen->PlayPartUnlock(0));
    screen->StartCoroutine(screen->PlayStarRewardUnlock(0));
    RunFrames(3);
    EXPECT_EQ(Playing("ContentSound") + Playing("BonusSound"), 2) << "the part and reward pop-ups play no unlock sound";
}

// The star reveal's sound and the star-count jingle come from the game data's sound library.
TEST_F(LevelCompleteSoundTest, TheStarSoundAndTheJingleForTheStarCountComeFromTheSoundLibrary)
{
    const auto source = [](const char* name) { return GameObject::Find(S(name))->GetComponent<ZelvoEngine::AudioSource>(); };
    Ref<Game::SoundLibrary> sounds = m_Data->soundLibrary;
    sounds->starSounds = managed::New<Game::SoundLibrary::SoundList>();
    // The lists are filled before the screen is shown, as the reveal and the jingle look them up
    // during the presentation.
    sounds->starSounds->Add(source("StarSound"));
    sounds->starJingles = managed::New<Game::SoundLibrary::SoundList>();
    // Two jingles, one for each star count from 1 on. The run earns one star, so the first must be
    // chosen; a single entry would not show whether the count is used.
    sounds->starJingles->Add(source("JingleOne"));
    sounds->starJingles->Add(source("JingleTwo"));
    Ref<LevelCompleteScreen> screen = Show();
    int starShots = 0;
    std::string jingleClip;
    for (int frame = 0; frame < 8 * 60; ++frame)
    {
        RunFrames(1);
        // Keeps the highest number heard at one time, because the sound ends long before the loop
        // does.
        starShots = std::max(starShots, Playing("StarSound"));
        // The jingle's sound object goes once its clip has played.
        if (jingleClip.empty() && screen->jingleObject)
            if (Ref<ZelvoEngine::AudioSource> jingle = screen->jingleObject->GetComponent<ZelvoEngine::AudioSource>(); jingle && jingle->get_clip())
                jingleClip = jingle->get_clip()->get_name()->ToUtf8();
    }
    EXPECT_EQ(starShots, 1) << "the completion star's reveal sounds";
    EXPECT_EQ(jingleClip, "jingle1") << "one star: the first jingle";
}

TEST_F(LevelCompleteTest, ASpecialLevelWaitsForItsBundleBeforeItPlays)
{
    Ref<LevelCompleteScreen> screen = Show();
    // A table with a record for the bundle, but nothing loaded, makes the special level wait.
    Game::BundleStore::Records = managed::New<Game::BundleStore::RecordTable>();
    Game::BundleStore::Records->Add(S(Game::SpecialLevelBundle::kBundleName),
                                    managed::New<Game::BundleRecord>(S(Game::SpecialLevelBundle::kBundleName), S(".bundle"), false, S("")));
    screen->PlaySpecialLevel(S("special_1"));
    RunFrames(10);
    // The name may still be null, so it is read as an empty text in that case.
    EXPECT_NE(m_Context->extraLevelName ? m_Context->extraLevelName->ToUtf8() : "", "special_1") << "the bundle is not loaded";
    // No bundles configured: every one counts as loaded.
    Game::BundleStore::Records = managed::New<Game::BundleStore::RecordTable>();
    // The wait goes on over the frames, so it needs a moment to notice that the bundle now counts
    // as loaded.
    RunFrames(2);
    ASSERT_TRUE(m_Context->extraLevelName);
    EXPECT_EQ(m_Context->extraLevelName->ToUtf8(), "special_1");
    // Cleared so that the second check cannot pass on the name left by the first level.
    m_Context->extraLevelName = nullptr;
    screen->PlaySpecialLevel(S("special_2"));
    // No frame runs between the call and this check: with the bundle loaded the level has to be
    // set within the call.
    ASSERT_TRUE(m_Context->extraLevelName);
    EXPECT_EQ(m_Context->extraLevelName->ToUtf8(), "special_2") << "a loaded bundle plays at once";
    Game::BundleStore::Records = nullptr;
}

TEST_F(LevelCompleteTest, TheEpisodeAndPilotAchievementsReportWhatTheRunEarned)
{
    // The first list is measured against the 50 set below: 100 is not reached, 50 is only
    // equalled, so a3 with 10 is the first one passed. In the second list b1 with 40 is passed
    // already, and b2 and b3 are not reported after it.
    Ref<gametest::RecordingPlatform> platform = Reporter({{"pilot_distance_a1", 100}, {"pilot_distance_a2", 50},
                                                          {"pilot_distance_a3", 10}, {"pilot_distance_b1", 40},
                                                          {"pilot_distance_b2", 20}, {"pilot_distance_b3", 1}});
    Ref<Game::LevelList> entry = AddEpisode("e-", 1);
    // Ties this entry to the episode by its scene name, the same name that Episode puts into the
    // context. The three ids below are reported through this entry alone.
    entry->selectionScene = S("EpisodeE");
    entry->finishAchievement = S("episode_e_finished");
    entry->threeStarAchievement = S("episode_e_three_stars");
    entry->bonusAchievement = S("episode_e_bonus");
    // The next level is the episode's last; one regular level lacks its third star, the bonus level has it.
    Episode("EpisodeE", {3, 2, 3, 3, 3}, 3);
    Ref<Game::Contraption> built = Prefab<Game::Contraption>("Built");
    built->parts = managed::New<Game::Contraption::PartList>();
    // This pilot is part of the built contraption and has no holder, which earns the unheld
    // achievement. The distances are read from another pilot, the one in the contraption that ran.
    Ref<Game::Pilot> seated = Prefab<Game::Pilot>("BuiltPilot");
    seated->kind = static_cast<int32_t>(Game::PartKind::Core);
    built->parts->Add(seated);
    director->designContraption = built;
    Ref<Game::Contraption> running = Prefab<Game::Contraption>("Running");
    running->parts = managed::New<Game::Contraption::PartList>();
    Ref<Game::Pilot> pilot = Prefab<Game::Pilot>("RunningPilot");
    pilot->kind = static_cast<int32_t>(Game::PartKind::Core);
    pilot->distanceAlone = 50;
    pilot->distanceAboard = 7;
    running->parts->Add(pilot);
    director->runContraption = running;
    Rewards(0, 0, 0);
    Leave(Show());

    std::vector<std::string> reported;
    // Keeps the two families this test is about and the order in which they were reported.
    for (const auto& [id, progress] : platform->reports)
        if (id.rfind("episode_e_", 0) == 0 || id.rfind("pilot_", 0) == 0)
            reported.push_back(id);
    EXPECT_EQ(reported, (std::vector<std::string>{"episode_e_finished", "episode_e_bonus", "pilot_unheld_level", "pilot_distance_a3",
                                                  "pilot_distance_b1"}))
        << "a value equal to a target does not pass it; each list reports its first passed id";
    EXPECT_EQ(ProgressStore::GetFloat(S(Game::Pilot::kDistanceAloneKey), 0, ProgressStore::LocalStore, nullptr), 50.0f);
    EXPECT_EQ(ProgressStore::GetFloat(S(Game::Pilot::kDistanceAboardKey), 0, ProgressStore::LocalStore, nullptr), 7.0f);

    // Every level three-starred, the pilot held by a holder, another episode's entry: only the
    // three-star and bonus ids of this episode.
    platform->reports.clear();
    // All ratings are 3 now, and position 1 is not before the episode's last level, so the
    // finishing id is not reported again.
    Episode("EpisodeE", {3, 3, 3, 3, 3}, 1);
    seated->holder = Prefab<Game::PlainPartA>("Holder");
    // An entry for another scene must not be taken for this episode's entry.
    AddEpisode("f-", 1)->selectionScene = S("EpisodeF");
    // Without a pilot in the running contraption there is no distance to report, which leaves the
    // episode's ids.
    running->parts->Clear();
    Leave(Show());
    reported.clear();
    for (const auto& [id, progress] : platform->reports)
        if (id.rfind("episode_", 0) == 0 || id.rfind("pilot_", 0) == 0)
            reported.push_back(id);
    EXPECT_EQ(reported, (std::vector<std::string>{"episode_e_three_stars", "episode_e_bonus"}));
    Game::SecondaryXmlStore::instance = nullptr;
    Game::AchievementReporter::instance = nullptr;
}

TEST_F(LevelCompleteTest, TheVideoOfferButtonShowsOnlyWithAnAdReadyAndNoTimeChallengeHeld)
{
    // Captured by reference, so each case changes the answer without a new query. In these cases 3
    // means that an ad is ready and 4 that none is; a query for another placement gets 4.
    int32_t adState = 3;
    Game::VideoOfferAvailable::stateQuery = Game::VideoOfferAvailable::StateQuery::FromCallable(
        this, [&adState](Ref<String> placement) { return placement->ToUtf8() == Game::VideoOfferAvailable::Placement()->ToUtf8() ? adState : 4; });
    director->runTime = 12;
    // Position 0 of three levels, so a next level exists. The bar's layout depends on that, which
    // is why it is asserted before the cases.
    Episode("v", {0, 0, 0}, 0);
    ASSERT_TRUE(m_Context->CanOfferNextLevel());
    struct Case
    {
        const char* what;
        int32_t state;
        int32_t challengeKind;
        bool shown;
    };
    // The first case has what the button needs. Each of the others changes one thing: the ad's
    // state or the kind of the challenge completed.
    const Case cases[] = {{"an ad ready", 3, 2, true},
                          {"no ad ready", 4, 2, false},
                          {"a time challenge completed now", 3, 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        adState = c.state;
        // Show is not used here, because the bar's extra objects must be in place before the
        // screen is activated and lays them out.
        Ref<LevelCompleteScreen> screen = levelcompletetest::MakeScreen(nullptr);
        Ref<GameObject> bar = ChildOf(screen, LevelCompleteScreen::kButtonBarName);
        screen->extraButton = levelcompletetest::Part(bar, "VideoOffer");
        screen->shiftedButton = levelcompletetest::Part(bar, "Replay");
        screen->shiftedButton->get_transform()->set_localPosition(Vector3(1, 0, 0));
        screen->barBackground = levelcompletetest::Part(bar, "Background");
        screen->extraAnchor = levelcompletetest::Part(bar, "Anchor");
        Ref<FixedChallenge> challenge = Challenge(kFirstId, true, c.challengeKind);
        auto list = managed::New<LevelCompleteScreen::ChallengeList>();
        list->Add(challenge);
        screen->set_Challenges(list);
        // Read before activation, since the layout moves the bar's home to make room for the
        // button.
        const float homeX = bar->get_transform()->get_position().x;
        screen->get_gameObject()->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(screen->extraButton->get_activeSelf(), c.shown);
        EXPECT_EQ(screen->layoutShifted, c.shown);
        if (c.shown)
        {
            // A next level follows: the background widens and the bar makes room on its right.
            EXPECT_NEAR(screen->buttonBarHome.x, homeX + 1.901508f, 1e-5f);
            // The replay button starts at x 1 and moves 3.8 to the left, to -2.8, which frees the
            // place for the offer.
            EXPECT_NEAR(screen->shiftedButton->get_transform()->get_localPosition().x, 1 - 3.8f, 1e-5f);
            EXPECT_NEAR(screen->extraButton->get_transform()->get_localPosition().x, -2.111713f, 1e-5f);
            EXPECT_NEAR(screen->extraAnchor->get_transform()->get_localPosition().x, 10.0f, 1e-5f);
            EXPECT_EQ(screen->barBackground->get_transform()->get_localScale().x, 9.5f);
        }
        else
        {
            EXPECT_EQ(screen->buttonBarHome.x, homeX);
        }
        Leave(screen);
        // The challenge was stored as completed. Without this a time challenge held from one round
        // would also decide the next.
        ProgressStore::DeleteAll();
    }
    // The query refers to the local state variable, so it is removed before that variable goes out
    // of scope.
    Game::VideoOfferAvailable::stateQuery = nullptr;
}
}  // namespace levelcompletetests
