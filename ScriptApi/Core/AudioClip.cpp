/*
 * Asks the engine for a clip's length and hands the engine's sample requests on to delegates that
 * script code may have set.
 */
#include "ScriptApi/Core/AudioClip.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<float(managed::Object*)> s_AudioClipGetLength("ZelvoEngine.AudioClip::get_length()");
}

MANAGED_REGISTER(ZelvoEngine::AudioClip, ZelvoEngine::kEngineImage, "ZelvoEngine", "AudioClip")
{
    MANAGED_FIELD(sampleReader);
    MANAGED_FIELD(samplePositionSetter);
    MANAGED_METHOD(get_length);
    MANAGED_METHOD(InvokeSampleReader);
    MANAGED_METHOD(InvokeSamplePosition);
}

namespace ZelvoEngine
{
float AudioClip::get_length() { return s_AudioClipGetLength(this); }

// Moving the reference hands over the same array, not a copy, so samples the delegate writes land
// in the caller's block. Without a delegate the block keeps its contents.
void AudioClip::InvokeSampleReader(managed::Ref<managed::Array<float>> samples)
{
    if (!sampleReader.IsNull())
        sampleReader->Invoke(std::move(samples));
}

void AudioClip::InvokeSamplePosition(int32_t position)
{
    if (!samplePositionSetter.IsNull())
        samplePositionSetter->Invoke(position);
}
}  // namespace ZelvoEngine
