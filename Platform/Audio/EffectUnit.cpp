/*
 * Runs one effect, chosen by type number at construction, over interleaved float blocks in place.
 * The constructor loads the type's defaults and derives the working state from them; SetParameter
 * stores a value and rederives what depends on it, so coefficients and delay size are ready before
 * Process picks the routine for the type. Filter history, delay line and sweep phase carry over
 * between calls, so a sound may be cut into blocks of any length.
 */
#include "Platform/Audio/EffectUnit.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace audiokit
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
// Bounds the echo line's memory: at 48000 Hz the longest line is 240000 frames per channel.
constexpr float kMaxEchoDelayMs = 5000.0f;
constexpr float kMaxChorusDelayMs = 200.0f;
}  // namespace

bool EffectUnit::IsKnownType(int type)
{
    return type == kDSPTypeLowPass || type == kDSPTypeHighPass || type == kDSPTypeEcho || type == kDSPTypeDistortion ||
           type == kDSPTypeChorus || type == kDSPTypeReverb;
}

EffectUnit::EffectUnit(int type, int sampleRate, int channels)
    : m_Type(type), m_SampleRate(sampleRate), m_Channels(channels), m_FilterState(size_t(channels) * 4, 0.0)
{
    switch (type)
    {
    case kDSPTypeLowPass: m_Parameters[0] = 5000.0f; m_Parameters[1] = 1.0f; break;
    case kDSPTypeHighPass: m_Parameters[0] = 5000.0f; m_Parameters[1] = 1.0f; break;
    case kDSPTypeEcho:
        // Index 2 stays 0 and ProcessEcho does not read it. With these defaults an impulse of 1
        // repeats at 1, 0.5, 0.25, one step each 500 ms.
        m_Parameters[0] = 500.0f; m_Parameters[1] = 0.5f; m_Parameters[3] = 1.0f; m_Parameters[4] = 1.0f;
        break;
    case kDSPTypeDistortion: m_Parameters[0] = 0.5f; break;
    case kDSPTypeChorus:
        m_Parameters[0] = 0.5f; m_Parameters[1] = m_Parameters[2] = m_Parameters[3] = 0.5f;
        m_Parameters[4] = 40.0f; m_Parameters[5] = 0.8f; m_Parameters[6] = 0.03f;
        break;
    case kDSPTypeReverb:
    {
        // Dry 0, room 0, room HF 0, decay 1 s at HF ratio 0.5, no reflections, reverb 0 after 40 ms,
        // full diffusion and density, references 5 kHz and 250 Hz.
        const float defaults[ReverbUnit::kParameterCount] = {0, 0, 0, 1.0f, 0.5f, -10000, 0, 0, 0.04f, 100, 100, 5000, 0, 250};
        // Relies on kParameterCount being no larger than kMaxParameters; the slots past it stay 0.
        std::copy(std::begin(defaults), std::end(defaults), m_Parameters);
        m_Reverb = std::make_unique<ReverbUnit>(sampleRate, channels);
        m_Reverb->SetParameters(m_Parameters);
        break;
    }
    default: break;
    }
    // Both calls return at once for a type they do not serve, so no check is needed here.
    UpdateFilter();
    ResizeDelay();
}

// Keeps the value unclamped, so GetParameter returns what was set; limits are applied where a
// value is used. NaN and infinity are refused because they would stay in the feedback state for
// good.
Result EffectUnit::SetParameter(int index, float value)
{
    if (index < 0 || index >= kMaxParameters || !std::isfinite(value))
        return kErrInvalidParam;
    m_Parameters[index] = value;
    if (m_Type == kDSPTypeLowPass || m_Type == kDSPTypeHighPass)
        UpdateFilter();
    if (m_Reverb)
        m_Reverb->SetParameters(m_Parameters);
    // ResizeDelay empties the line, so it runs just for the delay-time parameter; changing decay
    // or mix keeps the echoes already sounding.
    if ((m_Type == kDSPTypeEcho && index == 0) || (m_Type == kDSPTypeChorus && index == 4))
        ResizeDelay();
    return kOk;
}

Result EffectUnit::GetParameter(int index, float* value) const
{
    if (index < 0 || index >= kMaxParameters || value == nullptr)
        return kErrInvalidParam;
    *value = m_Parameters[index];
    return kOk;
}

// Second-order sections from the analogue prototype by the bilinear transform.
void EffectUnit::UpdateFilter()
{
    if (m_Type != kDSPTypeLowPass && m_Type != kDSPTypeHighPass)
        return;
    const double nyquist = 0.5 * m_SampleRate;
    // At 48000 Hz the cutoff stays within 10 and 23760 Hz, which keeps sin(w) above zero.
    const double cutoff = std::clamp(double(m_Parameters[0]), 10.0, nyquist * 0.99);
    // A parameter of 1 gives Q 0.7071, the Butterworth response with no peak at the cutoff. The
    // floor of 0.1 keeps alpha finite for zero or negative input.
    const double q = std::max(0.1, double(m_Parameters[1]) * 0.70710678);
    const double w = 2.0 * kPi * cutoff / m_SampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad b;
    if (m_Type == kDSPTypeLowPass)
    {
        b.b0 = (1.0 - c) / 2.0 / a0;
        b.b1 = (1.0 - c) / a0;
        b.b2 = b.b0;
    }
    else
    {
        b.b0 = (1.0 + c) / 2.0 / a0;
        b.b1 = -(1.0 + c) / a0;
        b.b2 = b.b0;
    }
    b.a1 = -2.0 * c / a0;
    b.a2 = (1.0 - alpha) / a0;
    // The coefficients are already divided by a0, so ProcessBiquad needs no such term. The filter
    // history is left alone, so the signal runs on through a change of cutoff.
    m_Biquad = b;
}

void EffectUnit::ResizeDelay()
{
    float ms = 0.0f;
    if (m_Type == kDSPTypeEcho)
        ms = std::clamp(m_Parameters[0], 1.0f, kMaxEchoDelayMs);
    else if (m_Type == kDSPTypeChorus)
        ms = kMaxChorusDelayMs;
    else
        return;
    // Rounds to the nearest frame: 500 ms at 44100 Hz gives 22050. The two frames added for chorus
    // leave room for the older neighbour its interpolation reads.
    m_DelayFrames = std::max<size_t>(1, size_t(double(ms) * m_SampleRate / 1000.0 + 0.5));
    if (m_Type == kDSPTypeChorus)
        m_DelayFrames += 2;
    m_Delay.assign(m_DelayFrames * size_t(m_Channels), 0.0f);
    m_DelayAt = 0;
}

void EffectUnit::Process(float* samples, unsigned frames)
{
    switch (m_Type)
    {
    case kDSPTypeLowPass:
    case kDSPTypeHighPass: ProcessBiquad(samples, frames); break;
    case kDSPTypeEcho: ProcessEcho(samples, frames); break;
    case kDSPTypeDistortion: ProcessDistortion(samples, frames); break;
    case kDSPTypeChorus: ProcessChorus(samples, frames); break;
    case kDSPTypeReverb: m_Reverb->Process(samples, samples, frames); break;
    default: break;
    }
}

void EffectUnit::ProcessBiquad(float* samples, unsigned frames)
{
    const Biquad& b = m_Biquad;
    for (int ch = 0; ch < m_Channels; ++ch)
    {
        // Each channel filters the whole block with its own four history values, so channels never
        // mix.
        double* s = &m_FilterState[size_t(ch) * 4];
        for (unsigned i = 0; i < frames; ++i)
        {
            float& v = samples[size_t(i) * size_t(m_Channels) + size_t(ch)];
            const double x = v;
            const double y = b.b0 * x + b.b1 * s[0] + b.b2 * s[1] - b.a1 * s[2] - b.a2 * s[3];
            s[1] = s[0];
            s[0] = x;
            s[3] = s[2];
            s[2] = y;
            v = float(y);
        }
    }
}

// Feedback delay line: out = dry x in + wet x line; line = in + decay x line.
void EffectUnit::ProcessEcho(float* samples, unsigned frames)
{
    const float decay = m_Parameters[1], dry = m_Parameters[3], wet = m_Parameters[4];
    for (unsigned i = 0; i < frames; ++i)
    {
        for (int ch = 0; ch < m_Channels; ++ch)
        {
            float& v = samples[size_t(i) * size_t(m_Channels) + size_t(ch)];
            float& line = m_Delay[m_DelayAt * size_t(m_Channels) + size_t(ch)];
            // This slot was written m_DelayFrames frames ago. It must be read before the
            // overwrite, and v changed last, since the line takes the unmixed input.
            const float delayed = line;
            line = v + decay * delayed;
            v = dry * v + wet * delayed;
        }
        m_DelayAt = (m_DelayAt + 1) % m_DelayFrames;
    }
}

// Soft clipping whose knee sharpens with the level.
void EffectUnit::ProcessDistortion(float* samples, unsigned frames)
{
    const float level = std::clamp(m_Parameters[0], 0.0f, 0.999f);
    // Level 0.5 gives k = 2: an input of 0.5 becomes 1.5 / 2 = 0.75, while 1 stays 1. The cap of
    // 0.999 avoids dividing by zero.
    const float k = 2.0f * level / (1.0f - level);
    const size_t count = size_t(frames) * size_t(m_Channels);
    for (size_t i = 0; i < count; ++i)
        samples[i] = (1.0f + k) * samples[i] / (1.0f + k * std::fabs(samples[i]));
}

// Three taps of one delay line swept by sines a third of a turn apart.
void EffectUnit::ProcessChorus(float* samples, unsigned frames)
{
    const float dry = m_Parameters[0];
    // The centre delay is at most half the line's length, so full depth, which can double it,
    // still fits.
    const double baseDelay = std::clamp(double(m_Parameters[4]), 0.1, double(kMaxChorusDelayMs) / 2.0) * m_SampleRate / 1000.0;
    const double depth = std::clamp(double(m_Parameters[6]), 0.0, 1.0);
    const double step = 2.0 * kPi * std::clamp(double(m_Parameters[5]), 0.0, 20.0) / m_SampleRate;
    for (unsigned i = 0; i < frames; ++i)
    {
        for (int ch = 0; ch < m_Channels; ++ch)
        {
            float& v = samples[size_t(i) * size_t(m_Channels) + size_t(ch)];
            m_Delay[m_DelayAt * size_t(m_Channels) + size_t(ch)] = v;
            float out = dry * v;
            for (int tap = 0; tap < 3; ++tap)
            {
                const double d = baseDelay * (1.0 + depth * std::sin(m_Phase + tap * 2.0 * kPi / 3.0));
                // At least one frame back, and at most m_DelayFrames - 2, so that b, one frame
                // older than a, is still inside the line.
                const double back = std::clamp(d, 1.0, double(m_DelayFrames - 2));
                const size_t whole = size_t(back);
                const double frac = back - double(whole);
                // The length is added before subtracting because the index is unsigned and would
                // wrap below zero.
                const size_t a = (m_DelayAt + m_DelayFrames - whole) % m_DelayFrames;
                const size_t b = (a + m_DelayFrames - 1) % m_DelayFrames;
                const float sa = m_Delay[a * size_t(m_Channels) + size_t(ch)];
                const float sb = m_Delay[b * size_t(m_Channels) + size_t(ch)];
                out += m_Parameters[1 + tap] * float(sa + (sb - sa) * frac);
            }
            v = out;
        }
        // Phase and position move once per frame, after all channels have used them. Wrapping
        // keeps the phase small, so it loses no precision over a long run.
        m_Phase = std::fmod(m_Phase + step, 2.0 * kPi);
        m_DelayAt = (m_DelayAt + 1) % m_DelayFrames;
    }
}
}  // namespace audiokit
