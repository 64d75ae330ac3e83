/*
 * Decides at Start whether a level set is open or locked and dresses its button to match. The
 * count held comes from one of two stored counters; reaching the requirement, or a stored open
 * flag, opens the set. An open button is bound to the selection page, while a locked one can be
 * bound to an offer panel that is built hidden with its price already fixed. Confirming the offer
 * spends the coins, stores the open flag and reloads the scene, so the button is built again from
 * what was stored.
 */
#include "Game/MenusTwo/LockedSetButton.h"

#include <climits>
#include <cstdint>
#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/PriceCatalogue.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/EpisodeSetButton.h"
#include "Game/MenusTwo/InlineIconText.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/MenusTwo/NewContentHighlight.h"
#include "Game/MenusTwo/SpeechBubbleButton.h"
#include "Game/Services/GameAnalytics.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::CurrencyCheckClosure, Game::kGameImage, "", "CurrencyCheckClosure")
{
    builder.Sealed();
    MANAGED_FIELD(Price);
    MANAGED_METHOD(Invoke);
}

MANAGED_REGISTER(Game::UnlockOfferData, Game::kGameImage, "", "UnlockOfferData")
{
    builder.Sealed();
    MANAGED_FIELD(SetName);
    MANAGED_FIELD(CanAfford);
    MANAGED_FIELD(Price);
}

MANAGED_REGISTER(Game::UnlockConfirmClosure, Game::kGameImage, "", "UnlockConfirmClosure")
{
    builder.Sealed();
    MANAGED_FIELD(Owner);
    MANAGED_FIELD(Dialog);
    MANAGED_FIELD(Offer);
    MANAGED_METHOD(Confirm);
}

MANAGED_REGISTER(Game::LockedSetButton, Game::kGameImage, "", "LockedSetButton")
{
    MANAGED_FIELD(CounterKind);
    MANAGED_FIELD(SetName);
    MANAGED_FIELD(Selection);
    MANAGED_FIELD(ProgressLabel);
    MANAGED_FIELD(RequirementLabel);
    MANAGED_FIELD(RequiredCount);
    MANAGED_FIELD(OpenPlate);
    MANAGED_FIELD(PriceGroup);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(CreateUnlockOffer);
    MANAGED_METHOD(PriceFor);
    MANAGED_METHOD(ShownStateKey);
    MANAGED_METHOD(StarsHeld);
    MANAGED_METHOD(LogUnlock);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

namespace
{
Ref<String> LockedText(const char* text) { return String::FromUtf8(text); }

// Plate and price group are optional children: Find leaves null for a missing one, and then
// nothing is switched.
void SetChildActive(const Ref<Transform>& child, bool active)
{
    if (child)
        child->get_gameObject()->SetActive(active);
}
}  // namespace

// Reads the balance at each call, so coins gained or spent after the offer was built count.
// Holding exactly the price is enough.
bool CurrencyCheckClosure::Invoke() { return ProgressStore::GetCoins() >= Price; }

void UnlockConfirmClosure::Confirm()
{
    const Ref<String>& setName = Offer->SetName;
    // A price of 0 or less is no price: the spend would give the set away (or pay for it).
    if (ProgressStore::IsLevelSetOpen(setName) || Offer->Price <= 0)
    {
        // A set that is already open ends here too, so a second confirmation does not charge for
        // it again.
        Dialog->Close();
        return;
    }
    // Too few coins: the offer stays and says so, rather than closing without a word.
    if (!Offer->CanAfford->Invoke() || !ProgressStore::TrySpendCoins(Offer->Price))
    {
        Dialog->ShowShortOfCoins();
        return;
    }
    // Stored after the spend has succeeded and before the reload, because Start reads this flag to
    // choose the open look.
    ProgressStore::SetLevelSetOpen(setName, true);
    // Start adds the highlight to an open set whose notice is 0, so this makes the rebuilt button
    // mark the set just bought.
    ProgressStore::SetNotice(LockedSetButton::ShownStateKey(setName), 0);
    if (Owner)
        Owner->SendMessage(LockedText(kStoreIndexMessage), ZelvoEngine::SendMessageOptions::DontRequireReceiver);
    LevelContext::get_Instance()->ReloadCurrentScene(true);
    LockedSetButton::LogUnlock(Offer->Price, setName);
    LevelButton::PlayUnlockSound();
}

// With 10 required, 7 held and a unit of 20 the price is 3 * 20 = 60; a unit of 0 falls back to 50
// and gives 150; 12 held gives a negative product and so -1. Widening to 64 bits comes before the
// subtraction, so neither the difference nor the product can overflow ahead of the range test.
int32_t LockedSetButton::PriceFor(int32_t required, int32_t have, int32_t unit)
{
    const int64_t price = (static_cast<int64_t>(required) - have) * (unit > 0 ? unit : kFallbackUnitPrice);
    return price > 0 && price <= INT32_MAX ? static_cast<int32_t>(price) : -1;
}

// Start's highlight test and the reset in Confirm both go through this key, which is the highlight
// component's own; a different key in one place would break the link between them.
Ref<String> LockedSetButton::ShownStateKey(const Ref<String>& setName) { return NewContentHighlight::StateKeyOf(setName); }

// Confirm calls this after the spend, so a refused offer is not reported as a purchase. The item
// is the set's name behind a prefix: a set named ice is logged as set_ice.
void LockedSetButton::LogUnlock(int32_t price, const Ref<String>& setName)
{
    Ref<GameAnalytics::Parameters> parameters = managed::New<GameAnalytics::Parameters>();
    parameters->set_Item(LockedText(GameAnalytics::kCategoryKey), LockedText("level_set"));
    parameters->set_Item(LockedText(GameAnalytics::kSourceKey), LockedText("unlock_offer"));
    parameters->set_Item(LockedText(GameAnalytics::kAmountKey), GameAnalytics::FormatNumber(price));
    parameters->set_Item(LockedText(GameAnalytics::kItemKey), managed::Format("set_{0}", setName));
    parameters->set_Item(LockedText("currency"), LockedText("coins"));
    parameters->set_Item(LockedText("kind"), LockedText("spend"));
    GameAnalytics::ReportItemsUsed(parameters);
}

void LockedSetButton::Start()
{
    Ref<Transform> parent = get_transform()->get_parent();
    // A button that can open must sit directly under the object with the EpisodeSelection, since
    // ShowOpen binds the click to it.
    if (parent)
        Selection = parent->GetComponent<EpisodeSelection>();
    OpenPlate = get_transform()->Find(LockedText(EpisodeSetButton::kPlateChild));
    PriceGroup = get_transform()->Find(LockedText(kPriceGroupChild));
    // Settled before the comparison below, as the open test, the requirement text and the price
    // all use the result. The debug count replaces an authored one as well.
    if (ZelvoEngine::Debug::get_isDebugBuild())
        RequiredCount = kDebugRequiredCount;
    else if (RequiredCount <= 0)
        RequiredCount = kRequiredCount;
    // When on, this takes the coin offer away: ShowLocked then points the click at the speech
    // bubble.
    const bool switchOn = GameConfig::IsStringAEqualToLiteral();
    int32_t have = 0;
    bool open = false;
    // Another kind keeps a count of 0 and stays locked, even if the store holds an open flag for
    // its set.
    if (CounterKind == 0 || CounterKind == 1)
    {
        have = CounterKind == 1 ? ProgressStore::GetCounterB() : ProgressStore::GetCounterA();
        open = have >= RequiredCount || ProgressStore::IsLevelSetOpen(SetName);
    }
    // The component test avoids a second highlight on an object that already carries one.
    if (open && ProgressStore::GetNotice(ShownStateKey(SetName)) == 0 && !GetComponent<NewContentHighlight>())
        get_gameObject()->AddComponent<NewContentHighlight>();
    Ref<UiWidget> widget = GetComponent<UiWidget>();
    if (open)
        ShowOpen(widget);
    else
        ShowLocked(widget, have, switchOn);
}

void LockedSetButton::ShowOpen(const Ref<UiWidget>& widget)
{
    // SetName must name an entry of the catalogue: the level list, the stars and the total are
    // read from it.
    Ref<EpisodeInfo> entry = EpisodeSetButton::RegistryCatalog()->FindEntry(SetName);
    // A set of no levels would start an empty level scene, which nothing leads out of: its
    // bubble says so instead.
    if (entry->entries->get_Count() > 0)
        LevelButton::BindingOf(widget)->Bind(Selection->get_gameObject()->GetComponent<EpisodeSelection>(),
                                    LockedText(EpisodeSelection::kSelectMessage), SetName);
    else if (Ref<SpeechBubble> bubble = GetComponentInChildren<SpeechBubble>())
        bubble->set_Text(LockedText(kNoLevelsText));
    SetChildActive(PriceGroup, false);
    SetChildActive(OpenPlate, true);
    ProgressLabel->set_text(EpisodeSetButton::CountText(StarsHeld(entry), entry->totalCount));
}

// A missing level or one without a name adds nothing. Levels rated 3, 0 and 2 give 5, which
// ShowOpen sets against the entry's total.
int32_t LockedSetButton::StarsHeld(const Ref<EpisodeInfo>& entry)
{
    int32_t stars = 0;
    for (const Ref<LevelInfo>& level : *entry->entries)
        if (level && level->name)
            stars += ProgressStore::GetLevelRating(level->name);
    return stars;
}

// Writes the requirement and the bubble first, then decides whether an offer can be made. The
// early returns therefore leave a button that still tells what it needs but has no panel and no
// price written.
void LockedSetButton::ShowLocked(const Ref<UiWidget>& widget, int32_t have, bool switchOn)
{
    SetChildActive(OpenPlate, false);
    const bool knownKind = CounterKind == 0 || CounterKind == 1;
    // Kind 0 counts the first item kind, which the panel calls kind A; another kind counts nothing.
    const int32_t forKindA = knownKind ? (CounterKind == 0 ? 1 : 0) : -1;
    RequirementLabel->set_text(UnlockOfferPanel::RequirementText(forKindA, have, RequiredCount));
    // Lets other components on the label's object react to the new text; none has to be listening.
    RequirementLabel->SendMessage(LockedText(TextLabel::kTextChangedMessage), ZelvoEngine::SendMessageOptions::DontRequireReceiver);
    // A bubble on the set tells how many are missing; without text it never shows.
    if (Ref<SpeechBubble> bubble = GetComponentInChildren<SpeechBubble>(); bubble && knownKind)
    {
        // Above 0 here, because a known kind is locked only while the count held is below the
        // requirement. With 10 required and 7 held it is 3, which picks the text's counted form
        // and also fills its placeholder.
        const int32_t missing = RequiredCount - have;
        bubble->set_Text(LocalizationManager::CountedKey(
            (std::string(UnlockOfferPanel::KindKey(forKindA)) + kMissingText).c_str(), missing));
        Ref<managed::Array<Ref<String>>> count = managed::Array<Ref<String>>::New(1);
        (*count)[0] = managed::Format("{0}", missing);
        bubble->set_Arguments(count);
    }
    if (switchOn)
    {
        if (Ref<SpeechBubbleButton> bubble = GetComponent<SpeechBubbleButton>())
        {
            LevelButton::BindingOf(widget)->Bind(bubble, LockedText(SpeechBubbleButton::kClickMessage));
            widget->set_Flag(false);
        }
        return;
    }
    // A set of no counter can never open: buying it would only take the coins.
    if (!knownKind)
        return;
    // The return above also guards the two-element arrays that CounterKind indexes here and in the
    // offer call.
    const int32_t price = PriceFor(RequiredCount, have, PriceCatalogue::GetUnitPrice(LockedText(kUnitPriceKeys[CounterKind])));
    if (price <= 0)
        return;
    // The same condition serves twice: the panel gets it as its state condition, and Confirm
    // invokes it through the offer just before spending.
    Ref<CurrencyCheckClosure> check = managed::New<CurrencyCheckClosure>();
    check->Price = price;
    CreateUnlockOffer(widget, SetName, LockedText(kKindFirstTexts[CounterKind]), have, RequiredCount, price,
                      PopupPanel::Condition::FromMethod(check, &CurrencyCheckClosure::Invoke));
}

// Prepares the whole offer at Start, so a click has only to open a panel that is already filled.
// Both prefabs must be set for a panel to be made, though just the first is instantiated here;
// without them the price is still written on the button.
void LockedSetButton::CreateUnlockOffer(Ref<UiWidget> widget, Ref<String> setName, Ref<String> kindFirstText, int32_t have,
                                        int32_t required, int32_t price, Ref<PopupPanel::Condition> canAfford)
{
    Ref<UnlockOfferData> offer = managed::New<UnlockOfferData>();
    offer->SetName = setName;
    offer->CanAfford = canAfford;
    offer->Price = price;
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    if (data->unlockPanelPrefab && data->unlockPanelCompanionPrefab)
    {
        Ref<UnlockConfirmClosure> confirm = managed::New<UnlockConfirmClosure>();
        confirm->Offer = offer;
        Ref<GameObject> panelObject = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(
            data->unlockPanelPrefab.Get(), ZelvoEngine::Vector3(0, 0, -10), ZelvoEngine::Quaternion::get_identity()));
        confirm->Dialog = panelObject->GetComponent<UnlockOfferPanel>();
        LevelButton::BindingOf(widget)->Bind(confirm->Dialog, LockedText(kOpenPanelMessage));
        confirm->Dialog->set_ForKindA(managed::StringEquals(kindFirstText, LockedText(kKindFirstTexts[0])) ? 1 : 0);
        confirm->Dialog->set_Have(have);
        confirm->Dialog->set_Required(required);
        confirm->Dialog->set_Price(price);
        confirm->Dialog->set_StateCondition(canAfford);
        // Comes after the setters, so that the panel is refreshed with the complete set of values.
        confirm->Dialog->Refresh();
        Ref<Transform> title = get_transform()->Find(LockedText(kTitleChild));
        if (Ref<TextLabel> label = title ? title->GetComponent<TextLabel>() : nullptr)
            confirm->Dialog->ShowSetName(label->key);
        // The new panel stays out of sight until the button's click sends it the open message
        // bound above.
        confirm->Dialog->Hide();
        confirm->Owner = get_gameObject();
        confirm->Dialog->set_Activated(PopupPanel::PanelActivatedHandler::FromMethod(confirm, &UnlockConfirmClosure::Confirm));
    }
    WritePrice(price);
}

// Gives the same price to the meshes found under the group. The icon pass follows the text change,
// so it works on the new text and not on the old one.
void LockedSetButton::WritePrice(int32_t price)
{
    if (!PriceGroup)
        return;
    Ref<String> text = managed::Format(UnlockOfferPanel::kPriceFormat, price);
    Ref<managed::Array<Ref<ZelvoEngine::TextMesh>>> meshes = PriceGroup->GetComponentsInChildren<ZelvoEngine::TextMesh>();
    for (int32_t i = 0; i < meshes->GetLength(); ++i)
    {
        (*meshes)[i]->set_text(text);
        InlineIconText::ApplyTo((*meshes)[i]);
    }
}
}  // namespace Game
