/*
 * Plays an audio clip for a game object through one main channel and a list of one-shot channels,
 * all feeding a dry group that passes on through a wet group holding the filter units. Setters
 * store a value in a field and push it to the channels through ApplyAll, SetupGroups or, for the
 * roll-off, ChangeRolloff. Play and PlayOneShot register the source with the audio manager;
 * UpdateChannels then moves its channels, drops ended ones and unregisters it when none is left.
 * Groups must exist before filters are assigned, and channels must stop before their records or
 * groups are freed. Without a running kit, or for a clip without a kit sound, the main clip is
 * tracked on a playback clock alone.
 */
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioCurveTransfer.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioPlayback.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TimeManager.h"

namespace audiosource_detail
{
// Recorded in the type tree only; TransferFields does not branch on it.
constexpr int32_t kStoredVersion = 3;

// The base class is registered first if it is missing, so this class does not depend on the order
// in which classes register.
void RegisterClass()
{
    RegisterBaseClassIfMissing(kAudioBehaviourClassID);
    Object::RegisterClass(kAudioSourceClassID, kAudioBehaviourClassID, "AudioSource", sizeof(AudioSource),
                          ProduceObject<AudioSource>, false);
}

// A filter added to the object takes its place by reassigning the whole chain, so the message's
// data is not needed. Until the wet group exists this does nothing, and the next play assigns the
// filters.
void DidAddComponent(Object* receiver, int, MessageData&) { static_cast<AudioSource*>(receiver)->AssignFilters(); }

void InitializeClass() { RegisterMessageHandler(kAudioSourceClassID, kOnDidAddComponent, DidAddComponent, kNoMessageParameter); }

// Null covers both a missing manager and an audio system that is not running, so callers need one
// test. It is fetched anew on each use because the system can close while the source lives on.
audiokit::System* Kit()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsAudioRunning() ? manager->GetSystem() : nullptr;
}

audiokit::Vector KitVector(const Vector3f& v) { return audiokit::Vector{v.x, v.y, v.z}; }

// A curve without keys gets the key (0, value); a single key's value is clamped to 0..1.
void EnsureSingleKeyCurve(AnimationCurve& curve, float value)
{
    if (curve.GetKeyCount() == 0)
    {
        const Keyframe key(0.0f, value);
        curve.Assign(&key, &key + 1);
    }
    else if (curve.GetKeyCount() == 1)
    {
        // The key's time is kept. A value of 1.7 becomes 1, and NaN or infinity becomes the given
        // default. Curves with two or more keys are left as they are.
        Keyframe key = curve.GetKey(0);
        key.value = std::isfinite(key.value) ? std::clamp(key.value, 0.0f, 1.0f) : value;
        curve.Assign(&key, &key + 1);
    }
}

// The single key's value, or the curve at distance / max distance clamped into its range.
float EvaluateDistanceCurve(AnimationCurve& curve, float distance, float maxDistance)
{
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    // Keys are placed on a 0..1 share of the maximum distance. With keys from 0 to 0.8, a distance
    // of 450 and a maximum of 500, the share 0.9 is evaluated at 0.8, so the curve holds its end
    // value instead of wrapping or extrapolating.
    const std::pair<float, float> range = curve.GetRange();
    return curve.Evaluate(std::clamp(distance / maxDistance, range.first, range.second));
}

// The filter components of the object, in component order.
std::vector<AudioFilter*> FiltersOf(GameObject* object)
{
    std::vector<AudioFilter*> filters;
    if (object == nullptr)
        return filters;
    for (int i = 0; i < object->GetComponentCount(); ++i)
    {
        Component* component = object->GetComponentPtrAtIndex(i);
        if (component != nullptr && component->IsDerivedFrom(kAudioFilterClassID))
            filters.push_back(static_cast<AudioFilter*>(component));
    }
    return filters;
}

// The finite test comes first because std::clamp lets NaN through. Infinity also takes the
// fallback rather than the nearer bound.
float Clamped(float value, float low, float high, float fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}
}  // namespace audiosource_detail

namespace
{
using audiosource_detail::Kit;
using audiosource_detail::KitVector;
}  // namespace

AudioSource::AudioSource(MemoryLabel label) : AudioBehaviour(label)
{
    // Update3D reads both curves, so they get their defaults at once: fully 3D panning and no
    // spread. The custom roll-off curve is filled by CheckConsistency.
    audiosource_detail::EnsureSingleKeyCurve(m_PanLevelCustomCurve, 1.0f);
    audiosource_detail::EnsureSingleKeyCurve(m_SpreadCustomCurve, 0.0f);
}

// The game object and its filters may be gone already: only the source's own channels and groups.
AudioSource::~AudioSource()
{
    // Channels stop before the groups they play into are released, and before this object goes,
    // since the main channel carries a pointer to it as user data. Leaving the manager keeps it
    // from updating a destroyed source.
    StopMainChannel();
    StopOneShots();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(this);
    ReleaseGroups();
}

// ---- stored form ----

template <class TransferFunction>
void AudioSource::TransferFields(TransferFunction& transfer)
{
    // The ID passes through a local so that the same body serves reading and writing: a write
    // stores it and sets it back unchanged, a read replaces it. The order of the calls below is
    // the stored layout, with Align closing each run of bools; the same calls describe the type
    // tree.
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
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    TransferCurveField(transfer, m_RolloffCustomCurve, "rolloffCustomCurve");
    TransferCurveField(transfer, m_PanLevelCustomCurve, "panLevelCustomCurve");
    TransferCurveField(transfer, m_SpreadCustomCurve, "spreadCustomCurve");
}

void AudioSource::TransferWrite(BinaryWriteTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
}

void AudioSource::TransferRead(BinaryReadTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    // The mixer may be asking for the roll-off of a playing channel meanwhile.
    ChangeRolloff([&] { TransferFields(transfer); });
}

void AudioSource::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    // The clip is the one object reference TransferFields stores. A new reference there has to be
    // remapped here too, or it would keep its old ID.
    int32_t clipID = m_AudioClip.GetInstanceID();
    transfer.RemapPPtr(clipID);
    m_AudioClip.SetInstanceID(clipID);
}

void AudioSource::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AudioSource", this, kNoFieldFlags);
    transfer.SetVersion(audiosource_detail::kStoredVersion);
    Behaviour::Transfer(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void AudioSource::CheckConsistency()
{
    using audiosource_detail::Clamped;
    // Unusable numbers fall back to the class defaults here, while the setters keep the current
    // value instead. The integer priority needs no finite test.
    m_Volume = Clamped(m_Volume, 0.0f, 1.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = Clamped(m_Pitch, -3.0f, 3.0f, 1.0f);
    m_DopplerLevel = Clamped(m_DopplerLevel, 0.0f, 5.0f, 1.0f);
    m_Pan2D = Clamped(m_Pan2D, -1.0f, 1.0f, 0.0f);
    // The distances and the curve change together under the mixer lock, so GetRolloffVolume never
    // sees a new minimum with an old maximum.
    ChangeRolloff([&] {
        m_MinDistance = std::isfinite(m_MinDistance) ? std::max(m_MinDistance, 0.0f) : 1.0f;
        // A finite maximum below the minimum is lifted just above it: 10 and 5 become 10 and about
        // 10.000001. At larger minimums float rounding swallows the 1e-6 and the two can be equal,
        // which the linear case of GetRolloffVolume allows for. A maximum that is not finite
        // becomes 500.
        if (!std::isfinite(m_MaxDistance) || m_MaxDistance < m_MinDistance + 1e-6f)
            m_MaxDistance = std::isfinite(m_MaxDistance) ? m_MinDistance + 1e-6f : 500.0f;
        // An empty curve becomes a fall from full volume at the source to silence at the maximum
        // distance. A single key is only clamped, and longer curves stay untouched.
        if (m_RolloffCustomCurve.GetKeyCount() == 0)
        {
            const Keyframe keys[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
            m_RolloffCustomCurve.Assign(keys, keys + 2);
        }
        else if (m_RolloffCustomCurve.GetKeyCount() == 1)
            audiosource_detail::EnsureSingleKeyCurve(m_RolloffCustomCurve, 1.0f);
    });
    audiosource_detail::EnsureSingleKeyCurve(m_PanLevelCustomCurve, 1.0f);
    audiosource_detail::EnsureSingleKeyCurve(m_SpreadCustomCurve, 0.0f);
}

void AudioSource::Reset()
{
    AudioBehaviour::Reset();
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Priority = 128;
    m_Loop = false;
    m_Pan2D = 0.0f;
    m_DopplerLevel = 1.0f;
    m_ConeInsideAngle = m_ConeOutsideAngle = 360.0f;
    m_ConeOutsideVolume = 1.0f;
    m_Mute = m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_PlayOnAwake = true;
    ChangeRolloff([&] {
        m_MinDistance = 1.0f;
        m_MaxDistance = 500.0f;
        m_RolloffMode = kRolloffLogarithmic;
        m_RolloffCustomCurve = AnimationCurve();
    });
    m_PanLevelCustomCurve = AnimationCurve();
    m_SpreadCustomCurve = AnimationCurve();
    // Has to come last: the curves were just emptied, and this gives them their default keys
    // again.
    CheckConsistency();
}

// ---- life cycle ----

void AudioSource::AwakeFromLoad(AwakeFromLoadMode mode)
{
    const bool active = IsActive();
    if (active)
        SetupGroups();
    ApplyAll();
    // Seeds the position from which ObjectMotion measures speed. Otherwise an object loaded at x =
    // 100 with a remembered position of 0 would, at 50 updates a second, report 5000 units per
    // second and a huge Doppler shift.
    Vector3f position, velocity;
    if (active && (mode & (kPersistentManagerAwakeFromLoad | kCreatedAwakeFromLoad | kActivateAwakeFromLoad)) != 0 &&
        ObjectMotion(position, velocity))
        m_LastPosition = position;
    AudioBehaviour::AwakeFromLoad(mode);
}

void AudioSource::AddToManager()
{
    // The IsPlaying test keeps a source that already plays from starting over when it is added
    // again.
    if (m_PlayOnAwake && IsPlayMode() && !IsPlaying() && IsActive() && GetEnabled())
        Play();
}

void AudioSource::RemoveFromManager() { Stop(true); }

// ---- groups and settings ----

template <class Change>
void AudioSource::ChangeRolloff(Change change)
{
    // Runs the change while the mixer is held, as the mixer reads the roll-off fields through
    // GetRolloffVolume. The kit is fetched once so that lock and unlock go to the same system;
    // without a kit the change runs unlocked. The change must return normally, since the unlock is
    // a plain call after it.
    audiokit::System* kit = Kit();
    if (kit != nullptr)
        kit->lockMixer();
    change();
    if (kit != nullptr)
        kit->unlockMixer();
}

void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    audiokit::System* kit = Kit();
    if (kit == nullptr)
        return;
    // Groups are made on first need and kept, so calling this repeatedly only renews the routing.
    if (m_DryGroup == 0)
        manager->CheckError(kit->createChannelGroup("Dry Group", &m_DryGroup), "");
    if (m_WetGroup == 0)
        manager->CheckError(kit->createChannelGroup("Wet Group", &m_WetGroup), "");
    const audiokit::ChannelGroup parent =
        m_BypassListenerEffects ? manager->GetNoFXUseVolumeGroup() : manager->GetFXUseVolumeGroup();
    // Channels play into the dry group in both cases. With effects bypassed it hangs directly
    // under the parent, so the signal misses the units on the wet group; otherwise it runs dry,
    // wet, parent. Switching the flag moves the groups without touching the channels.
    if (m_BypassEffects)
        manager->CheckError(kit->groupAddGroup(parent, m_DryGroup), "");
    else
    {
        manager->CheckError(kit->groupAddGroup(m_WetGroup, m_DryGroup), "");
        manager->CheckError(kit->groupAddGroup(parent, m_WetGroup), "");
    }
    for (AudioFilter* filter : audiosource_detail::FiltersOf(GetGameObjectPtr()))
        if (const audiokit::DSP unit = filter->GetUnit(); unit != 0)
            kit->dspSetActive(unit, !m_BypassEffects);
    audiokit::ChannelReverbProperties reverb;
    // This level belongs to each channel, not to the group, so it has to be set again for every
    // new channel. Play and PlayOneShot get that through ApplyAll once the channel is known to the
    // source.
    reverb.room = m_BypassReverbZones ? -10000 : 0;
    if (m_Channel != 0)
        kit->channelSetReverbProperties(m_Channel, reverb);
    for (const AudioOneShot* shot : m_OneShots)
        kit->channelSetReverbProperties(shot->channel, reverb);
}

void AudioSource::AssignFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    audiokit::System* kit = Kit();
    // SetupGroups has to run first, as the units hang on the wet group.
    if (kit == nullptr || m_WetGroup == 0)
        return;
    // Each unit goes to the head of the chain, so the signal passes them in component order.
    for (const audiokit::DSP unit : CollectFilterUnits(GetGameObjectPtr()))
    {
        // A unit may still sit in the chain from an earlier play or one-shot. Taking it out first
        // keeps it there once and lets the loop rebuild the order.
        kit->dspRemove(unit);
        manager->CheckError(kit->groupAddDSP(m_WetGroup, unit), "");
    }
}

void AudioSource::ReleaseAll()
{
    // Channels stop first, then the units go, then the groups they were attached to. Unlike the
    // destructor this reaches the filters through the game object, so the object must still exist.
    Stop(true);
    ReleaseFilterUnits(GetGameObjectPtr(), true);
    ReleaseGroups();
}

void AudioSource::ReleaseGroups()
{
    audiokit::System* kit = Kit();
    if (kit != nullptr)
    {
        if (m_DryGroup != 0)
            kit->groupRelease(m_DryGroup);
        if (m_WetGroup != 0)
            kit->groupRelease(m_WetGroup);
    }
    // The handles are cleared even without a kit, so that SetupGroups makes new groups for the
    // next audio system instead of using handles of a closed one.
    m_DryGroup = m_WetGroup = 0;
}

void AudioSource::ApplyToChannel(audiokit::Channel channel, const AudioClip* clip, float volumeScale, bool isOneShot)
{
    // The kit is dereferenced without a test; ApplyAll, the caller, returns early when there is
    // none.
    audiokit::System& kit = *Kit();
    kit.channelSet3DConeSettings(channel, m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    kit.channelSet3DDopplerLevel(channel, m_DopplerLevel);
    audiokit::Sound sound = 0;
    float frequency = 0.0f;
    // Pitch scales the sound's default frequency, not the channel's current one, so applying it
    // repeatedly does not add up: a 44100 Hz sound at pitch 2 is set to 88200 every time.
    if (kit.channelGetCurrentSound(channel, &sound) == audiokit::kOk &&
        kit.soundGetDefaults(sound, &frequency, nullptr) == audiokit::kOk)
        kit.channelSetFrequency(channel, m_Pitch * frequency);
    kit.channelSetPriority(channel, m_Priority);
    kit.channelSetPan(channel, m_Pan2D);
    // For a one-shot the scale multiplies the source's volume, so 0.5 with a scale of 0.5 plays at
    // 0.25. The main channel passes 1.
    kit.channelSetVolume(channel, m_Volume * volumeScale);
    // A one-shot never loops, even on a looping source; otherwise its channel would not end and
    // its record would stay in the list.
    kit.channelSetMode(channel, m_Loop && !isOneShot ? audiokit::kModeLoopNormal : audiokit::kModeLoopOff);
    kit.channelSetMute(channel, m_Mute);
    if (clip != nullptr)
        kit.channelSetMode(channel, clip->Is3D() ? audiokit::kMode3D : audiokit::kMode2D);
}

void AudioSource::ApplyAll()
{
    if (Kit() == nullptr)
        return;
    SetupGroups();
    if (m_Channel != 0)
        ApplyToChannel(m_Channel, m_AudioClip, 1.0f, false);
    for (const AudioOneShot* shot : m_OneShots)
        ApplyToChannel(shot->channel, shot->clip, shot->volumeScale, true);
}

void AudioSource::SetVolume(float volume)
{
    // NaN or infinity leaves the current volume in place.
    m_Volume = audiosource_detail::Clamped(volume, 0.0f, 1.0f, m_Volume);
    ApplyAll();
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        ErrorStringObject("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        ErrorStringObject("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    // Any finite pitch is stored as given; the range -3..3 is applied in CheckConsistency only.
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

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 255);
    ApplyAll();
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = audiosource_detail::Clamped(level, 0.0f, 5.0f, m_DopplerLevel);
    ApplyAll();
}

void AudioSource::SetPan2D(float pan)
{
    m_Pan2D = audiosource_detail::Clamped(pan, -1.0f, 1.0f, m_Pan2D);
    ApplyAll();
}

void AudioSource::SetMinDistance(float distance)
{
    if (std::isnan(distance))
        return;
    // No ApplyAll is needed: the distances are not pushed to the channels, the mixer asks
    // GetRolloffVolume for the result.
    ChangeRolloff([&] { m_MinDistance = std::max(distance, 0.0f); });
}

void AudioSource::SetMaxDistance(float distance)
{
    if (std::isnan(distance))
        return;
    // The maximum cannot go below the current minimum: with a minimum of 10, a request for 4 gives
    // 10. When both change, set the minimum first.
    ChangeRolloff([&] { m_MaxDistance = std::max(distance, m_MinDistance); });
}

void AudioSource::SetRolloffMode(int mode)
{
    ChangeRolloff([&] { m_RolloffMode = mode; });
}

void AudioSource::SetRolloffCustomCurve(const AnimationCurve& curve)
{
    ChangeRolloff([&] { m_RolloffCustomCurve = curve; });
}

void AudioSource::SetBypassEffects(bool bypass)
{
    // Only routing, the units' active state and the reverb level depend on the bypass flags, so
    // SetupGroups is enough for all three setters.
    m_BypassEffects = bypass;
    SetupGroups();
}

void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_BypassListenerEffects = bypass;
    SetupGroups();
}

void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_BypassReverbZones = bypass;
    SetupGroups();
}

// ---- 3D ----

bool AudioSource::ObjectMotion(Vector3f& position, Vector3f& velocity) const
{
    GameObject* object = GetGameObjectPtr();
    const auto* transform =
        object != nullptr ? static_cast<const Transform*>(object->QueryComponentDerivedFrom(kTransformClassID)) : nullptr;
    // On false the outputs are not filled in, so callers must skip their use.
    if (transform == nullptr)
        return false;
    position = transform->GetPosition();
    // A body's own velocity; the physics module takes the component it finds by class.
    if (Component* body = object->QueryComponentDerivedFrom(kRigidbodyClassID); body != nullptr && GetIPhysics() != nullptr)
    {
        velocity = GetIPhysics()->GetVelocity(*reinterpret_cast<Rigidbody*>(body));
        return true;
    }
    const TimeManager* time = GetTimeManager();
    // Speed from the distance moved since the last recorded position: 0.5 units at 50 updates a
    // second give 25 per second. Callers store the new position afterwards, since this method is
    // const and leaves it alone. Without a time manager the velocity is zero.
    velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    return true;
}

bool AudioSource::Update3D(audiokit::Channel channel, const Vector3f& position, const Vector3f& velocity)
{
    audiokit::System* kit = Kit();
    bool playing = false;
    // False tells the caller that there is nothing to move. A handle that is still valid counts as
    // present even if the channel is not playing.
    if (kit == nullptr || channel == 0 || kit->channelIsPlaying(channel, &playing) == audiokit::kErrInvalidHandle)
        return false;
    GameObject* object = GetGameObjectPtr();
    const auto* transform =
        object != nullptr ? static_cast<const Transform*>(object->QueryComponentDerivedFrom(kTransformClassID)) : nullptr;
    if (transform != nullptr)
    {
        Vector3f forward = RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
        const float length = Magnitude(forward);
        // A rotation that yields almost no length gives a zero direction instead of a division by
        // nearly zero.
        forward = length > 1e-5f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
        const audiokit::Vector orientation = KitVector(forward);
        kit->channelSet3DConeOrientation(channel, &orientation);
    }
    const audiokit::Vector p = KitVector(position), v = KitVector(velocity);
    kit->channelSet3DAttributes(channel, &p, &v);
    const AudioListener* listener = GetAudioManagerPtr()->GetAudioListener();
    if (listener != nullptr)
    {
        // Pan level and spread follow the distance to the listener as a share of the maximum. At
        // 125 of 500 the curves are read at 0.25, and a spread value of 0.5 becomes 180 degrees.
        // Without a listener the channel keeps its previous values.
        const float distance = Magnitude(position - listener->GetLastPosition());
        kit->channelSet3DPanLevel(
            channel, audiosource_detail::EvaluateDistanceCurve(m_PanLevelCustomCurve, distance, m_MaxDistance));
        if (m_AudioClip.GetInstanceID() != 0)
            kit->channelSet3DSpread(
                channel, 360.0f * audiosource_detail::EvaluateDistanceCurve(m_SpreadCustomCurve, distance, m_MaxDistance));
        auto* lowPass = object != nullptr ? static_cast<AudioLowPassFilter*>(
                                                object->QueryComponentDerivedFrom(kAudioLowPassFilterClassID))
                                          : nullptr;
        // A curve of two or more keys takes over the filter's cutoff: 0 gives 22000, 0.5 gives
        // 11005 and 1 gives 10. A cutoff set by hand is then overwritten on each update; with a
        // single key it stays.
        if (lowPass != nullptr && lowPass->m_LowpassLevelCustomCurve.GetKeyCount() > 1)
        {
            lowPass->m_CutoffFrequency =
                22000.0f - 21990.0f * audiosource_detail::EvaluateDistanceCurve(lowPass->m_LowpassLevelCustomCurve,
                                                                               distance, m_MaxDistance);
            lowPass->Apply();
        }
    }
    return true;
}

void AudioSource::Update()
{
    // Mode 0 means undecided and is resolved from the object on the first update that finds one,
    // then kept. Mode 2 moves the channels here and mode 1 in FixedUpdate, so only one of the two
    // runs UpdateChannels and speed is not measured on both clocks.
    if (GameObject* object = GetGameObjectPtr(); object != nullptr && m_UpdateMode == 0)
        m_UpdateMode = AudioManager::GetUpdateMode(*object);
    if (m_UpdateMode == 2)
        UpdateChannels();
}

void AudioSource::FixedUpdate()
{
    if (GameObject* object = GetGameObjectPtr(); object != nullptr && m_UpdateMode == 0)
        m_UpdateMode = AudioManager::GetUpdateMode(*object);
    if (m_UpdateMode == 1)
        UpdateChannels();
}

void AudioSource::UpdateChannels()
{
    audiokit::System* kit = Kit();
    Vector3f position, velocity;
    if (kit == nullptr || !GetEnabled() || !IsActive() || !ObjectMotion(position, velocity))
        return;
    bool updated = false;
    // The index advances only past a shot that stays, because erasing moves the next one into its
    // slot.
    for (size_t i = 0; i < m_OneShots.size();)
    {
        AudioOneShot* shot = m_OneShots[i];
        bool playing = false;
        if (kit->channelIsPlaying(shot->channel, &playing) == audiokit::kOk && playing &&
            Update3D(shot->channel, position, velocity))
        {
            updated = true;
            ++i;
            continue;
        }
        // The channel is stopped before its record is deleted, since its user data refers to that
        // record.
        kit->channelStop(shot->channel);
        delete shot;
        m_OneShots.erase(m_OneShots.begin() + ptrdiff_t(i));
    }
    bool paused = false;
    if (m_Channel != 0)
    {
        // An invalid handle means the kit has ended the channel, so the source becomes stopped. A
        // paused channel is kept but not moved.
        const audiokit::Result result = kit->channelGetPaused(m_Channel, &paused);
        if (result == audiokit::kErrInvalidHandle)
        {
            m_Channel = 0;  // ended
            m_Started = false;
            m_StartOnMixerClock = false;
        }
        else if (result == audiokit::kOk && !paused)
            updated = Update3D(m_Channel, position, velocity) || updated;
    }
    if (updated)
        m_LastPosition = position;
    // With nothing left to move the source leaves the manager; Play and PlayOneShot add it again.
    if (m_Channel == 0 && m_OneShots.empty())
        GetAudioManagerPtr()->RemoveSource(this);
}

float AudioSource::GetRolloffVolume(float distance) const
{
    // Gives the volume from 0 to 1 at a distance. Its fields change only under ChangeRolloff,
    // because the mixer calls this on a playing channel. An unknown mode gives full volume.
    const AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager != nullptr ? manager->m_RolloffScale : 1.0f;
    const float m = m_MinDistance, M = m_MaxDistance;
    float volume = 1.0f;
    switch (m_RolloffMode)
    {
    case kRolloffLogarithmic:
    {
        // Volume falls as minimum over distance: with a minimum of 1, a distance of 4 gives 0.25.
        // The manager's scale stretches only the part beyond the minimum, so a scale of 2 turns 4
        // into 7 and gives about 0.14. Inside the minimum the quotient exceeds 1 and is clamped
        // below.
        float d = distance;
        if (d > m && scale != 1.0f)
            d = m + scale * (d - m);
        volume = m / std::max(d, 1e-6f);
        break;
    }
    case kRolloffLinear:
        // With 10 and 110, a distance of 60 gives 0.5; past the maximum the negative result is
        // clamped to 0. Equal distances would divide by zero and give full volume instead.
        volume = M - m <= 0.0f ? 1.0f : (M - distance) / (M - m);
        break;
    case kRolloffCustom:
        // Only the mixer evaluates this curve, so its cache is the mixer's alone.
        volume = M > 0.0f ? const_cast<AnimationCurve&>(m_RolloffCustomCurve).Evaluate(distance / M) : 1.0f;
        break;
    default:
        break;
    }
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

// ---- playback ----

void AudioSource::ChannelEnded(audiokit::Channel channel)
{
    audiokit::System* kit = Kit();
    // A zero handle must be refused, since it would match the empty m_Channel of an idle source.
    if (channel == 0 || kit == nullptr)
        return;
    if (channel == m_Channel)
    {
        m_Started = false;
        m_StartOnMixerClock = false;
        kit->channelStop(m_Channel);
        m_Channel = 0;
    }
    for (size_t i = 0; i < m_OneShots.size(); ++i)
        if (m_OneShots[i]->channel == channel)
        {
            kit->channelStop(channel);
            delete m_OneShots[i];
            m_OneShots.erase(m_OneShots.begin() + ptrdiff_t(i));
            break;
        }
    if (m_Channel == 0 && m_OneShots.empty())
        GetAudioManagerPtr()->RemoveSource(this);
}

void AudioSource::SetTime(float seconds)
{
    const AudioClip* clip = m_AudioClip;
    if (clip == nullptr || !std::isfinite(seconds) || seconds < 0.0f)
        return;
    // The product is formed in double and capped at the largest 32-bit value, as converting a
    // larger number would be undefined. At 44100 Hz, 2.5 seconds become sample 110250. It is kept
    // for the next Play even when no channel exists.
    m_StartSample = uint32_t(std::min(double(seconds) * clip->GetFrequency(), 4294967295.0));
    if (audiokit::System* kit = Kit(); kit != nullptr && m_Channel != 0)
        kit->channelSetPosition(m_Channel, m_StartSample, audiokit::kTimeUnitPCM);
}

double AudioSource::Elapsed() const
{
    // Playback clock for clips without a channel. After a delayed start it is negative until the
    // start time arrives; while paused it stands at the stored value.
    return m_Paused ? m_PausedAt : GetAudioPlaybackTime() - m_StartTime;
}

bool AudioSource::IsPlaying() const
{
    if (m_Channel != 0)
    {
        bool paused = false, playing = false;
        audiokit::System* kit = Kit();
        if (kit == nullptr || kit->channelGetPaused(m_Channel, &paused) != audiokit::kOk)
            return false;
        // A channel that the kit holds paused for a delayed start or the manager's pause still
        // counts as playing. Only the source's own Pause leads on to the kit's state.
        if (!m_Paused)
            return true;
        return kit->channelIsPlaying(m_Channel, &playing) == audiokit::kOk && playing && !paused;
    }
    if (!m_Started || m_Paused)
        return false;
    const AudioClip* clip = m_AudioClip;
    // Without a channel the end is worked out from time: a clip of 3 seconds started at 10 stops
    // counting as playing at 13, and a looping one never does.
    return clip != nullptr && (m_Loop || Elapsed() < clip->GetLength());
}

float AudioSource::GetTime() const
{
    unsigned milliseconds = 0;
    if (audiokit::System* kit = Kit();
        kit != nullptr && m_Channel != 0 && kit->channelGetPosition(m_Channel, &milliseconds, audiokit::kTimeUnitMS) == audiokit::kOk)
        return float(double(milliseconds) / 1000.0);
    const AudioClip* clip = m_AudioClip;
    if (clip == nullptr)
        return 0.0f;
    // A clip without a kit sound keeps game time while it plays.
    if (m_Started)
    {
        // After 7.5 seconds a looping clip of 3 seconds reads 1.5, while one that does not loop
        // stays at 3.
        const double elapsed = Elapsed();
        const double length = clip->GetLength();
        if (m_Loop && length > 0.0)
            return static_cast<float>(std::fmod(elapsed, length));
        return static_cast<float>(std::min(elapsed, length));
    }
    // Stopped: where the next Play starts (SetTime on a stopped source reads back).
    return clip->GetFrequency() > 0 ? float(double(m_StartSample) / clip->GetFrequency()) : 0.0f;
}

bool AudioSource::PlayThroughKit(AudioManager& manager, AudioClip& clip, double delay)
{
    audiokit::System& kit = *manager.GetSystem();
    SetupGroups();
    bool paused = false;
    // Resuming needs both pauses, the kit's and the source's own. A channel held only by a delayed
    // start or the manager's pause is started over instead.
    if (m_Channel != 0 && kit.channelGetPaused(m_Channel, &paused) == audiokit::kOk && paused && m_Paused)
    {
        // Resume where Pause left it, with every setting applied again.
        kit.channelSetChannelGroup(m_Channel, m_DryGroup);
        ApplyAll();
        m_Paused = false;
        kit.channelSetPaused(m_Channel, manager.GetPause());
        manager.AddSource(this, manager.GetPause());
        return true;
    }
    // One-shots keep sounding. If there are none, Stop also takes the filter units out of the
    // chain and the source out of the manager, so AssignFilters and AddSource have to follow.
    Stop(false);
    m_Channel = clip.CreateChannel();
    if (m_Channel == 0)
        return false;
    kit.channelSetChannelGroup(m_Channel, m_DryGroup);
    AssignFilters();
    // The pointer is converted to the AudioRolloffOwner base first, as that base may lie at
    // another address than the source. Code that reads the user data back must cast to the same
    // base.
    kit.channelSetUserData(m_Channel, static_cast<AudioRolloffOwner*>(this));
    ApplyAll();
    Vector3f position, velocity;
    if (ObjectMotion(position, velocity))
    {
        // Position, listener-dependent values and start sample are all set before the channel is
        // released at the end, so it does not begin with stale ones.
        Update3D(m_Channel, position, velocity);
        m_LastPosition = position;
    }
    kit.channelSetPosition(m_Channel, m_StartSample, audiokit::kTimeUnitPCM);
    // The manager sets the start on the mixer clock at its next update. A delayed channel waits
    // paused until then, so that it never sounds before its start.
    manager.ScheduleStart(this, delay);
    m_Started = true;
    m_Paused = false;
    kit.channelSetPaused(m_Channel, manager.GetPause() || delay != 0.0);
    manager.AddSource(this, manager.GetPause());
    return true;
}

void AudioSource::Play(double delay)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr && manager->m_DisableAudio)
        return;
    if (!GetEnabled() || !IsActive())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    AudioClip* clip = m_AudioClip;
    if (clip == nullptr)
        return;
    if (manager != nullptr && manager->IsAudioRunning())
    {
        if (clip->EnsureReady() && clip->HasSound())
            PlayThroughKit(*manager, *clip, delay);
        // A clip with a kit sound ends here even if it could not be started. Only a clip without
        // one, or a source without running audio, goes on to the playback clock below.
        if (clip->HasSound())
            return;
    }
    // A clip paused at 2 seconds and resumed at time 10 gets the start time 8, so Elapsed carries
    // on at 2, and the delay is ignored. A fresh start adds the size of the delay to the current
    // time. A clip that does not loop and was paused at its end starts over.
    const bool resumable = m_Started && m_Paused && (m_Loop || m_PausedAt < clip->GetLength());
    m_StartTime = GetAudioPlaybackTime() + (resumable ? -m_PausedAt : std::abs(delay));
    m_Started = true;
    m_Paused = false;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (clip == nullptr || manager == nullptr || manager->m_DisableAudio)
        return;
    if (!GetEnabled() || !IsActive())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    audiokit::System* kit = Kit();
    // There is no clock fallback for one-shots: without a running kit or a ready clip nothing
    // happens. IsPlaying does not report them either, as it looks at the main clip only.
    if (kit == nullptr || !clip->EnsureReady())
        return;
    SetupGroups();
    auto* shot = new AudioOneShot{0, clip, volumeScale, this};
    shot->channel = clip->CreateChannel();
    if (shot->channel == 0)
    {
        delete shot;
        return;
    }
    AssignFilters();
    // The user data refers to the record, so the record must outlive its channel; each place that
    // deletes one stops the channel first.
    kit->channelSetUserData(shot->channel, OneShotUserData(shot));
    kit->channelSetChannelGroup(shot->channel, m_DryGroup);
    Vector3f position, velocity;
    if (ObjectMotion(position, velocity))
    {
        const audiokit::Vector p = KitVector(position);
        kit->channelSet3DAttributes(shot->channel, &p, nullptr);
    }
    // The shot joins the list before ApplyAll, which walks that list and so gives the new channel
    // its volume, mode and reverb level before it is unpaused.
    m_OneShots.push_back(shot);
    ApplyAll();
    kit->channelSetPaused(shot->channel, manager->GetPause());
    manager->AddSource(this, manager->GetPause());
}

void AudioSource::StopMainChannel()
{
    if (audiokit::System* kit = Kit(); kit != nullptr && m_Channel != 0)
        kit->channelStop(m_Channel);  // synchronous: the mixer is done with this source when it returns
    m_Channel = 0;
}

void AudioSource::StopOneShots()
{
    audiokit::System* kit = Kit();
    for (AudioOneShot* shot : m_OneShots)
    {
        if (kit != nullptr)
            kit->channelStop(shot->channel);  // the record is freed only once the mixer let go of it
        delete shot;
    }
    m_OneShots.clear();
}

void AudioSource::Stop(bool stopOneShots)
{
    m_StartOnMixerClock = false;
    StopMainChannel();
    if (stopOneShots)
        StopOneShots();
    m_Started = false;
    m_Paused = false;
    // Remaining one-shots still need the filter chain and the manager's updates, so both are given
    // up only when nothing is left. Stop(true) always gets that far.
    if (!m_OneShots.empty())
        return;
    if (audiokit::System* kit = Kit())
        for (AudioFilter* filter : audiosource_detail::FiltersOf(GetGameObjectPtr()))
            if (const audiokit::DSP unit = filter->GetUnitIfMade(); unit != 0)
                kit->dspRemove(unit);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(this);
}

void AudioSource::SetOneShotsPaused(bool paused)
{
    // Covers the one-shots only, as Pause covers only the main channel.
    if (audiokit::System* kit = Kit())
        for (const AudioOneShot* shot : m_OneShots)
            kit->channelSetPaused(shot->channel, paused);
}

void AudioSource::Pause()
{
    if (!m_Started || m_Paused)
        return;
    // A kit channel keeps its own position while paused, so m_PausedAt is needed only for a clip
    // on the playback clock.
    if (audiokit::System* kit = Kit(); kit != nullptr && m_Channel != 0)
    {
        kit->channelSetPaused(m_Channel, true);
        m_Paused = true;
        return;
    }
    // Has to be read before m_Paused is set, because from then on Elapsed returns m_PausedAt
    // itself.
    m_PausedAt = Elapsed();
    m_Paused = true;
}

void AudioSource::SetClip(AudioClip* clip)
{
    // Assigning the same clip leaves playback running. Another clip stops everything first,
    // one-shots included.
    if (PPtr<AudioClip>(clip).GetInstanceID() == m_AudioClip.GetInstanceID())
        return;
    Stop(true);
    m_AudioClip = PPtr<AudioClip>(clip);
}

void RegisterAudioSourceClass()
{
    RegisterClassCallbacks(kAudioSourceClassID, audiosource_detail::RegisterClass, audiosource_detail::InitializeClass,
                           nullptr, nullptr);
}
