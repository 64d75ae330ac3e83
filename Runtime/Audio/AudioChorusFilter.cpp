/*
 * Stores, repairs and forwards the seven settings of the chorus effect. One field list serves
 * reading, writing and the type tree, CheckConsistency and Reset keep the values usable, and Apply
 * hands them to the effect by index.
 */
#include "Runtime/Audio/AudioChorusFilter.h"

#include <algorithm>
#include <cmath>

template <class TransferFunction>
void AudioChorusFilter::TransferFields(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored fields.
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}

// The three stored-form kinds the base class transfers with.
template void AudioChorusFilter::TransferFields(BinaryReadTransfer& transfer);
template void AudioChorusFilter::TransferFields(BinaryWriteTransfer& transfer);
template void AudioChorusFilter::TransferFields(TypeTreeTransfer& transfer);

void AudioChorusFilter::CheckConsistency()
{
    // std::clamp lets NaN through, so finiteness is tested first: NaN or infinity becomes the
    // default, while a finite 1.7 becomes 1.0.
    m_DryMix = std::isfinite(m_DryMix) ? std::clamp(m_DryMix, 0.0f, 1.0f) : 0.5f;
    m_WetMix1 = std::isfinite(m_WetMix1) ? std::clamp(m_WetMix1, 0.0f, 1.0f) : 0.5f;
    m_WetMix2 = std::isfinite(m_WetMix2) ? std::clamp(m_WetMix2, 0.0f, 1.0f) : 0.5f;
    m_WetMix3 = std::isfinite(m_WetMix3) ? std::clamp(m_WetMix3, 0.0f, 1.0f) : 0.5f;
    m_Delay = std::isfinite(m_Delay) ? std::clamp(m_Delay, 0.1f, 100.0f) : 40.0f;
    m_Rate = std::isfinite(m_Rate) ? std::clamp(m_Rate, 0.0f, 20.0f) : 0.8f;
    m_Depth = std::isfinite(m_Depth) ? std::clamp(m_Depth, 0.0f, 1.0f) : 0.03f;
}

void AudioChorusFilter::Reset()
{
    AudioFilter::Reset();
    // These defaults also stand in the header and in CheckConsistency; change them together.
    m_DryMix = 0.5f;
    m_WetMix1 = 0.5f;
    m_WetMix2 = 0.5f;
    m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::Apply()
{
    // The index alone tells the effect which setting it gets.
    SetParameter(0, m_DryMix);
    SetParameter(1, m_WetMix1);
    SetParameter(2, m_WetMix2);
    SetParameter(3, m_WetMix3);
    SetParameter(4, m_Delay);
    SetParameter(5, m_Rate);
    SetParameter(6, m_Depth);
}
