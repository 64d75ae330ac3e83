/*
 * Stores, limits and resets a delay and three level values and passes them to the echo unit by
 * parameter index.
 */
#include "Runtime/Audio/AudioEchoFilter.h"

#include <algorithm>
#include <cmath>

template <class TransferFunction>
void AudioEchoFilter::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    // Wet mix is transferred before dry mix, unlike the members' declaration order; reading and
    // writing share this sequence.
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

// The three stored-form kinds the base class transfers with.
template void AudioEchoFilter::TransferFields(BinaryReadTransfer& transfer);
template void AudioEchoFilter::TransferFields(BinaryWriteTransfer& transfer);
template void AudioEchoFilter::TransferFields(TypeTreeTransfer& transfer);

void AudioEchoFilter::CheckConsistency()
{
    m_Delay = std::clamp<uint32_t>(m_Delay, 10u, 5000u);
    // The three levels share one fallback of 0.5 when not finite; finite ones are clamped, so 1.3
    // becomes 1.
    for (float* mix : {&m_DecayRatio, &m_DryMix, &m_WetMix})
        *mix = std::isfinite(*mix) ? std::clamp(*mix, 0.0f, 1.0f) : 0.5f;
}

void AudioEchoFilter::Reset()
{
    AudioFilter::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_DryMix = 1.0f;
    m_WetMix = 1.0f;
}

void AudioEchoFilter::Apply()
{
    SetParameter(0, float(m_Delay));
    SetParameter(1, m_DecayRatio);
    SetParameter(3, m_DryMix);
    SetParameter(4, m_WetMix);
}
