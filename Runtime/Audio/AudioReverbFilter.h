#pragma once
// AudioReverbFilter (class 164): the kit's reverb on a source or the listener. Presets 0..26 take
// their room, decay, reflections, reverb, diffusion, density and reference values from the preset
// table at every Apply; 27 and above send the filter's own values.

#include <cstdint>

#include "Runtime/Audio/AudioFilter.h"

class AudioReverbFilter : public BuiltInAudioFilter<AudioReverbFilter>
{
public:
    static constexpr int kClassID = kAudioReverbFilterClassID;
    static constexpr const char* kClassName = "AudioReverbFilter";
    static constexpr int kStoredVersion = 1;

    explicit AudioReverbFilter(MemoryLabel label) : BuiltInAudioFilter(label, audiokit::kDSPTypeReverb) {}
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    void CheckConsistency() override;
    void Reset() override;
    void Apply() override;

    float m_DryLevel = 0.0f;
    float m_Room = 0.0f;
    float m_RoomHF = 0.0f;
    float m_RoomRolloff = 10.0f;  // stored only
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    float m_ReflectionsLevel = -10000.0f;
    float m_ReflectionsDelay = 0.0f;
    float m_ReverbLevel = 0.0f;
    float m_ReverbDelay = 0.04f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_HFReference = 5000.0f;
    float m_RoomLF = 0.0f;
    float m_LFReference = 250.0f;
    int32_t m_ReverbPreset = 27;
};
