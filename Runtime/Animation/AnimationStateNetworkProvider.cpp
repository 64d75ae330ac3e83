/*
 * Copies the enabled flag, weight and time of an Animation's states to and from plain records.
 * Record i stands for the state at index i, so records fit only an Animation whose states come in
 * the same order. The Object passed in must really be an Animation, since the casts are unchecked.
 */
#include "Runtime/Animation/AnimationStateNetworkProvider.h"

#include "Runtime/Animation/Animation.h"

int AnimationStateNetworkProvider::GetStateCount(Object& animation)
{
    return static_cast<Animation&>(animation).GetStateCount();
}

void AnimationStateNetworkProvider::ReadStates(Object& animation, AnimationStateRecord* records, int count)
{
    auto& component = static_cast<Animation&>(animation);
    for (int i = 0; i < count; ++i)
    {
        AnimationState* state = component.GetStateAtIndex(i);
        // A null state ends the loop, so the records from this index on keep whatever the caller
        // had in them.
        if (state == nullptr)
            return;
        records[i] = AnimationStateRecord{};
        records[i].enabled = state->IsEnabled() ? 1 : 0;
        records[i].weight = state->GetWeight();
        records[i].time = static_cast<float>(state->GetTime());
    }
}

void AnimationStateNetworkProvider::WriteStates(Object& animation, const AnimationStateRecord* records, int count)
{
    auto& component = static_cast<Animation&>(animation);
    for (int i = 0; i < count; ++i)
    {
        AnimationState* state = component.GetStateAtIndex(i);
        if (state == nullptr)
            return;
        state->SetEnabled(records[i].enabled != 0);
        state->SetWeight(records[i].weight);
        state->SetTime(records[i].time);
    }
}
