#pragma once
// LockedSetButton (the star-gated set button): the button of one level set of a selection page that
// stays locked until the player holds enough of one of the two star counters. While locked it shows
// the requirement and offers the set for coins through an unlock offer panel, priced by the missing
// stars; once open it shows the stars held in the set's levels out of its total.
#include "Game/MenusTwo/EpisodeSelection.h"
#include "Game/MenusTwo/UnlockOfferPanel.h"
#include "Platform/Managed/Delegate.h"

namespace Game
{
class UiWidget;

// Whether the player holds the price.
class CurrencyCheckClosure final : public managed::Object
{
    MANAGED_CLASS(CurrencyCheckClosure, managed::Object)
public:
    int32_t Price = 0;

    bool Invoke();
};

class UnlockOfferData final : public managed::Object
{
    MANAGED_CLASS(UnlockOfferData, managed::Object)
public:
    managed::Ref<managed::String> SetName;
    managed::Ref<PopupPanel::Condition> CanAfford;
    int32_t Price = 0;
};

// The offer panel's confirmation: spends the price, opens the set and reloads the scene; otherwise
// closes the panel.
class UnlockConfirmClosure final : public managed::Object
{
    MANAGED_CLASS(UnlockConfirmClosure, managed::Object)
public:
    static constexpr const char* kStoreIndexMessage = "StoreIndex";

    // The button's object: its menu-item widget remembers the menu's selection.
    managed::Ref<ZelvoEngine::GameObject> Owner;
    managed::Ref<UnlockOfferPanel> Dialog;
    managed::Ref<UnlockOfferData> Offer;

    void Confirm();
};

class LockedSetButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LockedSetButton, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPriceGroupChild = "PriceGroup";
    // The card's title, whose text key names the set on its offer too.
    static constexpr const char* kTitleChild = "Title";
    static constexpr const char* kKindFirstTexts[2] = {"KindA", "KindB"};
    static constexpr const char* kUnitPriceKeys[2] = {"set_unit_price_a", "set_unit_price_b"};
    static constexpr int32_t kRequiredCount = 10;
    static constexpr int32_t kDebugRequiredCount = 1;
    static constexpr int32_t kFallbackUnitPrice = 50;
    static constexpr const char* kOpenPanelMessage = "Open";
    static constexpr const char* kUnlockEvent = "level_set_unlocked";
    // What a speech bubble on a locked set says: the texts' "<kind>.missing" in the form for the
    // count still missing, which fills its {0}.
    static constexpr const char* kMissingText = ".missing";
    // What the bubble on an open set of no levels says (a text key).
    static constexpr const char* kNoLevelsText = "episode.soon";

    int32_t CounterKind = 0;
    managed::Ref<managed::String> SetName;
    managed::Ref<EpisodeSelection> Selection;
    managed::Ref<ZelvoEngine::TextMesh> ProgressLabel;
    managed::Ref<ZelvoEngine::TextMesh> RequirementLabel;
    // Authored per set (0 or less: the default); a debug build needs one item.
    int32_t RequiredCount = kRequiredCount;
    managed::Ref<ZelvoEngine::Transform> OpenPlate;
    managed::Ref<ZelvoEngine::Transform> PriceGroup;

    void Start();
    void CreateUnlockOffer(managed::Ref<UiWidget> widget, managed::Ref<managed::String> setName,
                           managed::Ref<managed::String> kindFirstText, int32_t have, int32_t required, int32_t price,
                           managed::Ref<PopupPanel::Condition> canAfford);

    // The price of the missing stars at the unit price (the fallback for a unit of 0 or less);
    // -1 when it is no price: nothing missing, or more than a price can hold.
    static int32_t PriceFor(int32_t required, int32_t have, int32_t unit);
    // The shown-state key of a set.
    static managed::Ref<managed::String> ShownStateKey(const managed::Ref<managed::String>& setName);
    // The stars held in the set's levels, summed: what playing the set earns.
    static int32_t StarsHeld(const managed::Ref<EpisodeInfo>& entry);
    static void LogUnlock(int32_t price, const managed::Ref<managed::String>& setName);

private:
    void ShowOpen(const managed::Ref<UiWidget>& widget);
    void ShowLocked(const managed::Ref<UiWidget>& widget, int32_t have, bool switchOn);
    void WritePrice(int32_t price);
};
}  // namespace Game
