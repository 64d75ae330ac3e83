/*
 * Registers the type with both hooks as virtual, while Start and OnDestroy are registered as plain
 * methods.
 */
#include "Game/Framework/HookBehaviour.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::HookBehaviour, Game::kGameImage, "", "HookBehaviour")
{
    MANAGED_FIELD(reference);
    MANAGED_METHOD(OnStartHook).Virtual();
    MANAGED_METHOD(OnEndHook).Virtual();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
}
