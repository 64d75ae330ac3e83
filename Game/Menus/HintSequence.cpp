/*
 * Plays steps one at a time through index, all of them sharing one hand: Add the steps, call
 * Restart, then Update every frame until finished is set.
 */
#include "Game/Menus/HintSequence.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::HintSequence, Game::kGameImage, "", "HintSequence")
{
    builder.Sealed();
    MANAGED_FIELD(pointer);
    MANAGED_FIELD(steps);
    MANAGED_FIELD(index);
    MANAGED_FIELD(finished);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Restart);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(IsFinished);
}

namespace Game
{
HintSequence::HintSequence(managed::Ref<HintPointer> hand)
    : pointer(std::move(hand)), steps(managed::New<managed::List<managed::Ref<HintStep>>>())
{
}

void HintSequence::Add(managed::Ref<HintStep> step)
{
    // Steps use the pointer unchecked, so it is handed over before any Start can run.
    step->pointer = pointer;
    steps->Add(step);
}

void HintSequence::Restart()
{
    // The release comes before the first step starts, so that a first step that presses keeps its
    // pressed scale.
    pointer->Release();
    index = 0;
    if (steps->get_Count() > 0)
        steps->get_Item(0)->Start();
    finished = false;
}

void HintSequence::Update()
{
    if (index < steps->get_Count())
    {
        managed::Ref<HintStep> step = steps->get_Item(index);
        step->Update();
        if (step->IsDone())
        {
            index += 1;
            if (index < steps->get_Count())
                steps->get_Item(index)->Start();
            else
                finished = true;
        }
    }
    pointer->Update();
}
}  // namespace Game
