#include "Runtime/Audio/AudioClip.h"

#include <cmath>

#include "Runtime/Audio/AudioManager.h"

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
// Decoded at load, looping allowed per channel, mixed in software, roll-off from the sources.
uint32_t LoadMode(bool is3D)
{
    return audiokit::kModeLoopNormal | (is3D ? audiokit::kMode3D : audiokit::kMode2D) | audiokit::kModeSoftware |
           audiokit::kModeMpegSearch | audiokit::kModeCustomRolloff | audiokit::kModeOpenMemory;
}

void RegisterClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kAudioClipClassID, kNamedObjectClassID, "AudioClip", sizeof(AudioClip),
                          ProduceObject<AudioClip>, false);
}
}  // namespace audioclip_detail

AudioClip::~AudioClip() { ReleaseSounds(); }

float AudioClip::GetLength() const
{
    AudioManager* manager = GetAudioManagerPtr();
    unsigned milliseconds = 0;
    if (m_Sound != 0 && manager != nullptr && manager->GetSystem() != nullptr &&
        manager->GetSystem()->soundGetLength(m_Sound, &milliseconds, audiokit::kTimeUnitMS) == audiokit::kOk)
        return float(milliseconds) / 1000.0f;
    return m_Length;
}

bool AudioClip::InitFromMemory(const uint8_t* data, size_t size, bool is3D, int type, int format)
{
    m_3D = is3D;
    m_Type = type;
    m_Format = format;
    m_AudioData.assign(data, data + size);
    return Reload();
}

void AudioClip::ReleaseSounds()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_Sound != 0 && manager != nullptr && manager->GetSystem() != nullptr)
        manager->GetSystem()->soundRelease(m_Sound);  // stops its channels
    m_Sound = 0;
}

bool AudioClip::Reload()
{
    ReleaseSounds();
    AudioManager* manager = GetAudioManagerPtr();
    if (m_AudioData.empty() || manager == nullptr || !manager->IsAudioRunning() ||
        m_AudioData.size() > 0xFFFFFFFFu)
        return false;
    audiokit::CreateSoundInfo info;
    info.length = unsigned(m_AudioData.size());
    info.suggestedSoundType = m_Type;
    info.format = m_Format;
    info.userData = this;
    m_Sound = manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), info, audioclip_detail::LoadMode(m_3D));
    if (m_Sound == 0)
        return false;
    audiokit::System& kit = *manager->GetSystem();
    int type = 0, format = 0;
    kit.soundGetFormat(m_Sound, &type, &format, &m_Channels, &m_Bits);
    if (m_Type == audiokit::kSoundTypeUnknown)
        m_Type = type;
    if (m_Format == audiokit::kFormatNone)
        m_Format = format;
    float frequency = 0.0f;
    kit.soundGetDefaults(m_Sound, &frequency, nullptr);
    m_Frequency = int(frequency);
    return true;
}

audiokit::Channel AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_Sound == 0 || manager == nullptr)
        return 0;
    const audiokit::Channel channel = manager->PlaySoundPaused(m_Sound);
    if (channel != 0)
        manager->GetSystem()->channelSetMode(channel, m_3D ? audiokit::kMode3D : audiokit::kMode2D);
    return channel;
}

void RegisterAudioClipClass()
{
    RegisterClassCallbacks(kAudioClipClassID, audioclip_detail::RegisterClass, nullptr, nullptr, nullptr);
}
