/*
 * Stores, limits and resets the cutoff and resonance and hands them to the high-pass unit as
 * parameters 0 and 1.
 */
#include "Runtime/Audio/AudioHighPassFilter.h"

#include <algorithm>
#include <cmath>

template <class TransferFunction>
void AudioHighPassFilter::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

// The three stored-form kinds the base class transfers with.
template void AudioHighPassFilter::TransferFields(BinaryReadTransfer& transfer);
template void AudioHighPassFilter::TransferFields(BinaryWriteTransfer& transfer);
template void AudioHighPassFilter::TransferFields(TypeTreeTransfer& transfer);

void AudioHighPassFilter::CheckConsistency()
{
    // A cutoff of 5 becomes 10 and one of 30000 becomes 22000; infinity or NaN gives 5000, because
    // std::clamp alone would return NaN unchanged.
    m_CutoffFrequency = std::isfinite(m_CutoffFrequency) ? std::clamp(m_CutoffFrequency, 10.0f, 22000.0f) : 5000.0f;
    m_HighpassResonanceQ = std::isfinite(m_HighpassResonanceQ) ? std::clamp(m_HighpassResonanceQ, 1.0f, 10.0f) : 1.0f;
}

void AudioHighPassFilter::Reset()
{
    AudioFilter::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::Apply()
{
    // Has no effect until the unit exists; AudioFilter::GetUnit calls Apply after making it.
    SetParameter(0, m_CutoffFrequency);
    SetParameter(1, m_HighpassResonanceQ);
}
