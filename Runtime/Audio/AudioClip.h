#pragma once
// AudioClip (class 83): a sound asset. Until the audio engine exists nothing is decoded or heard:
// the clip stores only its name and its length in seconds, which is what playback keeps time by.

#include "Runtime/Objects/NamedObject.h"

class AudioClip : public NamedObject
{
public:
    static constexpr int kClassID = kAudioClipClassID;

    explicit AudioClip(MemoryLabel label) : NamedObject(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    // Negative and non-finite lengths read as 0.
    void CheckConsistency() override;

    float GetLength() const { return m_Length; }
    void SetLength(float seconds) { m_Length = seconds; }

private:
    float m_Length = 0.0f;
};

void RegisterAudioClipClass();
