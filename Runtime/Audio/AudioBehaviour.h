#pragma once
// AudioBehaviour (class 180): the abstract base of the audio components; no fields of its own.

#include "Runtime/Objects/Behaviour.h"

class AudioBehaviour : public Behaviour
{
public:
    static constexpr int kClassID = kAudioBehaviourClassID;

    explicit AudioBehaviour(MemoryLabel label) : Behaviour(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

void RegisterAudioBehaviourClass();
