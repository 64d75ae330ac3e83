#pragma once
// ObjectStateChallenge: a challenge about one resettable level object, named by its number so that
// it keeps naming the live copy across resets.
#include "Game/Utility/LevelChallenge.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class ObjectStateChallenge : public LevelChallenge
{
    MANAGED_CLASS(ObjectStateChallenge, LevelChallenge)
public:
    int32_t objectNumber = 0;
    managed::Ref<ZelvoEngine::GameObject> target;

    // The live object of that number, through the level's director; none before the first reset.
    managed::Ref<ZelvoEngine::GameObject> FindTarget();
};
}  // namespace Game
