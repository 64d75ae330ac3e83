/*
 * Connects script-level audio classes to their native objects. RegisterAudioInternalCalls binds
 * script method names to small functions here; those for sources and clips unwrap the managed
 * object through Self, convert or check arguments where needed and forward to the native method.
 * The listener calls take no object and act on the audio manager and the global listener settings
 * instead.
 */
#include "Runtime/Audio/AudioInternalCalls.h"

#include <cmath>
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPlayback.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace audiointernalcalls_detail
{
using WrapperRef = managed::Ref<managed::Object>;

// Play's delay counts samples at this rate.
constexpr double kDelaySampleRate = 44100.0;

// `this` as the native object of the class; NullReferenceException when there is none.
template <class T>
T& Self(managed::Object* wrapper)
{
    ::Object* object = ScriptingWrapperToObject(wrapper, T::kClassID);
    // The static_cast below does no check of its own, so null and objects of another class must be
    // turned away first.
    if (object == nullptr || !object->IsDerivedFrom(T::kClassID))
        RaiseNullReferenceException();
    return *static_cast<T*>(object);
}

float AudioClip_GetLength(managed::Object* self) { return Self<AudioClip>(self).GetLength(); }

void AudioListener_SetVolume(float volume)
{
    // The global setting is written whether or not a manager exists, so a volume set before there
    // is one is still recorded; an existing manager also gets it directly.
    SetAudioListenerVolume(volume);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetVolume(volume);
}
void AudioListener_SetPause(bool paused)
{
    // Unlike the volume, the pause goes to one place from here: the manager when there is one,
    // otherwise the global setting.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(paused);
    else
        SetAudioListenerPause(paused);
}

float AudioSource_GetVolume(managed::Object* self) { return Self<AudioSource>(self).GetVolume(); }
void AudioSource_SetVolume(managed::Object* self, float volume) { Self<AudioSource>(self).SetVolume(volume); }
float AudioSource_GetPitch(managed::Object* self) { return Self<AudioSource>(self).GetPitch(); }
void AudioSource_SetPitch(managed::Object* self, float pitch)
{
    // Unwrapped before the pitch is looked at, so a missing source raises even when the pitch
    // would be ignored.
    AudioSource& source = Self<AudioSource>(self);
    // Non-finite pitches are dropped with a warning and the source keeps its old pitch; the two
    // cases are split only for the message. Zero and negative values are passed on.
    if (std::isinf(pitch))
        WarningStringObject("Attempt to set pitch to infinite value from script ignored!", source.GetInstanceID());
    else if (std::isnan(pitch))
        WarningStringObject("Attempt to set pitch to NaN value from script ignored!", source.GetInstanceID());
    else
        source.SetPitch(pitch);
}
float AudioSource_GetTime(managed::Object* self) { return Self<AudioSource>(self).GetTime(); }
void AudioSource_SetTime(managed::Object* self, float seconds) { Self<AudioSource>(self).SetTime(seconds); }

void AudioSource_PlayOneShot(managed::Object* self, managed::Object* clip, float volumeScale)
{
    AudioSource& source = Self<AudioSource>(self);
    ::Object* object = ScriptingWrapperToObject(clip, kAudioClipClassID);
    // When the argument does not resolve to a clip, the call does nothing and gives no warning,
    // whereas a missing source raises in Self.
    if (object != nullptr && object->IsDerivedFrom(kAudioClipClassID))
        source.PlayOneShot(static_cast<AudioClip*>(object), volumeScale);
}

WrapperRef AudioSource_GetClip(managed::Object* self)
{
    AudioClip* clip = Self<AudioSource>(self).GetClip();
    return WrapperRef(ObjectToScriptingWrapper(clip));
}

void AudioSource_SetClip(managed::Object* self, managed::Object* clip)
{
    AudioSource& source = Self<AudioSource>(self);
    ::Object* object = ScriptingWrapperToObject(clip, kAudioClipClassID);
    // Here an argument that does not resolve to a clip sets the source's clip to null, unlike
    // PlayOneShot, which ignores it.
    source.SetClip(object != nullptr && object->IsDerivedFrom(kAudioClipClassID) ? static_cast<AudioClip*>(object)
                                                                                 : nullptr);
}

void AudioSource_Play(managed::Object* self, uint64_t delay)
{
    AudioSource& source = Self<AudioSource>(self);
    // The warning does not stop the call; the delay is still used below.
    if (delay != 0)
        WarningStringObject("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                            source.GetInstanceID());
    // A delay of 22050 becomes -0.5 and one of 44100 becomes -1. The cast comes before the minus
    // sign because negating the unsigned value would wrap round to a huge positive number.
    source.Play(-static_cast<double>(delay) / kDelaySampleRate);  // negative: from now
}

void AudioSource_Stop(managed::Object* self) { Self<AudioSource>(self).Stop(true); }
void AudioSource_Pause(managed::Object* self) { Self<AudioSource>(self).Pause(); }
bool AudioSource_GetIsPlaying(managed::Object* self) { return Self<AudioSource>(self).IsPlaying(); }
bool AudioSource_GetLoop(managed::Object* self) { return Self<AudioSource>(self).GetLoop(); }
void AudioSource_SetLoop(managed::Object* self, bool loop) { Self<AudioSource>(self).SetLoop(loop); }
void AudioSource_SetPlayOnAwake(managed::Object* self, bool playOnAwake)
{
    Self<AudioSource>(self).SetPlayOnAwake(playOnAwake);
}
void AudioSource_SetMute(managed::Object* self, bool mute) { Self<AudioSource>(self).SetMute(mute); }
}  // namespace audiointernalcalls_detail

using namespace audiointernalcalls_detail;

void RegisterAudioInternalCalls()
{
    // These names must match the script-side declarations, including namespace and class; renaming
    // a method there needs the same change here.
    RegisterInternalCall("ZelvoEngine.AudioClip::get_length", &AudioClip_GetLength);
    RegisterInternalCall("ZelvoEngine.AudioListener::set_volume", &AudioListener_SetVolume);
    RegisterInternalCall("ZelvoEngine.AudioListener::set_pause", &AudioListener_SetPause);
    RegisterInternalCall("ZelvoEngine.AudioSource::get_volume", &AudioSource_GetVolume);
    RegisterInternalCall("ZelvoEngine.AudioSource::set_volume", &AudioSource_SetVolume);
    RegisterInternalCall("ZelvoEngine.AudioSource::get_pitch", &AudioSource_GetPitch);
    RegisterInternalCall("ZelvoEngine.AudioSource::set_pitch", &AudioSource_SetPitch);
    RegisterInternalCall("ZelvoEngine.AudioSource::get_time", &AudioSource_GetTime);
    RegisterInternalCall("ZelvoEngine.AudioSource::set_time", &AudioSource_SetTime);
    RegisterInternalCall("ZelvoEngine.AudioSource::PlayOneShot", &AudioSource_PlayOneShot);
    RegisterInternalCall("ZelvoEngine.AudioSource::get_clip", &AudioSource_GetClip);
    RegisterInternalCall("ZelvoEngine.AudioSource::set_clip", &AudioSource_SetClip);
    RegisterInternalCall("ZelvoEngine.AudioSource::Play", &AudioSource_Play);
    RegisterInternalCall("ZelvoEngine.AudioSource::Stop", &AudioSource_Stop);
    // Pause is bound under a name with the INTERNAL_CALL_ prefix, unlike its neighbours, so a
    // search for the plain method name will not find it.
    RegisterInternalCall("ZelvoEngine.AudioSource::INTERNAL_CALL_Pause", &AudioSource_Pause);
    RegisterInternalCall("ZelvoEngine.AudioSource::get_isPlaying", &AudioSource_GetIsPlaying);
    RegisterInternalCall("ZelvoEngine.AudioSource::get_loop", &AudioSource_GetLoop);
    RegisterInternalCall("ZelvoEngine.AudioSource::set_loop", &AudioSource_SetLoop);
    RegisterInternalCall("ZelvoEngine.AudioSource::set_playOnAwake", &AudioSource_SetPlayOnAwake);
    RegisterInternalCall("ZelvoEngine.AudioSource::set_mute", &AudioSource_SetMute);
}
