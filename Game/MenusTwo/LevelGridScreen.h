#pragma once
// LevelGridScreen: one episode's level selection: a horizontally paged grid of level buttons (15 a
// page, rows of 5, an episode of fewer levels in one centred row) with page dots, swipe paging that
// glides to the chosen page and a remembered page, and three cut-scene buttons before, inside and
// after the grid. At start it hands the episode (levels, bonus thresholds, cut-scenes) to the level
// context. Its buttons show whether a level is open, its stars and, for a locked bonus level, the
// stars its group still needs.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Levels/LevelCatalog.h"
#include "Game/MenusTwo/PageTurning.h"
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class UnlockableReveal;
// A scene played once, before the first level the player opens.
class IntroGate final : public managed::Object
{
    MANAGED_CLASS(IntroGate, managed::Object)
public:
    bool enabled = false;
    managed::Ref<managed::String> scene;
    managed::Ref<managed::String> seenKey;
};

class LevelGridScreen : public BaseBehaviour
{
    MANAGED_CLASS(LevelGridScreen, BaseBehaviour)
public:
    using LevelEntries = managed::List<managed::Ref<LevelInfo>>;
    using Thresholds = managed::List<int32_t>;
    using DotList = managed::List<managed::Ref<TwoStateSwitch>>;

    static constexpr const char* kContentChild = "Grid";
    static constexpr const char* kDotContainer = PageTurning::kDotContainer;
    static constexpr const char* kButtonName = "LevelButton";
    static constexpr const char* kPageKeySuffix = "_page";
    static constexpr const char* kPendingUnlockKey = "locked_notice";
    static constexpr const char* kOfferedSuffix = "_offered";
    static constexpr const char* kLevelMessage = "PlayLevelAt";
    static constexpr const char* kBonusMessage = "PlayLevelEntry";
    static constexpr const char* kIntroMessage = "PlayIntroCutscene";
    static constexpr const char* kMidMessage = "PlayMidCutscene";
    static constexpr const char* kLevelPressedEvent = "level_pressed";
    static constexpr const char* kScreenEvent = "level_grid_shown";
    static constexpr const char* kFallbackLabel = "?";
    static constexpr const char* kBonusLabels[9] = {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"};
    // Children of a level button.
    static constexpr const char* kLabelChild = "Label";
    static constexpr const char* kLockChild = "Lock";
    static constexpr const char* kBonusMarkChild = "BonusMark";
    static constexpr const char* kStarRowChild = "StarRow";
    static constexpr const char* kGlowChild = "Glow";
    static constexpr const char* kRequirementChild = "Requirement";
    static constexpr const char* kRequirementSeparator = "/";
    static constexpr int32_t kColumns = 5;
    static constexpr float kButtonDepth = 20.0f;
    static constexpr float kGlideRate = 4.0f;

    managed::Ref<ZelvoEngine::GameObject> levelButtonPrefab;
    managed::Ref<ZelvoEngine::GameObject> bonusButtonPrefab;
    int32_t levelsPerPage = 15;
    int32_t episodeIndex = 0;
    managed::Ref<UiWidget> introCutsceneButton;
    managed::Ref<UiWidget> midCutsceneButton;
    int32_t midCutscenePage = 0;
    managed::Ref<UiWidget> endCutsceneButton;
    managed::Ref<ZelvoEngine::GameObject> prevArrow;
    managed::Ref<ZelvoEngine::GameObject> nextArrow;
    managed::Ref<ZelvoEngine::GameObject> separatorPrefab;
    managed::Ref<ZelvoEngine::GameObject> pageDotPrefab;
    managed::Ref<ZelvoEngine::GameObject> groupUnlockEffectPrefab;
    bool hasSecondSeparator = false;
    bool hasThirdSeparator = false;
    managed::Ref<IntroGate> introGate = managed::New<IntroGate>();
    managed::Ref<LevelEntries> levels = managed::New<LevelEntries>();
    managed::Ref<Thresholds> bonusStarThresholds = managed::New<Thresholds>();
    managed::Ref<DotList> pageDots = managed::New<DotList>();
    int32_t page = 0;
    int32_t pageCount = 0;
    ZelvoEngine::Vector2 pressStart;
    ZelvoEngine::Vector2 pressLast;
    managed::Ref<ZelvoEngine::Transform> content;
    float scrollMax = 0;
    float scrollMin = 0;
    bool dragging = false;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    managed::Ref<ZelvoEngine::Camera> camera;
    managed::Ref<ZelvoEngine::GameObject> leftMarker;
    managed::Ref<ZelvoEngine::GameObject> separatorMarker;
    bool levelChosen = false;
    // The remembered page's key, made once (the frames read it).
    managed::Ref<managed::String> pageKey;

    managed::Ref<LevelEntries> get_Levels() { return levels; }
    void set_Levels(managed::Ref<LevelEntries> value) { levels = std::move(value); }
    managed::Ref<Thresholds> get_BonusStarThresholds() { return bonusStarThresholds; }
    void set_BonusStarThresholds(managed::Ref<Thresholds> value) { bonusStarThresholds = std::move(value); }
    int32_t get_EpisodeIndex() const { return episodeIndex; }
    managed::Ref<managed::String> GetIntroCutsceneScene() { return SceneOf(introCutsceneButton); }
    managed::Ref<managed::String> GetMidCutsceneScene() { return SceneOf(midCutsceneButton); }
    managed::Ref<managed::String> GetEndCutsceneScene() { return SceneOf(endCutsceneButton); }

    // The pages a number of levels fills (a partial last page counts; never negative).
    static int32_t PageCountFor(int32_t levelCount, int32_t perPage);
    // Numbers for the regular levels (bonus levels skipped), the bonus labels for the bonus levels
    // of the first nine groups, and a fixed text beyond.
    static managed::Ref<managed::String> GetLevelLabel(int32_t index);
    static float CellWidth();
    int32_t GetShownPage();
    float GetGridLeftEdge();

    void Start();
    void Update();
    void OnEnable();
    void OnDisable();
    void OnApplicationPause(bool paused);
    void NextPage();
    void PrevPage();
    void LayOut(int32_t shownPage);
    void CreatePageDots();
    void BuildLevelButtons();
    void OnButtonEvent(int32_t code);
    void OnAxis(float x);

    // The buttons' messages.
    void PlayLevelAt(managed::Ref<managed::String> index);
    void PlayLevelEntry(managed::Ref<managed::String> index);
    void PlayIntroCutscene();
    void PlayMidCutscene(int32_t value);
    void PlayEndCutscene();
    void ShowUnlockProgress();
    void ReportScreen();

    static bool IsSceneOffered(const managed::Ref<managed::String>& scene);
    static managed::Ref<managed::String> PageKey();
    // The first argument of a button's binding when it is a text; null otherwise.
    static managed::Ref<managed::String> SceneOf(const managed::Ref<UiWidget>& button);

private:
    // The columns the grid's buttons fill: a row of kColumns, or fewer for fewer buttons.
    int32_t ColumnCount();
    float WorldX(float screenX);
    bool PlayableAt(int32_t index);
    bool CompletedLevelAt(int32_t index);
    void RefreshDots();
    void SetUpOpenButton(const managed::Ref<ZelvoEngine::GameObject>& button, int32_t index, bool bonus);
    void SetUpLockedButton(const managed::Ref<ZelvoEngine::GameObject>& button, int32_t index, bool showStars);
    void PlaceSeparator(int32_t buttonIndex);
    void UpdateCutsceneButtons(int32_t lastOpen);
    void FollowPointer();
    void PlaceSideButtons();
    bool ValidIndex(const managed::Ref<managed::String>& text, int32_t& index);
    managed::IEnumerator PlayGroupUnlockEffect();
    // A button's "Reveal" marker: kept under the level's marker key, it plays once when a level
    // opened by the one before first shows open; locked buttons, the first level and completed
    // levels show none.
    void SetUpReveal(const managed::Ref<ZelvoEngine::GameObject>& button, int32_t index, bool open);
    managed::IEnumerator RevealNextFrame(managed::Ref<UnlockableReveal> marker);
};
}  // namespace Game
