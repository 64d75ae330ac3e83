/*
 * Packs the visible buttons into consecutive slots, going through the button list in order and
 * taking the next slot only when a button is actually placed. LateUpdate repeats this each frame,
 * so a button shown or hidden during that frame's updates closes or opens its gap at once.
 */
#include "Game/Utility/ButtonSlots.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ButtonSlots, Game::kGameImage, "", "ButtonSlots")
{
    MANAGED_FIELD(slots);
    MANAGED_FIELD(buttons);
    MANAGED_METHOD(Arrange);
    MANAGED_METHOD(LateUpdate);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;

void ButtonSlots::Construct()
{
    MonoBehaviour::Construct();
    slots = managed::New<managed::List<ZelvoEngine::Vector3>>();
    buttons = managed::New<managed::List<Ref<GameObject>>>();
}

void ButtonSlots::Arrange()
{
    if (!slots || !buttons)
        return;
    Ref<ZelvoEngine::Transform> own = get_transform();
    int32_t next = 0;
    for (const Ref<GameObject>& button : *buttons)
    {
        if (next >= slots->get_Count())
            return;
        Ref<ZelvoEngine::Renderer> renderer = button ? button->get_renderer() : nullptr;
        // Skipping before next advances is what closes the gap: with the second of three buttons
        // hidden, the third takes slot 1.
        if (!renderer || !renderer->get_enabled())
            continue;
        button->get_transform()->set_position(own->TransformPoint(slots->get_Item(next)));
        ++next;
    }
}

// After the buttons' own updates, which show and hide them.
void ButtonSlots::LateUpdate() { Arrange(); }
}  // namespace Game
