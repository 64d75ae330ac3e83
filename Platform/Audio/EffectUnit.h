#pragma once
// The built-in effect units: biquad low- and high-pass, echo delay line, distortion, chorus and
// reverb (ReverbUnit.h).
// Each processes interleaved float blocks in place. Parameters are set by index, as the engine sends
// them; delay lines are sized when their parameter is set, never while mixing.

#include <memory>
#include <vector>

#include "Platform/Audio/AudioKitTypes.h"
#include "Platform/Audio/ReverbUnit.h"

namespace audiokit
{
class EffectUnit
{
public:
    static constexpr int kMaxParameters = 16;

    // False for a type with no unit here.
    static bool IsKnownType(int type);

    EffectUnit(int type, int sampleRate, int channels);

    int Type() const { return m_Type; }
    Result SetParameter(int index, float value);
    Result GetParameter(int index, float* value) const;
    void Process(float* samples, unsigned frames);

private:
    struct Biquad
    {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    void UpdateFilter();
    void ResizeDelay();
    void ProcessBiquad(float* samples, unsigned frames);
    void ProcessEcho(float* samples, unsigned frames);
    void ProcessDistortion(float* samples, unsigned frames);
    void ProcessChorus(float* samples, unsigned frames);

    int m_Type;
    int m_SampleRate;
    int m_Channels;
    float m_Parameters[kMaxParameters] = {};
    Biquad m_Biquad;
    std::vector<double> m_FilterState;  // x1, x2, y1, y2 per channel
    std::vector<float> m_Delay;         // per channel, interleaved
    size_t m_DelayFrames = 0;
    size_t m_DelayAt = 0;
    double m_Phase = 0.0;
    std::unique_ptr<ReverbUnit> m_Reverb;
};
}  // namespace audiokit
