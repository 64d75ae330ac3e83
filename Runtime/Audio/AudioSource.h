#pragma once
// AudioSource (class 82): plays its clip at its game object. Until the audio engine exists nothing
// is heard: a source keeps time only. Play starts the clip (or resumes it after Pause), and the
// source then counts as playing for the clip's length in game time, or for ever when it loops; Stop
// ends it. Stored fields: the clip, play on awake, volume, pitch, loop and mute, in the order and
// with the names of the source's stored form.

#include <cstdint>

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Objects/PPtr.h"

class AudioSource : public AudioBehaviour
{
public:
    static constexpr int kClassID = kAudioSourceClassID;

    explicit AudioSource(MemoryLabel label) : AudioBehaviour(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    // Volume to 0..1; a pitch that is not finite returns to 1.
    void CheckConsistency() override;
    // On enable: plays when it plays on awake, in play mode, and is not playing yet.
    void AddToManager() override;
    // On disable: stops.
    void RemoveFromManager() override;

    // A disabled source, or one on an inactive game object, logs "Can not play a disabled audio
    // source" and stays silent; a source without a clip has nothing to play. A paused source resumes;
    // any other starts its clip from the beginning, after the delay in seconds.
    void Play(double delay = 0.0);
    void Stop();
    void Pause();
    bool IsPlaying() const;
    // Seconds into the clip.
    float GetTime() const;

    AudioClip* GetClip() const { return m_AudioClip; }
    // Another clip stops the source first.
    void SetClip(AudioClip* clip);
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch) { m_Pitch = pitch; }
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute) { m_Mute = mute; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }

private:
    double Elapsed() const;

    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;

    // The playback that keeps time: started, and paused with the position it was paused at.
    bool m_Started = false;
    bool m_Paused = false;
    double m_StartTime = 0.0;
    double m_PausedAt = 0.0;
};

void RegisterAudioSourceClass();
