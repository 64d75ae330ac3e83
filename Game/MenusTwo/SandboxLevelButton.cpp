/*
 * Sets up the button of a sandbox level as open or closed and sells closed levels for coins. Start
 * picks the state: an open button is bound to the screen, while a closed one may get an unlock
 * offer, either with its own dialog or through one dialog shared by the buttons. In the shared
 * case a press first runs the button's pending offer, which fills the dialog, and then opens it.
 * Confirming spends the coins, saves the unlock and reloads the scene, so that the buttons are set
 * up again from the saved state.
 */
#include "Game/MenusTwo/SandboxLevelButton.h"

#include <climits>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/MenusTwo/SandboxLevels.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::SandboxUnlockOffer, Game::kGameImage, "", "SandboxUnlockOffer")
{
    MANAGED_FIELD(levelKey);
    MANAGED_FIELD(cost);
    MANAGED_FIELD(dialog);
    MANAGED_FIELD(canAfford);
    MANAGED_FIELD(shared);
    MANAGED_METHOD(CanAfford);
    MANAGED_METHOD(Apply);
    MANAGED_METHOD(Confirm);
}

MANAGED_REGISTER(Game::SandboxLevelButton, Game::kGameImage, "", "SandboxLevelButton")
{
    MANAGED_STATIC_FIELD(sharedDialog);
    MANAGED_STATIC_FIELD(priceTiers);
    MANAGED_FIELD(levelKey);
    MANAGED_FIELD(screen);
    MANAGED_FIELD(starsLabel);
    MANAGED_FIELD(screenIsParent);
    MANAGED_FIELD(openLook);
    MANAGED_FIELD(closedLook);
    MANAGED_FIELD(pendingOffer);
    MANAGED_FIELD(decoration);
    MANAGED_FIELD(variantWidget);
    MANAGED_FIELD(priceLabels);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(ReleaseVariantWidget);
    MANAGED_METHOD(GetUnlockPrice);
    MANAGED_METHOD(SetupUnlockOffer);
    MANAGED_METHOD(SetupSharedUnlockOffer);
    MANAGED_METHOD(OnLockedPressed);
    MANAGED_METHOD(LogUnlock);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

Ref<ConfirmDialog> SandboxLevelButton::sharedDialog;
Ref<managed::Dictionary<Ref<String>, int32_t>> SandboxLevelButton::priceTiers;

namespace
{
Ref<String> SandboxText(const char* text) { return String::FromUtf8(text); }

bool IsSandboxKey(const Ref<String>& key, const char* literal) { return key && managed::StringEquals(key, SandboxText(literal)); }

Ref<SandboxLevel> FindSandboxEntry(const Ref<String>& key)
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    return data && data->sandboxLevels ? data->sandboxLevels->FindLevel(key) : nullptr;
}

}  // namespace

// The balance is read on each call, because it can change between the setup of the button and the
// press.
bool SandboxUnlockOffer::CanAfford() { return ProgressStore::GetCoins() >= cost; }

// Text, check and action are all replaced, since the shared dialog may still carry the offer of
// another button. It therefore has to run before the dialog opens.
void SandboxUnlockOffer::Apply()
{
    if (!dialog)
        return;
    dialog->SetText(managed::Format(SandboxLevelButton::kPriceFormat, cost));
    dialog->canConfirm = canAfford;
    dialog->onConfirm = ConfirmDialog::Action::FromMethod(Ref<SandboxUnlockOffer>(this), &SandboxUnlockOffer::Confirm);
}

void SandboxUnlockOffer::Confirm()
{
    // The state is tested again at the moment of confirming, so a level that is already open is
    // not paid for twice. TrySpendCoins stands last in the condition below, so coins are taken
    // only when the other tests have passed, and a failed spend unlocks nothing.
    const bool open = shared ? SandboxLevelButton::IsSandboxLevelOpen(levelKey) : LevelButton::IsLevelOpenedByOffer(levelKey);
    const bool affordable = canAfford ? canAfford->Invoke() : CanAfford();
    // A price of 0 or less is no price: the spend would give the level away (or pay for it).
    if (open || cost <= 0 || !affordable || !ProgressStore::TrySpendCoins(cost))
    {
        // Each dialog is put away with the same call as at its setup: Close for the shared one,
        // Hide for the button's own.
        if (dialog)
        {
            if (shared)
                dialog->Close();
            else
                dialog->Hide();
        }
        return;
    }
    // A shared offer saves both flags, the sandbox one and the offer one; an offer with its own
    // dialog saves only the second, which is also the one its open test reads.
    if (shared)
        SandboxLevelButton::SetSandboxLevelOpen(levelKey);
    LevelButton::SetLevelOpenedByOffer(levelKey);
    // ShowOpen adds a badge to a button whose notice is 0, so the level just bought is marked as
    // new after the reload.
    if (shared)
        ProgressStore::SetNotice(SandboxLevelButton::MarkerKey(levelKey), 0);
    SandboxLevelButton::LogUnlock(cost, levelKey);
    LevelButton::PlayUnlockSound();
    // The reload comes last, once the unlock and the notice have been stored.
    LevelButton::ReloadScene();
}

// A level that was never unlocked has no entry and reads as false. Prefix and store must match
// those in SetSandboxLevelOpen.
bool SandboxLevelButton::IsSandboxLevelOpen(const Ref<String>& key)
{
    return ProgressStore::GetBool(SandboxText(kUnlockedPrefix) + key, false, ProgressStore::LocalStore, nullptr);
}

void SandboxLevelButton::SetSandboxLevelOpen(const Ref<String>& key)
{
    ProgressStore::SetBool(SandboxText(kUnlockedPrefix) + key, true, ProgressStore::LocalStore);
}

Ref<String> SandboxLevelButton::MarkerKey(const Ref<String>& key) { return SandboxText(kMarkerPrefix) + key; }

// A null or unlisted key yields INT_MAX, which still passes a test for cost > 0. A missing table
// or a price of 0 yields -1, which the offers reject as no price.
int32_t SandboxLevelButton::GetUnlockPrice(Ref<String> key)
{
    if (!key)
        return INT_MAX;
    // The table is static and is filled on the first call for all buttons. Entries 0 to 4 of the
    // priced levels get tier 0, entries 5 to 9 tier 1 and the first special level tier 2; entry 7,
    // for example, is looked up under kPriceIds[1].
    if (!priceTiers)
    {
        priceTiers = managed::New<managed::Dictionary<Ref<String>, int32_t>>();
        for (int32_t i = 0; i < 10; ++i)
            priceTiers->Add(SandboxText(kPricedLevels[i]), i < 5 ? 0 : 1);
        priceTiers->Add(SandboxText(kFirstSpecialLevel), 2);
    }
    int32_t tier = 0;
    if (!priceTiers->TryGetValue(key, tier))
        return INT_MAX;
    Ref<KeyedValueTable> table = KeyedValueTable::get_Instance();
    const int32_t price = table ? table->GetValue<int32_t>(SandboxText(kPriceIds[tier]), SandboxText(kPriceColumn)) : 0;
    return price == 0 ? -1 : price;
}

// Only the first special level collects price labels; for other keys the array is left alone. The
// labels are blanked, inactive ones included, and stay so unless SetupUnlockOffer writes a price.
// The engine runs Awake before Start, so they are ready by then.
void SandboxLevelButton::Awake()
{
    if (!IsSandboxKey(levelKey, kFirstSpecialLevel))
        return;
    Ref<Transform> price = get_transform()->Find(SandboxText(kPriceChild));
    priceLabels = price ? price->GetComponentsInChildren<ZelvoEngine::TextMesh>(true) : nullptr;
    if (priceLabels)
        for (int32_t i = 0; i < priceLabels->GetLength(); ++i)
            (*priceLabels)[i]->set_text(String::Empty());
}

void SandboxLevelButton::SetAllActive(const Ref<Objects>& objects, bool active)
{
    if (!objects)
        return;
    for (int32_t i = 0; i < objects->GetLength(); ++i)
        if (const Ref<GameObject>& object = (*objects)[i])
            object->SetActive(active);
}

void SandboxLevelButton::Start()
{
    Ref<Transform> parent = get_transform()->get_parent();
    // The screen is taken from the parent when the flag says so. If there is still none, the
    // grandparent is tried, and a screen that was already set is kept.
    if (screenIsParent && parent)
        screen = parent->GetComponent<SandboxScreen>();
    if (!screen && parent && parent->get_parent())
        screen = parent->get_parent()->GetComponent<SandboxScreen>();
    Ref<Transform> decorationChild = get_transform()->Find(SandboxText(kDecorationChild));
    decoration = decorationChild ? decorationChild->get_gameObject() : nullptr;
    // As a sibling of the button, the decoration no longer moves or switches off with it.
    if (decoration && !screenIsParent && parent)
        decoration->get_transform()->set_parent(parent);
    const bool hasNewBadge = static_cast<bool>(GetComponent<NewBadge>());
    const bool variant = GameConfig::IsStringAEqualToLiteral();
    // There are three ways to be open: the saved flag, being the second special level, or being
    // the first special level in the variant.
    const bool open = IsSandboxLevelOpen(levelKey) || IsSandboxKey(levelKey, kSecondSpecialLevel) || (variant && IsSandboxKey(levelKey, kFirstSpecialLevel));
    const int32_t seenState = ProgressStore::GetNotice(MarkerKey(levelKey));
    Ref<UiWidget> widget = GetComponent<UiWidget>();
    const int32_t cost = GetUnlockPrice(levelKey);
    // This object only serves the affordability test, so its cost is all that is set. The setup
    // methods create the offer that gets confirmed.
    Ref<SandboxUnlockOffer> check = managed::New<SandboxUnlockOffer>();
    check->cost = cost;
    Ref<ConfirmDialog::Check> canAfford = ConfirmDialog::Check::FromMethod(check, &SandboxUnlockOffer::CanAfford);

    // This test comes before the one for open, so with the flag set the first special level stays
    // closed until its offer has been bought, even in the variant.
    if (GameConfig::get_FlagA() && IsSandboxKey(levelKey, kFirstSpecialLevel) && !LevelButton::IsLevelOpenedByOffer(levelKey))
    {
        SetupUnlockOffer(widget, cost, levelKey, canAfford);
        ShowClosed();
        return;
    }
    if (open)
    {
        ShowOpen(hasNewBadge, seenState);
        return;
    }
    // The variant's lock component comes with the level-offer family; without it the button stays
    // closed without an offer.
    if (!variant && cost > 0)
    {
        // The first button that needs the dialog creates it and later ones reuse it. It is closed
        // at once so that it does not show before a press.
        if (!sharedDialog)
        {
            Ref<GameDataRegistry> data = SceneRefs::GetGameData();
            Ref<GameObject> dialogObject = data && data->sandboxDialogPrefab
                                               ? managed::As<GameObject>(ZelvoEngine::Object::Instantiate(
                                                     data->sandboxDialogPrefab.Get(), Vector3(0, 0, -10), ZelvoEngine::Quaternion::get_identity()))
                                               : nullptr;
            sharedDialog = dialogObject ? dialogObject->GetComponent<ConfirmDialog>() : nullptr;
            if (sharedDialog)
                sharedDialog->Close();
        }
        if (sharedDialog)
            SetupSharedUnlockOffer(widget, sharedDialog, levelKey, cost, canAfford);
    }
    ShowClosed();
}

void SandboxLevelButton::ShowOpen(bool hasNewBadge, int32_t seenState)
{
    // The badge is added only when the button has none yet and its notice is still 0.
    if (!hasNewBadge && seenState == 0)
        get_gameObject()->AddComponent<NewBadge>();
    // The binding comes before the test for level data, so a button without a data entry can still
    // choose its level.
    if (Ref<UiWidget> widget = GetComponent<UiWidget>(); widget && screen)
        LevelButton::BindingOf(widget)->Bind(screen, SandboxText(SandboxScreen::kLevelChosenMessage), levelKey);
    Ref<SandboxLevel> level = FindSandboxEntry(levelKey);
    if (!screen || !level)
        return;
    if (starsLabel)
        starsLabel->set_text(managed::Int32::ToString(LevelButton::GetStars(screen->GetLevelSceneName(levelKey))) +
                             SandboxText(kStarsSeparator) + managed::Int32::ToString(level->starTotal));
    SetAllActive(closedLook, false);
}

void SandboxLevelButton::ShowClosed()
{
    Ref<SandboxLevel> level = FindSandboxEntry(levelKey);
    // Without a label or a data entry the method returns before it touches the text or the look.
    if (!starsLabel || !level)
        return;
    starsLabel->set_text(managed::Format(kClosedStarsFormat, 0, level->starTotal));
    SetAllActive(openLook, false);
}

void SandboxLevelButton::ReleaseVariantWidget()
{
    if (variantWidget)
        variantWidget->set_Flag(false);
}

void SandboxLevelButton::SetupUnlockOffer(Ref<UiWidget> widget, int32_t cost, Ref<String> key, Ref<ConfirmDialog::Check> canAfford)
{
    // This covers the -1 from GetUnlockPrice: no dialog is created and the price labels stay
    // blank.
    if (cost <= 0)
        return;
    Ref<SandboxUnlockOffer> offer = managed::New<SandboxUnlockOffer>();
    offer->levelKey = key;
    offer->cost = cost;
    offer->canAfford = canAfford;
    Ref<String> priceText = managed::Format(kPriceFormat, cost);
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    if (data && data->specialOfferDialogPrefab)
    {
        Ref<GameObject> dialogObject = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(
            data->specialOfferDialogPrefab.Get(), Vector3(0, 0, -10), ZelvoEngine::Quaternion::get_identity()));
        offer->dialog = dialogObject ? dialogObject->GetComponent<ConfirmDialog>() : nullptr;
        if (offer->dialog)
        {
            // The press goes straight to this dialog, which belongs to one offer and can be filled
            // once here, unlike the shared one.
            if (widget)
                LevelButton::BindingOf(widget)->Bind(offer->dialog, SandboxText(kShowDialogMessage));
            offer->dialog->SetText(priceText);
            offer->dialog->Hide();
            offer->dialog->canConfirm = canAfford;
            offer->dialog->onConfirm = ConfirmDialog::Action::FromMethod(offer, &SandboxUnlockOffer::Confirm);
        }
    }
    // The price is written to the button even when no dialog could be created.
    if (priceLabels)
        for (int32_t i = 0; i < priceLabels->GetLength(); ++i)
            (*priceLabels)[i]->set_text(priceText);
}

// The dialog's contents are left untouched here, because several buttons share it and the last one
// set up would win. The offer is parked in pendingOffer, and the widget is bound to this button
// instead of to the dialog.
void SandboxLevelButton::SetupSharedUnlockOffer(Ref<UiWidget> widget, Ref<ConfirmDialog> dialog, Ref<String> key, int32_t cost,
                                                Ref<ConfirmDialog::Check> canAfford)
{
    Ref<SandboxUnlockOffer> offer = managed::New<SandboxUnlockOffer>();
    offer->levelKey = std::move(key);
    offer->dialog = std::move(dialog);
    offer->cost = cost;
    offer->canAfford = std::move(canAfford);
    offer->shared = true;
    if (widget)
        LevelButton::BindingOf(widget)->Bind(Ref<SandboxLevelButton>(this), SandboxText(kLockedPressedMessage));
    pendingOffer = Action::FromMethod(offer, &SandboxUnlockOffer::Apply);
}

// The order matters: the offer fills in its price and actions before the dialog becomes visible,
// otherwise it would open with the contents of the previous press.
void SandboxLevelButton::OnLockedPressed()
{
    if (pendingOffer)
        pendingOffer->Invoke();
    if (sharedDialog)
        sharedDialog->Open();
}

// Confirm calls this only after the coins have been spent, so the event stands for a completed
// purchase. With analytics disabled, no parameters are built.
void SandboxLevelButton::LogUnlock(int32_t cost, Ref<String> key)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    parameters->set_Item(SandboxText("item"), SandboxText("sandbox_level"));
    parameters->set_Item(SandboxText("cost"), managed::Int32::ToString(cost));
    parameters->set_Item(SandboxText("level"), std::move(key));
    AnalyticsReporter::LogEvent(SandboxText(kUnlockEvent), parameters);
}
}  // namespace Game
