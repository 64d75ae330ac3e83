/*
 * Registers the pointer slot's fields with the managed type system and defines its constructor and
 * destructor. The state has no logic of its own; a reader such as the tray slot polls its fields
 * directly.
 */
#include "Game/Utility/InputState.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::InputState, Game::kGameImage, "", "InputState")
{
    builder.Sealed();
    MANAGED_FIELD(active);
    MANAGED_FIELD(down);
    MANAGED_FIELD(up);
    MANAGED_FIELD(held);
    MANAGED_FIELD(rightDown);
    MANAGED_FIELD(rightUp);
    MANAGED_FIELD(rightHeld);
    MANAGED_FIELD(doubleTap);
    MANAGED_FIELD(hasHit);
    MANAGED_FIELD(pressOnObject);
    MANAGED_FIELD(fingerId);
    MANAGED_FIELD(mouse);
    MANAGED_FIELD(hit);
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
}

namespace Game
{
InputState::InputState() = default;
InputState::~InputState() = default;
}  // namespace Game
