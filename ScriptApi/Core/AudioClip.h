#pragma once
// ZelvoEngine.AudioClip: the proxy of a sound asset. It lives beside AudioSource, whose clip it is.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class AudioClip : public Object
{
    MANAGED_CLASS(AudioClip, Object)
public:
    // Fills a block of samples of a clip whose samples script code makes.
    using SampleReaderCallback = managed::Delegate<void(managed::Ref<managed::Array<float>>)>;
    // Told the new read position, in samples, of such a clip.
    using SamplePositionCallback = managed::Delegate<void(int32_t)>;

    managed::Ref<SampleReaderCallback> sampleReader;
    managed::Ref<SamplePositionCallback> samplePositionSetter;

    // Seconds.
    float get_length();
    // The engine's calls into the two callbacks; without a delegate they do nothing.
    void InvokeSampleReader(managed::Ref<managed::Array<float>> samples);
    void InvokeSamplePosition(int32_t position);
};
}  // namespace ZelvoEngine
