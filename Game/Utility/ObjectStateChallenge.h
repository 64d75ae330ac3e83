#pragma once
// ObjectStateChallenge: set off one numbered level object (a breakable target). The object is named
// by its number, so that the challenge keeps naming the live copy across resets.
#include "Game/Utility/LevelChallenge.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class ResettableObject;

class ObjectStateChallenge : public LevelChallenge
{
    MANAGED_CLASS(ObjectStateChallenge, LevelChallenge)
public:
    static constexpr int32_t kObjectStateKind = 4;

    managed::Ref<ResettableObject> target;
    int32_t objectNumber = 0;

    // The number of the scene's target; a re-created copy without a target keeps its copied number.
    void Start();
    void Initialize() override { kind = kObjectStateKind; }
    // The live object of the number exists and its breakable target has gone off; an object without
    // one is not met.
    bool IsMet() override;
    // The live object of that number, through the level's director; none before the first reset.
    managed::Ref<ZelvoEngine::GameObject> FindTarget();
};
}  // namespace Game
