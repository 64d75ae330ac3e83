/*
 * Transfers, limits and applies the low-pass settings. CheckConsistency brings loaded values into
 * range and guarantees a curve key, and Reset relies on it to build the default curve.
 */
#include "Runtime/Audio/AudioLowPassFilter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioCurveTransfer.h"

template <class TransferFunction>
void AudioLowPassFilter::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    TransferCurveField(transfer, m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

// The three stored-form kinds the base class transfers with.
template void AudioLowPassFilter::TransferFields(BinaryReadTransfer& transfer);
template void AudioLowPassFilter::TransferFields(BinaryWriteTransfer& transfer);
template void AudioLowPassFilter::TransferFields(TypeTreeTransfer& transfer);

void AudioLowPassFilter::CheckConsistency()
{
    // The finite test comes first because std::clamp lets a NaN through.
    m_CutoffFrequency = std::isfinite(m_CutoffFrequency) ? std::clamp(m_CutoffFrequency, 10.0f, 22000.0f) : 5000.0f;
    m_LowpassResonanceQ = std::isfinite(m_LowpassResonanceQ) ? std::clamp(m_LowpassResonanceQ, 1.0f, 10.0f) : 1.0f;
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
    {
        // Uses the cutoff after clamping, so the value stays between 0 and just under 1: 5000 Hz
        // gives about 0.773, and 22000 Hz gives 0.
        const Keyframe key(0.0f, 1.0f - m_CutoffFrequency / 22000.0f);
        m_LowpassLevelCustomCurve.Assign(&key, &key + 1);
    }
}

void AudioLowPassFilter::Reset()
{
    AudioFilter::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // Emptied on purpose: CheckConsistency only makes a key when there is none, so an old curve
    // would otherwise survive the reset.
    m_LowpassLevelCustomCurve = AnimationCurve();
    CheckConsistency();
}

void AudioLowPassFilter::Apply()
{
    SetParameter(0, m_CutoffFrequency);
    SetParameter(1, m_LowpassResonanceQ);
}
