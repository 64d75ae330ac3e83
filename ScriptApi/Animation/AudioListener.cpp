/*
 * Passes the master volume and the pause switch straight to the engine. Both calls are static, so
 * no listener object is handed over, and no value is kept or clamped on this side.
 */
#include "ScriptApi/Animation/AudioListener.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<void(float)> s_AudioListenerSetVolume("ZelvoEngine.AudioListener::set_volume(System.Single)");
const InternalCall<void(bool)> s_AudioListenerSetPause("ZelvoEngine.AudioListener::set_pause(System.Boolean)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::AudioListener, ZelvoEngine::kEngineImage, "ZelvoEngine", "AudioListener")
{
    MANAGED_METHOD(set_volume);
    MANAGED_METHOD(set_pause);
}

namespace ZelvoEngine
{
void AudioListener::set_volume(float value) { s_AudioListenerSetVolume(value); }
void AudioListener::set_pause(bool value) { s_AudioListenerSetPause(value); }
}  // namespace ZelvoEngine
