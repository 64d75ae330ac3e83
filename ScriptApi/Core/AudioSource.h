#pragma once
// ZelvoEngine.AudioSource: the proxy of a component that plays clips at its game object. It lives
// with the core classes because the components' accessors return it. Its members are internal calls,
// apart from the defaults of Play and the static PlayClipAtPosition, which plays a clip once through a
// temporary object.
#include "ScriptApi/Core/AudioClip.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class AudioSource : public Behaviour
{
    MANAGED_CLASS(AudioSource, Behaviour)
public:
    // The name of the temporary objects of PlayClipAtPosition.
    static constexpr const char* kOneShotObjectName = "One shot audio";

    float get_volume();
    void set_volume(float value);
    float get_pitch();
    // Values that are not finite are refused with a warning.
    void set_pitch(float value);
    // Seconds into the clip; setting it moves the playing channel and the next start.
    float get_time();
    void set_time(float value);
    managed::Ref<AudioClip> get_clip();
    void set_clip(managed::Ref<AudioClip> value);
    // The delay counts samples at 44100 Hz; a non-zero one is deprecated (the engine warns).
    void Play(uint64_t delay);
    void Play();
    void Stop();
    void Pause();
    static void INTERNAL_CALL_Pause(AudioSource* self);
    bool get_isPlaying();
    // Plays the clip once on this source beside its own clip; a null clip does nothing.
    void PlayOneShot(managed::Ref<AudioClip> clip, float volumeScale);
    void PlayOneShot(managed::Ref<AudioClip> clip);
    bool get_loop();
    void set_loop(bool value);
    void set_playOnAwake(bool value);
    void set_mute(bool value);

    // Plays the clip once at the position on a temporary object, destroyed after the clip's length in
    // scaled time.
    static void PlayClipAtPosition(managed::Ref<AudioClip> clip, Vector3 position);
    static void PlayClipAtPosition(managed::Ref<AudioClip> clip, Vector3 position, float volume);
};
}  // namespace ZelvoEngine
