#pragma once
// Util: the game's small shared helpers.
#include "Game/Framework/GameEvents.h"

namespace Game
{
class Util final : public managed::Object
{
    MANAGED_CLASS(Util, managed::Object)
public:
    // Writes an (event code, flag) pair into the value of an event that carries one.
    static void StoreIntPair(TutorialHint& value, int32_t code, bool flag);
    static void StoreIntPair(StuckEvent& value, int32_t code, bool flag);
    // A platform query that does not hold on this platform: always false.
    static bool ReturnNull() { return false; }
};
}  // namespace Game
