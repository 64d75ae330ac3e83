// LevelCompleteScreen's result pass: the run's time and stars, the rewards, the stored result.
#include "Game/Menus/LevelCompleteScreen.h"

#include <cmath>
#include <cstdint>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/CollectibleItem.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/TransformSearch.h"
#include "Game/Menus/AchievementPopup.h"
#include "Game/Menus/LevelCompleteReports.h"
#include "Game/Menus/LevelResultStore.h"
#include "Game/Menus/NinePieceFrame.h"
#include "Game/Menus/TimedRewardPanel.h"
#include "Game/MenusTwo/GoalRow.h"
#include "Game/MenusTwo/LevelTimerDisplay.h"
#include "Game/MenusTwo/RewardPieces.h"
#include "Game/Services/TimedRewardManager.h"
#include "Game/Services/VideoOfferAvailable.h"
#include "Game/Utility/LabelText.h"
#include "Game/Utility/LevelChallenge.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"

// One step on a group's reward ladder: CheckStarRewards compares stars with the player's total and
// hands back rewardId, where an id of 0 reads as no reward.
MANAGED_REGISTER(Game::StarRewardThreshold, Game::kGameImage, "", "StarRewardThreshold")
{
    MANAGED_FIELD(stars);
    MANAGED_FIELD(rewardId);
    MANAGED_FIELD(rewardName);
}

// In CheckStarRewards the name is both the key asked of ProgressStore::IsLevelUnlocked and the
// group reported with the reward. The thresholds may stand in any order, since the whole list is
// scanned, and a null list skips the group.
MANAGED_REGISTER(Game::StarRewardGroup, Game::kGameImage, "", "StarRewardGroup")
{
    MANAGED_FIELD(name);
    MANAGED_FIELD(title);
    MANAGED_FIELD(target);
    MANAGED_FIELD(thresholds);
}

// Several fields are filled at run time. FindPanels looks up the panels, rows and star slots by
// name and records the home and hidden positions; ConfigureExtraButton records the x positions and
// the scale it must be able to put back.
MANAGED_REGISTER(Game::LevelCompleteScreen, Game::kGameImage, "", "LevelCompleteScreen")
{
    MANAGED_FIELD(completionStarSlot).Private();
    MANAGED_FIELD(firstChallengeStarSlot).Private();
    MANAGED_FIELD(secondChallengeStarSlot).Private();
    MANAGED_FIELD(completionGoal).Private();
    MANAGED_FIELD(challenges).Private();
    MANAGED_FIELD(completionRow).Private();
    MANAGED_FIELD(firstChallengeRow).Private();
    MANAGED_FIELD(secondChallengeRow).Private();
    MANAGED_FIELD(buttonBar).Private();
    MANAGED_FIELD(buttonBarHome).Private();
    MANAGED_FIELD(buttonBarHidden).Private();
    MANAGED_FIELD(goalsPanel).Private();
    MANAGED_FIELD(goalsPanelHome).Private();
    MANAGED_FIELD(goalsPanelHidden).Private();
    MANAGED_FIELD(titleBanner).Private();
    MANAGED_FIELD(titleBannerHome).Private();
    MANAGED_FIELD(titleBannerHidden).Private();
    MANAGED_FIELD(unlockedPartKind).Private();
    MANAGED_FIELD(starRewardId).Private();
    MANAGED_FIELD(starRewardGroup).Private();
    MANAGED_FIELD(contentUnlocked).Private();
    MANAGED_FIELD(episodeBanner).Private();
    MANAGED_FIELD(jingleObject).Private();
    MANAGED_FIELD(bonusLevelUnlocked).Private();
    MANAGED_FIELD(interactive).Private();
    // Taken once from GameTimer::IsRunning before the reward amounts are read, so a timer that
    // ends during the presentation does not change what this pass pays.
    MANAGED_FIELD(doubleRewards).Private();
    // The completion, challenge and final payments each OR in their own flag, so one run can carry
    // several.
    MANAGED_FIELD(rewardFlags).Private();
    MANAGED_FIELD(episodeList);
    MANAGED_FIELD(timedRewardPanel);
    MANAGED_FIELD(shaking).Private();
    MANAGED_FIELD(shiftedButton);
    MANAGED_FIELD(shiftedButtonHomeX).Private();
    MANAGED_FIELD(barHomeX).Private();
    MANAGED_FIELD(extraButton);
    MANAGED_FIELD(extraButtonHomeX).Private();
    MANAGED_FIELD(barBackground);
    MANAGED_FIELD(barBackgroundScaleX).Private();
    MANAGED_FIELD(layoutShifted).Private();
    MANAGED_FIELD(extraAnchor);
    MANAGED_FIELD(lateButton);
    MANAGED_FIELD(lateButtonHome).Private();
    MANAGED_FIELD(starRewardGroups);
    MANAGED_NATIVE_FIELD(m_HoldingBanners);
    MANAGED_METHOD(get_RewardFlags);
    MANAGED_METHOD(set_CompletionGoal);
    MANAGED_METHOD(set_Challenges);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(RecordLevelCompletion);
    MANAGED_METHOD(CheckStarRewards);
    MANAGED_METHOD(ShowCollectibleCount);
    MANAGED_METHOD(OnScoreReported);
    MANAGED_METHOD(SlideInGoalsPanel);
    MANAGED_METHOD(ShowTitleBanner);
    MANAGED_METHOD(RevealStar);
    MANAGED_METHOD(QueueStarReveal);
    MANAGED_METHOD(PlayStarReveal);
    MANAGED_METHOD(ShakeCamera);
    MANAGED_METHOD(PlayStarCountJingle);
    MANAGED_METHOD(ShowStarBadge);
    MANAGED_METHOD(PlayBonusLevelUnlock);
    MANAGED_METHOD(PlayStarRewardUnlock);
    MANAGED_METHOD(PlayPartUnlock);
    MANAGED_METHOD(PlayContentUnlock);
    MANAGED_METHOD(ShowButtonBar);
    MANAGED_METHOD(FinishPresentation);
    MANAGED_METHOD(ConfigureButtonBar);
    MANAGED_METHOD(Reshow);
    MANAGED_METHOD(LoadSpecialLevelWhenReady);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnInputEvent);
    MANAGED_METHOD(OnInputKey);
    MANAGED_METHOD(OnGoalRowPressed);
    MANAGED_METHOD(PlayNextLevel);
    MANAGED_METHOD(ReplayLevel);
    MANAGED_METHOD(PlayLevel);
    MANAGED_METHOD(GoToLevelSelect);
    MANAGED_METHOD(PlaySpecialLevel);
    MANAGED_METHOD(PlayCutscene);
    MANAGED_METHOD(PlayAlternateCutscene);
    MANAGED_METHOD(PlayLastRecording);
    MANAGED_METHOD(ReportLevelComplete);
    MANAGED_METHOD(ReportLevelAchievements);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
Ref<String> ResultText(const char* text) { return String::FromUtf8(text); }

Ref<GameObject> ResultChild(const Ref<Transform>& parent, const char* name)
{
    Ref<Transform> child = parent ? parent->Find(ResultText(name)) : nullptr;
    return child ? child->get_gameObject() : nullptr;
}

void SetResultRowCollider(const Ref<GoalRow>& row, bool enabled)
{
    if (Ref<ZelvoEngine::Collider> collider = row ? row->GetComponent<ZelvoEngine::Collider>() : nullptr)
        collider->set_enabled(enabled);
}

// Moves the object by the offset; home and hidden are where it was and where it goes.
void HideResultPanel(const Ref<GameObject>& target, Vector3 offset, Vector3& home, Vector3& hidden)
{
    // The position found now becomes home, so this may run only once per panel: a second call
    // would take the hidden place for home. These are world positions, unlike the local one kept
    // for lateButton.
    home = target->get_transform()->get_position();
    hidden = home + offset;
    target->get_transform()->set_position(hidden);
}

// The item key of the game data's collectible; null when there is none.
Ref<String> CollectibleItemKey()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameObject> prefab = data ? data->collectiblePrefab : nullptr;
    Ref<CollectibleItem> item = prefab ? prefab->GetComponent<CollectibleItem>() : nullptr;
    return item ? item->itemKey : nullptr;
}

void SetResultText(const Ref<GameObject>& target, const Ref<String>& text) { LabelText::Show(target, text); }

void SetResultLocalX(const Ref<GameObject>& target, float x)
{
    if (!target)
        return;
    Vector3 position = target->get_transform()->get_localPosition();
    position.x = x;
    target->get_transform()->set_localPosition(position);
}

void SetResultScaleX(const Ref<GameObject>& target, float x)
{
    if (!target)
        return;
    Vector3 scale = target->get_transform()->get_localScale();
    scale.x = x;
    target->get_transform()->set_localScale(scale);
}

void EnableResultRenderer(const Ref<GameObject>& target, bool enabled)
{
    if (Ref<ZelvoEngine::Renderer> renderer = target ? target->GetComponent<ZelvoEngine::Renderer>() : nullptr)
        renderer->set_enabled(enabled);
}

// The presentation's timeline, in seconds after the result pass: the goals panel and the title
// banner come in first, then the stars one row after another, then the jingle, the badge or the
// unlock pop-ups, the button bar and the end of the presentation, each after the last reveal.
constexpr float kGoalsPanelDelay = 1.5f;
constexpr float kTitleBannerDelay = 1.5f;
constexpr float kFirstRevealDelay = 2.0f;
// A first completion's star waits a little longer, for the completion's own bookkeeping.
constexpr float kNewCompletionPause = 0.2f;
constexpr float kRowRevealStep = 0.7f;
// A row's coin pieces fly after its star has landed, one after another.
constexpr float kFirstPieceDelay = 0.825f;
// With a star at 2.0 s and three coins, the pieces start at 2.825, 3.025 and 3.225 s.
constexpr float kPieceStep = 0.2f;
constexpr float kJingleAfterReveals = 1.0f;
constexpr float kBadgeAfterReveals = 1.0f;
constexpr float kButtonBarAfterReveals = 1.5f;
constexpr float kFinishAfterReveals = 2.0f;
}  // namespace

void LevelCompleteScreen::Construct()
{
    // Together with set_Challenges, which swaps a null list for an empty one, this lets the result
    // pass ask for the count without a null test.
    challenges = managed::New<ChallengeList>();
    BaseBehaviour::Construct();
}

void LevelCompleteScreen::set_Challenges(Ref<ChallengeList> list)
{
    challenges = list ? std::move(list) : managed::New<ChallengeList>();
}

void LevelCompleteScreen::Awake()
{
    if (timedRewardPanel)
        timedRewardPanel->set_Owner(Ref<LevelCompleteScreen>(this));
    if (lateButton)
    {
        // Home has to be read before the button is parked 1000 units up, or the place to bring it
        // back to would be lost.
        lateButtonHome = lateButton->get_transform()->get_localPosition();
        lateButton->get_transform()->set_localPosition(Vector3::get_up() * 1000.0f);
    }
}

// The children named here must exist, since the lookups are used without a null test. Star slots
// and rows lie beneath the goals panel, so that panel is found first.
void LevelCompleteScreen::FindPanels()
{
    const Ref<Transform> self = get_transform();
    goalsPanel = ResultChild(self, kGoalsPanelName);
    const Ref<Transform> panel = goalsPanel->get_transform();
    completionStarSlot = ResultChild(panel, kStarSlotNames[0]);
    firstChallengeStarSlot = ResultChild(panel, kStarSlotNames[1]);
    secondChallengeStarSlot = ResultChild(panel, kStarSlotNames[2]);
    completionRow = ResultChild(panel, kRowNames[0])->GetComponent<GoalRow>();
    firstChallengeRow = ResultChild(panel, kRowNames[1])->GetComponent<GoalRow>();
    secondChallengeRow = ResultChild(panel, kRowNames[2])->GetComponent<GoalRow>();
    SetResultRowCollider(completionRow, false);
    SetResultRowCollider(firstChallengeRow, false);
    SetResultRowCollider(secondChallengeRow, false);

    buttonBar = ResultChild(self, kButtonBarName);
    // The bar waits 5 units below its place, while the goals panel and the banner wait 12 units
    // above theirs. With a home y of -3 the bar is hidden at -8.
    HideResultPanel(buttonBar, Vector3(0, -5, 0), buttonBarHome, buttonBarHidden);
    HideResultPanel(goalsPanel, Vector3(0, 12, 0), goalsPanelHome, goalsPanelHidden);
    titleBanner = ResultChild(self, kTitleBannerName);
    HideResultPanel(titleBanner, Vector3(0, 12, 0), titleBannerHome, titleBannerHidden);
}

// Shows the clock only for a timed level. Without a director the level is handled as timed and
// kNoDirectorTime is used as the finish time. The new-record mark is switched off first, so the
// early return for an untimed level leaves it off too.
void LevelCompleteScreen::ShowTime()
{
    const Ref<Transform> self = get_transform();
    Ref<GameObject> newRecord = ResultChild(self, kNewRecordName);
    newRecord->SetActive(false);
    Ref<GameObject> timeLabel = ResultChild(self, kTimeLabelName);
    Ref<GameObject> timeShadow = ResultChild(timeLabel->get_transform(), kShadowName);
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (director && !LevelResultStore::IsTimedLevel(director))
    {
        EnableResultRenderer(timeLabel, false);
        EnableResultRenderer(timeShadow, false);
        return;
    }
    // Translate moves from the current position, so a second call would lower this object by
    // another 1.4 units.
    if (Ref<GameObject> shifted = ResultChild(self, kTimedShiftName))
        shifted->get_transform()->Translate(0, -1.4f, 0);
    const float t = director ? director->get_FinishTime() : kNoDirectorTime;
    const Ref<String> shown = LevelTimerDisplay::FormatClock(t);
    SetResultText(timeLabel, shown);
    SetResultText(timeShadow, shown);

    const Ref<String> level = LevelResultStore::LevelKey();
    // A first time is a record by itself; after that only a strictly smaller time counts, so
    // equalling a best of 30 s changes nothing. HasBestTime is asked first, so BestTime is read
    // only when one exists.
    if (!LevelResultStore::HasBestTime(level) || t < LevelResultStore::BestTime(level))
    {
        ProgressStore::SetBestTime(level, t);
        newRecord->SetActive(true);
    }
    ReportTime(t);
}

// Sends the time as a whole number of hundredths, rounded down: 12.345 s becomes 1234. Anything
// under 0.01 s, negative times included, is not sent. Infinity and NaN are turned away first
// because they have no integer form.
void LevelCompleteScreen::ReportTime(float t)
{
    if (!AchievementReporter::get_IsInstantiated() || !std::isfinite(t))
        return;
    // Hundredths of a second; a time past what the board holds is reported as its largest score.
    const double hundredths = std::floor(static_cast<double>(t) * 100.0);
    if (hundredths < 1)
        return;
    // INT64_MAX has no exact double and rounds up to 2^63, so the >= test also catches the first
    // value the cast could not hold; converting an out-of-range double to an integer is undefined
    // in C++.
    const int64_t score = hundredths >= static_cast<double>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(hundredths);
    Ref<String> board = LevelContext::get_Instance() ? LevelContext::get_Instance()->GetLeaderboardId() : String::Empty();
    AchievementReporter::get_Instance()->ReportScore(
        board, score, AchievementReporter::ScoreReported::FromMethod(Ref<LevelCompleteScreen>(this), &LevelCompleteScreen::OnScoreReported));
}

namespace
{
// Entry `index` of one of the sound library's lists; null past its end or without a library.
Ref<ZelvoEngine::AudioSource> LibrarySoundAt(Ref<SoundLibrary::SoundList> SoundLibrary::*list, int32_t index)
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    // The pointer to member picks the list, so star sounds and star jingles share one range check.
    Ref<SoundLibrary::SoundList> entries = sounds ? (*sounds).*list : nullptr;
    return entries && index >= 0 && index < entries->get_Count() ? entries->get_Item(index) : nullptr;
}
}  // namespace

Ref<ZelvoEngine::AudioSource> LevelCompleteScreen::StarSound(int32_t index) { return LibrarySoundAt(&SoundLibrary::starSounds, index); }

// Schedules one piece per coin instead of a single burst. A count of zero or less schedules
// nothing. This is display only: the coins are added to the pass by the caller, so a missing
// marker or slot costs the player nothing.
void LevelCompleteScreen::SprayRewards(const Ref<GameObject>& slot, int32_t count, float delay)
{
    if (!RewardPieces::MarkerExists() || !slot)
        return;
    for (int32_t i = 0; i < count; ++i)
        RewardPieces::Spray(slot, 1, delay + kFirstPieceDelay + kPieceStep * static_cast<float>(i));
}

// One challenge row of the result pass: the challenge it shows (null when the level has none), the
// row and its star slot, its goal state before the run and the one to store, whether the run met
// the challenge, and the coins its star is worth (paid when met now, shown while not paid).
struct LevelCompleteScreen::ChallengeRowPass
{
    Ref<LevelChallenge> challenge;
    Ref<GoalRow> row;
    Ref<GameObject> slot;
    // priorState stays as read from the store. state begins equal to it and changes only when this
    // run earns or pays something, so an untouched goal is stored back as it was.
    GoalState priorState = GoalState::NotEarned;
    GoalState state = GoalState::NotEarned;
    bool done = false;
    // Its star pays the final amount rather than the challenge amount.
    bool paysFinal = false;
    int32_t reward = 0;

    bool EarnedBefore() const { return priorState != GoalState::NotEarned; }
    bool PaidBefore() const { return priorState == GoalState::RewardPaid; }
    // Its star shows: earned before or now.
    bool Held() const { return EarnedBefore() || done; }
};

// What the result pass reads first and carries from step to step: the goals' prior and present
// states, the timeline of its reveals, and the coins and pattern texts it adds up.
struct LevelCompleteScreen::ResultPass
{
    LevelResultStore::RewardAmounts amounts;
    Ref<String> level;
    LevelResultStore::PriorState prior;
    GoalState completionState = GoalState::NotEarned;
    ChallengeRowPass challengeRows[2];
    int32_t stars = 0;
    // Reveals that sound take consecutive star sounds; the last takes entry stars - 1.
    int32_t nextSound = 0;
    // The time of the current reveal. The steps read and advance it in turn, so after the
    // challenges it holds the time of the last row, from which the jingle, the badge and the
    // buttons are counted.
    float delay = kFirstRevealDelay;
    int32_t coins = 0;
    // previousPattern lists the stars held before the run and newPattern the ones it added, not
    // the new total.
    Ref<String> previousPattern, newPattern;
};

// The order of the steps matters. The panels must be found and parked before the slide-in starts,
// and the challenges are reordered before the pass binds them to rows. The stored state is read
// before RevealCompletion and StoreResults change it, or a first completion would look like a
// repeat. Stars are presented after storing because CheckStarRewards works from a total that
// includes them.
void LevelCompleteScreen::Start()
{
    HoldBannersForTitle(true);
    PrepareResultPanels();
    PutMetChallengeFirst();
    StartCoroutine(SlideInGoalsPanel(kGoalsPanelDelay));
    ResultPass pass = ReadResultPass();
    ShowGoals(pass);
    RevealCompletion(pass);
    RevealChallenges(pass);
    StoreResults(pass);
    PresentStars(pass);
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Without a director the results are still shown and stored; the collectible and the level's
    // reports are skipped.
    if (director)
        CountCollectible(director);
    FinishResultPass(pass, director);
}

void LevelCompleteScreen::PrepareResultPanels()
{
    shaking = false;
    FindPanels();
    doubleRewards = GameTimer::IsRunning();
    episodeBanner = ResultChild(get_transform(), kEpisodeBannerName);
    ShowTime();
    // A challenge star neither earned before nor met now gets no reveal, so its slot stays
    // switched off.
    completionStarSlot->SetActive(false);
    firstChallengeStarSlot->SetActive(false);
    secondChallengeStarSlot->SetActive(false);
}

// A challenge completed now takes the first row when the first one is not.
void LevelCompleteScreen::PutMetChallengeFirst()
{
    // Only the first two entries compete, and only this run counts, not stars earned earlier. With
    // A unmet, B met and C third, the order becomes B, A, C. The count is tested first, so entry 1
    // is read only when it exists.
    if (challenges->get_Count() <= 1 || !challenges->get_Item(1)->IsMet() || challenges->get_Item(0)->IsMet())
        return;
    // The list is the director's: the screen reorders a copy of its own.
    Ref<ChallengeList> reordered = managed::New<ChallengeList>();
    reordered->Add(challenges->get_Item(1));
    reordered->Add(challenges->get_Item(0));
    for (int32_t i = 2; i < challenges->get_Count(); ++i)
        reordered->Add(challenges->get_Item(i));
    challenges = reordered;
}

LevelCompleteScreen::ResultPass LevelCompleteScreen::ReadResultPass()
{
    ResultPass pass;
    pass.amounts = LevelResultStore::ReadRewardAmounts(doubleRewards);
    pass.level = LevelResultStore::LevelKey();
    ChallengeRowPass& first = pass.challengeRows[0];
    ChallengeRowPass& second = pass.challengeRows[1];
    first.row = firstChallengeRow;
    first.slot = firstChallengeStarSlot;
    second.row = secondChallengeRow;
    second.slot = secondChallengeStarSlot;
    for (int32_t i = 0; i < 2; ++i)
    {
        ChallengeRowPass& row = pass.challengeRows[i];
        // A level with fewer than two challenges leaves a null here, and entries past the second
        // get no row.
        row.challenge = challenges->get_Count() > i ? challenges->get_Item(i) : nullptr;
        row.done = row.challenge && row.challenge->IsMet();
    }
    // The states are asked for in row order, after any reordering. StoreResults must pass the
    // challenges in the same order, or the states would be stored under the wrong goals.
    pass.prior = LevelResultStore::ReadPriorState(pass.level, first.challenge, second.challenge);
    pass.completionState = pass.prior.states.completion;
    first.priorState = first.state = pass.prior.states.first;
    second.priorState = second.state = pass.prior.states.second;
    // The first row's star pays the final amount once the second's is paid; the second's pays the
    // challenge amount only when met now with the first neither met nor paid.
    const bool firstPaid = first.PaidBefore() || first.done;
    first.paysFinal = second.PaidBefore();
    // With nothing paid before and both met now, the first pays the challenge amount and the
    // second the final one. If only the second is met, it pays the challenge amount. If only the
    // first is met, it pays the challenge amount and the second, still open, shows the final
    // amount as its offer.
    second.paysFinal = !second.done || firstPaid;
    for (ChallengeRowPass& row : pass.challengeRows)
        row.reward = row.paysFinal ? pass.amounts.final : pass.amounts.challenge;
    return pass;
}

// The goals panel's board holds the rows shown, from the first down to `lastRow`, and no empty rows.
void LevelCompleteScreen::FitGoalsBoard(const Ref<GoalRow>& lastRow)
{
    const Ref<Transform> board = goalsPanel->get_transform()->Find(ResultText(kGoalsBoardName));
    const Ref<NinePieceFrame> frame = board ? board->GetComponent<NinePieceFrame>() : nullptr;
    if (!frame)
        return;
    // When only the completion row shows, both edges come from it and lie twice kGoalsBoardMargin
    // apart.
    frame->FitHeight(completionRow->get_transform()->get_localPosition().y + kGoalsBoardMargin,
                     lastRow->get_transform()->get_localPosition().y - kGoalsBoardMargin);
}

void LevelCompleteScreen::ShowGoals(ResultPass& pass)
{
    const LevelResultStore::PriorState& prior = pass.prior;
    const ChallengeRowPass& first = pass.challengeRows[0];
    const ChallengeRowPass& second = pass.challengeRows[1];
    GoalRow::ShowGoal(completionRow, completionGoal);
    for (const ChallengeRowPass& row : pass.challengeRows)
        if (row.challenge)
            GoalRow::ShowGoal(row.row, row.challenge);
    // A row without a challenge would be an empty bar with a star that cannot be earned.
    for (const ChallengeRowPass& row : pass.challengeRows)
        row.row->get_gameObject()->SetActive(row.challenge != nullptr);
    FitGoalsBoard(second.challenge ? second.row : first.challenge ? first.row : completionRow);

    // A completion reward of zero leaves the goal Earned, so it is not recorded as paid.
    if (!prior.paidStar)
        pass.completionState = pass.amounts.completion > 0 ? GoalState::RewardPaid : GoalState::Earned;
    pass.stars = 1;
    int32_t soundingReveals = 1;
    for (const ChallengeRowPass& row : pass.challengeRows)
    {
        pass.stars += row.Held() ? 1 : 0;
        soundingReveals += row.done ? 1 : 0;
    }
    // Sounds are dealt so that the last sounding reveal gets entry stars - 1. With the first
    // challenge held from before and only the second met now, stars is 3 and two reveals sound, so
    // counting starts at 1: completion takes 1, the silent first row takes none and the second row
    // takes 2.
    pass.nextSound = pass.stars - soundingReveals;
    pass.previousPattern = ResultText(prior.completedBefore ? kPatternCompleted : kPatternNew);
    pass.newPattern = ResultText(prior.completedBefore ? kPatternNew : kPatternCompleted);
}

// The completion star, shown again or revealed as new, and its payment.
void LevelCompleteScreen::RevealCompletion(ResultPass& pass)
{
    // completedBefore decides how the star appears, and paidStar further down decides whether it
    // pays. They are tested separately, so a level completed earlier but not yet paid still gets
    // its coins now.
    if (pass.prior.completedBefore)
    {
        StartCoroutine(RevealStar(completionRow, completionStarSlot, true, StarSound(pass.nextSound++),
                                  ResultText(kStarClips[0]), pass.delay));
    }
    else
    {
        RecordLevelCompletion();
        pass.delay += kNewCompletionPause;
        StartCoroutine(QueueStarReveal(completionRow, completionStarSlot, StarSound(pass.nextSound++),
                                       ResultText(kStarClips[0]), pass.delay));
        LevelResultStore::MarkCompleted(pass.level);
    }
    if (!pass.prior.paidStar)
    {
        rewardFlags |= kPaidCompletion;
        // Plain assignment works because this is the first payment of the pass; the challenge rows
        // add to it later.
        pass.coins = pass.amounts.completion;
        SprayRewards(completionStarSlot, pass.amounts.completion, pass.delay);
    }
    GoalRow::SetReward(completionRow, !pass.prior.paidStar, pass.amounts.completion, true);
    pass.delay += kRowRevealStep;
}

// One challenge row: its star, its payment, its goal state and the reward it shows.
void LevelCompleteScreen::RevealChallengeRow(ResultPass& pass, int32_t index)
{
    ChallengeRowPass& challengeRow = pass.challengeRows[index];
    const Ref<GoalRow>& row = challengeRow.row;
    const Ref<GameObject>& slot = challengeRow.slot;
    const bool earned = challengeRow.EarnedBefore();
    const bool paid = challengeRow.PaidBefore();
    const bool done = challengeRow.done;
    const int32_t amount = challengeRow.reward;
    bool paidNow = false;
    // Three cases: a star held before is shown again, with a sound only if the challenge was met
    // again; one met for the first time is queued as new; otherwise nothing is revealed.
    if (earned)
    {
        StartCoroutine(RevealStar(row, slot, done, done ? StarSound(pass.nextSound) : nullptr,
                                  ResultText(kStarClips[index + 1]), pass.delay));
        // Advanced only for a reveal that sounds, which keeps to the numbering worked out in
        // ShowGoals.
        if (done)
            ++pass.nextSound;
        pass.previousPattern = pass.previousPattern + ResultText(kPatternRows[index]);
    }
    else if (done)
    {
        StartCoroutine(QueueStarReveal(row, slot, StarSound(pass.nextSound++), ResultText(kStarClips[index + 1]),
                                       pass.delay));
        pass.newPattern = pass.newPattern + ResultText(kPatternRows[index]);
    }
    // Payment hangs on the paid state, not on whether the star is new, so a challenge earned
    // earlier without payment pays when it is met again.
    if (done && !paid)
    {
        // The flag is set even when the amount is zero; only an amount of at least 1 sprays pieces
        // and marks the goal paid.
        rewardFlags |= challengeRow.paysFinal ? kPaidFinal : kPaidChallenge;
        pass.coins += amount;
        if (amount >= 1)
            SprayRewards(slot, amount, pass.delay);
        paidNow = amount >= 1;
    }
    // A goal not met now, or already paid, keeps the state it was read with. Met with an amount of
    // 0 it becomes Earned, so a later run can still pay it.
    if (done && (!earned || !paid))
        challengeRow.state = paidNow || paid ? GoalState::RewardPaid : GoalState::Earned;
    // No reward shows for a challenge the level does not have.
    GoalRow::SetReward(row, challengeRow.challenge && !paid, paid ? 0 : amount, true);
}

void LevelCompleteScreen::RevealChallenges(ResultPass& pass)
{
    // Both calls draw on the same sound counter and clock, so the first row must go first. No step
    // is added after the second row, which leaves pass.delay on the last reveal.
    RevealChallengeRow(pass, 0);
    pass.delay += kRowRevealStep;
    RevealChallengeRow(pass, 1);
}

// Goal states, coins and the star count go to the store together and are saved once, so no crash
// between them can keep a goal marked paid without its coins.
void LevelCompleteScreen::StoreResults(const ResultPass& pass)
{
    // Read before storing, because the new result may be what opens the bonus level. Only a change
    // from closed to open sets bonusLevelUnlocked, so one that was open already is not announced
    // again.
    const bool openBefore = LevelResultStore::IsGroupBonusOpen();
    const ChallengeRowPass& first = pass.challengeRows[0];
    const ChallengeRowPass& second = pass.challengeRows[1];
    LevelResultStore::GoalStates states;
    states.completion = pass.completionState;
    states.first = first.state;
    states.second = second.state;
    // The coins are only what this run pays, while the star count is the number the level now
    // holds, old ones included.
    LevelResultStore::StoreResult(pass.level, first.challenge, second.challenge, states, pass.coins, pass.stars);
    bonusLevelUnlocked = LevelResultStore::IsGroupBonusOpen() && !openBefore;
    LevelCompleteReports::CoinsEarned(pass.coins);
}

// The star count's jingle, the title banner, and the unlock popups or else the star badge.
void LevelCompleteScreen::PresentStars(ResultPass& pass)
{
    const LevelResultStore::PriorState& prior = pass.prior;
    // Jingles are indexed from zero by star count: one star plays entry 0, three stars play entry
    // 2.
    StartCoroutine(PlayStarCountJingle(LibrarySoundAt(&SoundLibrary::starJingles, pass.stars - 1), pass.delay + kJingleAfterReveals));
    StartCoroutine(ShowTitleBanner(kTitleBannerDelay, pass.delay - kTitleBannerDelay));
    // Only stars gained now count here, unlike pass.stars; a challenge met again adds none.
    int32_t newStars = prior.completedBefore ? 0 : 1;
    for (const ChallengeRowPass& row : pass.challengeRows)
        newStars += !row.EarnedBefore() && row.done ? 1 : 0;
    if (const int32_t reward = CheckStarRewards(newStars); reward != 0)
        starRewardId = reward;
    if (!ShowUnlockPopups(pass.delay))
        StartCoroutine(ShowStarBadge(pass.stars, true, pass.delay + kBadgeAfterReveals));
}

// The level's collectible, when its goal carries one, and the achievements of collecting them all.
void LevelCompleteScreen::CountCollectible(const Ref<GameplayDirector>& director)
{
    Ref<GameObject> tagged = GameObject::FindGameObjectWithTag(ResultText(kGoalTag));
    if (tagged && tagged->get_transform()->Find(ResultText(kCollectibleChildName)))
    {
        // Without an item key in the game data the collectible still counts, but adds no item.
        if (const Ref<String> item = CollectibleItemKey(); !managed::IsNullOrEmpty(item))
        {
            ProgressStore::AddItems(item, 1);
            LevelCompleteReports::ItemGranted(item, ResultText(LevelCompleteReports::kLevelCompleteSource), 1);
        }
        // Raised before the comparison below, so the collectible of this very run can complete the
        // set.
        ++director->itemsCollected;
    }
    // A total of zero would satisfy the comparison below at once; such a level gets neither the
    // achievements nor the counter.
    if (director->itemsTotal <= 0)
        return;
    if (director->itemsCollected >= director->itemsTotal && AchievementReporter::get_IsInstantiated())
    {
        AchievementReporter::get_Instance()->ReportProgress(ResultText(LevelCompleteReports::kAllCollectiblesAchievement), 100);
        Ref<Contraption> contraption = director->get_Contraption();
        // Starts true, so a level without a challenge of the collectible kind passes. One unmet
        // challenge of that kind turns it false, and other kinds are ignored.
        bool allKind4 = true;
        for (int32_t i = 0; i < challenges->get_Count(); ++i)
            if (challenges->get_Item(i)->kind == kCollectibleChallengeKind && !challenges->get_Item(i)->IsMet())
                allKind4 = false;
        if (contraption && LevelResultStore::HasBoost2(contraption) && allKind4)
            AchievementReporter::get_Instance()->ReportProgress(ResultText(LevelCompleteReports::kCollectiblesBoostAchievement), 100);
    }
    ShowCollectibleCount();
}

// The button bar and the presentation's end, the level's reports, and the video offer button.
void LevelCompleteScreen::FinishResultPass(const ResultPass& pass, const Ref<GameplayDirector>& director)
{
    StartCoroutine(ShowButtonBar(pass.delay + kButtonBarAfterReveals));
    StartCoroutine(FinishPresentation(pass.delay + kFinishAfterReveals));
    if (director)
    {
        ReportLevelComplete(pass.previousPattern, pass.newPattern);
        if (AchievementReporter::get_IsInstantiated())
            ReportLevelAchievements();
    }
    // Held covers earlier runs as well as this one, so a time challenge won once keeps the extra
    // button away.
    bool timeChallengeHeld = false;
    for (const ChallengeRowPass& row : pass.challengeRows)
        timeChallengeHeld = timeChallengeHeld || (row.challenge && row.challenge->kind == kTimeChallengeKind && row.Held());
    ConfigureExtraButton(timeChallengeHeld);
}

// Shows the video offer button or hides it. Shown, it needs room, so the bar's home and the
// neighbouring button are shifted; when the offer is gone, an earlier shift is undone. The bar
// object itself is not moved here, only buttonBarHome.
void LevelCompleteScreen::ConfigureExtraButton(bool timeChallengeHeld)
{
    if (timeChallengeHeld)
    {
        if (extraButton)
            extraButton->SetActive(false);
        return;
    }
    if (!extraButton)
        return;
    const bool available = VideoOfferAvailable::IsAvailable(SceneRefs::GetGameplayDirector());
    if (!available)
    {
        // Only an earlier shift is undone; without this test, saved values that were never filled
        // in would be written.
        if (layoutShifted)
        {
            SetResultScaleX(barBackground, barBackgroundScaleX);
            buttonBarHome.x = barHomeX;
            SetResultLocalX(extraButton, extraButtonHomeX);
            SetResultLocalX(shiftedButton, shiftedButtonHomeX);
            layoutShifted = false;
        }
        extraButton->SetActive(false);
        return;
    }
    extraButton->SetActive(true);
    // Saved before anything moves, since the undo branch writes these back, so the layout must be
    // unshifted at this point. A missing object saves 0, and the setters skip a null target.
    barBackgroundScaleX = barBackground ? barBackground->get_transform()->get_localScale().x : 0;
    barHomeX = buttonBarHome.x;
    extraButtonHomeX = extraButton->get_transform()->get_localPosition().x;
    shiftedButtonHomeX = shiftedButton ? shiftedButton->get_transform()->get_localPosition().x : 0;
    Ref<LevelContext> context = LevelContext::get_Instance();
    const bool moreToPlay = context && (context->CanOfferNextLevel() || context->HasCutsceneAfterLevel());
    // With a home x of 0, the bar goes to 3.8 and the anchor to 6.7 when nothing follows the
    // level. With a next level or a cutscene to offer, the background's x scale becomes 9.5, the
    // bar goes to about 1.9 and the anchor to 10.
    float barX = buttonBarHome.x + 3.8f;
    float anchorX = 6.7f;
    if (moreToPlay)
    {
        SetResultScaleX(barBackground, 9.5f);
        barX = buttonBarHome.x + 1.901508f;
        anchorX = 10;
    }
    if (shiftedButton)
        SetResultLocalX(shiftedButton, shiftedButtonHomeX - 3.8f);
    SetResultLocalX(extraAnchor, anchorX);
    buttonBarHome.x = barX;
    SetResultLocalX(extraButton, -2.111713f);
    layoutShifted = true;
}

void LevelCompleteScreen::HoldBannersForTitle(bool hold)
{
    // This keeps holds and releases paired: asking again for the present state neither holds nor
    // releases twice. Start takes the hold, and it lasts until a call with false.
    if (hold == m_HoldingBanners)
        return;
    m_HoldingBanners = hold;
    if (hold)
        AchievementPopup::HoldBanners();
    else
        AchievementPopup::ReleaseBanners();
}

void LevelCompleteScreen::RecordLevelCompletion()
{
    LevelResultStore::RecordFirstCompletion(*this);
    LevelCompleteReports::FirstCompletion(LevelResultStore::LevelKey());
}

// Finds the reward whose threshold this run crossed, above the old total and not above the new
// one. With 20 stars now and 3 of them new, thresholds 18, 19 and 20 qualify, while 17 was passed
// earlier. The highest wins across the unlocked groups, and between equal thresholds the first
// found stays. With no new stars the range is empty and the result is 0.
int32_t LevelCompleteScreen::CheckStarRewards(int32_t newStars)
{
    const int32_t total = LevelResultStore::TotalStars();
    int32_t result = 0;
    int32_t best = 0;
    for (int32_t g = 0; starRewardGroups && g < starRewardGroups->get_Count(); ++g)
    {
        Ref<StarRewardGroup> group = starRewardGroups->get_Item(g);
        if (!group || !group->thresholds || !ProgressStore::IsLevelUnlocked(group->name))
            continue;
        for (int32_t i = 0; i < group->thresholds->get_Count(); ++i)
        {
            Ref<StarRewardThreshold> t = group->thresholds->get_Item(i);
            if (t && total - newStars < t->stars && t->stars <= total && t->stars > best)
            {
                result = t->rewardId;
                best = t->stars;
                // Group and result change together, so when the result is not 0 the group reported
                // below is the one that owns it.
                starRewardGroup = group;
            }
        }
    }
    if (result != 0)
        LevelCompleteReports::StarRewardUnlocked(LevelResultStore::LevelKey(), starRewardGroup->name, managed::Int32::ToString(result));
    return result;
}

void LevelCompleteScreen::ShowCollectibleCount()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Transform> counter = TransformSearch::FindDeep(get_transform(), ResultText(kCollectibleCountName));
    if (!counter || !director)
        return;
    counter->get_gameObject()->SetActive(director->itemsCollected > 0);
    const Ref<String> text = ResultText(kCollectibleCountPrefix) + managed::Int32::ToString(director->itemsCollected);
    // The argument true takes in inactive children, so the texts are found even when the counter
    // has just been switched off. At most the first two are changed.
    auto meshes = counter->GetComponentsInChildren<ZelvoEngine::TextMesh>(true);
    for (int32_t i = 0; i < meshes->GetLength() && i < 2; ++i)
        meshes->Data()[i]->set_text(text);
}
}  // namespace Game
