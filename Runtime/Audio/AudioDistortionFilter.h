/*
 * Declares the distortion filter component, which plugs its class constants, one stored field and
 * the distortion effect type into BuiltInAudioFilter.
 */
#pragma once
// AudioDistortionFilter (class 170): soft clipping by its level.

#include "Runtime/Audio/AudioFilter.h"

class AudioDistortionFilter : public BuiltInAudioFilter<AudioDistortionFilter>
{
public:
    static constexpr int kClassID = kAudioDistortionFilterClassID;
    static constexpr const char* kClassName = "AudioDistortionFilter";
    static constexpr int kStoredVersion = 1;

    explicit AudioDistortionFilter(MemoryLabel label) : BuiltInAudioFilter(label, audiokit::kDSPTypeDistortion) {}
    // Called by the base's TransferAll after the behaviour's own fields; a new transfer kind needs
    // its own instantiation in the .cpp.
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    // m_DistortionLevel 0..1.
    void CheckConsistency() override;
    void Reset() override;
    void Apply() override;

    float m_DistortionLevel = 0.5f;
};
