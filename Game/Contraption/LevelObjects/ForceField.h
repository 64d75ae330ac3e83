#pragma once
// ForceField: a level object whose trigger pushes every body inside it each fixed step, whether or
// not the contraption runs: a steady push in one direction (kind 0, optionally weaker with distance),
// a pull towards a point (kind 1, the same acceleration for every mass) or a push that swings with
// time (kind 2). Kind 3 is a bumper: a body that hits its sides is thrown back out at a minimum
// speed. A list of component names can admit only the objects that carry one of them (filter mode
// 0) or only those that carry none (mode 1). An object is listed once per collider (and matching
// name) that entered.
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Collision;
}

namespace Game
{
class ForceField : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ForceField, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kSteadyPush = 0;
    static constexpr int32_t kPullToPoint = 1;
    static constexpr int32_t kTimedPush = 2;
    static constexpr int32_t kBumper = 3;
    // Level data may ask for anything; the physics world gets no force beyond this.
    static constexpr float kMaxStrength = 1.0e6f;
    // A contact whose outward normal is within 45 degrees of the field's up is on its top face.
    static constexpr float kTopFaceCosine = 0.707f;

    float strength = 5.0f;
    float angle = 0;
    int32_t pattern = 0;
    bool distanceFalloff = false;
    int32_t filterMode = 0;
    managed::Ref<managed::List<managed::Ref<managed::String>>> componentNames;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> objectsInside;
    ZelvoEngine::Vector3 targetOffset;
    int32_t kind = kSteadyPush;

    void Construct();
    void Start();
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerExit(managed::Ref<ZelvoEngine::Collider> other);
    void FixedUpdate();
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);

    // The push direction of kinds 0 and 2, in the view plane.
    ZelvoEngine::Vector3 Direction() const;
    // The force the field gives a body at `position` at time t (kinds 0 and 2: a force; kind 1: an
    // acceleration); zero for the bumper and unknown kinds.
    ZelvoEngine::Vector3 ForceAt(ZelvoEngine::Vector3 position, float t);
    // A body's velocity after the bumper throws it along n (a unit vector away from the field): the
    // tangential part kept, the part along n at least `strength` outward.
    ZelvoEngine::Vector3 BounceVelocity(ZelvoEngine::Vector3 velocity, ZelvoEngine::Vector3 n) const;

private:
    void CheckSettings();
    void Admit(const managed::Ref<ZelvoEngine::Collider>& other);
};
}  // namespace Game
