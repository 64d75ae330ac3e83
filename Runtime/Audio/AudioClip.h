#pragma once
// AudioClip (class 83): a sound asset. Its stored form holds its name and its length in seconds,
// which sources keep time by. A clip given encoded bytes at run time (InitFromMemory) makes a sound
// of the audio kit through the audio manager; sources then play it through the kit.

#include <cstdint>
#include <vector>

#include "Platform/Audio/AudioKitTypes.h"
#include "Runtime/Objects/NamedObject.h"

class AudioClip : public NamedObject
{
public:
    static constexpr int kClassID = kAudioClipClassID;

    explicit AudioClip(MemoryLabel label) : NamedObject(label) {}
    ~AudioClip() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // Negative and non-finite lengths read as 0.
    void CheckConsistency() override;

    // With a kit sound, its length; otherwise the stored length.
    float GetLength() const;
    void SetLength(float seconds) { m_Length = seconds; }

    // Copies the encoded bytes (`type` 0 lets the kit detect it) and makes the sound (Reload).
    bool InitFromMemory(const uint8_t* data, size_t size, bool is3D, int type, int format);
    // Releases the sound and makes it again from the bytes; false without bytes or a running kit.
    // The type, format, channels, bits and frequency are then read back from the kit.
    bool Reload();
    void ReleaseSounds();
    bool HasSound() const { return m_Sound != 0; }
    // A paused channel of the sound, set to 3D or 2D as the clip; 0 when none could be made.
    audiokit::Channel CreateChannel();
    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    int GetType() const { return m_Type; }
    int GetFormat() const { return m_Format; }
    bool Is3D() const { return m_3D; }

private:
    float m_Length = 0.0f;
    int m_Format = audiokit::kFormatNone;
    int m_Type = audiokit::kSoundTypeUnknown;
    bool m_3D = false;
    int m_Frequency = 0;
    int m_Channels = 0;
    int m_Bits = 0;
    std::vector<uint8_t> m_AudioData;
    audiokit::Sound m_Sound = 0;
};

void RegisterAudioClipClass();
