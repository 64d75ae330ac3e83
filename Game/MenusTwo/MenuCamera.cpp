/*
 * Moves the camera over a chosen item and remembers the choice. SelectItem checks the index
 * against one of two lists, stores it and hands the item to FocusOn, which does the move.
 */
#include "Game/MenusTwo/MenuCamera.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SaveFileStoreHost.h"

MANAGED_REGISTER(Game::MenuCamera, Game::kGameImage, "", "MenuCamera")
{
    MANAGED_FIELD(items);
    MANAGED_FIELD(secondItems);
    MANAGED_FIELD(focus);
    MANAGED_FIELD(ready);
    MANAGED_METHOD(IsReady);
    MANAGED_METHOD(FocusOn);
    MANAGED_METHOD(SelectItem);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void MenuCamera::FocusOn(Ref<ZelvoEngine::Transform> target)
{
    if (!target)
        return;
    focus = target;
    Ref<ZelvoEngine::Transform> own = get_transform();
    const Vector3 at = target->get_position();
    // With the camera at (0, 0, -10), a target at (4, 2, 5) moves it to (4, 2, -10).
    own->set_position(Vector3(at.x, at.y, own->get_position().z));
}

void MenuCamera::SelectItem(Ref<MenuCamera> camera, int32_t index, bool secondList)
{
    const Ref<managed::List<Ref<ZelvoEngine::Transform>>>& list = secondList ? camera->secondItems : camera->items;
    if (index < 0 || index >= list->get_Count())
        return;
    // The index is stored only after the range check. Both lists share the one key, and which list
    // was used is not kept. Without a store the camera still moves.
    if (SaveFileStoreHost::sharedStore)
        SaveFileStoreHost::SetInt(managed::String::FromUtf8(kSelectionKey), index);
    camera->FocusOn(list->get_Item(index));
}
}  // namespace Game
