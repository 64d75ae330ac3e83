#pragma once
// SwitchPart: a part the player switches on and off; the motor wheels of its group follow it.
// Declared with its on state and the holder answers; its sounds and achievement come with its own work.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class SwitchPart : public PartBase
{
    MANAGED_CLASS(SwitchPart, PartBase)
public:
    bool on = false;

    bool CanActivate() override { return true; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return on; }
    void SetOn(bool value) override { on = value; }
    int32_t GetButtonIndex() override { return 1; }
    void Toggle() override { SetOn(!on); }
    bool CanBeHeld() override { return true; }
    // A held switch counts as structural.
    bool IsStructural() override { return static_cast<bool>(holder); }
};
}  // namespace Game
