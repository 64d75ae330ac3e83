/*
 * Sells the missing amount of a locked item for coins in two steps. A press fills the dialog and
 * opens it. The confirm delegate then leads back to the same offer, which tests the balance again,
 * spends the price and rebuilds the tray.
 */
#include "Game/MenusTwo/PartUnlockOffer.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/PartTray.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/Managed/Text/Format.h"

MANAGED_REGISTER(Game::AffordCheck, Game::kGameImage, "", "AffordCheck")
{
    builder.Sealed();
    MANAGED_FIELD(price);
    MANAGED_METHOD(CanAfford);
}

MANAGED_REGISTER(Game::PartUnlockOffer, Game::kGameImage, "", "PartUnlockOffer")
{
    builder.Sealed();
    MANAGED_FIELD(price);
    MANAGED_FIELD(dialog);
    MANAGED_FIELD(canAfford);
    MANAGED_FIELD(requiredTotal);
    MANAGED_FIELD(currentTotal);
    MANAGED_FIELD(tray);
    MANAGED_METHOD(OnPressed);
    MANAGED_METHOD(OnConfirm);
}

namespace Game
{
using managed::Ref;

// The balance is read at each call, and an exact match passes: 100 coins cover a price of 100, 99
// do not.
bool AffordCheck::CanAfford() { return ProgressStore::GetCoins() >= price; }

void PartUnlockOffer::OnPressed()
{
    if (!dialog)
        return;
    dialog->SetText(managed::Format(kPriceFormat, price));
    // Both delegates are assigned, not combined, so the dialog answers to the offer pressed last.
    dialog->canConfirm = canAfford;
    dialog->onConfirm = ConfirmDialog::Action::FromMethod(Ref<PartUnlockOffer>(this), &PartUnlockOffer::OnConfirm);
    dialog->Open();
}

void PartUnlockOffer::OnConfirm()
{
    ConfirmDialog::Check* check = canAfford.Get();
    // Without a check the offer goes straight on to TrySpendCoins, whose result alone decides
    // whether the bonus is added.
    if (check != nullptr && !check->Invoke())
    {
        if (dialog)
            dialog->Close();
        return;
    }
    if (ProgressStore::TrySpendCoins(price))
    {
        // Only the shortfall is added: 5 required and 3 held give 2.
        ProgressStore::AddBonusCount(requiredTotal - currentTotal);
        Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
        Ref<SoundPlayer> player = SoundPlayer::get_IsInstantiated() ? SoundPlayer::get_Instance() : nullptr;
        if (sounds && player && sounds->partUnlocked)
            player->PlayOneShot(sounds->partUnlocked);
    }
    if (tray)
        tray->Rebuild(false);
    if (dialog)
        dialog->Close();
}
}  // namespace Game
