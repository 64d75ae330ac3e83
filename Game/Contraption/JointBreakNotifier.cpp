/*
 * Passes a joint-break message on to the subscribed handlers and drops the force value.
 */
#include "Game/Contraption/JointBreakNotifier.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::JointBreakNotifier, Game::kGameImage, "", "JointBreakNotifier")
{
    MANAGED_FIELD(onJointBreak).NotSerialized();
    MANAGED_METHOD(OnJointBreak);
}

namespace Game
{
void JointBreakNotifier::OnJointBreak(float)
{
    // The local reference keeps this handler list in use even if a handler replaces onJointBreak;
    // with no handlers it is null.
    if (managed::Ref<JointBreakEvent> handlers = onJointBreak)
        handlers->Invoke(managed::Ref<JointBreakNotifier>(this));
}
}  // namespace Game
