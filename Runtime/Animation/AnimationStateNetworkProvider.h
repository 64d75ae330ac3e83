#pragma once
// The multiplayer state synchronisation's access to the states of an Animation.

#include "Runtime/Modules/IAnimationStateNetworkProvider.h"

class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider
{
public:
    int GetStateCount(Object& animation) override;
    void ReadStates(Object& animation, AnimationStateRecord* records, int count) override;
    void WriteStates(Object& animation, const AnimationStateRecord* records, int count) override;
};
