/*
 * Exposes the engine's sound source to script code. Most members pass straight to one internal
 * call with this object as the first argument, and the shorter overloads fill in a default and
 * call the longer ones. PlayClipAtPosition is built on top of these: it makes a temporary game
 * object that plays one clip and is scheduled for destruction.
 */
#include "ScriptApi/Core/AudioSource.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

namespace
{
using ZelvoEngine::AudioSource;
using PlayWithDelay = void (AudioSource::*)(uint64_t);
using PlayNow = void (AudioSource::*)();
using PlayAtWithoutVolume = void (*)(managed::Ref<ZelvoEngine::AudioClip>, ZelvoEngine::Vector3);
using PlayAtWithVolume = void (*)(managed::Ref<ZelvoEngine::AudioClip>, ZelvoEngine::Vector3, float);
using PlayOneShotScaled = void (AudioSource::*)(managed::Ref<ZelvoEngine::AudioClip>, float);
using PlayOneShotPlain = void (AudioSource::*)(managed::Ref<ZelvoEngine::AudioClip>);

// The C++ type and the signature text of a slot describe the same call and must change together.
// The receiver comes first in the C++ type but is not named in the text of an instance method, so
// set_volume takes two arguments here and lists one.
const InternalCall<float(managed::Object*)> s_AudioSourceGetVolume("ZelvoEngine.AudioSource::get_volume()");
const InternalCall<void(managed::Object*, float)> s_AudioSourceSetVolume("ZelvoEngine.AudioSource::set_volume(System.Single)");
const InternalCall<float(managed::Object*)> s_AudioSourceGetPitch("ZelvoEngine.AudioSource::get_pitch()");
const InternalCall<void(managed::Object*, float)> s_AudioSourceSetPitch("ZelvoEngine.AudioSource::set_pitch(System.Single)");
const InternalCall<float(managed::Object*)> s_AudioSourceGetTime("ZelvoEngine.AudioSource::get_time()");
const InternalCall<void(managed::Object*, float)> s_AudioSourceSetTime("ZelvoEngine.AudioSource::set_time(System.Single)");
const InternalCall<void(managed::Object*, managed::Object*, float)> s_AudioSourcePlayOneShot(
    "ZelvoEngine.AudioSource::PlayOneShot(ZelvoEngine.AudioClip,System.Single)");
// The result is typed as a plain object reference; get_clip casts it to AudioClip.
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_AudioSourceGetClip("ZelvoEngine.AudioSource::get_clip()");
const InternalCall<void(managed::Object*, managed::Object*)> s_AudioSourceSetClip(
    "ZelvoEngine.AudioSource::set_clip(ZelvoEngine.AudioClip)");
const InternalCall<void(managed::Object*, uint64_t)> s_AudioSourcePlay("ZelvoEngine.AudioSource::Play(System.UInt64)");
const InternalCall<void(managed::Object*)> s_AudioSourceStop("ZelvoEngine.AudioSource::Stop()");
// The engine call is a static form that takes the source as an ordinary parameter, which is why
// its text names AudioSource where Stop has an empty list.
const InternalCall<void(managed::Object*)> s_AudioSourcePause(
    "ZelvoEngine.AudioSource::INTERNAL_CALL_Pause(ZelvoEngine.AudioSource)");
const InternalCall<bool(managed::Object*)> s_AudioSourceGetIsPlaying("ZelvoEngine.AudioSource::get_isPlaying()");
const InternalCall<bool(managed::Object*)> s_AudioSourceGetLoop("ZelvoEngine.AudioSource::get_loop()");
const InternalCall<void(managed::Object*, bool)> s_AudioSourceSetLoop("ZelvoEngine.AudioSource::set_loop(System.Boolean)");
const InternalCall<void(managed::Object*, bool)> s_AudioSourceSetPlayOnAwake(
    "ZelvoEngine.AudioSource::set_playOnAwake(System.Boolean)");
const InternalCall<void(managed::Object*, bool)> s_AudioSourceSetMute("ZelvoEngine.AudioSource::set_mute(System.Boolean)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::AudioSource, ZelvoEngine::kEngineImage, "ZelvoEngine", "AudioSource")
{
    MANAGED_METHOD(get_volume);
    MANAGED_METHOD(set_volume);
    MANAGED_METHOD(get_pitch);
    MANAGED_METHOD(set_pitch);
    MANAGED_METHOD(get_time);
    MANAGED_METHOD(set_time);
    MANAGED_METHOD(get_clip);
    MANAGED_METHOD(set_clip);
    // Play, PlayOneShot and PlayClipAtPosition are overloaded, so their bare names do not pick one
    // function. The pointer aliases above select the overload, and their types must match the
    // declarations exactly.
    MANAGED_METHOD_OVERLOAD(Play, PlayWithDelay);
    MANAGED_METHOD_OVERLOAD(Play, PlayNow);
    MANAGED_METHOD(Stop);
    MANAGED_METHOD(Pause);
    MANAGED_METHOD(INTERNAL_CALL_Pause);
    MANAGED_METHOD(get_isPlaying);
    MANAGED_METHOD_OVERLOAD(PlayOneShot, PlayOneShotScaled);
    MANAGED_METHOD_OVERLOAD(PlayOneShot, PlayOneShotPlain);
    MANAGED_METHOD(get_loop);
    MANAGED_METHOD(set_loop);
    MANAGED_METHOD(set_playOnAwake);
    MANAGED_METHOD(set_mute);
    MANAGED_METHOD_OVERLOAD(PlayClipAtPosition, PlayAtWithoutVolume);
    MANAGED_METHOD_OVERLOAD(PlayClipAtPosition, PlayAtWithVolume);
}

namespace ZelvoEngine
{
float AudioSource::get_volume() { return s_AudioSourceGetVolume(this); }
void AudioSource::set_volume(float value) { s_AudioSourceSetVolume(this, value); }
float AudioSource::get_pitch() { return s_AudioSourceGetPitch(this); }
void AudioSource::set_pitch(float value) { s_AudioSourceSetPitch(this, value); }
float AudioSource::get_time() { return s_AudioSourceGetTime(this); }
void AudioSource::set_time(float value) { s_AudioSourceSetTime(this, value); }
// Get passes a plain pointer; the clip parameter holds its reference until the call returns.
void AudioSource::PlayOneShot(managed::Ref<AudioClip> clip, float volumeScale)
{
    s_AudioSourcePlayOneShot(this, clip.Get(), volumeScale);
}
// A scale of 1 leaves the volume unscaled. The two-argument call picks the other overload, so this
// does not recurse.
void AudioSource::PlayOneShot(managed::Ref<AudioClip> clip) { PlayOneShot(std::move(clip), 1.0f); }
managed::Ref<AudioClip> AudioSource::get_clip() { return managed::Cast<AudioClip>(s_AudioSourceGetClip(this)); }
void AudioSource::set_clip(managed::Ref<AudioClip> value) { s_AudioSourceSetClip(this, value.Get()); }
void AudioSource::Play(uint64_t delay) { s_AudioSourcePlay(this, delay); }
void AudioSource::Play() { Play(0); }
void AudioSource::Stop() { s_AudioSourceStop(this); }
// Goes through the static form, which is registered for script code as well, so both routes end in
// the same internal call.
void AudioSource::Pause() { INTERNAL_CALL_Pause(this); }
void AudioSource::INTERNAL_CALL_Pause(AudioSource* self) { s_AudioSourcePause(self); }
bool AudioSource::get_isPlaying() { return s_AudioSourceGetIsPlaying(this); }
bool AudioSource::get_loop() { return s_AudioSourceGetLoop(this); }
void AudioSource::set_loop(bool value) { s_AudioSourceSetLoop(this, value); }
void AudioSource::set_playOnAwake(bool value) { s_AudioSourceSetPlayOnAwake(this, value); }
void AudioSource::set_mute(bool value) { s_AudioSourceSetMute(this, value); }

// Plays at full volume through the overload below, to which it gives up its clip reference.
void AudioSource::PlayClipAtPosition(managed::Ref<AudioClip> clip, Vector3 position)
{
    PlayClipAtPosition(std::move(clip), position, 1.0f);
}

// The source is not returned, so the caller gets no handle to stop or change the sound. The clip
// must not be null, because its length sets the lifetime of the object.
void AudioSource::PlayClipAtPosition(managed::Ref<AudioClip> clip, Vector3 position, float volume)
{
    managed::Ref<GameObject> holder = GameObject::Create(managed::String::FromUtf8(kOneShotObjectName));
    // Placed before anything plays, so that the sound starts at the requested point and not where
    // a new object is created.
    holder->get_transform()->set_position(position);
    managed::Ref<AudioSource> source = managed::Cast<AudioSource>(holder->AddComponent(managed::TypeObjectOf<AudioSource>()));
    // Play takes no clip, so the clip and volume have to be set before it. The clip is passed as a
    // copy of the reference, not moved, because its length is still needed below.
    source->set_clip(clip);
    source->set_volume(volume);
    source->Play(0);
    // The delay is the clip length times the time scale: a 3-second clip gives 3 at scale 1, 6 at
    // scale 2 and 1.5 at scale 0.5. Measured in scaled game time, each of these is 3 real seconds,
    // provided the scale does not change meanwhile. Destroying the holder removes the audio source
    // along with it.
    Object::Destroy(holder.Get(), clip->get_length() * Time::get_timeScale());
}
}  // namespace ZelvoEngine
