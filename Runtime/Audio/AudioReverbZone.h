#pragma once
// AudioReverbZone (class 167): a sphere in which the kit applies a reverb, fully within the minimum
// distance of the listener and fading out at the maximum. Presets 0..26 load their values from the
// preset table; 27 and above keep the zone's own. While enabled the zone holds an active kit reverb
// and is registered with the audio manager, which moves it every frame.

#include <cstdint>

#include "Platform/Audio/AudioKitTypes.h"
#include "Runtime/Objects/Behaviour.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;

class AudioReverbZone : public Behaviour
{
public:
    static constexpr int kClassID = kAudioReverbZoneClassID;

    explicit AudioReverbZone(MemoryLabel label);
    ~AudioReverbZone() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Per frame, from the manager: the reverb follows the object.
    void Update() override;

    // A preset of the table overwrites the zone's values; the room roll-off becomes 0 in any case.
    void LoadPreset();
    // The table row for presets 0..26, otherwise the zone's own values.
    audiokit::ReverbProperties GetProperties() const;
    // Position, distances and properties onto the reverb, when there is one.
    void Apply();
    // Makes the reverb when missing, activates and applies it.
    void Init();
    // Gives the kit reverb back (the audio system closes).
    void ReleaseReverb();
    audiokit::Reverb GetKitReverb() const { return m_KitReverb; }

    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    int32_t m_ReverbPreset = 1;
    int32_t m_Room = 0;
    int32_t m_RoomHF = 0;
    int32_t m_RoomLF = 0;
    float m_DecayTime = 0.0f;
    float m_DecayHFRatio = 0.0f;
    int32_t m_Reflections = 0;
    float m_ReflectionsDelay = 0.0f;
    int32_t m_Reverb = 0;
    float m_ReverbDelay = 0.0f;
    float m_HFReference = 0.0f;
    float m_LFReference = 0.0f;
    float m_RoomRolloffFactor = 0.0f;
    float m_Diffusion = 0.0f;
    float m_Density = 0.0f;

private:
    audiokit::Vector WorldPosition() const;

    audiokit::Reverb m_KitReverb = 0;
};

void RegisterAudioReverbZoneClass();
