/*
 * Puts the abstract audio base class into the class registry, through a callback that runs the
 * registration.
 */
#include "Runtime/Audio/AudioBehaviour.h"

#include "Runtime/Objects/ClassRegistry.h"

namespace audiobehaviour_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    // No producer function is passed, as the class is abstract.
    Object::RegisterClass(kAudioBehaviourClassID, kBehaviourClassID, "AudioBehaviour", sizeof(AudioBehaviour), nullptr,
                          true);
}
}  // namespace audiobehaviour_detail

void RegisterAudioBehaviourClass()
{
    RegisterClassCallbacks(kAudioBehaviourClassID, audiobehaviour_detail::RegisterClass, nullptr, nullptr, nullptr);
}
