/*
 * Stores, limits and resets one distortion level and sends it to the effect unit as parameter 0.
 */
#include "Runtime/Audio/AudioDistortionFilter.h"

#include <algorithm>
#include <cmath>

template <class TransferFunction>
void AudioDistortionFilter::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

// The three stored-form kinds the base class transfers with.
template void AudioDistortionFilter::TransferFields(BinaryReadTransfer& transfer);
template void AudioDistortionFilter::TransferFields(BinaryWriteTransfer& transfer);
template void AudioDistortionFilter::TransferFields(TypeTreeTransfer& transfer);

void AudioDistortionFilter::CheckConsistency()
{
    // Non-finite values must be caught first, since std::clamp would let NaN through; 1.7 becomes
    // 1, while NaN becomes the default 0.5.
    m_DistortionLevel = std::isfinite(m_DistortionLevel) ? std::clamp(m_DistortionLevel, 0.0f, 1.0f) : 0.5f;
}

void AudioDistortionFilter::Reset()
{
    AudioFilter::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::Apply()
{
    SetParameter(0, m_DistortionLevel);
}
