#pragma once
// SwitchHingeFlap: a gate, flap or lid on a hinge that swings to its target angle while the level
// switch of its channel is on and back to rest when it goes off. The child is driven by torque while
// it moves and held kinematic at the exact rotation once it arrived.
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/HingeJoint.h"

namespace Game
{
class SwitchHingeFlap : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SwitchHingeFlap, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kFlapName = "Flap";
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kToTarget = 1;
    static constexpr int32_t kToRest = 2;

    int32_t channel = 0;
    float angle = 0;
    bool inverted = false;
    float torqueFactor = 100;
    managed::Ref<ZelvoEngine::Transform> child;
    ZelvoEngine::Quaternion restRotation = ZelvoEngine::Quaternion::get_identity();
    ZelvoEngine::Quaternion targetRotation = ZelvoEngine::Quaternion::get_identity();
    managed::Ref<ZelvoEngine::HingeJoint> hinge;
    int32_t state = kToRest;

    void Start();
    void OnDestroy();
    void FixedUpdate();
    void OnSwitchActivated(SwitchActivated e);
    void OnSwitchDeactivated(SwitchDeactivated e);

private:
    void CheckSettings();
    void SetLimits();
    void Arrive(ZelvoEngine::Quaternion rotation);
};
}  // namespace Game
