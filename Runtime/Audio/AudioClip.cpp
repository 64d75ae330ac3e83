#include "Runtime/Audio/AudioClip.h"

#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

void AudioClip::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    transfer.Transfer(m_Length, "m_Length");
}

void AudioClip::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    transfer.Transfer(m_Length, "m_Length");
}

void AudioClip::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AudioClip", this, kNoFieldFlags);
    TransferName(transfer);
    transfer.Transfer(m_Length, "m_Length");
    transfer.EndTransfer();
}

void AudioClip::CheckConsistency()
{
    if (!std::isfinite(m_Length) || m_Length < 0.0f)
        m_Length = 0.0f;
}

namespace audioclip_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kAudioClipClassID, kNamedObjectClassID, "AudioClip", sizeof(AudioClip),
                          ProduceObject<AudioClip>, false);
}
}  // namespace audioclip_detail

void RegisterAudioClipClass()
{
    RegisterClassCallbacks(kAudioClipClassID, audioclip_detail::RegisterClass, nullptr, nullptr, nullptr);
}
