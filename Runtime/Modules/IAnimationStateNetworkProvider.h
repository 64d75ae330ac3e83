#pragma once
// How the multiplayer state synchronisation reads and writes the states of a
// legacy animation component, published by the animation module.

#include <cstdint>

class Object;

// One animation state as it travels: 12 bytes.
struct AnimationStateRecord
{
    uint8_t enabled;
    uint8_t padding[3];
    float weight;
    float time;
};
static_assert(sizeof(AnimationStateRecord) == 12, "records are 12 bytes");

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    virtual int GetStateCount(Object& animation) = 0;
    // From the component into the records: one per state, count at most GetStateCount.
    virtual void ReadStates(Object& animation, AnimationStateRecord* records, int count) = 0;
    // From the records into the component's states.
    virtual void WriteStates(Object& animation, const AnimationStateRecord* records, int count) = 0;
};
