#include "ScriptApi/Core/AudioClip.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<float(managed::Object*)> s_AudioClipGetLength("ZelvoEngine.AudioClip::get_length()");
}

MANAGED_REGISTER(ZelvoEngine::AudioClip, ZelvoEngine::kEngineImage, "ZelvoEngine", "AudioClip")
{
    MANAGED_METHOD(get_length);
}

namespace ZelvoEngine
{
float AudioClip::get_length() { return s_AudioClipGetLength(this); }
}  // namespace ZelvoEngine
