#pragma once
// AudioSource (class 82): plays its clip at its game object. A clip with a sound of the audio kit
// plays through the kit: one channel, started paused, configured (volume, pitch as frequency, loop,
// mute, position, roll-off through the manager's callback) and then un-paused, started on the mixer
// clock after the delay. A clip without a sound keeps time only: the source then counts as playing
// for the clip's length in game time, or for ever when it loops. Stored fields: the clip, play on
// awake, volume, pitch, loop and mute, in the order and with the names of the source's stored form.

#include <cstdint>

#include "Platform/Audio/AudioKitTypes.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/PPtr.h"

class AudioSource : public AudioBehaviour, public AudioRolloffOwner
{
public:
    static constexpr int kClassID = kAudioSourceClassID;

    explicit AudioSource(MemoryLabel label) : AudioBehaviour(label) {}
    // Stops its channel first: the kit never asks a destroyed source for its roll-off.
    ~AudioSource() override;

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
    // Where the next Play of a kit sound starts (and the playing channel moves to).
    void SetTime(float seconds);
    uint32_t GetStartSample() const { return m_StartSample; }
    audiokit::Channel GetChannel() const { return m_Channel; }
    // Logarithmic roll-off with the manager's roll-off scale: min distance / distance, clamped to 0..1.
    float GetRolloffVolume(float distance) const override;
    // The clip reuses a stream whose channel this source still named: the source forgets it.
    void ChannelEnded(audiokit::Channel channel) override;
    // Per frame: the channel follows the object; a channel the kit ended is forgotten.
    void UpdateChannel();

    AudioClip* GetClip() const { return m_AudioClip; }
    // Another clip stops the source first.
    void SetClip(AudioClip* clip);
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }

private:
    double Elapsed() const;
    bool PlayThroughKit(AudioManager& manager, AudioClip& clip, double delay);
    // Volume, frequency, loop and mute onto the channel.
    void ApplyAll();
    void Update3D();
    void StopChannel();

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

    audiokit::Channel m_Channel = 0;
    uint32_t m_StartSample = 0;
    float m_MinDistance = 1.0f;
};

void RegisterAudioSourceClass();
