/*
 * Turns a click, or a direct call such as the one from ControlButtonList, into one
 * PartControlEvent on the typed event hub; input events of other types do nothing.
 */
#include "Game/Utility/ControlButton.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"

MANAGED_REGISTER(Game::ControlButton, Game::kGameImage, "", "ControlButton")
{
    MANAGED_FIELD(category);
    MANAGED_FIELD(index);
    MANAGED_FIELD(pressCount).Private();
    MANAGED_METHOD(Press);
    MANAGED_METHOD(OnInputEvent).Virtual();
    MANAGED_METHOD(IsVisible);
}

namespace Game
{
void ControlButton::Press()
{
    // Counted before the send, so a receiver that reads the counter while handling the event
    // already finds this press in it.
    ++pressCount;
    TypedEventHub<PartControlEvent>::Send(PartControlEvent(category, index));
}

void ControlButton::OnInputEvent(InputEvent event)
{
    if (event.type == InputEvent::kClick)
        Press();
}

bool ControlButton::IsVisible()
{
    managed::Ref<ZelvoEngine::Renderer> renderer = get_gameObject()->get_renderer();
    return renderer && renderer->get_enabled();
}
}  // namespace Game
