/*
 * Runs the level selection grid of one episode, with a button for each level on pages that are
 * swiped sideways. Start takes the levels and star thresholds from the catalogue, builds the
 * buttons, then lays them out around the stored page. After that, Update moves the content towards
 * the current page, except while a drag is moving it directly. Paging changes only the page number
 * and the dots, and the glide in Update follows. Button presses come back as messages carrying the
 * level index as text, which is checked before the level context is asked to play anything.
 */
#include "Game/MenusTwo/LevelGridScreen.h"

#include <cmath>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/LevelObjectVisibility.h"
#include "Game/Levels/LevelProgress.h"
#include "Game/Levels/ModalPanel.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/UnlockableReveal.h"
#include "Game/MenusTwo/FloatingMarker.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/MenusTwo/PageIndex.h"
#include "Game/MenusTwo/PageTurning.h"
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/LabelText.h"
#include "Game/Utility/PlatformUtil.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/TextMesh.h"

// An enabled gate with a seenKey makes a level press play its scene first. The key is stored as
// true at that moment, so later presses go straight to the level.
MANAGED_REGISTER(Game::IntroGate, Game::kGameImage, "", "IntroGate")
{
    builder.Serializable();
    MANAGED_FIELD(enabled);
    MANAGED_FIELD(scene);
    MANAGED_FIELD(seenKey);
}

MANAGED_REGISTER(Game::LevelGridScreen, Game::kGameImage, "", "LevelGridScreen")
{
    MANAGED_FIELD(levelButtonPrefab);
    MANAGED_FIELD(bonusButtonPrefab);
    MANAGED_FIELD(levelsPerPage);
    MANAGED_FIELD(episodeIndex);
    MANAGED_FIELD(introCutsceneButton);
    MANAGED_FIELD(midCutsceneButton);
    MANAGED_FIELD(midCutscenePage);
    MANAGED_FIELD(endCutsceneButton);
    MANAGED_FIELD(prevArrow);
    MANAGED_FIELD(nextArrow);
    MANAGED_FIELD(separatorPrefab);
    MANAGED_FIELD(pageDotPrefab);
    MANAGED_FIELD(groupUnlockEffectPrefab);
    MANAGED_FIELD(hasSecondSeparator);
    MANAGED_FIELD(hasThirdSeparator);
    MANAGED_FIELD(introGate);
    MANAGED_FIELD(levels);
    MANAGED_FIELD(bonusStarThresholds);
    MANAGED_FIELD(pageDots);
    MANAGED_FIELD(page);
    MANAGED_FIELD(pageCount);
    MANAGED_FIELD(pressStart);
    MANAGED_FIELD(pressLast);
    MANAGED_FIELD(content);
    MANAGED_FIELD(scrollMax);
    MANAGED_FIELD(scrollMin);
    MANAGED_FIELD(dragging);
    MANAGED_FIELD(screenWidth);
    MANAGED_FIELD(screenHeight);
    MANAGED_FIELD(camera);
    MANAGED_FIELD(leftMarker);
    MANAGED_FIELD(separatorMarker);
    MANAGED_FIELD(levelChosen);
    MANAGED_FIELD(pageKey);
    MANAGED_METHOD(get_Levels);
    MANAGED_METHOD(set_Levels);
    MANAGED_METHOD(get_BonusStarThresholds);
    MANAGED_METHOD(set_BonusStarThresholds);
    MANAGED_METHOD(get_EpisodeIndex);
    MANAGED_METHOD(GetIntroCutsceneScene);
    MANAGED_METHOD(GetMidCutsceneScene);
    MANAGED_METHOD(GetEndCutsceneScene);
    MANAGED_METHOD(GetLevelLabel);
    MANAGED_METHOD(CellWidth);
    MANAGED_METHOD(GetShownPage);
    MANAGED_METHOD(GetGridLeftEdge);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(NextPage);
    MANAGED_METHOD(PrevPage);
    MANAGED_METHOD(OnButtonEvent);
    MANAGED_METHOD(OnAxis);
    MANAGED_METHOD(PlayLevelAt);
    MANAGED_METHOD(PlayLevelEntry);
    MANAGED_METHOD(PlayIntroCutscene);
    MANAGED_METHOD(PlayMidCutscene);
    MANAGED_METHOD(PlayEndCutscene);
    MANAGED_METHOD(ShowUnlockProgress);
    MANAGED_METHOD(ReportScreen);
    MANAGED_METHOD(PlayGroupUnlockEffect);
    MANAGED_METHOD(RevealNextFrame);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Mathf;
using ZelvoEngine::Screen;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
// Literals as script strings, each made once: a start looks children up by name many times.
Ref<String> GridText(const char* text) { return ProgressKeys::KeyText(text); }

// The first three names are the plain stars and the last three the same stars in the paid style,
// so star k and its paid twin are k and k + 3.
const char* const kGridStarChildren[6] = {"Star0", "Star1", "Star2", "Star3", "Star4", "Star5"};

Ref<GameObject> GridChild(const Ref<GameObject>& parent, const char* name)
{
    Ref<Transform> child = parent->get_transform()->Find(GridText(name));
    return child ? child->get_gameObject() : nullptr;
}

// A prefab without the named child is passed over silently, so ordinary and bonus buttons may have
// different children.
void SetGridChildActive(const Ref<GameObject>& parent, const char* name, bool active)
{
    if (Ref<GameObject> child = GridChild(parent, name))
        child->SetActive(active);
}

// The rules of the level catalogue, when the level context knows this episode; without it only the
// first level is open.
bool GridCatalogHas(int32_t episode)
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<GameDataRegistry> data = context ? context->gameData : nullptr;
    // The callers test this before they ask LevelProgress about an episode, so an index outside
    // the catalogue never gets that far.
    return data && data->episodes && episode >= 0 && episode < data->episodes->get_Count();
}

Ref<String> GridIndexText(int32_t index) { return managed::Int32::ToString(index); }
}  // namespace

// Rounds up, so a partly filled page counts as a page: 31 levels at 15 per page give (31 + 14) /
// 15 = 3. No levels give 0 pages, and a page size below 1 counts as 15.
int32_t LevelGridScreen::PageCountFor(int32_t levelCount, int32_t perPage)
{
    if (levelCount <= 0)
        return 0;
    const int32_t size = perPage > 0 ? perPage : 15;
    return (levelCount + size - 1) / size;
}

// Each fifth level is a bonus level with a label of its own, and the ordinary levels are numbered
// as if the bonus ones were not there. Index 3 is n = 4 and shows 4, index 4 is the first bonus
// label, and index 5 is n = 6 and shows 6 - 1 = 5.
Ref<String> LevelGridScreen::GetLevelLabel(int32_t index)
{
    const int32_t n = index + 1;
    if (n % 5 != 0)
        return GridIndexText(n - n / 5);
    // The bounds keep the lookup inside the bonus labels: the last index to pass is 44, which
    // reads entry 8. Index 49 gets the fallback label, as does index -1, whose n of 0 also divides
    // by 5.
    if (n >= 5 && index <= 48)
        return GridText(kBonusLabels[n / 5 - 1]);
    return GridText(kFallbackLabel);
}

// The distance between neighbouring buttons in screen pixels. At 1024 by 768 it is 1024 / 7, about
// 146. On a wide screen the height sets the limit: at 2048 by 768 a seventh of the width would be
// about 293, and the result is 160.
float LevelGridScreen::CellWidth()
{
    const float w = static_cast<float>(Screen::get_width());
    const float h = static_cast<float>(Screen::get_height());
    return Mathf::Clamp(w / 7.0f, w * 80.0f / 1024.0f, h * 160.0f / 768.0f);
}

Ref<String> LevelGridScreen::PageKey() { return PageTurning::PageKey(kPageKeySuffix); }

bool LevelGridScreen::IsSceneOffered(const Ref<String>& scene)
{
    return scene && ProgressStore::GetInt(scene + GridText(kOfferedSuffix), 0, ProgressStore::LocalStore, nullptr) == 1;
}

// Reads the scene name a cutscene button carries as its first bound parameter. A missing button,
// binding or parameter gives null, and so does a first parameter that is not a string;
// IsSceneOffered takes that null as not offered.
Ref<String> LevelGridScreen::SceneOf(const Ref<UiWidget>& button)
{
    Ref<UiBinding> binding = button ? button->get_Binding() : nullptr;
    if (!binding || !binding->parameters || binding->parameters->get_Count() == 0)
        return nullptr;
    const Ref<ParamValue>& argument = binding->parameters->get_Item(0);
    return argument->parameterType.Get() == managed::TypeObjectOf<String>() ? argument->stringValue : nullptr;
}

// The grid's levels are the catalogue episode's (taken in Start), so its count bounds the index; a
// bonus level whose group has no stored threshold stays locked.
bool LevelGridScreen::PlayableAt(int32_t index)
{
    // The first level is open even when the catalogue does not know the episode.
    if (index == 0)
        return true;
    if (index < 0 || index >= levels->get_Count() || !GridCatalogHas(episodeIndex))
        return false;
    // The group number indexes the thresholds: index 9 is the bonus level of group 1 and needs at
    // least two stored thresholds.
    if ((index + 1) % 5 == 0 && index / 5 >= bonusStarThresholds->get_Count())
        return false;
    return LevelProgress::IsLevelPlayable(episodeIndex, index);
}

bool LevelGridScreen::CompletedLevelAt(int32_t index)
{
    return index >= 0 && index < levels->get_Count() && GridCatalogHas(episodeIndex) && LevelProgress::IsLevelCompleted(episodeIndex, index);
}

// World x of a screen x in pixels. Callers also pass points outside the screen, such as the centre
// of a later page at page * w + w / 2. The camera must be set; Start and Update stop before such
// calls when it is missing.
float LevelGridScreen::WorldX(float screenX) { return camera->ScreenToWorldPoint(Vector3(screenX, 0, 0)).x; }

int32_t LevelGridScreen::GetShownPage()
{
    const float edge = -WorldX(static_cast<float>(Screen::get_width()));
    const float shown = edge != 0 ? content->get_localPosition().x / edge : 0.0f;
    return Mathf::Clamp(Mathf::RoundToInt(shown), 0, pageCount);
}

// An episode of fewer levels than a row fills fewer columns, so that its row centres on the screen.
int32_t LevelGridScreen::ColumnCount()
{
    const int32_t buttons = content ? content->get_childCount() : 0;
    return buttons < 1 ? 1 : (buttons < kColumns ? buttons : kColumns);
}

// World x of a point beside the first column of a row of five: four cell widths span the five
// button centres, and half of the remaining width lies to their left. At 1024 by 768 the column is
// at about (1024 - 585) / 2 = 219 pixels. The side distance follows the same rule as in
// PlaceSideButtons, and the camera must already be set.
float LevelGridScreen::GetGridLeftEdge()
{
    const float w = static_cast<float>(Screen::get_width());
    const float h = static_cast<float>(Screen::get_height());
    const float aspect = w / h;
    const float side = aspect < 1.45f ? 4.0f * (aspect / 1.45f) : 4.0f;
    return camera->ScreenToWorldPoint(Vector3((w - 4.0f * CellWidth()) * 0.5f, 0.75f * h, 0)).x - side;
}

void LevelGridScreen::Start()
{
    if (TimeScaleControl::IsPaused())
        TimeScaleControl::SetPaused(false);
    pageKey = PageKey();
    page = PageTurning::StoredPage(pageKey, 0);
    const Ref<String> pendingKey = GridText(kPendingUnlockKey);
    if (ProgressStore::Store && ProgressStore::GetBool(pendingKey, false, ProgressStore::LocalStore, nullptr))
    {
        // The mark is deleted before the display is asked for, so one pending unlock is announced
        // once and not again at the next start.
        ProgressStore::DeleteKey(pendingKey, ProgressStore::LocalStore);
        LevelObjectVisibility::ShowWhenSingletonReady();
    }
    if (!camera)
        camera = CameraUtil::FindTaggedCamera();
    // The lists are filled as new copies, so the screen does not hold the catalogue's own lists.
    // When the catalogue does not know the episode, the levels and thresholds already in the
    // fields stay in use.
    if (GridCatalogHas(episodeIndex))
    {
        Ref<LevelList> episode = LevelContext::GetGameData()->episodes->get_Item(episodeIndex);
        levels = managed::New<LevelEntries>();
        levels->AddRange(episode->content);
        bonusStarThresholds = managed::New<Thresholds>();
        bonusStarThresholds->AddRange(episode->collectibleRequirements);
    }
    // This has to come before the layout, which divides by levelsPerPage and takes remainders of
    // it.
    if (levelsPerPage < 1)
        levelsPerPage = 15;
    pageCount = PageCountFor(levels->get_Count(), levelsPerPage);
    content = get_transform()->Find(GridText(kContentChild));
    screenWidth = Screen::get_width();
    screenHeight = Screen::get_height();
    // A stored page past the last opens the last (a save from a longer episode, or a damaged one).
    page = PageIndex::Clamp(page, pageCount);
    // The context is handed this screen only now, after the levels, the thresholds and the page
    // are settled.
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->SetEpisodeFromGrid(Ref<LevelGridScreen>(this));
    if (!camera || !content)
        return;
    // The order matters: LayOut positions the children that BuildLevelButtons creates and
    // refreshes the dots that CreatePageDots has made.
    BuildLevelButtons();
    CreatePageDots();
    LayOut(page);
    if (PlatformUtil::IsNotEditor())
    {
        if (prevArrow)
            prevArrow->SetActive(false);
        if (nextArrow)
            nextArrow->SetActive(false);
    }
}

void LevelGridScreen::CreatePageDots()
{
    PageTurning::BuildDots(get_transform(), pageDotPrefab, camera->get_orthographicSize(), pageCount, page, pageDots,
                           false);
    if (pageDotPrefab)
        RefreshDots();
}

void LevelGridScreen::RefreshDots()
{
    PageTurning::MarkDots(pageDots, pageDots->get_Count(), page);
}

// Places everything for the given page at once, without a glide. Positions are worked out in
// screen pixels and then turned into world points, so the method has to run again when the screen
// size changes.
void LevelGridScreen::LayOut(int32_t shownPage)
{
    page = shownPage;
    const float w = static_cast<float>(Screen::get_width());
    const float h = static_cast<float>(Screen::get_height());
    const float c = CellWidth();
    // The first button's centre, chosen so that the row is centred. With three buttons at 1024 by
    // 768 the cell is about 146.3 wide, so x starts at (1024 - 292.6) / 2 = 365.7 and the middle
    // button falls on 512, half the width.
    const Vector2 first((w - c * static_cast<float>(ColumnCount() - 1)) * 0.5f, 0.75f * h);
    const float rowStep = 0.22f * h;
    // The drag limits lie a quarter of a screen beyond the resting places of the first and last
    // page. The first page rests at the negative of WorldX(w / 2) and may be pulled as far as the
    // negative of WorldX(w / 4).
    scrollMin = -WorldX(static_cast<float>(pageCount) * w - w / 4.0f);
    scrollMax = -WorldX(w / 4.0f);
    Vector3 position = content->get_position();
    position.x = -WorldX(static_cast<float>(page) * w + w / 2.0f);
    // The content moves before its children are placed. The buttons get world positions below, and
    // moving their parent afterwards would carry them all away from those places.
    content->set_position(position);
    for (int32_t k = content->get_childCount() - 1; k >= 0; --k)
    {
        const int32_t pageOfK = k / levelsPerPage;
        const int32_t slot = k % levelsPerPage;
        // The page's own offset is taken off again because the content is already shifted: buttons
        // of the current page land on the screen, and those of the next page one screen width to
        // the right. The row comes from the slot within the page, so each page starts again at the
        // top.
        const Vector3 screenPoint(w * static_cast<float>(pageOfK) + first.x + static_cast<float>(k % kColumns) * c - static_cast<float>(page) * w,
                                  first.y - static_cast<float>(slot / kColumns) * rowStep, kButtonDepth);
        content->GetChild(k)->set_position(camera->ScreenToWorldPoint(screenPoint));
    }
    RefreshDots();
    if (separatorMarker)
    {
        Vector3 local = separatorMarker->get_transform()->get_localPosition();
        local.x = WorldX(1.5f * w);
        separatorMarker->get_transform()->set_localPosition(local);
    }
    if (leftMarker)
    {
        Vector3 local = leftMarker->get_transform()->get_localPosition();
        local.x = WorldX(-0.5f * w);
        leftMarker->get_transform()->set_localPosition(local);
    }
}

void LevelGridScreen::BuildLevelButtons()
{
    // The old children are destroyed at once and from the last to the first. The remaining indexes
    // therefore stay valid, and the new buttons start at child 0, which LayOut and
    // PlaceSideButtons count on.
    for (int32_t k = content->get_childCount() - 1; k >= 0; --k)
        ZelvoEngine::Object::DestroyImmediate(content->GetChild(k)->get_gameObject().Get());
    int32_t lastOpen = -1;
    bool groupEffect = false;
    const int32_t count = levels->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        const bool bonus = (i + 1) % 5 == 0;
        const int32_t group = i / 5;
        const bool playable = PlayableAt(i);
        // The first level of a group looks back two places, past the bonus level that ends the
        // previous group: index 5 asks about index 3. The others look back one, so the bonus level
        // at index 4 also asks about 3.
        const bool previousDone = i == 0 || CompletedLevelAt(i % 5 != 0 ? i - 1 : i - 2);
        const Ref<LevelInfo>& groupFirst = levels->get_Item(5 * group);
        // A group counts as open when its first level is playable or was opened by an offer. 5 *
        // group is never above i, so the lookup stays within the levels.
        const bool groupOpen = (groupFirst && LevelButton::IsLevelOpenedByOffer(groupFirst->name)) || PlayableAt(5 * group);
        const Ref<GameObject>& prefab = bonus ? bonusButtonPrefab : levelButtonPrefab;
        // A level whose prefab is missing gets no button, and the buttons after it then move down
        // one child index.
        Ref<GameObject> button = prefab ? managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get())) : nullptr;
        if (!button)
            continue;
        button->set_name(GridText(kButtonName));
        button->get_transform()->set_parent(content);
        // A level that is not playable by itself still opens when its predecessor is completed and
        // its group is open.
        const bool open = playable || (previousDone && groupOpen);
        if (open)
        {
            SetUpOpenButton(button, i, bonus);
            lastOpen = i;
        }
        else
            SetUpLockedButton(button, i, bonus);
        SetUpReveal(button, i, open);
        // The group's flag is cleared as soon as it is read, so the effect does not return at the
        // next build. Several groups opened together still start just one effect, after the loop.
        if (ProgressStore::IsLevelGroupOpened(episodeIndex, group))
        {
            groupEffect = true;
            ProgressStore::SetLevelGroupOpened(episodeIndex, group, false);
        }
        Ref<UiWidget> widget = button->GetComponent<UiWidget>();
        // Until the intro scene has been offered, the first button carries the intro message,
        // which is bound after the level message from SetUpOpenButton.
        if (i == 0 && widget && GetIntroCutsceneScene() && !IsSceneOffered(GetIntroCutsceneScene()))
            widget->get_Binding()->Bind(Ref<LevelGridScreen>(this), GridText(kIntroMessage));
        // Index 15 is the first level of the second page at 15 per page. It gets the mid cutscene
        // message in the same way, but only once the level is playable.
        if (i == 15 && widget && midCutsceneButton && PlayableAt(15) && GetMidCutsceneScene() &&
            !IsSceneOffered(GetMidCutsceneScene()))
            widget->get_Binding()->Bind(Ref<LevelGridScreen>(this), GridText(kMidMessage));
    }
    if (groupEffect)
        StartCoroutine(PlayGroupUnlockEffect());
    // Button 22 is 15 + 7, the middle one of the second page's fifteen, and 37 is 30 + 7 on the
    // third. An episode of 20 levels passes this test but has no child 22, so PlaceSeparator
    // returns without placing anything.
    if (hasSecondSeparator && count > 15)
        PlaceSeparator(22);
    if (hasThirdSeparator && count > 30)
        PlaceSeparator(37);
    UpdateCutsceneButtons(lastOpen);
}

void LevelGridScreen::PlaceSeparator(int32_t buttonIndex)
{
    if (!separatorPrefab || buttonIndex >= content->get_childCount())
        return;
    Ref<GameObject> separator = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(separatorPrefab.Get()));
    if (!separator)
        return;
    separator->get_transform()->set_parent(content->GetChild(buttonIndex));
    separator->get_transform()->set_localPosition(Vector3(0, 0, -4));
    if (separator->get_transform()->get_childCount() == 0)
        return;
    // The separator's first child is cloned to give a second marker one and a half screen widths
    // along. It is kept in separatorMarker so that LayOut can move it when the screen size
    // changes.
    Ref<Transform> firstChild = separator->get_transform()->GetChild(0);
    Ref<GameObject> marker = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(firstChild->get_gameObject().Get()));
    if (!marker)
        return;
    marker->get_transform()->set_parent(separator->get_transform());
    marker->get_transform()->set_localPosition(
        Vector3(WorldX(1.5f * static_cast<float>(Screen::get_width())), firstChild->get_localPosition().y, 0));
    separatorMarker = marker;
}

void LevelGridScreen::UpdateCutsceneButtons(int32_t lastOpen)
{
    const int32_t count = levels->get_Count();
    if (introCutsceneButton)
        introCutsceneButton->get_gameObject()->SetActive(IsSceneOffered(GetIntroCutsceneScene()));
    if (midCutsceneButton)
    {
        Ref<String> scene = GetMidCutsceneScene();
        // With midCutscenePage at 1, the button needs an open level at index 15 or later, an
        // episode of at least 16 levels and a scene that has been offered.
        midCutsceneButton->get_gameObject()->SetActive(lastOpen >= midCutscenePage * 15 && count >= 16 && scene && IsSceneOffered(scene));
    }
    if (endCutsceneButton)
    {
        Ref<String> scene = GetEndCutsceneScene();
        endCutsceneButton->get_gameObject()->SetActive(count >= 16 && scene && IsSceneOffered(scene));
    }
}

void LevelGridScreen::SetUpOpenButton(const Ref<GameObject>& button, int32_t index, bool bonus)
{
    LabelText::Show(GridChild(button, kLabelChild), GetLevelLabel(index));
    SetGridChildActive(button, kLockChild, false);
    if (Ref<UiWidget> widget = button->GetComponent<UiWidget>())
    {
        if (!widget->binding)
            widget->binding = managed::New<UiBinding>();
        // The level index travels as text in the binding, and ValidIndex turns it back into a
        // number when the press arrives.
        widget->get_Binding()->Bind(Ref<LevelGridScreen>(this), GridText(bonus ? kBonusMessage : kLevelMessage), GridIndexText(index));
    }
    const Ref<String>& name = levels->get_Item(index)->name;
    const int32_t stars = LevelButton::GetStars(name);
    int32_t paid = 0;
    // Only the number of distinguished objectives counts, not which ones they are: the paid style
    // fills the stars from the left.
    for (int32_t id = 0; id < 3; ++id)
        if (ProgressStore::IsObjectiveDistinguished(name, id))
            ++paid;
    const bool variant = GameConfig::IsStringAEqualToLiteral();
    for (int32_t k = 0; k < 3; ++k)
    {
        // With two stars of which one is paid, Star3 and Star1 are shown and the other four
        // hidden. The variant setting gives the paid style to all earned stars. An unearned star
        // shows neither form.
        const bool paidStyle = k < paid || variant;
        SetGridChildActive(button, kGridStarChildren[k], k < stars && !paidStyle);
        SetGridChildActive(button, kGridStarChildren[k + 3], k < stars && paidStyle);
    }
    if (bonus)
        SetGridChildActive(button, kBonusMarkChild, false);
}

// Decides what happens to the button's reveal marker. A locked level and the first level never
// show one. For the rest the stored notice decides: a shown notice is retired when the level is
// already completed, and otherwise the reveal is played on the next frame.
void LevelGridScreen::SetUpReveal(const Ref<GameObject>& button, int32_t index, bool open)
{
    Ref<GameObject> reveal = GridChild(button, LevelButton::kRevealChild);
    Ref<UnlockableReveal> marker = reveal ? reveal->GetComponent<UnlockableReveal>() : nullptr;
    if (!marker)
        return;
    if (!open || index == 0)
    {
        reveal->SetActive(false);
        return;
    }
    marker->key = LevelButton::MarkerKey(levels->get_Item(index)->name);
    const int32_t state = ProgressStore::GetNotice(marker->key);
    if (state == UnlockableReveal::kShown && CompletedLevelAt(index))
        ProgressStore::SetNotice(marker->key, UnlockableReveal::kHidden);
    else if (state == UnlockableReveal::kShown)
        StartCoroutine(RevealNextFrame(marker));
}

// The marker is taken by value so that the coroutine holds its own handle: the caller's local
// variable is gone by the time the body resumes.
managed::IEnumerator LevelGridScreen::RevealNextFrame(Ref<UnlockableReveal> marker)
{
    // The marker shows its first frame as it stands, then plays.
    co_yield Ref<managed::Object>();
    ProgressStore::MarkNoticeNew(marker->key);
    marker->PlayRevealIfArmed();
}

void LevelGridScreen::SetUpLockedButton(const Ref<GameObject>& button, int32_t index, bool showStars)
{
    SetGridChildActive(button, kLabelChild, false);
    SetGridChildActive(button, kStarRowChild, false);
    SetGridChildActive(button, kGlowChild, false);
    // The progress text is for bonus levels, the first of which is index 4. The remaining tests
    // make sure that the level and its group's threshold exist before the progress is asked for.
    if (!showStars || !GridCatalogHas(episodeIndex) || index < 4 || index >= levels->get_Count() ||
        index / 5 >= bonusStarThresholds->get_Count())
        return;
    int32_t have = 0;
    int32_t need = 0;
    LevelProgress::GetBonusProgress(episodeIndex, index, have, need);
    if (Ref<GameObject> requirement = GridChild(button, kRequirementChild))
        if (Ref<ZelvoEngine::TextMesh> text = requirement->GetComponent<ZelvoEngine::TextMesh>())
            text->set_text(GridIndexText(have) + GridText(kRequirementSeparator) + GridIndexText(need));
}

managed::IEnumerator LevelGridScreen::PlayGroupUnlockEffect()
{
    // Waits one step, so the sound and the particles start after the grid has been built and laid
    // out. The sound comes before the prefab test and is therefore heard even when no effect
    // prefab is set.
    co_yield Ref<managed::Object>();
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    if (sounds && sounds->partUnlocked && SoundPlayer::get_IsInstantiated())
        SoundPlayer::get_Instance()->PlayOneShot(sounds->partUnlocked);
    if (!groupUnlockEffectPrefab)
        co_return;
    Ref<GameObject> effect = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(
        groupUnlockEffectPrefab.Get(), Vector3(0, 0, -90), ZelvoEngine::Quaternion::get_identity()));
    if (Ref<ZelvoEngine::ParticleSystem> particles = effect ? effect->GetComponent<ZelvoEngine::ParticleSystem>() : nullptr)
        particles->Play();
}

void LevelGridScreen::Update()
{
    if (!camera || !content)
        return;
    // A resize or a rotation moves all the pixel positions, so the grid is laid out again on the
    // same page. The new size is stored afterwards, which keeps this from running on each frame.
    if (Screen::get_width() != screenWidth || Screen::get_height() != screenHeight)
    {
        LayOut(page);
        screenWidth = Screen::get_width();
        screenHeight = Screen::get_height();
    }
    // During a drag FollowPointer owns the content's position, and a glide would pull against the
    // finger.
    if (!dragging)
    {
        const float w = static_cast<float>(Screen::get_width());
        const float pageX = -WorldX(static_cast<float>(page) * w + w / 2.0f);
        const bool reached = PageTurning::GlideToPage(content, pageX, kGlideRate, pageKey, page);
        if (!PlatformUtil::IsNotEditor())
        {
            const int32_t shown = GetShownPage();
            if (prevArrow)
                prevArrow->SetActive(reached && shown != 0);
            if (nextArrow)
                nextArrow->SetActive(reached && shown != pageCount - 1 && pageCount != 1);
        }
    }
    FollowPointer();
    PlaceSideButtons();
}

// Turns the pointer into a drag with three phases: a press outside the arrows begins it, holding
// moves the content, and the release picks the page. The held and release phases do nothing unless
// a drag was begun here.
void LevelGridScreen::FollowPointer()
{
    if (!InputRouter::get_IsInstantiated())
        return;
    Ref<InputState> input = InputRouter::GetActiveInput();
    const Vector2 pointer(input->x, input->y);
    if (input->down)
    {
        Ref<GameObject> under = input->hit ? input->hit->get_gameObject() : nullptr;
        // A press on an arrow starts no drag, so the arrow's own press is not also taken as a
        // swipe.
        if (!under || (under != prevArrow && under != nextArrow))
        {
            pressStart = pressLast = pointer;
            dragging = true;
        }
    }
    else if (input->held && dragging)
    {
        Vector3 local = content->get_localPosition();
        // The content moves by the world distance since the last frame and stays within the limits
        // from LayOut. Two WorldX values are subtracted because the pointer is measured in pixels
        // and the content in world units.
        local.x = Mathf::Clamp(local.x + WorldX(pointer.x) - WorldX(pressLast.x), scrollMin, scrollMax);
        content->set_localPosition(local);
        pressLast = pointer;
        // Measured from the start of the press, not from the last frame, so a slow drag also
        // reaches the thresholds below.
        const float moved = std::fabs(WorldX(pointer.x) - WorldX(pressStart.x));
        if (moved > 0.2f && !PlatformUtil::IsNotEditor())
        {
            if (prevArrow)
                prevArrow->SetActive(false);
            if (nextArrow)
                nextArrow->SetActive(false);
        }
        if (moved > 1.0f)
            InputRouter::get_Instance()->CancelAllTouches();
    }
    else if (input->up && dragging)
    {
        // pressLast is the position of the last held frame, as the release itself does not update
        // it. A step of 0 leaves the page as it was, and the content glides back to it once
        // dragging is false.
        const int32_t step = PageTurning::SwipeStep(pressLast.x - pressStart.x);
        if (step > 0)
            NextPage();
        else if (step < 0)
            PrevPage();
        page = PageIndex::Clamp(page, pageCount);
        dragging = false;
    }
}

// Runs on each frame because the cutscene buttons have to follow the moving content. The intro and
// mid buttons stand left of their level and the end button right of the last one. The distance is
// 4 world units, less on narrow screens: at 4:3 it is 4 * (1.333 / 1.45), about 3.7.
void LevelGridScreen::PlaceSideButtons()
{
    const int32_t count = content->get_childCount();
    if (count == 0)
        return;
    const float aspect = static_cast<float>(Screen::get_width()) / static_cast<float>(Screen::get_height());
    const float side = aspect < 1.45f ? 4.0f * (aspect / 1.45f) : 4.0f;
    const Vector3 right = Vector3(1, 0, 0) * side;
    if (introCutsceneButton && introCutsceneButton->get_gameObject()->get_activeSelf())
        introCutsceneButton->get_transform()->set_position(content->GetChild(0)->get_position() - right);
    const int32_t mid = midCutscenePage * 15;
    if (midCutsceneButton && midCutsceneButton->get_gameObject()->get_activeSelf() && count > mid)
        midCutsceneButton->get_transform()->set_position(content->GetChild(mid)->get_position() - right);
    if (endCutsceneButton && endCutsceneButton->get_gameObject()->get_activeSelf())
        endCutsceneButton->get_transform()->set_position(content->GetChild(count - 1)->get_position() + right);
}

// Changes only the number and the dots; the content follows through the glide in Update. The clamp
// makes a step past the last page harmless.
void LevelGridScreen::NextPage()
{
    page = PageIndex::Clamp(page + 1, pageCount);
    RefreshDots();
}

void LevelGridScreen::PrevPage()
{
    page = PageIndex::Clamp(page - 1, pageCount);
    RefreshDots();
}

void LevelGridScreen::OnEnable()
{
    FloatingMarker::PlaceAt(get_transform(), 1, true);
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<LevelGridScreen>(this), &LevelGridScreen::OnButtonEvent));
    UiEventHub::AddMenuListener(UiEventHub::ValueHandler::FromMethod(Ref<LevelGridScreen>(this), &LevelGridScreen::OnAxis));
}

// Removes the same two handlers that OnEnable added; the pairs must match, or the hub would go on
// calling a disabled screen.
void LevelGridScreen::OnDisable()
{
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<LevelGridScreen>(this), &LevelGridScreen::OnButtonEvent));
    UiEventHub::RemoveMenuListener(UiEventHub::ValueHandler::FromMethod(Ref<LevelGridScreen>(this), &LevelGridScreen::OnAxis));
}

void LevelGridScreen::OnApplicationPause(bool paused)
{
    // The release may never arrive when the application is paused in the middle of a drag. Ending
    // the drag here lets Update glide back to the current page.
    if (paused)
        dragging = false;
}

void LevelGridScreen::OnButtonEvent(int32_t code)
{
    if (code == 27)
    {
        Ref<ModalPanel> modal = ZelvoEngine::Object::FindObjectOfType<ModalPanel>();
        // While a modal panel is showing, this code is left alone here, so the screen does not
        // change underneath the panel.
        if (!(modal && modal->IsShowing()) && LevelContext::get_Instance())
            LevelContext::LoadFixedScene(true);
    }
    else if (code == 275 && nextArrow && nextArrow->get_activeSelf())
        NextPage();
    else if (code == 276 && prevArrow && prevArrow->get_activeSelf())
        PrevPage();
}

void LevelGridScreen::OnAxis(float x)
{
    if (dragging)
        return;
    // The sign is reversed compared with a page number: a negative value goes to the next page and
    // a positive one to the previous.
    if (x < 0 && nextArrow && nextArrow->get_activeSelf())
        NextPage();
    else if (x > 0 && prevArrow && prevArrow->get_activeSelf())
        PrevPage();
}

// Rejects text that is not a number as well as an index outside the levels. The output may be used
// only when the result is true.
bool LevelGridScreen::ValidIndex(const Ref<String>& text, int32_t& index)
{
    return managed::Int32::TryParse(text, index) && index >= 0 && index < levels->get_Count();
}

// Starts a level once for each life of the screen: levelChosen is set on the first valid press,
// and nothing in this class clears it, so a quick second press is ignored.
void LevelGridScreen::PlayLevelAt(Ref<String> indexText)
{
    int32_t index = 0;
    if (levelChosen || !ValidIndex(indexText, index))
        return;
    levelChosen = true;
    if (GameConfig::get_AnalyticsEnabled())
    {
        Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
        parameters->set_Item(GridText("index"), GridIndexText(index));
        AnalyticsReporter::LogEvent(GridText(kLevelPressedEvent), parameters);
    }
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (!context)
        return;
    if (introGate && introGate->enabled && introGate->seenKey &&
        !ProgressStore::GetBool(introGate->seenKey, false, ProgressStore::LocalStore, nullptr))
    {
        // The gate is marked as seen before its scene starts, so the next press goes directly to
        // the level even if the scene is left early.
        ProgressStore::SetBool(introGate->seenKey, true, ProgressStore::LocalStore);
        context->PlayLevelAfterScene(levels->get_Item(index), introGate->scene);
        return;
    }
    context->StartLevel(index);
}

// Works like PlayLevelAt but without the levelChosen latch and the analytics event, and it hands
// the context the level's record instead of its index.
void LevelGridScreen::PlayLevelEntry(Ref<String> indexText)
{
    int32_t index = 0;
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (!context || !ValidIndex(indexText, index))
        return;
    if (introGate && introGate->enabled && introGate->seenKey &&
        !ProgressStore::GetBool(introGate->seenKey, false, ProgressStore::LocalStore, nullptr))
    {
        ProgressStore::SetBool(introGate->seenKey, true, ProgressStore::LocalStore);
        context->PlayLevelAfterScene(levels->get_Item(index), introGate->scene);
        return;
    }
    context->PlayLevelRecord(levels->get_Item(index));
}

void LevelGridScreen::PlayIntroCutscene()
{
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->PlayIntroCutscene();
    // Playing the intro also counts as passing the gate, so a later level press does not stop to
    // play the gate's scene.
    if (introGate && introGate->enabled && introGate->seenKey)
        ProgressStore::SetBool(introGate->seenKey, true, ProgressStore::LocalStore);
}

void LevelGridScreen::PlayMidCutscene(int32_t value)
{
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->PlayMidCutscene(value != 0);
}

void LevelGridScreen::PlayEndCutscene()
{
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->PlayEndingCutscene();
}

void LevelGridScreen::ShowUnlockProgress() { LevelObjectVisibility::ShowWhenSingletonReady(); }

void LevelGridScreen::ReportScreen()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    // Without a level context the name of the loaded scene is reported instead.
    parameters->set_Item(GridText("level"), context ? context->GetCurrentLevelName() : ZelvoEngine::Application::get_loadedLevelName());
    if (GameConfig::get_AnalyticsEnabled())
        AnalyticsReporter::LogEvent(GridText(kScreenEvent), parameters);
}
}  // namespace Game
