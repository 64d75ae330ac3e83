#pragma once
// PartUnlockOffer: the offer of a locked tray item: pressing the item opens the confirmation with
// the price; confirming spends the currency, adds the missing amount to the bonus counter and
// rebuilds the tray. AffordCheck is its can-afford test.
#include "Game/MenusTwo/ConfirmDialog.h"

namespace Game
{
class PartTray;

class AffordCheck final : public managed::Object
{
    MANAGED_CLASS(AffordCheck, managed::Object)
public:
    int32_t price = 0;

    AffordCheck() = default;
    explicit AffordCheck(int32_t value) : price(value) {}
    // The player's currency covers the price.
    bool CanAfford();
};

class PartUnlockOffer final : public managed::Object
{
    MANAGED_CLASS(PartUnlockOffer, managed::Object)
public:
    // The dialog's text; {0} is the price.
    static constexpr const char* kPriceFormat = "Unlock now for {0}?";

    int32_t price = 0;
    managed::Ref<ConfirmDialog> dialog;
    managed::Ref<ConfirmDialog::Check> canAfford;
    int32_t requiredTotal = 0;
    int32_t currentTotal = 0;
    managed::Ref<PartTray> tray;

    void OnPressed();
    void OnConfirm();
};
}  // namespace Game
