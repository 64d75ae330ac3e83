#pragma once
// SpringPusherPart: keeps a hidden pusher head on a sliding joint. Fired, it cuts the joints that
// hold its neighbour on the control side (when that neighbour is in its own group), shows the head
// and drives it out by `extension` with a stiff position drive, holds it `holdTime`, then pulls it
// back with a weak drive and hides it again; once the head is back it can fire again. On a
// contraption with the edge decoration, a pusher whose neighbour is held by a joint fires only
// when that neighbour is a spring pusher too.
#include "Game/Contraption/PartBase.h"
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/ConfigurableJoint.h"

namespace Game
{
class SpringPusherPart : public PartBase
{
    MANAGED_CLASS(SpringPusherPart, PartBase)
public:
    // Children by name: the body's visual (on the part and on the head) and the rod between them.
    static constexpr const char* kBodyVisualName = "Body";
    static constexpr const char* kRodName = "Rod";
    static constexpr int32_t kJointSlots = 32;
    static constexpr int32_t kSpringPusherKind = 24;
    // The head counts as back within this distance of its rest point.
    static constexpr float kBackDistance = 0.1f;

    enum : int32_t
    {
        kIdle = 0,
        kExtended = 1,
        kRetracting = 2,
    };

    float rodDepth = 0;
    int32_t headSolverIterations = -1;
    managed::Ref<ZelvoEngine::GameObject> bodyVisual;
    managed::Ref<ZelvoEngine::GameObject> rod;
    managed::Ref<ZelvoEngine::GameObject> head;
    managed::Ref<ZelvoEngine::GameObject> headDetail;
    managed::Ref<ZelvoEngine::GameObject> headPrefab;
    bool fired = false;
    bool canFire = true;
    int32_t state = kIdle;
    float extension = 2.5f;
    float sideJitter = 0.01f;
    float retractTimeout = 1.0f;
    float holdTime = 1.0f;
    float driveSpring = 60;
    float extendTime = 0;
    float retractTime = 0;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Joint>>> neighbourJoints;
    managed::Ref<PartBase> neighbour;

    void Construct();

    bool CanActivate() override { return canFire; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return fired; }
    bool HasPower() override { return false; }
    int32_t GetButtonIndex() override { return (rotation + 3) % 4; }
    // Turns the body visual only: the part itself keeps its place while building.
    void SetRotation(int32_t index) override;
    // The turn moves from the body visual to the part, which is then set up as usual, with
    // continuous collision detection.
    void SetupRigidbody() override;
    void OnContraptionStart() override;
    void Toggle() override;

    void Awake();
    void FixedUpdate();

    // Puts the head back at rest on its joint, hidden.
    void ResetHead();
    managed::IEnumerator Fire(float delay);

private:
    managed::Ref<ZelvoEngine::ConfigurableJoint> HeadJoint();
    void IgnoreHeadCollisions();
    void StartRetracting();
    void PlaceRod();
    void PlaySound(const managed::Ref<ZelvoEngine::AudioSource>& sound);
};
}  // namespace Game
