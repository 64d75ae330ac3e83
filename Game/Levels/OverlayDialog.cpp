/*
 * Tells whether a dialog is open from both its own flag and its object being active in the
 * hierarchy, so deactivating a parent makes it read as closed while the flag stays set.
 */
#include "Game/Levels/OverlayDialog.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::OverlayDialog, Game::kGameImage, "", "OverlayDialog")
{
    MANAGED_FIELD(open);
    MANAGED_METHOD(get_IsOpen);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(IsFirstOpen);
}

namespace Game
{
bool OverlayDialog::get_IsOpen() { return open && get_gameObject()->get_activeInHierarchy(); }

bool OverlayDialog::IsFirstOpen()
{
    managed::Ref<OverlayDialog> dialog = ZelvoEngine::Object::FindObjectOfType<OverlayDialog>();
    return dialog && dialog->get_IsOpen();
}
}  // namespace Game
