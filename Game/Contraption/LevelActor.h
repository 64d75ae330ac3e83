#pragma once
// LevelActor: a creature of a level that reacts to the contraption's noise. Its constructor
// defaults, accessors and delayed animation are here; its behaviour comes with the level creatures.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Collider.h"

namespace Game
{
class LevelActor : public BaseBehaviour
{
    MANAGED_CLASS(LevelActor, BaseBehaviour)
public:
    float strengthFactor = 1.0f;
    float secondFactor = 1.0f;
    float forceScale = 300.0f;
    float thirdFactor = 1.0f;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Collider>>> ignoredColliders =
        managed::New<managed::List<managed::Ref<ZelvoEngine::Collider>>>();
    int32_t category = 0;
    // 0 to 6.
    int32_t kind = 0;
    float noiseLevel = 0;

    int32_t get_Category() { return category; }
    float get_ThirdFactor() { return thirdFactor; }
    bool IsKindZero() { return kind == 0; }
    // Whether the game camera keeps the actor in view.
    bool IsOfInterest() { return !(kind == 6 || (kind == 0 && noiseLevel < 1.0f)); }
    bool IsAlwaysInView() { return kind >= 2 && kind <= 5; }
    // Waits that many seconds of game time, then plays the named animation on the actor's own
    // Animation component (nothing plays without one).
    managed::IEnumerator PlayDelayed(float delay, managed::Ref<managed::String> animationName);
};
}  // namespace Game
