/*
 * Carries the reverb filter's values from their stored form through range checks to the kit's
 * numbered parameters. Apply is where they meet the kit: a table preset first overwrites the
 * members, then the members are sent, so a filter's own values are lost once a preset has been
 * applied over them.
 */
#include "Runtime/Audio/AudioReverbFilter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Runtime/Audio/AudioReverbPresets.h"

// Reading, writing and the type tree share this one list, so they cannot drift apart; renaming or
// reordering an entry changes the stored form.
template <class TransferFunction>
void AudioReverbFilter::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

// The template's body is visible only in this file, so the three versions are instantiated here
// for callers elsewhere to link against.
template void AudioReverbFilter::TransferFields(BinaryReadTransfer& transfer);
template void AudioReverbFilter::TransferFields(BinaryWriteTransfer& transfer);
template void AudioReverbFilter::TransferFields(TypeTreeTransfer& transfer);

namespace
{
// std::clamp would let NaN through, so non-finite values are caught first. They go to the low end
// whatever their sign: an infinite decay time becomes 0.1, not 20.
void ClampField(float& value, float low, float high) { value = std::isfinite(value) ? std::clamp(value, low, high) : low; }
}  // namespace

void AudioReverbFilter::CheckConsistency()
{
    for (float* level : {&m_DryLevel, &m_Room, &m_RoomHF, &m_RoomLF})
        ClampField(*level, -10000.0f, 0.0f);
    ClampField(m_RoomRolloff, 0.0f, 10.0f);
    ClampField(m_DecayTime, 0.1f, 20.0f);
    ClampField(m_DecayHFRatio, 0.1f, 2.0f);
    ClampField(m_ReflectionsLevel, -10000.0f, 1000.0f);
    ClampField(m_ReverbLevel, -10000.0f, 2000.0f);
    ClampField(m_ReverbDelay, 0.0f, 0.1f);
    ClampField(m_Diffusion, 0.0f, 100.0f);
    ClampField(m_Density, 0.0f, 100.0f);
    ClampField(m_HFReference, 20.0f, 20000.0f);
    ClampField(m_LFReference, 20.0f, 10000.0f);
    if (!std::isfinite(m_ReflectionsDelay))
        m_ReflectionsDelay = 0.0f;  // not clamped, but the kit takes no infinity
}

// Repeats the header's member initialisers, so the two must be changed together. Preset 27 is the
// first above kLastReverbPreset, which makes Apply send these values instead of a table row.
void AudioReverbFilter::Reset()
{
    AudioFilter::Reset();
    m_DryLevel = m_Room = m_RoomHF = m_RoomLF = m_ReverbLevel = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_LFReference = 250.0f;
    m_ReverbPreset = 27;
}

void AudioReverbFilter::Apply()
{
    // The dry level and the reflections delay are not taken from the row and keep the filter's own
    // values. A negative preset skips the table just as 27 does.
    if (m_ReverbPreset >= 0 && m_ReverbPreset <= kLastReverbPreset)
    {
        const audiokit::ReverbProperties& row = GetReverbPreset(m_ReverbPreset);
        m_Room = float(row.room);
        m_RoomHF = float(row.roomHF);
        m_RoomLF = float(row.roomLF);
        m_DecayTime = row.decayTime;
        m_DecayHFRatio = row.decayHFRatio;
        m_ReflectionsLevel = float(row.reflections);
        m_ReverbLevel = float(row.reverb);
        m_ReverbDelay = row.reverbDelay;
        m_Diffusion = row.diffusion;
        m_Density = row.density;
        m_HFReference = row.hfReference;
        m_LFReference = row.lfReference;
    }
    // The position in this array is the kit's parameter index, 0 for the dry level up to 13 for
    // the low reference, so the order must not follow TransferFields, where m_RoomLF comes before
    // m_HFReference's neighbours here.
    const float values[] = {m_DryLevel, m_Room,           m_RoomHF,      m_DecayTime,   m_DecayHFRatio,
                            m_ReflectionsLevel, m_ReflectionsDelay, m_ReverbLevel, m_ReverbDelay, m_Diffusion,
                            m_Density, m_HFReference, m_RoomLF, m_LFReference};
    for (int index = 0; index < int(std::size(values)); ++index)
        SetParameter(index, values[index]);
}
