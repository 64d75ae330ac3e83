#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioPlayback.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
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

double AudioSource::Elapsed() const
{
    return m_Paused ? m_PausedAt : GetAudioPlaybackTime() - m_StartTime;
}

bool AudioSource::IsPlaying() const
{
    if (!m_Started || m_Paused)
        return false;
    const AudioClip* clip = m_AudioClip;
    return clip != nullptr && (m_Loop || Elapsed() < clip->GetLength());
}

float AudioSource::GetTime() const
{
    const AudioClip* clip = m_AudioClip;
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
    const AudioClip* clip = m_AudioClip;
    if (clip == nullptr)
        return;
    const bool resumable = m_Started && m_Paused && (m_Loop || m_PausedAt < clip->GetLength());
    m_StartTime = GetAudioPlaybackTime() + (resumable ? -m_PausedAt : delay);
    m_Started = true;
    m_Paused = false;
}

void AudioSource::Stop()
{
    m_Started = false;
    m_Paused = false;
}

void AudioSource::Pause()
{
    if (!m_Started || m_Paused)
        return;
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

void AudioSource::SetVolume(float volume) { m_Volume = std::clamp(volume, 0.0f, 1.0f); }

void RegisterAudioSourceClass()
{
    RegisterClassCallbacks(kAudioSourceClassID, RegisterClass, nullptr, nullptr, nullptr);
}
