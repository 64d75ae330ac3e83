#pragma once
// A script component's filter: a custom effect unit of the audio kit whose processing calls the
// component's "OnAudioFilterRead" with the block's samples (interleaved float) and channel count.
// The script's changes to the array are the output; a script that throws, or a disabled component,
// leaves the block as it came. The bridge reaches these filters through its audio hooks, which the
// audio module installs.

#include "Platform/Audio/AudioKitTypes.h"

class MonoBehaviour;

class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(MonoBehaviour& owner);
    // Releases the unit (synchronously: the mixer never calls a freed filter).
    ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // The unit, made (bypassed) when missing; 0 without a running kit.
    audiokit::DSP GetUnit();
    audiokit::DSP GetUnitIfMade() const { return m_Unit; }
    bool IsInCallback() const { return m_InCallback; }

    static audiokit::Result Read(audiokit::DSPState* state, const float* in, float* out, unsigned length,
                                 int inChannels, int outChannels);

private:
    MonoBehaviour& m_Owner;
    audiokit::DSP m_Unit = 0;
    bool m_InCallback = false;
};

// The bridge's audio hooks over custom filters.
void InstallAudioCustomFilterHooks();
