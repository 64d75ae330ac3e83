#pragma once
// A small room reverb: a pre-delay line feeding one early-reflection tap and, after the reverb
// delay, four damped feedback combs followed by all-pass diffusers. Driven by the reverb parameters
// the engine sends (levels in millibels); every delay line is sized at construction for the
// largest delays the parameters allow, so nothing is allocated while mixing.

#include <vector>

namespace audiokit
{
class ReverbUnit
{
public:
    // Parameter indices.
    enum Parameter
    {
        kDryLevel, kRoom, kRoomHF, kDecayTime, kDecayHFRatio, kReflectionsLevel, kReflectionsDelay, kReverbLevel,
        kReverbDelay, kDiffusion, kDensity, kHFReference, kRoomLF, kLFReference, kParameterCount
    };

    ReverbUnit(int sampleRate, int channels);

    // Takes kParameterCount values (out-of-range values are clamped to what the unit can do).
    void SetParameters(const float* parameters);
    // out = dry x in + reflections + late reverb; `in` and `out` may be the same buffer.
    void Process(const float* in, float* out, unsigned frames);

private:
    struct Comb
    {
        std::vector<float> line;
        size_t length = 1;
        size_t at = 0;
        float feedback = 0.0f;
        float damping = 0.0f;
        float state = 0.0f;
    };
    struct AllPass
    {
        std::vector<float> line;
        size_t at = 0;
    };
    float RunAllPass(AllPass& pass, float x) const;

    int m_SampleRate;
    int m_Channels;
    float m_Dry = 1.0f, m_Room = 0.0f, m_HFGain = 1.0f, m_LFGain = 1.0f;
    float m_HFCoefficient = 0.0f, m_LFCoefficient = 0.0f, m_HFState = 0.0f, m_LFState = 0.0f;
    float m_Reflections = 0.0f, m_Late = 0.0f, m_Diffusion = 0.0f;
    size_t m_ReflectionsTap = 0, m_LateTap = 0;
    std::vector<float> m_PreDelay;
    size_t m_PreDelayAt = 0;
    Comb m_Combs[4];
    AllPass m_AllPasses[3];
};
}  // namespace audiokit
