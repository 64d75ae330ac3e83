/*
 * Gives the title menu's dialog its closing, quitting and overlay operations. Closing raises a
 * combined delegate that listeners join and leave, while the overlay pair is static and works
 * without a dialog instance.
 */
#include "Game/Menus/QuitConfirmDialog.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/OverlayPanel.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::QuitConfirmDialog, Game::kGameImage, "", "QuitConfirmDialog")
{
    MANAGED_FIELD(closed);
    MANAGED_METHOD(add_Closed);
    MANAGED_METHOD(remove_Closed);
    MANAGED_METHOD(HideOverlay);
    MANAGED_METHOD(ShowOverlay);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(QuitApplication);
    MANAGED_METHOD(Quit);
}

namespace Game
{
void QuitConfirmDialog::HideOverlay()
{
    if (managed::Ref<OverlayPanel> holder = OverlayPanel::GetInstance())
        holder->SetShown(false);
}

void QuitConfirmDialog::ShowOverlay()
{
    managed::Ref<OverlayPanel> holder = OverlayPanel::GetInstance();
    // Hiding has no scene check, but showing does: in the scene named by kNoOverlayScene a hidden
    // overlay stays hidden.
    if (holder && !managed::StringEquals(ZelvoEngine::Application::get_loadedLevelName(), managed::String::FromUtf8(kNoOverlayScene)))
        holder->SetShown(true);
}

void QuitConfirmDialog::Close()
{
    // The object is deactivated before the listeners run, so they find the dialog already hidden.
    get_gameObject()->SetActive(false);
    if (closed)
        closed->Invoke();
}

void QuitConfirmDialog::QuitApplication() { ZelvoEngine::Application::Quit(); }
}  // namespace Game
