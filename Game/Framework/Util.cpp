/*
 * Registers Util with the managed runtime and writes a number and a flag into the two events that
 * carry such a pair.
 */
#include "Game/Framework/Util.h"

#include "Game/Framework/GameScripts.h"

namespace
{
using StoreHint = void (*)(Game::TutorialHint&, int32_t, bool);
using StoreStuck = void (*)(Game::StuckEvent&, int32_t, bool);
}  // namespace

MANAGED_REGISTER(Game::Util, Game::kGameImage, "", "Util")
{
    builder.Abstract().Sealed();
    // StoreIntPair is overloaded, so the function pointer type picks which version is registered.
    MANAGED_METHOD_OVERLOAD(StoreIntPair, StoreHint);
    MANAGED_METHOD_OVERLOAD(StoreIntPair, StoreStuck);
    MANAGED_METHOD(ReturnNull);
}

namespace Game
{
void Util::StoreIntPair(TutorialHint& value, int32_t code, bool flag)
{
    // The caller's event is changed in place; nothing is sent.
    value.hintId = code;
    value.show = flag;
}

void Util::StoreIntPair(StuckEvent& value, int32_t code, bool flag)
{
    value.code = code;
    value.stuck = flag;
}
}  // namespace Game
