#pragma once
// AudioSource (class 82): plays clips at its game object. A clip with a sound of the audio kit plays
// through the kit: the main channel (Play) and any number of one-shot channels (PlayOneShot), each
// started paused, configured and then un-paused, mixed into the source's own "Dry Group" under its
// "Wet Group" (or straight under the listener group when effects are bypassed). The kit asks the
// source for each channel's roll-off through the manager's callback: logarithmic, linear or a
// custom curve over distance / max distance. A clip without a sound keeps time only: the source
// then counts as playing for the clip's length in game time, or for ever when it loops.

#include <cstdint>
#include <vector>

#include "Platform/Audio/AudioKitTypes.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioOneShot.h"
#include "Runtime/Audio/AudioRegistry.h"
#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/PPtr.h"

class AudioSource : public AudioBehaviour, public AudioRolloffOwner
{
public:
    static constexpr int kClassID = kAudioSourceClassID;

    enum RolloffMode
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };

    explicit AudioSource(MemoryLabel label);
    // Stops its channels and releases its groups first: the kit never asks a destroyed source for
    // its roll-off.
    ~AudioSource() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    // Volume 0..1, priority 0..255, pitch -3..3, Doppler level 0..5, min distance at least 0, max
    // distance above it; the curves get their default keys when empty and a single key is clamped.
    void CheckConsistency() override;
    void Reset() override;
    // On an active object: the groups are made and hung into the tree, every setting re-applied
    // (also after the audio system was rebuilt), and the last position taken.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // On enable: plays when it plays on awake, in play mode, and is not playing yet.
    void AddToManager() override;
    // On disable: stops, one-shots too.
    void RemoveFromManager() override;

    // A disabled source, or one on an inactive game object, logs "Can not play a disabled audio
    // source" and stays silent; a source without a clip has nothing to play. A paused source resumes;
    // any other restarts its clip from the start sample (one-shots play on). A negative delay starts
    // -delay seconds later on the mixer clock; a positive one is a time on the mixer clock.
    void Play(double delay = 0.0);
    // Plays the clip once more on this source, scaled by the volume scale; a null clip does nothing.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Stop(bool stopOneShots = true);
    // The filter units of the object into the wet group, in component order (also when a
    // component is added to the object).
    void AssignFilters();
    // Stops every channel, gives back the filters' units (custom filters are destroyed) and the
    // groups: the audio system closes.
    void ReleaseAll();
    void Pause();
    // With a kit channel: it is live, and not paused by Pause (a channel held by the global pause
    // still counts as playing).
    bool IsPlaying() const;
    // The global pause holds or lets go of the one-shots.
    void SetOneShotsPaused(bool paused);
    bool IsUserPaused() const { return m_Paused; }
    // Seconds: where the main channel plays (the kit's position in milliseconds); without one, where
    // the next Play of the clip starts (the start sample over the clip's frequency), or the game time
    // a clip without a kit sound has played; 0 without a clip.
    float GetTime() const;
    // Where the next Play of a kit sound starts (and the playing channel moves to).
    void SetTime(float seconds);
    uint32_t GetStartSample() const { return m_StartSample; }
    audiokit::Channel GetChannel() const { return m_Channel; }
    size_t GetOneShotCount() const { return m_OneShots.size(); }
    const std::vector<AudioOneShot*>& GetOneShots() const { return m_OneShots; }
    audiokit::ChannelGroup GetDryGroup() const { return m_DryGroup; }
    audiokit::ChannelGroup GetWetGroup() const { return m_WetGroup; }
    // The volume at that distance by the roll-off mode, 0..1. Runs on the mixer.
    float GetRolloffVolume(float distance) const override;
    // The clip reuses a stream whose channel this source still named: the source forgets it.
    void ChannelEnded(audiokit::Channel channel) override;
    // Per frame, from the manager: finished one-shots go, the channels follow the object; a main
    // channel the kit ended is forgotten.
    void UpdateChannels();
    // UpdateChannels every frame, or in the fixed step on an object with a rigid body.
    void Update() override;
    void FixedUpdate() override;

    AudioClip* GetClip() const { return m_AudioClip; }
    // Another clip stops the source first.
    void SetClip(AudioClip* clip);
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    // An infinite or not-a-number pitch is refused with an error.
    void SetPitch(float pitch);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    float GetPan2D() const { return m_Pan2D; }
    void SetPan2D(float pan);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode);
    // Replaces the custom roll-off curve while the mixer cannot read it.
    void SetRolloffCustomCurve(const AnimationCurve& curve);
    const AnimationCurve& GetRolloffCustomCurve() const { return m_RolloffCustomCurve; }
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass);
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetBypassReverbZones(bool bypass);

    // The manager's registries: the source or paused-source registry, and the start-time registry
    // with the delay Play asked for (seconds; negative from now, positive on the mixer clock).
    AudioRegistryNode<AudioSource>& GetRegistryNode() { return m_RegistryNode; }
    AudioRegistryNode<AudioSource>& GetStartTimeNode() { return m_StartTimeNode; }
    double GetStartDelay() const { return m_StartDelay; }
    void SetStartDelay(double delay) { m_StartDelay = delay; }
    // The main channel's start was set on the mixer clock (a global pause moves it on).
    bool GetStartOnMixerClock() const { return m_StartOnMixerClock; }
    void SetStartOnMixerClock(bool onClock) { m_StartOnMixerClock = onClock; }

private:
    double Elapsed() const;
    bool PlayThroughKit(AudioManager& manager, AudioClip& clip, double delay);
    // Every setting onto the main channel and the one-shots.
    void ApplyAll();
    void ApplyToChannel(audiokit::Channel channel, const AudioClip* clip, float volumeScale, bool isOneShot);
    // Creates the two groups when missing and hangs them into the manager's tree; the filters'
    // units are active unless effects are bypassed.
    void SetupGroups();
    // The filter units of the object into the wet group, in component order.
    void ReleaseGroups();
    // Position, velocity, orientation and the distance curves onto one channel; false when it ended.
    bool Update3D(audiokit::Channel channel, const Vector3f& position, const Vector3f& velocity);
    bool ObjectMotion(Vector3f& position, Vector3f& velocity) const;
    void StopMainChannel();
    void StopOneShots();
    // Runs the change while the mixer cannot read the roll-off settings.
    template <class Change>
    void ChangeRolloff(Change change);

    // Stored.
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_RolloffCustomCurve;
    int32_t m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;

    // Not stored.
    float m_ConeInsideAngle = 360.0f;
    float m_ConeOutsideAngle = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    std::vector<AudioOneShot*> m_OneShots;
    audiokit::Channel m_Channel = 0;
    audiokit::ChannelGroup m_DryGroup = 0;
    audiokit::ChannelGroup m_WetGroup = 0;
    uint32_t m_StartSample = 0;
    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    AudioRegistryNode<AudioSource> m_RegistryNode{this};
    AudioRegistryNode<AudioSource> m_StartTimeNode{this};
    double m_StartDelay = 0.0;
    bool m_StartOnMixerClock = false;

    // The playback that keeps time: started, and paused with the position it was paused at.
    bool m_Started = false;
    bool m_Paused = false;
    int m_UpdateMode = 0;  // AudioManager::GetUpdateMode, learned on first use
    double m_StartTime = 0.0;
    double m_PausedAt = 0.0;
};

void RegisterAudioSourceClass();
