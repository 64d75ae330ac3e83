#pragma once
// AudioListener (class 81): where the ear is. It has no stored fields of its own; the listener's
// volume and pause are global (AudioPlayback.h).

#include "Runtime/Audio/AudioBehaviour.h"

class AudioListener : public AudioBehaviour
{
public:
    static constexpr int kClassID = kAudioListenerClassID;

    explicit AudioListener(MemoryLabel label) : AudioBehaviour(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

void RegisterAudioListenerClass();
