#pragma once
// ShapeSwitchPart: a part that switches between two shapes, two child objects and the two modes of
// its collider set-up, each time its control is pressed.
#include "Game/Contraption/PartBase.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class ColliderSetup;

class ShapeSwitchPart : public PartBase
{
    MANAGED_CLASS(ShapeSwitchPart, PartBase)
public:
    managed::Ref<ZelvoEngine::GameObject> onShape;
    managed::Ref<ZelvoEngine::GameObject> offShape;
    bool switchedOn = false;
    managed::Ref<ColliderSetup> colliderSetup;

    bool CanActivate() override { return true; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return switchedOn; }
    bool HasPower() override { return false; }
    int32_t GetButtonIndex() override { return 1; }
    void OnReleasedFromHolder() override { FitColliders(true); }
    void Toggle() override;
    // The run's machine is copied from the design while all of it is shown: its shapes are set again.
    void OnContraptionStart() override;

    void Awake();

private:
    void ShowShape();
};
}  // namespace Game
