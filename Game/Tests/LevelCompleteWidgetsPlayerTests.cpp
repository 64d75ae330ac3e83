// The level-complete screen's widgets in the player: the unlock reveal effect (looks, the staged
// item's timers), the timed video reward panel (its states and payment) and the reward countdown
// label (its formats and hiding at the end).
#include <gtest/gtest.h>

#include <string>

#include "Game/Contraption/CoinSpawner.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/Menus/RewardCountdownLabel.h"
#include "Game/Menus/StarRevealEffect.h"
#include "Game/Menus/TimedRewardPanel.h"
#include "Game/MenusTwo/ConfirmDialog.h"
#include "Game/Services/TimedRewardManager.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Tests/LevelCompleteTestSupport.h"
#include "ScriptApi/Core/Time.h"

namespace levelcompletewidgettests
{
using Game::ProgressStore;
using Game::RewardCountdownLabel;
using Game::StarRevealEffect;
using Game::TimedRewardPanel;
using levelcompletetest::Part;
using managed::Ref;
using ZelvoEngine::GameObject;

TEST(RewardCountdownTextTest, HoursFromAnHourUpMinutesFromAMinuteUpSecondsBelow)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded: 3599.5 stays 59:59 and 59.9 stays 59. 3725.9 is 3600 + 2
    // * 60 + 5, so 1:02:05, with the parts after the first padded to two digits. Hours do not wrap
    // at a day: 90000 / 3600 gives 25.
    const Case cases[] = {{3600, "1:00:00"}, {3725.9, "1:02:05"}, {90000, "25:00:00"}, {3599.5, "59:59"},
                          {60, "1:00"},      {61, "1:01"},        {59.9, "59"},        {0.4, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(RewardCountdownLabel::FormatRemaining(c.seconds)->ToUtf8(), c.text) << c.seconds;
}

// Starts the player before each test and afterwards clears the static instances and the cooldown
// that the tests set.
class LevelCompleteWidgetsTest : public directortest::DirectorPlayerTest
{
protected:
    ~LevelCompleteWidgetsTest() override
    {
        // Statics outlive a test: a manager or cooldown left here would reach the next test's
        // widgets.
        Game::TimedRewardManager::instance = nullptr;
        Game::GameTimer::RunFor(0);
        Game::KeyedValueTable::instance = nullptr;
        RewardCountdownLabel::instance = nullptr;
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartScene()); }

    // Gives the test a manager with cooldownLeft seconds still to run; 0 means no wait. The
    // instance is set by hand, so the widgets find this manager whatever its own waking did.
    Ref<Game::TimedRewardManager> Manager(double cooldownLeft)
    {
        Ref<Game::TimedRewardManager> manager = GameObject::Create(S("Timed"))->AddComponent<Game::TimedRewardManager>();
        Game::GameTimer::RunFor(cooldownLeft);
        Game::TimedRewardManager::instance = manager;
        return manager;
    }
    static bool Rendered(const Ref<GameObject>& object) { return object->get_renderer()->get_enabled(); }
};

TEST_F(LevelCompleteWidgetsTest, TheRevealEffectsLooksReachWholeSubtreesAndALockedLookMayBeMissing)
{
    Ref<GameObject> root = Part(nullptr, "Reveal", false);
    // Inactive while the children are added: the effect finds its looks by name as it wakes, so
    // they must exist by then.
    root->SetActive(false);
    Ref<GameObject> unlocked = Part(root, StarRevealEffect::kUnlockedName);
    Ref<GameObject> grandchild = Part(Part(unlocked, "Frame"), "Gem");
    Ref<StarRevealEffect> effect = root->AddComponent<StarRevealEffect>();
    root->SetActive(true);
    EXPECT_FALSE(Rendered(unlocked));
    EXPECT_FALSE(Rendered(grandchild)) << "hidden down to the grandchildren";
    EXPECT_FALSE(effect->HasLockedObject());
    effect->ShowUnlocked();
    EXPECT_TRUE(Rendered(grandchild));
    effect->ShowLocked();
    EXPECT_FALSE(Rendered(unlocked)) << "no locked look: the unlocked one hides and nothing shows";
    EXPECT_FALSE(Rendered(grandchild));

    Ref<GameObject> locked = Part(root, StarRevealEffect::kLockedName);
    // Waking again by hand repeats the lookup, since the locked look was added after the first
    // one.
    effect->Awake();
    EXPECT_TRUE(effect->HasLockedObject());
    effect->ShowLocked();
    EXPECT_TRUE(Rendered(locked));
    effect->ShowUnlocked();
    EXPECT_FALSE(Rendered(locked));
    effect->Reset();
    EXPECT_FALSE(Rendered(unlocked));
}

TEST_F(LevelCompleteWidgetsTest, TheStagedItemsBurstComesOneSecondAfterItsSoundInScaledTime)
{
    PartPrefab(7);
    Ref<GameObject> root = Part(nullptr, "Reveal", false);
    root->SetActive(false);
    Ref<GameObject> unlocked = Part(root, StarRevealEffect::kUnlockedName);
    Ref<GameObject> stage = Part(unlocked, "Stage", false);
    Ref<GameObject> item = Part(stage, "Item", false);
    Ref<GameObject> flash = Part(stage, "Flash");
    Part(stage, "Burst", false);
    Ref<StarRevealEffect> effect = root->AddComponent<StarRevealEffect>();
    effect->gameData = m_Data;
    Ref<GameObject> backdrop = Part(nullptr, "Backdrop");
    backdrop->SetActive(false);
    effect->backdropPrefab = backdrop;
    root->SetActive(true);
    // Half speed separates scaled from real time: a frame of 1/60 s moves the effect by 1/120 s,
    // so timers in real time would fire after half the frames expected below.
    ZelvoEngine::Time::set_timeScale(0.5f);
    effect->ShowUnlocked();
    effect->ShowItem(7);
    EXPECT_EQ(item->get_transform()->get_childCount(), 3) << "three backdrops (the part has no visual child)";
    int soundFrame = -1;
    int burstFrame = -1;
    // The first frame on which each sign shows is kept: the flash going dark marks the sound, the
    // particle timer stopping marks the burst. They are due near frames 336 and 456, so 600 leaves
    // room, and a sign that never comes leaves -1 and fails the checks.
    for (int frame = 1; frame <= 600 && burstFrame < 0; ++frame)
    {
        RunFrames(1);
        if (soundFrame < 0 && !Rendered(flash))
            soundFrame = frame;
        if (burstFrame < 0 && !effect->particleTimerActive)
            burstFrame = frame;
    }
    // The time scale is global, so it goes back to normal before the checks.
    ZelvoEngine::Time::set_timeScale(1.0f);
    // At half speed the 2.8 s and 3.8 s of frame time take twice as many frames.
    EXPECT_NEAR(soundFrame, 2.8 * 120, 2);
    // The gap alone is one scaled second: 1 / (0.5 / 60) = 120 frames.
    EXPECT_NEAR(burstFrame - soundFrame, 120, 1);
}

TEST_F(LevelCompleteWidgetsTest, TheRewardPanelPaysAgainTheRewardsTheRunPaidAndStaysHiddenInTheCooldown)
{
    Ref<Game::TimedRewardManager> manager = Manager(0);
    Ref<Game::KeyedValueTable> table = GameObject::Create(S("Table"))->AddComponent<Game::KeyedValueTable>();
    table->rows = managed::New<Game::KeyedValueTable::Rows>();
    auto columns = managed::New<Game::KeyedValueRow::TextList>();
    auto values = managed::New<Game::KeyedValueRow::TextList>();
    // The amounts differ, so the coin total tells which rewards were paid.
    const char* amounts[3] = {"2", "30", "5"};
    for (int i = 0; i < 3; ++i)
    {
        columns->Add(S(TimedRewardPanel::kRewardKeys[i]));
        values->Add(S(amounts[i]));
    }
    // The panel's amounts sit in one row as two parallel lists, so names and values must be added
    // in the same order.
    table->rows->set_Item(S(TimedRewardPanel::kRewardTable), managed::New<Game::KeyedValueRow>(S(TimedRewardPanel::kRewardTable), columns, values));
    Game::KeyedValueTable::instance = table;
    Ref<Game::CoinSpawner> spawner = GameObject::Create(S("Coins"))->AddComponent<Game::CoinSpawner>();
    Ref<GameObject> dialogPrefab = Part(nullptr, "Dialog", false);
    // Kept inactive so that the template itself does nothing; the dialog that opens is checked
    // through the panel's own field.
    dialogPrefab->SetActive(false);
    dialogPrefab->AddComponent<Game::ConfirmDialog>();
    m_Data->confirmDialogPrefab = dialogPrefab;

    Ref<GameObject> root = Part(nullptr, "RewardPanel", false);
    for (const char* name : {TimedRewardPanel::kReadyName, TimedRewardPanel::kWaitingName, TimedRewardPanel::kInfoName})
        Part(root, name)->AddComponent<ZelvoEngine::BoxCollider>();
    Ref<TimedRewardPanel> panel = root->AddComponent<TimedRewardPanel>();
    for (Ref<GameObject>* origin : {&panel->rewardOriginA, &panel->rewardOriginB, &panel->rewardOriginC})
        *origin = Part(nullptr, "Origin");
    // The panel needs an owner because it reads from it which rewards the run paid.
    Ref<Game::LevelCompleteScreen> owner = levelcompletetest::MakeScreen(nullptr);
    panel->set_Owner(owner);
    RunFrames(1);
    // Neither look shows before Activate, even with no cooldown running.
    EXPECT_FALSE(panel->waitingObject->get_activeSelf());
    EXPECT_FALSE(panel->readyObject->get_activeSelf());

    // No video: waiting; a press opens the dialog.
    panel->Activate();
    manager->ready->Invoke();
    EXPECT_TRUE(panel->waitingObject->get_activeSelf());
    EXPECT_FALSE(panel->readyObject->get_activeSelf());
    panel->OnPressed();
    EXPECT_TRUE(panel->dialog->shown);

    ProgressStore::SetCoins(0);
    // The flags name what the run already paid: completion and final pay 2 + 5 = 7 again, and the
    // 30 between them stays out because its flag is not set.
    owner->rewardFlags = Game::LevelCompleteScreen::kPaidCompletion | Game::LevelCompleteScreen::kPaidFinal;
    panel->OnRewarded();
    EXPECT_EQ(ProgressStore::GetCoins(), 2 + 5);
    EXPECT_EQ(spawner->get_CoinsInFlight(), 7) << "two groups of pieces";
    EXPECT_FALSE(panel->waitingObject->get_activeSelf()) << "hidden after the reward";
    // With no flag set the same call pays nothing, so the total stays at 7.
    owner->rewardFlags = 0;
    panel->OnRewarded();
    EXPECT_EQ(ProgressStore::GetCoins(), 7);

    // During the cooldown a refresh shows nothing.
    Game::GameTimer::RunFor(50.0);
    panel->Refresh();
    EXPECT_FALSE(panel->waitingObject->get_activeSelf());
    EXPECT_FALSE(panel->readyObject->get_activeSelf());
}

TEST_F(LevelCompleteWidgetsTest, TheCountdownLabelShowsTheTimeLeftAndHidesAtTheEnd)
{
    // The quarter second keeps the readings clear of a whole-second edge. After one frame about
    // 61.23 is left, shown as 1:01; two seconds on, 59.23 gives 59; a further 60 seconds run past
    // the end.
    Manager(61.25);
    Ref<GameObject> root = Part(nullptr, "Countdown", false);
    // Inactive until its labels are filled in, so the label does not wake with an empty list.
    root->SetActive(false);
    Ref<GameObject> text = Part(root, "Text", true, true);
    Ref<RewardCountdownLabel> label = root->AddComponent<RewardCountdownLabel>();
    label->labels = managed::Array<Ref<ZelvoEngine::TextMesh>>::New(1);
    label->labels->Data()[0] = text->GetComponent<ZelvoEngine::TextMesh>();
    root->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(text->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(), "1:01");
    RunFrames(60 * 2);
    EXPECT_EQ(text->GetComponent<ZelvoEngine::TextMesh>()->get_text()->ToUtf8(), "59");
    RunFrames(60 * 60);
    EXPECT_FALSE(root->get_activeSelf());

    // A second label gives way to the first.
    Ref<GameObject> other = Part(nullptr, "Other", false);
    // The second label wakes at once, on an active object, and must leave the instance alone.
    other->AddComponent<RewardCountdownLabel>();
    RunFrames(1);
    EXPECT_EQ(RewardCountdownLabel::get_Instance().Get(), label.Get());
}
}  // namespace levelcompletewidgettests
