/*
 * Registers the challenge's data and gives its virtual methods their base behaviour: initializing
 * does nothing and the limit is the stored one. A kind that does not override IsMet is never met.
 */
#include "Game/Utility/LevelChallenge.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::LevelChallenge, Game::kGameImage, "", "LevelChallenge")
{
    MANAGED_FIELD(displaySlots);
    MANAGED_FIELD(reference);
    MANAGED_FIELD(kind);
    MANAGED_FIELD(number);
    MANAGED_FIELD(timeLimit);
    MANAGED_METHOD(GetKind);
    MANAGED_METHOD(GetDisplaySlots);
    MANAGED_METHOD(GetNumber);
    MANAGED_METHOD(SetNumber);
    MANAGED_METHOD(Initialize).Virtual();
    MANAGED_METHOD(IsMet).Virtual();
    MANAGED_METHOD(GetTimeLimit).Virtual();
    MANAGED_METHOD(ExtendTime);
}

namespace Game
{
void LevelChallenge::Initialize() {}

bool LevelChallenge::IsMet() { return false; }

float LevelChallenge::GetTimeLimit() { return timeLimit; }
}  // namespace Game
