#pragma once
// RocketPart: a one-shot booster. Fired, it shakes its nozzle cap for the ignition delay, throws the
// cap off and pushes along its thrust direction at full force for the burn time, then fades the force
// out. The thrust drops when the part already moves fast along it. While it burns, its collider
// set-up is in its burning mode; four connector shapes show the joined sides.
#include "Game/Contraption/AnchoredPartBase.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"

namespace Game
{
class ColliderSetup;

class RocketPart : public AnchoredPartBase
{
    MANAGED_CLASS(RocketPart, AnchoredPartBase)
public:
    static constexpr const char* kConnectorNames[4] = {"Connector0", "Connector1", "Connector2", "Connector3"};
    static constexpr const char* kNozzleCapName = "NozzleCap";
    static constexpr const char* kCapPieceName = "CapPiece";

    ZelvoEngine::Vector3 thrustDirection = ZelvoEngine::Vector3(0, 1, 0);
    bool burning = false;
    float thrustForce = 10;
    float ignitionDelay = 1.0f;
    float burnTime = 2.0f;
    float fadeTime = 0.5f;
    float speedLimit = 0;
    managed::Ref<ZelvoEngine::AudioSource> fireSound;
    bool fired = false;
    float fireTime = -1000;
    managed::Ref<ZelvoEngine::ParticleSystem> sparks;
    managed::Ref<ZelvoEngine::ParticleSystem> flame;
    managed::Ref<ZelvoEngine::GameObject> connector0;
    managed::Ref<ZelvoEngine::GameObject> connector1;
    managed::Ref<ZelvoEngine::GameObject> connector2;
    managed::Ref<ZelvoEngine::GameObject> connector3;
    managed::Ref<ZelvoEngine::GameObject> nozzleCap;
    managed::Ref<ZelvoEngine::GameObject> coldLook;
    managed::Ref<ZelvoEngine::GameObject> hotLook;
    float coldFade = 1.0f;
    float hotFade = 1.0f;
    managed::Ref<ColliderSetup> colliderSetup;

    bool IsOn() override;
    int32_t GetButtonIndex() override { return rotation % 4; }
    // Joined only through its sides 1 and 3.
    bool IsSideJoinable(int32_t side) const { return side == 1 || side == 3; }
    void OnNeighbourChanged() override;
    void OnContraptionStart() override;
    void Toggle() override;

    void Awake();
    void FixedUpdate();
    // One fixed step t seconds after firing; the thrust it applied.
    float StepAt(float t);
    // The looks update, beside the part's own per-frame step.
    void LateUpdate();

    // The force after the speed rule: reduced when moving along `direction` faster than the limit.
    float LimitThrust(float force, ZelvoEngine::Vector3 direction);
    // The force factor t seconds after firing: 1 through the burn, falling to 0 over the fade.
    float ForceFactor(float t) const;
    float TotalTime() const { return ignitionDelay + burnTime + fadeTime; }

    // Delays, times and force from stored prefabs: finite and not negative (one error each).
    void CheckSettings();

private:
    managed::IEnumerator FiringSequence();
    void ThrowCap();
    static void SetColourLevel(const managed::Ref<ZelvoEngine::GameObject>& look, float level);
};
}  // namespace Game
