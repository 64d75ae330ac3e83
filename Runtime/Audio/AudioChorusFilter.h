#pragma once
// AudioChorusFilter (class 166): three swept taps of one delay line mixed with the dry signal.

#include "Runtime/Audio/AudioFilter.h"

class AudioChorusFilter : public BuiltInAudioFilter<AudioChorusFilter>
{
public:
    static constexpr int kClassID = kAudioChorusFilterClassID;
    static constexpr const char* kClassName = "AudioChorusFilter";
    static constexpr int kStoredVersion = 1;

    explicit AudioChorusFilter(MemoryLabel label) : BuiltInAudioFilter(label, audiokit::kDSPTypeChorus) {}
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    // m_DryMix 0..1, m_WetMix1 0..1, m_WetMix2 0..1, m_WetMix3 0..1, m_Delay 0.1..100, m_Rate 0..20, m_Depth 0..1.
    void CheckConsistency() override;
    void Reset() override;
    void Apply() override;

    float m_DryMix = 0.5f;
    float m_WetMix1 = 0.5f;
    float m_WetMix2 = 0.5f;
    float m_WetMix3 = 0.5f;
    float m_Delay = 40.0f;
    float m_Rate = 0.8f;
    float m_Depth = 0.03f;
};
