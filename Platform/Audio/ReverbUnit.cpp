/*
 * Mixes each input frame down to one sample, shapes it with two shelving filters and writes it to
 * a pre-delay line that is read at two taps. The early tap goes straight to the output, while the
 * late one runs through four parallel combs and then all-passes in series. SetParameters turns
 * levels and times into gains, taps and loop lengths, and Process carries the filter and line
 * state from call to call.
 */
#include "Platform/Audio/ReverbUnit.h"

#include <algorithm>
#include <cmath>

namespace audiokit
{
namespace reverbunit_detail
{
constexpr double kPi = 3.14159265358979323846;
// The sum of the upper limits SetParameters puts on the two delays; raise them together, or the
// late tap is cut short.
constexpr double kMaxPreDelaySeconds = 0.3 + 0.1;  // reflections delay + reverb delay
constexpr double kCombSeconds[4] = {0.0297, 0.0371, 0.0411, 0.0437};
constexpr double kAllPassSeconds[3] = {0.0050, 0.0017, 0.0023};

// Millibels to gain; -10000 is silence.
float Gain(float millibels)
{
    // 2000 millibels are a factor of ten: -2000 gives 0.1 and 2000, the cap, gives 10.
    return millibels <= -10000.0f ? 0.0f : float(std::pow(10.0, std::min(double(millibels), 2000.0) / 2000.0));
}
// A NaN would pass through std::clamp and then stay in the feedback loops, so non-finite values
// become the low limit, which for a level is silence.
float Clamped(float value, float low, float high) { return std::isfinite(value) ? std::clamp(value, low, high) : low; }
size_t Frames(double seconds, int rate) { return std::max<size_t>(1, size_t(seconds * rate + 0.5)); }
// One-pole smoothing coefficient for a corner frequency.
float Corner(float hz, int rate) { return float(1.0 - std::exp(-2.0 * kPi * double(hz) / rate)); }
}  // namespace reverbunit_detail

using namespace reverbunit_detail;

ReverbUnit::ReverbUnit(int sampleRate, int channels) : m_SampleRate(sampleRate), m_Channels(std::max(1, channels))
{
    // The current sample is stored before the taps are read, so a delay of N frames needs N + 1
    // slots.
    m_PreDelay.assign(Frames(kMaxPreDelaySeconds, sampleRate) + 1, 0.0f);
    for (int i = 0; i < 4; ++i)
        m_Combs[i].line.assign(Frames(kCombSeconds[i], sampleRate), 0.0f);
    for (int i = 0; i < 3; ++i)
        m_AllPasses[i].line.assign(Frames(kAllPassSeconds[i], sampleRate), 0.0f);
    // In the order of the Parameter enum: dry signal at full level, room, reflections and late
    // reverb silent.
    const float silent[kParameterCount] = {0, -10000, 0, 1.0f, 0.5f, -10000, 0, -10000, 0.04f, 100, 100, 5000, 0, 250};
    SetParameters(silent);
}

void ReverbUnit::SetParameters(const float* p)
{
    m_Dry = Gain(Clamped(p[kDryLevel], -10000, 0));
    m_Room = Gain(Clamped(p[kRoom], -10000, 0));
    m_HFGain = Gain(Clamped(p[kRoomHF], -10000, 0));
    m_LFGain = Gain(Clamped(p[kRoomLF], -10000, 0));
    m_HFCoefficient = Corner(Clamped(p[kHFReference], 20, 20000), m_SampleRate);
    m_LFCoefficient = Corner(Clamped(p[kLFReference], 20, 10000), m_SampleRate);
    m_Reflections = Gain(Clamped(p[kReflectionsLevel], -10000, 1000));
    m_Late = Gain(Clamped(p[kReverbLevel], -10000, 2000));
    // Staying at or below 0.7 keeps the all-pass feedback under one, so its echoes die away.
    m_Diffusion = 0.7f * Clamped(p[kDiffusion], 0, 100) / 100.0f;
    const double reflectionsDelay = Clamped(p[kReflectionsDelay], 0, 0.3f);
    const double lateDelay = reflectionsDelay + Clamped(p[kReverbDelay], 0, 0.1f);
    m_ReflectionsTap = std::min(size_t(reflectionsDelay * m_SampleRate + 0.5), m_PreDelay.size() - 1);
    m_LateTap = std::min(size_t(lateDelay * m_SampleRate + 0.5), m_PreDelay.size() - 1);

    // Denser rooms have longer, closer-spaced comb loops; each loop's gain makes the level fall by
    // 60 dB over the decay time, and high frequencies over decay time x HF ratio.
    const double decay = Clamped(p[kDecayTime], 0.1f, 20.0f);
    const double hfDecay = decay * Clamped(p[kDecayHFRatio], 0.1f, 2.0f);
    // Density 0 halves the loops and 100 uses them whole: at 48000 Hz the first comb has 713 or
    // 1426 frames.
    const double densityScale = 0.5 + 0.5 * Clamped(p[kDensity], 0, 100) / 100.0;
    for (int i = 0; i < 4; ++i)
    {
        Comb& comb = m_Combs[i];
        comb.length = std::clamp<size_t>(Frames(kCombSeconds[i] * densityScale, m_SampleRate), 1, comb.line.size());
        const double seconds = double(comb.length) / m_SampleRate;
        // A 0.0297 s loop with a 1 s decay gets 0.81 per pass, which over about 34 passes comes to
        // a thousandth.
        const double g = std::pow(10.0, -3.0 * seconds / decay);
        const double gHF = std::pow(10.0, -3.0 * seconds / hfDecay);
        comb.feedback = float(g);
        // An HF ratio above one makes gHF exceed g; the clamp then leaves damping at zero.
        comb.damping = float(std::clamp(1.0 - gHF / g, 0.0, 0.95));
        // The loop may have just become shorter than the old position.
        comb.at %= comb.length;
    }
}

float ReverbUnit::RunAllPass(AllPass& pass, float x) const
{
    // With zero diffusion this is a plain delay of the line's length.
    float& slot = pass.line[pass.at];
    const float delayed = slot;
    const float v = x + m_Diffusion * delayed;
    slot = v;
    pass.at = (pass.at + 1) % pass.line.size();
    return delayed - m_Diffusion * v;
}

void ReverbUnit::Process(const float* in, float* out, unsigned frames)
{
    const size_t preSize = m_PreDelay.size();
    for (unsigned i = 0; i < frames; ++i)
    {
        const size_t base = size_t(i) * size_t(m_Channels);
        float x = 0.0f;
        for (int ch = 0; ch < m_Channels; ++ch)
            x += in[base + size_t(ch)];
        // Averaging keeps the reverb level independent of the channel count.
        x *= m_Room / float(m_Channels);
        // Shelves: above the HF reference scaled by room HF, below the LF reference by room LF.
        m_HFState += m_HFCoefficient * (x - m_HFState);
        x = m_HFState + m_HFGain * (x - m_HFState);
        m_LFState += m_LFCoefficient * (x - m_LFState);
        x = m_LFGain * m_LFState + (x - m_LFState);
        m_PreDelay[m_PreDelayAt] = x;
        // Adding preSize first keeps the unsigned subtraction from wrapping below zero; a tap of 0
        // reads the sample just stored.
        const float early = m_Reflections * m_PreDelay[(m_PreDelayAt + preSize - m_ReflectionsTap) % preSize];
        const float lateIn = m_PreDelay[(m_PreDelayAt + preSize - m_LateTap) % preSize];
        m_PreDelayAt = (m_PreDelayAt + 1) % preSize;

        float late = 0.0f;
        for (Comb& comb : m_Combs)
        {
            const float delayed = comb.line[comb.at];
            comb.state = delayed * (1.0f - comb.damping) + comb.state * comb.damping;
            comb.line[comb.at] = lateIn + comb.feedback * comb.state;
            comb.at = (comb.at + 1) % comb.length;
            late += delayed;
        }
        late = RunAllPass(m_AllPasses[0], late * 0.25f);
        late = RunAllPass(m_AllPasses[1], late);
        const float left = m_Late * late;
        // The extra all-pass makes right differ from left. It runs for mono too, where only left
        // is heard.
        const float right = m_Late * RunAllPass(m_AllPasses[2], late);
        for (int ch = 0; ch < m_Channels; ++ch)
            out[base + size_t(ch)] = m_Dry * in[base + size_t(ch)] + early + (ch % 2 == 0 ? left : right);
    }
}
}  // namespace audiokit
