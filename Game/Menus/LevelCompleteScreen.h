#pragma once
// LevelCompleteScreen: the panel shown when the player finishes a level. Its first activation works
// out the run's result (time, best time, the three stars), pays the coin rewards of newly earned
// stars, records the result in the progress store (one save for all of it), decides which unlock to
// announce and schedules the timed presentation: slide-ins, star reveals with a camera shake, the
// star badge, the unlock pop-ups and the button bar. Its buttons go to the next level, replay the
// level or go back.
//
// LevelCompleteScreen.cpp holds the result pass, LevelCompletePresentation.cpp the coroutines and
// the button bar, LevelCompleteActions.cpp the buttons, the back key and the reports.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class AudioSource;
}

namespace Game
{
class GameplayDirector;
class GoalRow;
class LevelChallenge;
class TimedRewardPanel;

// One star-total reward: reached when the player's star total passes `stars`.
class StarRewardThreshold final : public managed::Object
{
    MANAGED_CLASS(StarRewardThreshold, managed::Object)
public:
    int32_t stars = 0;
    int32_t rewardId = 0;
    managed::Ref<managed::String> rewardName;
};

// A group of star-total rewards; it is active while the unlocked flag under its name is set.
class StarRewardGroup final : public managed::Object
{
    MANAGED_CLASS(StarRewardGroup, managed::Object)
public:
    managed::Ref<managed::String> name;
    managed::Ref<managed::String> title;
    managed::Ref<managed::String> target;
    managed::Ref<managed::List<managed::Ref<StarRewardThreshold>>> thresholds;
};

class LevelCompleteScreen : public BaseBehaviour
{
    MANAGED_CLASS(LevelCompleteScreen, BaseBehaviour)
public:
    using ChallengeList = managed::List<managed::Ref<LevelChallenge>>;
    using SoundList = managed::List<managed::Ref<ZelvoEngine::AudioSource>>;
    using GroupList = managed::List<managed::Ref<StarRewardGroup>>;

    // Children of the screen.
    static constexpr const char* kGoalsPanelName = "GoalsPanel";
    // The goals panel's framed board, and how far its edges stand above and below the outer rows' middles.
    static constexpr const char* kGoalsBoardName = "Board";
    static constexpr float kGoalsBoardMargin = 1.0f;
    static constexpr const char* kStarSlotNames[3] = {"CompletionStar", "FirstChallengeStar", "SecondChallengeStar"};
    static constexpr const char* kRowNames[3] = {"CompletionRow", "FirstChallengeRow", "SecondChallengeRow"};
    static constexpr const char* kButtonBarName = "ButtonBar";
    static constexpr const char* kTitleBannerName = "TitleBanner";
    static constexpr const char* kEpisodeBannerName = "EpisodeBanner";
    // An episode item's child copied onto the episode banner when the episode is mastered.
    static constexpr const char* kEpisodeBadgeName = "BannerBadge";
    static constexpr const char* kNewRecordName = "NewRecord";
    static constexpr const char* kTimeLabelName = "TimeLabel";
    static constexpr const char* kShadowName = "Shadow";
    static constexpr const char* kTimedShiftName = "StarsBlock";
    static constexpr const char* kCollectibleCountName = "CollectibleCount";
    static constexpr const char* kCollectibleCountPrefix = "x";
    static constexpr const char* kBadgeHolderName = "StarBadge";
    static constexpr const char* kBadgeNames[4] = {"BadgeBase", "BadgeOne", "BadgeTwo", "BadgeThree"};
    static constexpr const char* kBadgeParticlesName = "BadgeParticles";
    static constexpr const char* kCameraHolderName = "CameraHolder";
    // A collectible that reached the goal is the goal's child of this name.
    static constexpr const char* kCollectibleChildName = "Collectible";
    // Clips.
    static constexpr const char* kStarClips[3] = {"StarReveal1", "StarReveal2", "StarReveal3"};
    static constexpr const char* kBadgeShowClip = "BadgeShow";
    static constexpr const char* kBadgeRevealClip = "BadgeReveal";
    static constexpr const char* kBadgeBaseClip = "BadgeShine";
    // Unlock pop-ups.
    static constexpr const char* kPopupRootName = "UnlockPopup";
    static constexpr const char* kPartUnlockName = "PartUnlock";
    static constexpr const char* kStarRewardUnlockName = "StarRewardUnlock";
    static constexpr const char* kContentUnlockName = "ContentUnlock";
    // The bonus-level pop-up: its holder by episode (4, 5, any other), the button playing the level,
    // the effect reset first, the opening clip's object and the burst's holder.
    static constexpr const char* kBonusPopupNames[3] = {"BonusUnlockFour", "BonusUnlockFive", "BonusUnlock"};
    static constexpr const char* kBonusButtonName = "BonusButton";
    static constexpr const char* kBonusResetName = "BonusReset";
    static constexpr const char* kBonusOpenName = "BonusOpen";
    static constexpr const char* kBonusBurstName = "BonusBurst";
    static constexpr const char* kBonusOpenClip = "Open";
    static constexpr const char* kRewardTitleName = "RewardTitle";
    static constexpr const char* kRewardButtonName = "RewardButton";
    static constexpr const char* kPopupClip = "PopupShow";
    static constexpr const char* kLoopNames[2] = {"LoopA", "LoopB"};
    static constexpr const char* kLoopClip = "Idle";
    // The reward amounts of the configuration table.
    static constexpr const char* kRewardSection = "LevelRewards";
    static constexpr const char* kCompletionRewardKey = "CompletionStar";
    static constexpr const char* kChallengeRewardKey = "ChallengeStar";
    static constexpr const char* kFinalRewardKey = "FinalStar";
    // Star patterns of the level-complete report.
    static constexpr const char* kPatternCompleted = "C";
    static constexpr const char* kPatternNew = "N";
    static constexpr const char* kPatternRows[2] = {"1", "2"};
    static constexpr const char* kContentNotice = "ContentUnlocked";
    static constexpr int32_t kTimeChallengeKind = 1;
    static constexpr int32_t kCollectibleChallengeKind = 4;
    static constexpr float kNoDirectorTime = 124.56f;
    // Button bar layouts: child names of the bar, by layout index.
    static constexpr const char* kLayoutNames[4] = {"NextLevel", "Cutscene", "Special", "LastLevel"};
    static constexpr int32_t kCutsceneMinLevels = 16;

    // Reward flags: which rewards this run paid.
    static constexpr int32_t kPaidCompletion = 1;
    static constexpr int32_t kPaidChallenge = 2;
    static constexpr int32_t kPaidFinal = 4;

    managed::Ref<ZelvoEngine::GameObject> completionStarSlot;
    managed::Ref<ZelvoEngine::GameObject> firstChallengeStarSlot;
    managed::Ref<ZelvoEngine::GameObject> secondChallengeStarSlot;
    managed::Ref<ZelvoEngine::Object> completionGoal;
    managed::Ref<ChallengeList> challenges;
    managed::Ref<GoalRow> completionRow;
    managed::Ref<GoalRow> firstChallengeRow;
    managed::Ref<GoalRow> secondChallengeRow;
    managed::Ref<ZelvoEngine::GameObject> buttonBar;
    ZelvoEngine::Vector3 buttonBarHome;
    ZelvoEngine::Vector3 buttonBarHidden;
    managed::Ref<ZelvoEngine::GameObject> goalsPanel;
    ZelvoEngine::Vector3 goalsPanelHome;
    ZelvoEngine::Vector3 goalsPanelHidden;
    managed::Ref<ZelvoEngine::GameObject> titleBanner;
    ZelvoEngine::Vector3 titleBannerHome;
    ZelvoEngine::Vector3 titleBannerHidden;
    int32_t unlockedPartKind = 0;
    int32_t starRewardId = 0;
    managed::Ref<StarRewardGroup> starRewardGroup;
    bool contentUnlocked = false;
    managed::Ref<ZelvoEngine::GameObject> episodeBanner;
    managed::Ref<ZelvoEngine::GameObject> jingleObject;
    bool bonusLevelUnlocked = false;
    bool interactive = false;
    bool doubleRewards = false;
    int32_t rewardFlags = 0;
    // Holds the episode carousel whose items lend the banner their badges.
    managed::Ref<ZelvoEngine::GameObject> episodeList;
    managed::Ref<TimedRewardPanel> timedRewardPanel;
    bool shaking = false;
    // The bar's optional video offer button and what makes room for it: the button moved left, the
    // widened background and the anchor placed beside it, each with its saved value.
    managed::Ref<ZelvoEngine::GameObject> shiftedButton;
    float shiftedButtonHomeX = 0;
    float barHomeX = 0;
    managed::Ref<ZelvoEngine::GameObject> extraButton;
    float extraButtonHomeX = 0;
    managed::Ref<ZelvoEngine::GameObject> barBackground;
    float barBackgroundScaleX = 0;
    bool layoutShifted = false;
    managed::Ref<ZelvoEngine::GameObject> extraAnchor;
    managed::Ref<ZelvoEngine::GameObject> lateButton;
    ZelvoEngine::Vector3 lateButtonHome;
    // The star-total rewards.
    managed::Ref<GroupList> starRewardGroups;
    bool m_HoldingBanners = false;

    void Construct();
    int32_t get_RewardFlags() const { return rewardFlags; }
    void set_CompletionGoal(managed::Ref<ZelvoEngine::Object> goal) { completionGoal = std::move(goal); }
    void set_Challenges(managed::Ref<ChallengeList> list);

    // The result pass.
    void Awake();
    void Start();
    void RecordLevelCompletion();
    int32_t CheckStarRewards(int32_t newStars);
    void ShowCollectibleCount();
    void OnScoreReported(bool reported) {}

    // The presentation.
    managed::IEnumerator SlideInGoalsPanel(float delay);
    managed::IEnumerator ShowTitleBanner(float firstWait, float secondWait);
    managed::IEnumerator RevealStar(managed::Ref<GoalRow> row, managed::Ref<ZelvoEngine::GameObject> slot, bool animate,
                                    managed::Ref<ZelvoEngine::AudioSource> sound, managed::Ref<managed::String> clip, float delay);
    managed::IEnumerator QueueStarReveal(managed::Ref<GoalRow> row, managed::Ref<ZelvoEngine::GameObject> slot,
                                         managed::Ref<ZelvoEngine::AudioSource> sound, managed::Ref<managed::String> clip,
                                         float delay);
    managed::IEnumerator PlayStarReveal(managed::Ref<GoalRow> row, managed::Ref<ZelvoEngine::GameObject> slot,
                                        managed::Ref<ZelvoEngine::AudioSource> sound, managed::Ref<managed::String> clip,
                                        float delay);
    managed::IEnumerator ShakeCamera(float magnitude);
    managed::IEnumerator PlayStarCountJingle(managed::Ref<ZelvoEngine::AudioSource> sound, float delay);
    managed::IEnumerator ShowStarBadge(int32_t stars, bool animate, float delay);
    bool ShowUnlockPopups(float& delay);
    managed::IEnumerator PlayBonusLevelUnlock(managed::Ref<managed::String> child, float delay);
    managed::IEnumerator PlayStarRewardUnlock(float delay);
    managed::IEnumerator PlayPartUnlock(float delay);
    managed::IEnumerator PlayContentUnlock(float delay);
    managed::IEnumerator ShowButtonBar(float delay);
    managed::IEnumerator FinishPresentation(float delay);
    void ConfigureButtonBar();
    void Reshow();
    // Fetches the special levels' bundle when needed and plays the level once it is loaded.
    static managed::IEnumerator LoadSpecialLevelWhenReady(managed::Ref<managed::String> level);

    // Buttons, keys and reports.
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    bool OnInputEvent(int32_t code);
    void OnInputKey(int32_t code) { OnInputEvent(code); }
    void OnGoalRowPressed(managed::Ref<managed::String> index);
    void PlayNextLevel();
    void ReplayLevel();
    void PlayLevel(managed::Ref<managed::String> level);
    void GoToLevelSelect();
    void PlaySpecialLevel(managed::Ref<managed::String> level);
    void PlayCutscene();
    void PlayAlternateCutscene();
    void PlayLastRecording();
    void ReportLevelComplete(managed::Ref<managed::String> previousPattern, managed::Ref<managed::String> newPattern);
    void ReportLevelAchievements();

private:
    // The steps of Start, and what they carry between them.
    struct ChallengeRowPass;
    struct ResultPass;
    void PrepareResultPanels();
    void PutMetChallengeFirst();
    ResultPass ReadResultPass();
    // The goal rows, and what the pass starts from: goal states, the star total, patterns.
    void ShowGoals(ResultPass& pass);
    void FitGoalsBoard(const managed::Ref<GoalRow>& lastRow);
    void RevealCompletion(ResultPass& pass);
    void RevealChallengeRow(ResultPass& pass, int32_t index);
    void RevealChallenges(ResultPass& pass);
    void StoreResults(const ResultPass& pass);
    void PresentStars(ResultPass& pass);
    void CountCollectible(const managed::Ref<GameplayDirector>& director);
    void FinishResultPass(const ResultPass& pass, const managed::Ref<GameplayDirector>& director);
    managed::IEnumerator Slide(managed::Ref<ZelvoEngine::GameObject> target, ZelvoEngine::Vector3 from,
                               ZelvoEngine::Vector3 to, float speed);
    managed::IEnumerator PlayUnlockPopup(managed::Ref<managed::String> effectName, int32_t item, bool contentSound, float delay);
    void FindPanels();
    void ShowTime();
    void ReportTime(float t);
    // Copies the badge of every carousel item that opens `episode` onto the episode banner.
    void CopyEpisodeBadges(const managed::Ref<managed::String>& episode);
    // Shows the video offer button when an offer is available and lays the bar out for it.
    void ConfigureExtraButton(bool timeChallengeHeld);
    // The achievement banner rests where the title does: the banners wait from the result pass until
    // the title has gone, the level's own achievements among them.
    void HoldBannersForTitle(bool hold);
    void SprayRewards(const managed::Ref<ZelvoEngine::GameObject>& slot, int32_t count, float delay);
    managed::Ref<ZelvoEngine::AudioSource> StarSound(int32_t index);
    void LogLevelChosen(managed::Ref<managed::String> chosen);
};
}  // namespace Game
