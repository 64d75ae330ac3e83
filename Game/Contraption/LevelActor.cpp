/*
 * Registers the actor's settings and accessors with the script system and runs its delayed
 * animation as a coroutine.
 */
#include "Game/Contraption/LevelActor.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/YieldInstructions.h"

MANAGED_REGISTER(Game::LevelActor, Game::kGameImage, "", "LevelActor")
{
    MANAGED_FIELD(strengthFactor);
    MANAGED_FIELD(secondFactor);
    MANAGED_FIELD(forceScale);
    MANAGED_FIELD(thirdFactor);
    MANAGED_FIELD(ignoredColliders);
    MANAGED_FIELD(category);
    MANAGED_FIELD(kind);
    MANAGED_FIELD(noiseLevel);
    MANAGED_METHOD(get_Category);
    MANAGED_METHOD(get_ThirdFactor);
    MANAGED_METHOD(IsKindZero);
    MANAGED_METHOD(IsOfInterest);
    MANAGED_METHOD(IsAlwaysInView);
    MANAGED_METHOD(PlayDelayed);
}

namespace Game
{
managed::IEnumerator LevelActor::PlayDelayed(float delay, managed::Ref<managed::String> animationName)
{
    // The coroutine holds its own reference to the actor, because its body goes on after the call
    // that started it has returned.
    managed::Ref<LevelActor> self(this);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(delay);
    // Looked up after the wait, so the component present at that moment is the one that plays.
    if (managed::Ref<ZelvoEngine::Animation> animation = self->GetComponent<ZelvoEngine::Animation>())
        animation->Play(animationName);
}
}  // namespace Game
