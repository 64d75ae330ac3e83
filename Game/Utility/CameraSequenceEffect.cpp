/*
 * Ends the effect on its first enabled frame and then runs the waiting listeners.
 */
#include "Game/Utility/CameraSequenceEffect.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CameraSequenceEffect, Game::kGameImage, "", "CameraSequenceEffect")
{
    MANAGED_FIELD(completed).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(AddCompletedListener);
}

namespace Game
{
void CameraSequenceEffect::Update()
{
    set_enabled(false);
    // Emptied before the call, so a listener added during Invoke waits for the next run.
    managed::Ref<Callback> finished = completed;
    completed = nullptr;
    if (finished)
        finished->Invoke();
}
}  // namespace Game
