#pragma once
// AudioEchoFilter (class 168): a feedback delay line; the delay in milliseconds.

#include <cstdint>

#include "Runtime/Audio/AudioFilter.h"

class AudioEchoFilter : public BuiltInAudioFilter<AudioEchoFilter>
{
public:
    static constexpr int kClassID = kAudioEchoFilterClassID;
    static constexpr const char* kClassName = "AudioEchoFilter";
    static constexpr int kStoredVersion = 1;

    explicit AudioEchoFilter(MemoryLabel label) : BuiltInAudioFilter(label, audiokit::kDSPTypeEcho) {}
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    // Delay 10..5000 ms, decay ratio and the mixes 0..1.
    void CheckConsistency() override;
    void Reset() override;
    void Apply() override;

    uint32_t m_Delay = 500;
    float m_DecayRatio = 0.5f;
    float m_DryMix = 1.0f;
    float m_WetMix = 1.0f;
};
