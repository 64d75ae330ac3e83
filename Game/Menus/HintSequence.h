#pragma once
// HintSequence: the ordered steps of one demonstration. Restart begins it; every frame the current
// step runs, and when it is done the next one starts (a step's end is looked at only after its
// update, so even steps that end as they start take a frame each). The hand is updated last.
#include "Game/Menus/HintStep.h"

namespace Game
{
class HintSequence final : public managed::Object
{
    MANAGED_CLASS(HintSequence, managed::Object)
public:
    managed::Ref<HintPointer> pointer;
    managed::Ref<managed::List<managed::Ref<HintStep>>> steps;
    int32_t index = 0;
    bool finished = false;

    HintSequence() = default;
    explicit HintSequence(managed::Ref<HintPointer> hand);

    void Add(managed::Ref<HintStep> step);
    void Restart();
    void Update();
    bool IsFinished() const { return finished; }
};
}  // namespace Game
