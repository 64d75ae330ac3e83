#pragma once
// SwitchPart: a part the player switches on and off; the motor wheels of its group follow it. It
// shows one of two visuals by its state, clicks when flipped, and the first flip ever reports the
// switch achievement (once per installation: the achievement store remembers it).
#include "Game/Contraption/PartBase.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class SwitchPart : public PartBase
{
    MANAGED_CLASS(SwitchPart, PartBase)
public:
    static constexpr const char* kSwitchAchievement = "FirstSwitch";

    managed::Ref<ZelvoEngine::GameObject> onVisual;
    managed::Ref<ZelvoEngine::GameObject> offVisual;
    bool isSwitchedOn = false;
    bool achievementDone = false;

    bool CanActivate() override { return true; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return isSwitchedOn; }
    // The contraption's presses set the state directly, without the click or the achievement.
    void SetOn(bool value) override;
    int32_t GetButtonIndex() override { return 1; }
    void Toggle() override;
    bool CanBeHeld() override { return true; }
    // A held switch counts as structural.
    bool IsStructural() override { return static_cast<bool>(holder); }
    void OnReleasedFromHolder() override { FitColliders(true); }

    void Awake();

private:
    void ShowState();
};
}  // namespace Game
