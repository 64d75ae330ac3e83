/*
 * Both ways of hanging something on the strut, a neighbour or a clone of the anchor prefab, end in
 * MakeStrutJoint, which configures the joint and records the two ends for the visual. OnPartUpdate
 * turns those ends back into world positions and fits the strut visual between them. It needs the
 * visual found in Awake and a connected body, and otherwise leaves the visual as it is.
 */
#include "Game/Contraption/SuspensionStrutPart.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/JointValues.h"

MANAGED_REGISTER(Game::SuspensionStrutPart, Game::kGameImage, "", "SuspensionStrutPart")
{
    MANAGED_FIELD(anchorPrefab);
    MANAGED_FIELD(connectedBody).Private().NotSerialized();
    MANAGED_FIELD(strutVisual).Private();
    MANAGED_FIELD(localAnchor).Private();
    MANAGED_FIELD(connectedAnchor).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(CreateAnchor);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::ConfigurableJoint;
using ZelvoEngine::ConfigurableJointMotion;
using ZelvoEngine::GameObject;
using ZelvoEngine::Rigidbody;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

void SuspensionStrutPart::Awake()
{
    Initialize();
    Ref<Transform> child = get_transform()->Find(managed::String::FromUtf8(kStrutVisualName));
    strutVisual = child ? child->get_gameObject() : nullptr;
}

Ref<ConfigurableJoint> SuspensionStrutPart::MakeStrutJoint(const Ref<Rigidbody>& other)
{
    Ref<ConfigurableJoint> joint = get_gameObject()->AddComponent<ConfigurableJoint>();
    if (!joint)
        return nullptr;
    joint->set_connectedBody(other);
    joint->set_angularXMotion(ConfigurableJointMotion::Locked);
    joint->set_angularYMotion(ConfigurableJointMotion::Locked);
    joint->set_angularZMotion(ConfigurableJointMotion::Locked);
    joint->set_xMotion(ConfigurableJointMotion::Locked);
    joint->set_yMotion(ConfigurableJointMotion::Limited);
    joint->set_zMotion(ConfigurableJointMotion::Locked);
    // With the limit at 0, any travel along y is already beyond it, so the spring works from the
    // first movement. The limit is edited as a local value and takes effect only once it is set
    // back on the joint.
    ZelvoEngine::SoftJointLimit limit = joint->get_linearLimit();
    limit.limit = 0;
    limit.spring = kLimitSpring;
    limit.bounciness = 0;
    joint->set_linearLimit(limit);

    // The stored ends serve the visual only; the joint keeps its own anchors.
    connectedBody = other;
    localAnchor = Vector3(0, 0.5f, 0);
    Ref<Transform> own = get_transform();
    // An upright, unscaled strut at (2, 5, 0) gets its ends at (2, 5.5, 0) and (2, 4.5, 0). The
    // lower one is stored in the other body's space so that it follows that body; without a body
    // it stays a world position.
    const Vector3 end = own->get_position() - own->get_up() * 0.5f;
    connectedAnchor = other ? other->get_transform()->InverseTransformPoint(end) : end;
    return joint;
}

Ref<ZelvoEngine::Joint> SuspensionStrutPart::CreateJointTo(Ref<PartBase> other)
{
    Ref<Rigidbody> otherBody = other ? other->get_rigidbody() : nullptr;
    return MakeStrutJoint(otherBody);
}

void SuspensionStrutPart::CreateAnchor()
{
    if (!anchorPrefab)
        return;
    Ref<Transform> own = get_transform();
    Ref<GameObject> anchor = managed::As<GameObject>(
        ZelvoEngine::Object::Instantiate(anchorPrefab.Get(), own->get_position(), own->get_rotation()));
    if (!anchor)
        return;
    MakeStrutJoint(anchor->get_rigidbody());
    anchor->get_transform()->set_parent(own);
}

void SuspensionStrutPart::OnPartUpdate()
{
    if (!strutVisual || !connectedBody || !get_rigidbody())
        return;
    Ref<Transform> own = get_transform();
    const Vector3 a = own->TransformPoint(localAnchor);
    const Vector3 b = connectedBody->get_transform()->TransformPoint(connectedAnchor);
    Ref<Transform> visual = strutVisual->get_transform();
    Vector3 scale = visual->get_localScale();
    // The distance is used directly as the y scale, so it matches the gap for a visual one unit
    // tall under an unscaled parent. The other two axes keep their scale.
    scale.y = Vector3::Distance(a, b);
    visual->set_localScale(scale);
    visual->set_position((a + b) * 0.5f);
    const Vector3 direction = (b - a).get_normalized();
    // The dot product is near 1 or -1 when the strut is vertical, and straight down has no single
    // shortest turn from up. At 2 degrees off, the difference is about 0.0006 and the turn is
    // skipped; at 3 degrees it is about 0.0014 and the visual turns.
    if (std::fabs(std::fabs(Vector3::Dot(direction, Vector3::get_up())) - 1.0f) > kVerticalTolerance)
        visual->set_rotation(ZelvoEngine::Quaternion::FromToRotation(Vector3::get_up(), direction));
}
}  // namespace Game
