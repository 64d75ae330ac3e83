#pragma once
// AudioLowPassFilter (class 169): a resonant low-pass at its cutoff frequency. Its curve gives the
// cutoff over distance / max distance: a source on the same object drives the cutoff from it every
// update when it has more than one key (cutoff = 22000 - 21990 x value).

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Curves/AnimationCurve.h"

class AudioLowPassFilter : public BuiltInAudioFilter<AudioLowPassFilter>
{
public:
    static constexpr int kClassID = kAudioLowPassFilterClassID;
    static constexpr const char* kClassName = "AudioLowPassFilter";
    static constexpr int kStoredVersion = 3;

    explicit AudioLowPassFilter(MemoryLabel label) : BuiltInAudioFilter(label, audiokit::kDSPTypeLowPass) {}
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    // Cutoff 10..22000 Hz, resonance 1..10; a curve without keys gets (0, 1 - cutoff / 22000).
    void CheckConsistency() override;
    void Reset() override;
    void Apply() override;

    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
    AnimationCurve m_LowpassLevelCustomCurve;
};
