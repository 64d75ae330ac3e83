/*
 * Declares the high-pass filter component: its class identity, two tunable values and the effect
 * type that tells the base which unit to make.
 */
#pragma once
// AudioHighPassFilter (class 165): a resonant high-pass at its cutoff frequency.

#include "Runtime/Audio/AudioFilter.h"

class AudioHighPassFilter : public BuiltInAudioFilter<AudioHighPassFilter>
{
public:
    static constexpr int kClassID = kAudioHighPassFilterClassID;
    static constexpr const char* kClassName = "AudioHighPassFilter";
    static constexpr int kStoredVersion = 1;

    explicit AudioHighPassFilter(MemoryLabel label) : BuiltInAudioFilter(label, audiokit::kDSPTypeHighPass) {}
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    // m_CutoffFrequency 10..22000, m_HighpassResonanceQ 1..10.
    void CheckConsistency() override;
    void Reset() override;
    void Apply() override;

    // The initial values match those Reset restores. A direct write to these public fields reaches
    // the unit only with the next Apply.
    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};
