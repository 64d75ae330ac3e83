/*
 * Drives a dialog through paired calls: Open and Close wrap Show and Hide and add the opened and
 * closed events, so calling Show or Hide directly changes the screen without them. Showing
 * activates the object, takes the keys and brings the confirm button up to date. The callbacks are
 * optional, and a null one is skipped.
 */
#include "Game/MenusTwo/ConfirmDialog.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/UiEventHub.h"

MANAGED_REGISTER(Game::ConfirmDialog, Game::kGameImage, "", "ConfirmDialog")
{
    MANAGED_FIELD(shown).Private();
    MANAGED_FIELD(text);
    MANAGED_FIELD(textShadow);
    MANAGED_FIELD(confirmButton);
    MANAGED_FIELD(canConfirm).Private();
    MANAGED_FIELD(onConfirm).Private();
    MANAGED_FIELD(opened).Private();
    MANAGED_FIELD(closed).Private();
    MANAGED_FIELD(onHidden).Private();
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(ShowDialog);
    MANAGED_METHOD(SetText);
    MANAGED_METHOD(Confirm);
    MANAGED_METHOD(CanConfirm);
    MANAGED_METHOD(Refresh);
    MANAGED_METHOD(get_Shown);
    MANAGED_METHOD(AddOpened);
    MANAGED_METHOD(AddClosed);
    MANAGED_METHOD(OnShown).Virtual();
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnKey);
    MANAGED_NATIVE_FIELD(m_KeysTaken);
}

namespace Game
{
using managed::Ref;

namespace
{
void Run(const managed::Ref<managed::Delegate<void()>>& action)
{
    if (managed::Delegate<void()>* call = action.Get())
        call->Invoke();
}
}  // namespace

void ConfirmDialog::Show()
{
    shown = true;
    get_gameObject()->SetActive(true);
    TakeKeys(true);
    Refresh();
    OnShown();
}

void ConfirmDialog::Hide()
{
    // Clears the flag and gives the keys back before deactivating, and runs onHidden last; under
    // Close that puts onHidden ahead of closed.
    shown = false;
    TakeKeys(false);
    get_gameObject()->SetActive(false);
    Run(onHidden);
}

void ConfirmDialog::Open()
{
    Show();
    Run(opened);
}

void ConfirmDialog::Close()
{
    Hide();
    Run(closed);
}

void ConfirmDialog::SetText(managed::Ref<managed::String> value)
{
    if (text)
        text->set_text(value);
    if (textShadow)
        textShadow->set_text(value);
}

bool ConfirmDialog::CanConfirm()
{
    Check* check = canConfirm.Get();
    return check == nullptr || check->Invoke();
}

void ConfirmDialog::Confirm()
{
    // The condition is asked again here, because the button shows only its answer at the last
    // Refresh. Confirming does not itself hide the dialog; that is left to the action.
    if (CanConfirm())
        Run(onConfirm);
}

void ConfirmDialog::Refresh()
{
    if (confirmButton)
        confirmButton->SetActive(CanConfirm());
}

void ConfirmDialog::OnShown() {}

// Covers a deactivation that bypasses Hide, which would otherwise leave the keys captured; after
// Hide it is a repeated release.
void ConfirmDialog::OnDisable() { TakeKeys(false); }

void ConfirmDialog::OnKey(int32_t code)
{
    if (code == kBackKey && shown)
        Close();
}

void ConfirmDialog::TakeKeys(bool take)
{
    Ref<ConfirmDialog> self(this);
    UiEventHub::CaptureKeys(self, UiEventHub::KeyHandler::FromMethod(self, &ConfirmDialog::OnKey), take, m_KeysTaken);
}
}  // namespace Game
