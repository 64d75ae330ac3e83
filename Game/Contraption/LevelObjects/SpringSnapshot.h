#pragma once
// SpringSnapshot: a spring joint's settings, recorded so that a cut spring can be made again. The
// strength itself is not kept: a remade spring has the engine's default strength.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Rigidbody;
class SpringJoint;
}  // namespace ZelvoEngine

namespace Game
{
class SpringSnapshot final : public managed::Object
{
    MANAGED_CLASS(SpringSnapshot, managed::Object)
public:
    ZelvoEngine::Vector3 anchor;
    ZelvoEngine::Vector3 connectedAnchor;
    managed::Ref<ZelvoEngine::Rigidbody> connectedBody;
    bool autoConfigureConnectedAnchor = false;
    float breakForce = 0;
    float breakTorque = 0;
    float damper = 0;
    float minDistance = 0;
    float maxDistance = 0;
    bool enableCollision = false;

    void Record(const managed::Ref<ZelvoEngine::SpringJoint>& spring);
    // The auto-configure flag first, so the anchors set after it are kept.
    void ApplyTo(const managed::Ref<ZelvoEngine::SpringJoint>& spring) const;
};
}  // namespace Game
