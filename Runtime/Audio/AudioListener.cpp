#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

void AudioListener::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AudioListener", this, kNoFieldFlags);
    Behaviour::Transfer(transfer);
    transfer.EndTransfer();
}

namespace audiolistener_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kAudioBehaviourClassID);
    Object::RegisterClass(kAudioListenerClassID, kAudioBehaviourClassID, "AudioListener", sizeof(AudioListener),
                          ProduceObject<AudioListener>, false);
}
}  // namespace audiolistener_detail

void RegisterAudioListenerClass()
{
    RegisterClassCallbacks(kAudioListenerClassID, audiolistener_detail::RegisterClass, nullptr, nullptr, nullptr);
}
