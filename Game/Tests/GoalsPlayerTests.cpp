// The level's goals and clock in the player: goal rows (their pop, reward icons, icons and time
// texts), the level goals panel (the order of reached goals, the rows a level has, the goal
// information it hands the director) and the level timer display (its clock text and target tiers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/MenusTwo/GoalRow.h"
#include "Game/MenusTwo/LevelGoalsPanel.h"
#include "Game/MenusTwo/LevelTimerDisplay.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Utility/GoalObject.h"
#include "Game/Utility/LevelChallenge.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace goalstests
{
using Game::GoalObject;
using Game::GoalRow;
using Game::LevelChallenge;
using Game::LevelTimerDisplay;
using Game::ProgressStore;
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// Converts the managed clock string to a std::string, so that the expectations can compare it with
// plain literals.
std::string Clock(float seconds) { return LevelTimerDisplay::FormatClock(seconds)->ToUtf8(); }

class GoalsTest : public directortest::DirectorPlayerTest
{
protected:
    // The handler list is static and outlives a test. A listener left in it would still refer to
    // the locals that its test captured by reference, such as the event list of the panel test, so
    // the list is emptied after each test.
    ~GoalsTest() override { Game::TypedEventHub<Game::UiEvent>::handlers = nullptr; }

    // Builds one named scene object. With a null parent it stays at the top of the scene. It
    // always gets a renderer, because the tests tell a row's open look from its achieved look by
    // which renderer is enabled; the text mesh is added on request only.
    Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name, bool text = false)
    {
        Ref<GameObject> child = GameObject::Create(S(name));
        if (parent)
            child->get_transform()->SetParent(parent->get_transform(), false);
        child->AddComponent<ZelvoEngine::MeshRenderer>()->set_sharedMaterial(IconMaterial());
        if (text)
            child->AddComponent<ZelvoEngine::TextMesh>();
        return child;
    }
    // Reads the text at a slash-separated path under root. A missing object, a missing text mesh
    // and a null text all give the empty string, so an expectation of "" does not tell a blank
    // label from an absent one.
    static std::string TextOf(const Ref<GameObject>& root, const char* path)
    {
        Ref<Transform> found = root->get_transform()->Find(S(path));
        Ref<ZelvoEngine::TextMesh> label = found ? found->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>() : nullptr;
        return label && label->get_text() ? label->get_text()->ToUtf8() : "";
    }

    // A row with its achieved look, its time text (with a shadow) and its reward object of five icons.
    Ref<GoalRow> Row(const char* name, const Ref<GameObject>& parent = nullptr)
    {
        Ref<GameObject> object = Child(parent, name);
        Child(object, GoalRow::kAchievedName);
        // The inner call makes the time object and returns it as the parent of the shadow, which
        // puts the shadow at "Time/Shadow" rather than beside the time text.
        Child(Child(object, GoalRow::kTimeName, true), GoalRow::kShadowName, true);
        Ref<GameObject> reward = Child(object, GoalRow::kRewardName);
        // The icon names count from 1, so icon k is found at "Reward/Reward" followed by k.
        for (int k = 1; k <= 5; ++k)
            Child(reward, ("Reward" + std::to_string(k)).c_str());
        // The row component goes on last, so its named children exist before any of its code can
        // look for them.
        return object->AddComponent<GoalRow>();
    }

    // A goal description of icon pieces at the given x positions.
    Ref<GoalObject> Goal(const std::vector<float>& xs, float timeLimit = 0)
    {
        Ref<GoalObject> goal = managed::Cast<GoalObject>(ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<GoalObject>()));
        for (float x : xs)
        {
            // Height and scale are the same for every piece and only x differs, so a piece is told
            // from its neighbours by its x alone.
            Ref<Game::GoalIconEntry> entry = managed::New<Game::GoalIconEntry>();
            entry->x = x;
            entry->y = 1;
            entry->scale = 0.5f;
            // The prefab is null until MakePiecePrefab has run, so a test that counts pieces calls
            // that first.
            entry->prefab = m_PiecePrefab;
            goal->icons->Add(entry);
        }
        // Zero stands for a goal without a time: the row then leaves its time text alone.
        goal->timeLimit = timeLimit;
        return goal;
    }
    // Each challenge sits on a scene object of its own, and its reference is a separate "Info"
    // object. The panel hands that reference to the director on a press, so the test can tell by
    // identity which challenge a row stands for. The challenge's own time limit is left as it was
    // created.
    Ref<LevelChallenge> Challenge(int32_t number, int32_t kind, Ref<GoalObject> icons)
    {
        Ref<LevelChallenge> challenge = GameObject::Create(S("Challenge" + std::to_string(number)))->AddComponent<LevelChallenge>();
        challenge->SetNumber(number);
        challenge->kind = kind;
        challenge->displaySlots = icons;
        challenge->reference = GameObject::Create(S("Info" + std::to_string(number)));
        return challenge;
    }
    // Counts the direct children that were cloned from the prefab named "Piece". A comparison adds
    // 0 or 1, so the row's achieved look, time text and reward object do not count.
    static int Pieces(const Ref<GoalRow>& row)
    {
        int pieces = 0;
        for (int32_t i = 0; i < row->get_transform()->get_childCount(); ++i)
            pieces += row->get_transform()->GetChild(i)->get_gameObject()->get_name()->ToUtf8() == "Piece(Clone)";
        return pieces;
    }
    // Tells the object's own active flag, not whether it is visible: an icon under a hidden reward
    // object can still read as shown. The path has to exist, since the result of Find is used
    // directly.
    static bool Shown(const Ref<GameObject>& object, const char* path)
    {
        return object->get_transform()->Find(S(path))->get_gameObject()->get_activeSelf();
    }

    // Keeps the piece under an inactive holder. The prefab is thereby inactive in the scene while
    // its own flag stays on, so a clone placed under an active row is active. Call it before Goal,
    // which copies the reference into each entry.
    void MakePiecePrefab()
    {
        Ref<GameObject> holder = GameObject::Create(S("Prefabs"));
        holder->SetActive(false);
        m_PiecePrefab = Child(holder, "Piece");
    }

    Ref<GameObject> m_PiecePrefab;
};

// Needs no scene, since the formatter is a static function. For 75.129 the minutes are 1, the
// seconds 15 and the hundredths 12, with the last 9 dropped.
TEST(LevelClockTest, TheClockTextIsTwoDigitMinutesSecondsAndHundredthsCutAt59_59_99)
{
    EXPECT_EQ(Clock(75.129f), "01:15:12");
    EXPECT_EQ(Clock(3600), "59:59:99");
    EXPECT_EQ(Clock(100000), "59:59:99");
    // Just under the limit, cutting gives 99 hundredths; rounding would carry into a sixtieth
    // minute.
    EXPECT_EQ(Clock(3599.999f), "59:59:99");
    EXPECT_EQ(Clock(0.009f), "00:00:00") << "hundredths are cut, not rounded";
    EXPECT_EQ(Clock(0.019f), "00:00:01");
    EXPECT_EQ(Clock(0), "00:00:00");
    EXPECT_EQ(Clock(61.5f), "01:01:50");
    EXPECT_EQ(Clock(7.956f), "00:07:95") << "every part of two digits";
}

TEST_F(GoalsTest, APopGrowsTheRowSwapsToTheAchievedLookAndShrinksItBackNeverBelowOne)
{
    // A fatal failure inside a helper only returns from the helper, so this wrapper is what ends
    // the test when the scene does not start.
    ASSERT_NO_FATAL_FAILURE(StartScene());
    Ref<GoalRow> row = Row("Row");
    // The row sets its open look when it starts, so one frame has to pass before its renderers are
    // checked.
    RunFrames(1);
    Ref<ZelvoEngine::Renderer> achieved = row->get_transform()->Find(S(GoalRow::kAchievedName))->get_gameObject()->get_renderer();
    EXPECT_FALSE(achieved->get_enabled()) << "the open look at start";
    row->ShowAchieved();
    EXPECT_TRUE(achieved->get_enabled());
    EXPECT_FALSE(row->get_gameObject()->get_renderer()->get_enabled());

    row->Pop();
    // Both start outside the range a row can reach, so the first frame's scale replaces them.
    float largest = 0, smallest = 10;
    // The peak lasts only a moment, so the scale is sampled after every frame. The 40 frames have
    // to cover both growing and shrinking, because the phase flags are expected to be off
    // afterwards.
    for (int frame = 0; frame < 40; ++frame)
    {
        RunFrames(1);
        const float x = row->get_transform()->get_localScale().x;
        largest = std::max(largest, x);
        smallest = std::min(smallest, x);
    }
    EXPECT_GT(largest, 1.15f) << "about 0.2 in 0.2 s";
    EXPECT_LT(largest, 1.25f);
    // The shrink has to stop at exactly one; a last step that overshot would show here even if the
    // scale were corrected a frame later.
    EXPECT_GE(smallest, 1.0f);
    EXPECT_LT(row->get_transform()->get_localScale().x, 1.02f) << "back down";
    EXPECT_FALSE(row->popping || row->shrinking);
}

TEST_F(GoalsTest, RewardIconsShowUpToTheAmountAndAGoalsIconAndTimeAreBuiltUnderTheRow)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    MakePiecePrefab();
    // The row needs a parent of its own, because SetReward can move the reward object up to it.
    Ref<GameObject> panel = GameObject::Create(S("Panel"));
    Ref<GoalRow> row = Row("Row", panel);
    RunFrames(1);
    Ref<GameObject> object = row->get_gameObject();
    const char* icons[] = {"Reward/Reward1", "Reward/Reward2", "Reward/Reward3", "Reward/Reward4", "Reward/Reward5"};

    // An amount above the number of icons shows all five and reaches for no sixth.
    GoalRow::SetReward(row, true, 7, false);
    for (const char* icon : icons)
        EXPECT_TRUE(Shown(object, icon)) << icon;
    // Going down from 7 to 2 also shows that icons shown earlier are hidden again. Index 1 is the
    // second icon, the last one shown, and index 2 the first one hidden.
    GoalRow::SetReward(row, true, 2, false);
    EXPECT_TRUE(Shown(object, icons[1]));
    EXPECT_FALSE(Shown(object, icons[2]));
    GoalRow::SetReward(row, true, 0, false);
    EXPECT_TRUE(Shown(object, GoalRow::kRewardName)) << "the reward object itself";
    for (const char* icon : icons)
        EXPECT_FALSE(Shown(object, icon)) << icon;
    // With the last argument true the reward object leaves the row. From here on it is found under
    // the panel, and the "Reward/..." paths no longer lead anywhere from the row.
    GoalRow::SetReward(row, false, 3, true);
    Ref<Transform> reward = panel->get_transform()->Find(S(GoalRow::kRewardName));
    ASSERT_TRUE(reward) << "moved up to the row's parent";
    EXPECT_FALSE(reward->get_gameObject()->get_activeSelf());

    GoalRow::ShowGoal(row, Goal({-1, 2}));
    EXPECT_EQ(Pieces(row), 2);
    // Pieces are added after the row's other children and in the order of the goal's entries, so
    // the last child belongs to the entry with x = 2.
    Ref<Transform> piece = row->get_transform()->GetChild(row->get_transform()->get_childCount() - 1);
    EXPECT_EQ(piece->get_localPosition(), Vector3(2, 1, 0));
    // The entry's scale applies to width and height; the depth scale stays 1.
    EXPECT_EQ(piece->get_localScale(), Vector3(0.5f, 0.5f, 1));
    EXPECT_EQ(managed::As<ZelvoEngine::Material>(piece->get_gameObject()->get_renderer()->get_sharedMaterial())->get_name()->ToUtf8(),
              "PartIcon")
        << "without the material resources the piece keeps its own";
    EXPECT_EQ(TextOf(object, GoalRow::kTimeName), "") << "a goal without time leaves the time text";

    // The row shows whole seconds of a limit: 75.5 gives 01:15:00, where FormatClock itself would
    // give 01:15:50.
    GoalRow::ShowGoal(row, Goal({0}, 75.5f));
    EXPECT_EQ(TextOf(object, "Time"), "01:15:00");
    EXPECT_EQ(TextOf(object, "Time/Shadow"), "01:15:00");
    // The kind of the challenge decides here, not the limit. A goal without a time leaves the text
    // as it was, but a time challenge writes its zero over the earlier 01:15:00.
    GoalRow::ShowGoal(row, Challenge(1, LevelChallenge::kTimeKind, Goal({})));
    EXPECT_EQ(TextOf(object, "Time"), "00:00:00") << "a time challenge without a limit";
}

TEST_F(GoalsTest, TheGoalsPanelShowsAReachedSecondGoalFirstAndHandsTheDirectorTheGoalPressed)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    MakePiecePrefab();
    Ref<GameObject> panelObject = GameObject::Create(S("GoalPanel"));
    // The panel is kept inactive while it is built, so that it starts only when its rows, goals
    // and the saved progress are all in place.
    panelObject->SetActive(false);
    Ref<GameObject> container = GameObject::Create(S(Game::LevelGoalsPanel::kContainerName));
    container->get_transform()->SetParent(panelObject->get_transform(), false);
    // The panel before its rows, as a scene holds them: it starts first.
    Ref<Game::LevelGoalsPanel> panel = panelObject->AddComponent<Game::LevelGoalsPanel>();
    Ref<GoalRow> main = Row(Game::LevelGoalsPanel::kMainRowName, container);
    Ref<GoalRow> first = Row(Game::LevelGoalsPanel::kFirstRowName, container);
    Ref<GoalRow> second = Row(Game::LevelGoalsPanel::kSecondRowName, container);
    m_Data->goalIconDefault = Goal({0, 1, 2});
    managed::Cast<GoalObject>(m_Data->goalIconDefault)->info = GameObject::Create(S("MainInfo"));

    // The goals have different numbers of icons, three for the main goal, one for the timed and
    // two for the other, so the piece count of a row tells which goal it shows.
    Ref<LevelChallenge> timed = Challenge(1, LevelChallenge::kTimeKind, Goal({0}));
    timed->timeLimit = 30;
    Ref<LevelChallenge> other = Challenge(2, 0, Goal({0, 1}));
    const Ref<managed::String> level = m_Context->GetLevelNameOrLoaded();
    // Stored under the level name that the director's context gives, for challenge number 2 only.
    // The expectations below read this as reached and already paid, and it has to be stored before
    // the panel is activated.
    ProgressStore::SetObjectiveState(level, 2, true, true);
    std::vector<int32_t> events;
    // The handler writes into a local vector by reference, which is why the fixture clears the
    // handlers when the test is over.
    Game::TypedEventHub<Game::UiEvent>::AddListener(
        Game::TypedEventHub<Game::UiEvent>::Handler::FromCallable(this, [&](Game::UiEvent e) { events.push_back(e.code); }));

    Ref<Game::LevelGoalsPanel::GoalList> goals = managed::New<Game::LevelGoalsPanel::GoalList>();
    // The list order is timed, then other. The saved progress turns it round on the panel, so the
    // rows show other, then timed.
    goals->Add(timed);
    goals->Add(other);
    panel->set_GoalSet(m_Data->goalIconDefault);
    panel->set_Goals(goals);
    panelObject->SetActive(true);
    RunFrames(1);

    EXPECT_EQ(Pieces(main), 3);
    EXPECT_EQ(Pieces(first), 2) << "the reached goal first";
    EXPECT_EQ(Pieces(second), 1);
    EXPECT_EQ(TextOf(second->get_gameObject(), "Time"), "00:30:00");
    EXPECT_FALSE(first->get_gameObject()->get_renderer()->get_enabled()) << "reached: the achieved look";
    EXPECT_TRUE(first->get_transform()->Find(S(GoalRow::kAchievedName))->get_gameObject()->get_renderer()->get_enabled())
        << "its achieved look shown";
    EXPECT_TRUE(second->get_gameObject()->get_renderer()->get_enabled());
    EXPECT_FALSE(Shown(first->get_gameObject(), GoalRow::kRewardName)) << "its reward was paid";
    EXPECT_TRUE(Shown(second->get_gameObject(), GoalRow::kRewardName));

    // The text is the number of the row, counted from 1: "1" is the main row, "2" the first extra
    // row and "3" the second. The press has to follow the order shown, not the order of the list.
    panel->OnGoalPressed(S("2"));
    EXPECT_EQ(director->goalInfoTarget.Get(), other->reference.Get()) << "the swapped order";
    panel->OnGoalPressed(S("3"));
    EXPECT_EQ(director->goalInfoTarget.Get(), timed->reference.Get());
    panel->OnGoalPressed(S("1"));
    EXPECT_EQ(director->goalInfoTarget.Get(), managed::Cast<GoalObject>(m_Data->goalIconDefault)->info.Get());
    // One event for each press. The listener was there before the panel was activated, so the list
    // also shows that opening the panel sends no event of this type.
    EXPECT_EQ(events, (std::vector<int32_t>{26, 26, 26}));
}

TEST_F(GoalsTest, TheGoalsPanelShowsOnlyTheRowsALevelHasAndNothingInASandbox)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    MakePiecePrefab();
    // Both passes build the same panel from nothing and differ only in the director's flag, which
    // is set before the panel starts.
    for (bool sandbox : {false, true})
    {
        director->sandboxMode = sandbox;
        Ref<GameObject> panelObject = GameObject::Create(S("GoalPanel"));
        panelObject->SetActive(false);
        Ref<GameObject> container = GameObject::Create(S(Game::LevelGoalsPanel::kContainerName));
        container->get_transform()->SetParent(panelObject->get_transform(), false);
        // Here the rows exist before the panel component, the reverse of the test above.
        Row(Game::LevelGoalsPanel::kMainRowName, container);
        Ref<GoalRow> first = Row(Game::LevelGoalsPanel::kFirstRowName, container);
        Ref<GoalRow> second = Row(Game::LevelGoalsPanel::kSecondRowName, container);
        Ref<Game::LevelGoalsPanel> panel = panelObject->AddComponent<Game::LevelGoalsPanel>();
        Ref<Game::LevelGoalsPanel::GoalList> goals = managed::New<Game::LevelGoalsPanel::GoalList>();
        // A list of one is the edge case: the panel must not ask it for a second goal.
        goals->Add(Challenge(1, 0, Goal({0})));
        panel->set_Goals(goals);
        panelObject->SetActive(true);
        RunFrames(1);
        EXPECT_FALSE(m_Log.Contains("Exception")) << "one extra goal";
        // In a sandbox the container is hidden with all its rows, while the panel object itself
        // stays active.
        EXPECT_EQ(container->get_activeSelf(), !sandbox);
        if (!sandbox)
        {
            EXPECT_EQ(Pieces(first), 1);
            EXPECT_FALSE(second->get_gameObject()->get_activeSelf()) << "no second goal, no second row";
        }
        // Removed at once rather than at the end of a frame, so the second pass does not find the
        // first panel still in the scene.
        GameObject::DestroyImmediate(panelObject.Get());
    }
}

// Adds a level clock to the goals fixture and uses its Child and TextOf helpers to build and read
// it.
class LevelTimerTest : public GoalsTest
{
protected:
    // The display with its clock, target and marker, under a timed director with the targets.
    void MakeDisplay(const std::vector<float>& times)
    {
        // The times are added to the director's list, not put in place of it. A second call in one
        // test is fine after an empty first one, as in the untimed test.
        for (float time : times)
            director->challengeTimeLimits->Add(time);
        // The last target is also the limit of the level, and an empty list gives 0, an untimed
        // level.
        director->timeLimit = times.empty() ? 0 : times.back();
        Ref<GameObject> object = GameObject::Create(S("Clock"));
        // Inactive until the clock, target and marker exist, so the display finds them when it
        // starts.
        object->SetActive(false);
        Child(Child(object, LevelTimerDisplay::kClockName, true), LevelTimerDisplay::kShadowName, true);
        Child(Child(object, LevelTimerDisplay::kTargetName, true), LevelTimerDisplay::kShadowName, true);
        Child(object, LevelTimerDisplay::kTargetMarkerName);
        display = object->AddComponent<LevelTimerDisplay>();
        object->SetActive(true);
        RunFrames(1);
    }
    std::string Target() { return TextOf(display->get_gameObject(), LevelTimerDisplay::kTargetName); }
    Ref<LevelTimerDisplay> display;
};

TEST_F(LevelTimerTest, TheTargetIsTheFirstOneStillInReachAndPastBothItsTextIsEmptyAndTheMarkerHidden)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    // The target text has its own form, with a single minute digit and a dot before the
    // hundredths: 30.5 is 0:30.50, where the clock would read 00:30:50.
    ASSERT_NO_FATAL_FAILURE(MakeDisplay({30.5f, 65}));
    EXPECT_EQ(Target(), "0:30.50");

    director->runTime = 30.5f;
    display->UpdateTarget();
    EXPECT_EQ(Target(), "0:30.50") << "exactly the first target is still tier 0";
    // 31 is past 30.5 but within 65, so the second tier shows, as 1 minute and 5 seconds.
    director->runTime = 31;
    display->UpdateTarget();
    EXPECT_EQ(Target(), "1:05.00");
    director->runTime = 70;
    display->UpdateTarget();
    EXPECT_EQ(Target(), "");
    EXPECT_FALSE(display->targetMarker->get_activeSelf());
    // A text put in by hand shows whether the display writes again: were the empty text set on
    // every update, "kept" would be gone.
    display->targetText->set_text(S("kept"));
    director->runTime = 90;
    display->UpdateTarget();
    EXPECT_EQ(Target(), "kept") << "later frames change nothing";

    // The clock runs only while the contraption does.
    director->runTime = 75.129f;
    // The display learns from this event that the run has begun; setting the director's run time
    // alone would not move the clock.
    Game::TypedEventHub<Game::GameStateChange>::Send(Game::GameStateChange(Game::GameState::Running, 1));
    RunFrames(1);
    EXPECT_EQ(TextOf(display->get_gameObject(), "Clock"), "01:15:12");
    EXPECT_EQ(TextOf(display->get_gameObject(), "Clock/Shadow"), "01:15:12");
}

TEST_F(LevelTimerTest, AnUntimedLevelHidesTheClockAndOneTargetLevelHasNoSecondTier)
{
    ASSERT_NO_FATAL_FAILURE(StartScene());
    ASSERT_NO_FATAL_FAILURE(MakeDisplay({}));
    EXPECT_FALSE(display->get_gameObject()->get_activeSelf());
    // The first display is removed before the second one is made, so only one clock is in the
    // scene.
    GameObject::DestroyImmediate(display->get_gameObject().Get());

    ASSERT_NO_FATAL_FAILURE(MakeDisplay({20}));
    EXPECT_EQ(Target(), "0:20.00");
    // 25 is past 20 and there is no second entry, so the display must end its tiers here without
    // reading beyond the list.
    director->runTime = 25;
    display->UpdateTarget();
    EXPECT_EQ(Target(), "") << "past the only target";
    EXPECT_FALSE(m_Log.Contains("Exception"));
}
}  // namespace goalstests
