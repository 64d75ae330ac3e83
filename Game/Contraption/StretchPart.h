#pragma once
// StretchPart: a part the player switches on and off. On, its collider set-up is switched on and its
// arm stretches to three times its width; off, the arm shrinks to nothing. Its connector shapes
// show the joined sides, one set for straight rotations and one for diagonal ones.
#include "Game/Contraption/PartBase.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class ColliderSetup;

class StretchPart : public PartBase
{
    MANAGED_CLASS(StretchPart, PartBase)
public:
    // The first four are the rocket's connector names.
    static constexpr const char* kConnectorNames[8] = {"Connector0", "Connector1", "Connector2", "Connector3",
                                                       "Connector4", "Connector5", "Connector6", "Connector7"};
    static constexpr float kStretchedWidth = 3.0f;
    static constexpr float kShrunkWidth = 0.001f;
    static constexpr float kArmSpeed = 30.0f;

    bool switchedOn = false;
    managed::Ref<ZelvoEngine::GameObject> connector0;
    managed::Ref<ZelvoEngine::GameObject> connector1;
    managed::Ref<ZelvoEngine::GameObject> connector2;
    managed::Ref<ZelvoEngine::GameObject> connector3;
    managed::Ref<ZelvoEngine::GameObject> connector4;
    managed::Ref<ZelvoEngine::GameObject> connector5;
    managed::Ref<ZelvoEngine::GameObject> connector6;
    managed::Ref<ZelvoEngine::GameObject> connector7;
    managed::Ref<ColliderSetup> colliderSetup;
    managed::Ref<ZelvoEngine::GameObject> arm;
    float armStretch = kShrunkWidth;

    bool CanActivate() override { return true; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return switchedOn; }
    bool HasPower() override { return false; }
    int32_t GetButtonIndex() override { return 0; }
    void OnReleasedFromHolder() override { RefitExact(); }
    void Toggle() override;
    void SetOn(bool on) override;
    void OnNeighbourChanged() override;
    // The arm moves toward its target width.
    void OnPartUpdate() override;

    void Awake();
    // Codes 1 to 3 pass; any other value gives 0.
    static int32_t KeepSmallCode(int32_t value) { return value >= 1 && value <= 3 ? value : 0; }
    // Which connectors show for the joinable sides (by grid direction, turned by the rotation).
    static void ConnectorsShown(int32_t rotation, const bool joinable[4], bool shown[8]);

private:
    managed::Ref<ZelvoEngine::GameObject>* Connector(int32_t index);
};
}  // namespace Game
