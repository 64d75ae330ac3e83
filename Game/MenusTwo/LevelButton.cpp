/*
 * Start decides a button's look and the target of its press from values in ProgressStore and
 * doesn't look at them again. A closed level whose predecessor is open gets a LevelUnlockOffer
 * behind a ConfirmDialog. Confirming it spends coins, stores the unlock and reloads the scene, so
 * the open look comes from the next Start and not from changing this button. Unlock flags and
 * reveal markers are stored by level key, stars and best times by level name.
 */
#include "Game/MenusTwo/LevelButton.h"

#include <cmath>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Menus/UnlockableReveal.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::LevelUnlockOffer, Game::kGameImage, "", "LevelUnlockOffer")
{
    MANAGED_FIELD(levelKey);
    MANAGED_FIELD(cost);
    MANAGED_FIELD(dialog);
    MANAGED_METHOD(CanAfford);
    MANAGED_METHOD(Confirm);
}

MANAGED_REGISTER(Game::LevelButton, Game::kGameImage, "", "LevelButton")
{
    MANAGED_FIELD(levelKey);
    MANAGED_FIELD(levelIndex);
    MANAGED_FIELD(screen);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(MarkSeen);
    MANAGED_METHOD(SetupUnlockOffer);
    MANAGED_METHOD(ReloadScene);
    MANAGED_METHOD(FormatBestTime);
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
const char* const kLevelUnlockEvent = "level_unlocked_for_currency";
constexpr int32_t kLevelMaxStars = 3;

Ref<String> ButtonText(const char* text) { return String::FromUtf8(text); }
}  // namespace

Ref<UiBinding> LevelButton::BindingOf(const Ref<UiWidget>& widget)
{
    // The record is made on first use and then kept, so a later call changes the same binding. The
    // widget itself is used unchecked, so callers test it for null first.
    if (!widget->binding)
        widget->binding = managed::New<UiBinding>();
    return widget->binding;
}

void LevelButton::PlayUnlockSound()
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    // The player's existence is tested before its instance is fetched; without a library, a clip
    // or a player the unlock goes on silently.
    if (sounds && sounds->partUnlocked && SoundPlayer::get_IsInstantiated())
        SoundPlayer::get_Instance()->PlayOneShot(sounds->partUnlocked);
}

// Reads the coins at every call, so coins won or spent after the dialog was built count.
bool LevelUnlockOffer::CanAfford() { return ProgressStore::GetCoins() >= cost; }

void LevelUnlockOffer::Confirm()
{
    // The dialog may be confirmed long after it was built, so everything is tested again.
    // TrySpendCoins has to stay last in the condition below: the tests before it cut the
    // evaluation short, so no coins are taken for a level that is already open or for a cost of 0
    // or less.
    const bool open = ProgressStore::IsLevelUnlocked(levelKey) || LevelButton::IsLevelOpenedByOffer(levelKey);
    if (open || cost <= 0 || !ProgressStore::TrySpendCoins(cost))
    {
        if (dialog)
            dialog->Hide();
        return;
    }
    ProgressStore::MarkLevelUnlocked(levelKey);
    LevelButton::SetLevelOpenedByOffer(levelKey);
    // Start runs MarkSeen for an unlocked level whose marker reads 0, so this makes the button
    // built after the reload play its reveal. It must be stored before ReloadScene.
    ProgressStore::SetNotice(LevelButton::MarkerKey(levelKey), 0);
    if (GameConfig::get_AnalyticsEnabled())
    {
        Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
        parameters->set_Item(ButtonText("item"), ButtonText("level"));
        parameters->set_Item(ButtonText("cost"), managed::Int32::ToString(cost));
        parameters->set_Item(ButtonText("level"), levelKey);
        AnalyticsReporter::LogEvent(ButtonText(kLevelUnlockEvent), parameters);
    }
    LevelButton::PlayUnlockSound();
    LevelButton::ReloadScene();
}

int32_t LevelButton::GetStars(Ref<String> sceneName)
{
    // A stored count outside 0 to 3 shows the stars that exist.
    const int32_t stars = ProgressStore::GetLevelRating(sceneName);
    return stars < 0 ? 0 : (stars > kLevelMaxStars ? kLevelMaxStars : stars);
}

bool LevelButton::GetAllLevelsOpen() { return ProgressStore::GetFlagE(); }

bool LevelButton::IsLevelOpenedByOffer(Ref<String> key)
{
    // Only a stored 1 counts as opened; the 0 passed here is the value for a key that was not
    // stored.
    return ProgressStore::GetInt(key + ButtonText(kOfferOpenedSuffix), 0, ProgressStore::LocalStore, nullptr) == 1;
}

void LevelButton::SetLevelOpenedByOffer(Ref<String> key)
{
    ProgressStore::SetInt(key + ButtonText(kOfferOpenedSuffix), 1, ProgressStore::LocalStore);
}

Ref<String> LevelButton::MarkerKey(Ref<String> key) { return ButtonText(kMarkerPrefix) + key; }

int32_t LevelButton::GetUnlockPrice()
{
    Ref<KeyedValueTable> table = KeyedValueTable::get_Instance();
    if (!table)
        return -1;
    // A price of 0 is turned into -1, so that it reads like a missing one. A negative price from
    // the table is passed on as it is, and Start rejects it too because it offers only costs above
    // 0.
    const int32_t price = table->GetValue<int32_t>(ButtonText(kPriceRow), ButtonText(kPriceColumn));
    return price == 0 ? -1 : price;
}

Ref<String> LevelButton::FormatBestTime(float seconds)
{
    double t = seconds;
    // Written as a negation so that NaN, for which every comparison is false, becomes 0 together
    // with the negative times.
    if (!(t >= 0))
        t = 0;
    if (t > kLongestShownTime)
        t = kLongestShownTime;
    // Rounding to whole milliseconds once and cutting all three parts from that number keeps them
    // consistent. 83.456 s gives 83456 ms: 1 minute, 83 % 60 = 23 seconds and 456 / 10 = 45
    // hundredths, shown as 01:23:45. The cap gives 3599990 ms, so the minutes never need a third
    // digit.
    const int64_t milliseconds = std::llround(t * 1000.0);
    const int32_t minutes = static_cast<int32_t>(milliseconds / 60000);
    const int32_t wholeSeconds = static_cast<int32_t>(milliseconds / 1000 % 60);
    const int32_t hundredths = static_cast<int32_t>(milliseconds % 1000 / 10);
    return managed::Format(kBestTimeFormat, minutes, wholeSeconds, hundredths);
}

void LevelButton::ReloadScene()
{
    // Without a level context or a scene loader nothing happens here. An unlock stored by Confirm
    // is kept and shows when the button next starts.
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (context && SceneLoader::get_Instance())
        context->ReloadCurrentScene(true);
}

Ref<GameObject> LevelButton::Child(const char* name)
{
    // Gives null for a child that the button lacks, which SetChildActive passes over, so a button
    // may leave out decorations, stars or the time label.
    Ref<Transform> child = get_transform()->Find(ButtonText(name));
    return child ? child->get_gameObject() : nullptr;
}

void LevelButton::SetChildActive(const char* name, bool active)
{
    if (Ref<GameObject> child = Child(name))
        child->SetActive(active);
}

void LevelButton::Start()
{
    Ref<EpisodeLevels> levels = screen ? screen->episodeLevels : nullptr;
    const bool allOpen = GetAllLevelsOpen();
    const bool unlocked = ProgressStore::IsLevelUnlocked(levelKey) || allOpen;
    const int32_t position = levels ? levels->IndexOfLevel(levelKey) : -1;
    bool previousUnlocked = false;
    bool previousDone = false;
    // Position 0 is the episode's first level and -1 means no screen, no level list or an unlisted
    // key. Neither has a level before it, so both flags stay false and the level is neither
    // offered nor opened by itself.
    if (position >= 1)
    {
        Ref<LevelInfo> previous = levels->get_Levels()->get_Item(position - 1);
        const bool previousFlag = ProgressStore::IsLevelUnlocked(previous->key);
        previousUnlocked = previousFlag || allOpen;
        // Stars alone don't count: the level before must also have its own unlock flag stored. The
        // flag is looked up by key, the stars by display name.
        previousDone = GetStars(previous->GetDisplayName()) > 0 && previousFlag;
    }
    const bool variant = GameConfig::IsStringAEqualToLiteral();
    if (previousUnlocked && !unlocked && !variant)
    {
        // A price missing from the table is no offer: it would make the level free and pay the player.
        const int32_t cost = GetUnlockPrice();
        if (cost > 0)
        {
            // This object serves only the can-afford test and has no dialog. SetupUnlockOffer
            // makes a second one for the confirm action.
            Ref<LevelUnlockOffer> offer = managed::New<LevelUnlockOffer>();
            offer->levelKey = levelKey;
            offer->cost = cost;
            SetupUnlockOffer(GetComponent<UiWidget>(), levelKey, cost,
                             ConfirmDialog::Check::FromMethod(offer, &LevelUnlockOffer::CanAfford));
        }
    }
    // Opened for the next visit: this one still shows the closed look.
    if (previousDone && !unlocked)
        ProgressStore::MarkLevelUnlocked(levelKey);
    // Uses the value of unlocked read at the top, so a level opened just above doesn't play its
    // reveal in this visit but at a later Start, when it already shows as open.
    if (ProgressStore::GetNotice(MarkerKey(levelKey)) == 0 && unlocked)
        StartCoroutine(MarkSeen());

    // A closed level with a reveal child stops here. Its widget is not bound to the level choice
    // and so keeps the dialog binding that SetupUnlockOffer may have given it.
    if (!unlocked && Child(kRevealChild))
    {
        SetChildActive(kDecorationChildA, false);
        SetChildActive(kDecorationChildB, false);
        SetChildActive(kBestTimeChild, false);
        SetChildActive(kBestTimeBackChild, false);
        return;
    }
    if (Ref<UiWidget> widget = GetComponent<UiWidget>(); widget && screen)
        BindingOf(widget)->Bind(screen, ButtonText(LevelSelectScreen::kLevelChosenMessage), levelKey);
    ShowStars();
    ShowBestTime();
}

void LevelButton::ShowStars()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<LevelInfo> current = data && data->episodeLevels ? data->episodeLevels->FindLevel(levelKey) : nullptr;
    Ref<String> screenScene = screen ? screen->GetLevelSceneName(levelKey) : ButtonText(LevelSelectScreen::kUnknownLevelName);
    Ref<String> sceneName = current ? current->GetDisplayName() : screenScene;
    const int32_t stars = GetStars(screenScene);
    // The goals are counted, not matched to stars by position: if only goal 2 is done, it is star
    // 0 that gets the second look.
    int32_t goalsDone = 0;
    for (int32_t i = 0; i < 3; ++i)
        if (ProgressStore::IsObjectiveDistinguished(sceneName, i))
            ++goalsDone;
    const bool variant = GameConfig::IsStringAEqualToLiteral();
    for (int32_t i = 0; i < 3; ++i)
    {
        // Children 0 to 2 are the first look and 3 to 5 the second, and at most one of each pair
        // is on. With 3 stars and 1 goal done, Star3, Star1 and Star2 show; with 2 stars and 3
        // goals done, Star3 and Star4. The variant uses the second look for every star earned.
        const bool second = i < goalsDone || variant;
        const std::string first = kStarChildPrefix + std::to_string(i);
        const std::string other = kStarChildPrefix + std::to_string(i + 3);
        SetChildActive(first.c_str(), i < stars && !second);
        SetChildActive(other.c_str(), i < stars && second);
    }
}

void LevelButton::ShowBestTime()
{
    Ref<LevelInfo> level = screen ? screen->FindLevel(levelKey) : nullptr;
    Ref<String> name = level ? level->GetDisplayName() : ButtonText(LevelSelectScreen::kUnknownLevelName);
    // Without a stored time the label and its back stay as the scene set them.
    if (!ProgressStore::HasBestTime(name))
        return;
    Ref<GameObject> label = Child(kBestTimeChild);
    if (Ref<ZelvoEngine::TextMesh> text = label ? label->GetComponent<ZelvoEngine::TextMesh>() : nullptr)
        text->set_text(FormatBestTime(ProgressStore::GetBestTime(name)));
    SetChildActive(kBestTimeChild, true);
    SetChildActive(kBestTimeBackChild, true);
}

managed::IEnumerator LevelButton::MarkSeen()
{
    // The empty yield hands control back before anything is stored or played, so the reveal starts
    // only when the coroutine is resumed.
    co_yield Ref<managed::Object>();
    ProgressStore::MarkNoticeNew(MarkerKey(levelKey));
    if (Ref<GameObject> reveal = Child(kRevealChild))
        if (Ref<UnlockableReveal> marker = reveal->GetComponent<UnlockableReveal>())
            marker->PlayRevealIfArmed();
}

void LevelButton::SetupUnlockOffer(Ref<UiWidget> widget, Ref<String> key, int32_t cost, Ref<ConfirmDialog::Check> canAfford)
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    // Both prefabs are needed before anything changes, so the price marker doesn't light up on a
    // button that can't open a dialog.
    if (!data || !data->levelUnlockDialogPrefab || !data->levelUnlockOverlayPrefab)
        return;
    if (Ref<GameObject> marker = Child(kPriceMarkerChild))
        if (Ref<ZelvoEngine::Renderer> renderer = marker->get_renderer())
            renderer->set_enabled(true);
    Ref<GameObject> dialogObject = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(
        data->levelUnlockDialogPrefab.Get(), Vector3(0, 0, -15), ZelvoEngine::Quaternion::get_identity()));
    Ref<GameObject> overlay = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(data->levelUnlockOverlayPrefab.Get()));
    Ref<ConfirmDialog> dialog = dialogObject ? dialogObject->GetComponent<ConfirmDialog>() : nullptr;
    if (!overlay || !dialog)
        return;
    // The parent comes first because the local position and rotation below are relative to it. The
    // overlay then lies just off the button and takes over the size of its collider, so both cover
    // the same area for a press.
    overlay->get_transform()->set_parent(get_transform());
    overlay->get_transform()->set_localPosition(Vector3(0, 0, -1));
    overlay->get_transform()->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    Ref<ZelvoEngine::BoxCollider> own = GetComponent<ZelvoEngine::BoxCollider>();
    if (Ref<ZelvoEngine::BoxCollider> box = overlay->GetComponent<ZelvoEngine::BoxCollider>(); box && own)
        box->set_size(own->get_size());
    // Button and overlay get the same message, so the dialog opens whichever of the two receives
    // the press.
    const Ref<String> show = ButtonText(kShowDialogMessage);
    if (widget)
        BindingOf(widget)->Bind(dialog, show);
    if (Ref<UiWidget> overlayWidget = overlay->GetComponent<UiWidget>())
        BindingOf(overlayWidget)->Bind(dialog, show);
    dialog->SetText(managed::Format(kPriceFormat, cost));
    dialog->canConfirm = canAfford;
    // The new dialog is hidden until a press sends it the show message.
    dialog->Hide();
    // The dialog is handed to the action so that Confirm can hide it when the purchase doesn't go
    // through. The key is moved because this is its last use.
    Ref<LevelUnlockOffer> action = managed::New<LevelUnlockOffer>();
    action->levelKey = std::move(key);
    action->cost = cost;
    action->dialog = dialog;
    dialog->onConfirm = ConfirmDialog::Action::FromMethod(action, &LevelUnlockOffer::Confirm);
}
}  // namespace Game
