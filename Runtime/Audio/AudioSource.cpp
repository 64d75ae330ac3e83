#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioPlayback.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace audiosource_detail
{
constexpr int32_t kStoredVersion = 3;

void RegisterClass()
{
    RegisterBaseClassIfMissing(kAudioBehaviourClassID);
    Object::RegisterClass(kAudioSourceClassID, kAudioBehaviourClassID, "AudioSource", sizeof(AudioSource),
                          ProduceObject<AudioSource>, false);
}
}  // namespace audiosource_detail

using namespace audiosource_detail;

// ---- transfer ----

template <class TransferFunction>
void AudioSource::TransferFields(TransferFunction& transfer)
{
    int32_t clipID = m_AudioClip.GetInstanceID();
    transfer.TransferPPtr(clipID, "m_audioClip", "PPtr<AudioClip>");
    m_AudioClip.SetInstanceID(clipID);
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
}

void AudioSource::TransferWrite(BinaryWriteTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
}

void AudioSource::TransferRead(BinaryReadTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
}

void AudioSource::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    int32_t clipID = m_AudioClip.GetInstanceID();
    transfer.RemapPPtr(clipID);
    m_AudioClip.SetInstanceID(clipID);
}

void AudioSource::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AudioSource", this, kNoFieldFlags);
    transfer.SetVersion(kStoredVersion);
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void AudioSource::CheckConsistency()
{
    m_Volume = std::isfinite(m_Volume) ? std::clamp(m_Volume, 0.0f, 1.0f) : 1.0f;
    if (!std::isfinite(m_Pitch))
        m_Pitch = 1.0f;
}

// ---- life cycle ----

void AudioSource::AddToManager()
{
    if (m_PlayOnAwake && IsPlayMode() && !IsPlaying() && IsActive() && GetEnabled())
        Play();
}

void AudioSource::RemoveFromManager() { Stop(); }

// ---- playback ----

// ---- through the kit ----

namespace audiosource_detail
{
audiokit::System* Kit()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsAudioRunning() ? manager->GetSystem() : nullptr;
}
}  // namespace audiosource_detail

AudioSource::~AudioSource() { StopChannel(); }

void AudioSource::StopChannel()
{
    if (audiokit::System* kit = Kit(); kit != nullptr && m_Channel != 0)
        kit->channelStop(m_Channel);  // synchronous: the mixer is done with this source when it returns
    m_Channel = 0;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(this);
}

void AudioSource::ApplyAll()
{
    audiokit::System* kit = Kit();
    const AudioClip* clip = m_AudioClip;
    if (kit == nullptr || m_Channel == 0 || clip == nullptr)
        return;
    kit->channelSetVolume(m_Channel, m_Volume);
    kit->channelSetFrequency(m_Channel, m_Pitch * float(clip->GetFrequency()));
    kit->channelSetMode(m_Channel, m_Loop ? audiokit::kModeLoopNormal : audiokit::kModeLoopOff);
    kit->channelSetMute(m_Channel, m_Mute);
}

void AudioSource::Update3D()
{
    audiokit::System* kit = Kit();
    GameObject* object = GetGameObjectPtr();
    if (kit == nullptr || m_Channel == 0 || object == nullptr)
        return;
    const auto* transform = static_cast<const Transform*>(object->QueryComponentDerivedFrom(kTransformClassID));
    if (transform == nullptr)
        return;
    const Vector3f p = transform->GetPosition();
    const audiokit::Vector position{p.x, p.y, p.z};
    kit->channelSet3DAttributes(m_Channel, &position, nullptr);
}

bool AudioSource::PlayThroughKit(AudioManager& manager, AudioClip& clip, double delay)
{
    audiokit::System& kit = *manager.GetSystem();
    bool paused = false;
    if (m_Channel != 0 && kit.channelGetPaused(m_Channel, &paused) == audiokit::kOk && paused && m_Paused)
    {
        // Resume where Pause left it, with every setting applied again.
        ApplyAll();
        m_Paused = false;
        kit.channelSetPaused(m_Channel, manager.GetPause());
        return true;
    }
    StopChannel();
    m_Channel = clip.CreateChannel();
    if (m_Channel == 0)
        return false;
    kit.channelSetChannelGroup(m_Channel, manager.GetFXUseVolumeGroup());
    kit.channelSetUserData(m_Channel, static_cast<AudioRolloffOwner*>(this));
    ApplyAll();
    Update3D();
    kit.channelSetPosition(m_Channel, m_StartSample, audiokit::kTimeUnitPCM);
    if (delay > 0.0)
    {
        const uint64_t start = manager.GetMixerClock() + uint64_t(delay * manager.GetOutputRate());
        kit.channelSetDelay(m_Channel, unsigned(start >> 32), unsigned(start));
    }
    m_Started = true;
    m_Paused = false;
    kit.channelSetPaused(m_Channel, manager.GetPause());
    manager.AddSource(this);
    return true;
}

void AudioSource::UpdateChannel()
{
    audiokit::System* kit = Kit();
    bool paused = false;
    if (kit == nullptr || m_Channel == 0)
        return;
    if (kit->channelGetPaused(m_Channel, &paused) == audiokit::kErrInvalidHandle)
    {
        m_Channel = 0;  // ended
        m_Started = false;
        GetAudioManagerPtr()->RemoveSource(this);
        return;
    }
    if (!paused)
        Update3D();
}

float AudioSource::GetRolloffVolume(float distance) const
{
    const AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager != nullptr ? manager->m_RolloffScale : 1.0f;
    float d = distance;
    if (d > m_MinDistance && scale != 1.0f)
        d = m_MinDistance + scale * (d - m_MinDistance);
    return std::clamp(m_MinDistance / std::max(d, 1e-6f), 0.0f, 1.0f);
}

void AudioSource::ChannelEnded(audiokit::Channel channel)
{
    if (channel != m_Channel || m_Channel == 0)
        return;
    m_Channel = 0;
    m_Started = false;
    m_Paused = false;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(this);
}

void AudioSource::SetTime(float seconds)
{
    const AudioClip* clip = m_AudioClip;
    if (clip == nullptr || !std::isfinite(seconds) || seconds < 0.0f)
        return;
    m_StartSample = uint32_t(std::min(double(seconds) * clip->GetFrequency(), 4294967295.0));
    if (audiokit::System* kit = Kit(); kit != nullptr && m_Channel != 0)
        kit->channelSetPosition(m_Channel, m_StartSample, audiokit::kTimeUnitPCM);
}

void AudioSource::SetPitch(float pitch)
{
    m_Pitch = pitch;
    ApplyAll();
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    ApplyAll();
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ApplyAll();
}

// ---- keeping time ----

double AudioSource::Elapsed() const
{
    return m_Paused ? m_PausedAt : GetAudioPlaybackTime() - m_StartTime;
}

bool AudioSource::IsPlaying() const
{
    if (m_Channel != 0)
    {
        bool paused = false;
        audiokit::System* kit = Kit();
        return kit != nullptr && kit->channelGetPaused(m_Channel, &paused) == audiokit::kOk && !paused;
    }
    if (!m_Started || m_Paused)
        return false;
    const AudioClip* clip = m_AudioClip;
    return clip != nullptr && (m_Loop || Elapsed() < clip->GetLength());
}

float AudioSource::GetTime() const
{
    const AudioClip* clip = m_AudioClip;
    unsigned sample = 0;
    if (audiokit::System* kit = Kit(); kit != nullptr && m_Channel != 0 && clip != nullptr && clip->GetFrequency() > 0 &&
                                       kit->channelGetPosition(m_Channel, &sample, audiokit::kTimeUnitPCM) == audiokit::kOk)
        return float(double(sample) / clip->GetFrequency());
    if (!m_Started || clip == nullptr)
        return 0.0f;
    const double elapsed = Elapsed();
    const double length = clip->GetLength();
    if (m_Loop && length > 0.0)
        return static_cast<float>(std::fmod(elapsed, length));
    return static_cast<float>(std::min(elapsed, length));
}

void AudioSource::Play(double delay)
{
    if (!GetEnabled() || !IsActive())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    AudioClip* clip = m_AudioClip;
    if (clip == nullptr)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr && manager->m_DisableAudio)
        return;
    if (manager != nullptr && manager->IsAudioRunning() && clip->EnsureReady() && clip->HasSound())
    {
        PlayThroughKit(*manager, *clip, delay);
        return;
    }
    const bool resumable = m_Started && m_Paused && (m_Loop || m_PausedAt < clip->GetLength());
    m_StartTime = GetAudioPlaybackTime() + (resumable ? -m_PausedAt : delay);
    m_Started = true;
    m_Paused = false;
}

void AudioSource::Stop()
{
    StopChannel();
    m_Started = false;
    m_Paused = false;
}

void AudioSource::Pause()
{
    if (!m_Started || m_Paused)
        return;
    if (audiokit::System* kit = Kit(); kit != nullptr && m_Channel != 0)
    {
        kit->channelSetPaused(m_Channel, true);
        m_Paused = true;
        return;
    }
    m_PausedAt = Elapsed();
    m_Paused = true;
}

void AudioSource::SetClip(AudioClip* clip)
{
    if (PPtr<AudioClip>(clip).GetInstanceID() == m_AudioClip.GetInstanceID())
        return;
    Stop();
    m_AudioClip = PPtr<AudioClip>(clip);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyAll();
}

void RegisterAudioSourceClass()
{
    RegisterClassCallbacks(kAudioSourceClassID, RegisterClass, nullptr, nullptr, nullptr);
}
