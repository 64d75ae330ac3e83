/*
 * Registers a dialog with the input router while it is enabled, and measures how far its transform
 * tree reaches towards negative z.
 */
#include "Game/Utility/ModalDialog.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/InputRouter.h"

MANAGED_REGISTER(Game::ModalDialog, Game::kGameImage, "", "ModalDialog")
{
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(DialogExtent);
    MANAGED_METHOD(DepthExtent);
}

namespace Game
{
void ModalDialog::OnEnable() { InputRouter::get_Instance()->PushDialog(managed::Ref<ModalDialog>(this)); }

void ModalDialog::OnDisable() { InputRouter::get_Instance()->PopDialog(managed::Ref<ModalDialog>(this)); }

float ModalDialog::DialogExtent(managed::Ref<ModalDialog> dialog)
{
    managed::Ref<ZelvoEngine::Transform> transform = dialog->get_transform();
    return DepthExtent(transform, transform->get_position().z);
}

float ModalDialog::DepthExtent(managed::Ref<ZelvoEngine::Transform> transform, float z)
{
    // Each level subtracts its local z and passes the result down; the largest value on any path
    // wins. From 0, a child at -5 gives 5 and its child at -2 gives 7, while a child at 3 gives
    // -3, so the extent is 7.
    const float inside = z - transform->get_localPosition().z;
    float extent = inside;
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        extent = std::max(extent, DepthExtent(transform->GetChild(i), inside));
    return extent;
}
}  // namespace Game
