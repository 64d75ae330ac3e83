/*
 * Holds what the joint components share: the bodies, the anchor and axis frames, the break values
 * and the lifetime of the kit joint. A derived Create fills its own kind of description, calls
 * SetupCommonDesc and then LoadOrCreateKitJoint, in that order, since the first may release a
 * joint whose bodies changed. Anchor and axis setters go through the virtual ApplyFrames, so the
 * derived class can pass ReloadFrames a description of the right type. Loading an inactive joint,
 * deactivation and destruction release the kit joint.
 */
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsConstants.h"

#include <cmath>

#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/JointDesc.h"
#include "Platform/Physics3D/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace joint_detail
{
// +infinity means unbreakable: the kit takes the largest finite float.
float KitBreakValue(float value)
{
    return value == INFINITY ? physics3d::kMaxFloat : value;
}

Vector3f RotateInverse(const Quaternionf& rotation, const Vector3f& v)
{
    // The conjugate is the inverse only for a unit quaternion, so the rotation must be normalized.
    return RotateVectorByQuat(Conjugate(rotation), v);
}

// Any unit vector perpendicular to the unit vector a.
Vector3f AnyPerpendicular(const Vector3f& a)
{
    // The helper axis must not be nearly parallel to a, or the cross product would vanish. For a =
    // (1,0,0) the y axis is used and gives (0,0,1); for a = (0,1,0) the x axis gives (0,0,-1).
    Vector3f other = std::fabs(a.x) < 0.9f ? Vector3f(1, 0, 0) : Vector3f(0, 1, 0);
    return Normalize(Cross(a, other));
}
}

using namespace joint_detail;

namespace Zelvo
{
Joint::~Joint()
{
    ReleaseKitJoint();
}

Transform* Joint::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

// Null when no body is connected or the body has no game object; the frame code then treats the
// other end as the world.
Transform* Joint::GetConnectedTransform() const
{
    Rigidbody* body = m_ConnectedBody.Get();
    GameObject* gameObject = body != nullptr ? body->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

bool Joint::IsActiveJoint() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Joint::LogRefusedValue(const char* what) const
{
    ErrorStringObject(FormatString("%s.%s: the value is not a usable number and is ignored.", GetClassName(), what),
                      GetInstanceID());
}

// Refuses nan and negative infinity with an error, and the calling setter then keeps its old
// value.
bool Joint::CheckFinite(float value, const char* what) const
{
    // +infinity is a valid break value: unbreakable.
    if (std::isfinite(value) || value == INFINITY)
        return true;
    LogRefusedValue(what);
    return false;
}

bool Joint::CheckFinite(const Vector3f& value, const char* what) const
{
    if (IsFiniteVector(value))
        return true;
    LogRefusedValue(what);
    return false;
}

// ---- lifecycle ----

void Joint::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    // Create also runs for a joint that is already live, which applies freshly loaded settings to
    // it.
    if (IsActiveJoint())
        Create();
    else
        ReleaseKitJoint();
}

void Joint::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    ReleaseKitJoint();
}

void Joint::CheckConsistency()
{
    Component::CheckConsistency();
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody* connected = m_ConnectedBody.Get();
    // A joint whose two ends are the same body makes no sense, so a reference to this object's own
    // Rigidbody is cleared, leaving the joint tied to the world.
    if (gameObject != nullptr && connected != nullptr &&
        connected == gameObject->QueryComponentDerivedFrom(kRigidbodyClassID))
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Component::Reset();
    Vector3f center, extents;
    GameObject* gameObject = GetGameObjectPtr();
    // Puts the anchor at the top of the object's bounds: a centre y of 0.5 and extents y of 1 give
    // (0, 1.5, 0). Without bounds it is the origin.
    if (gameObject != nullptr && gameObject->CalculateLocalAABB(center, extents))
        m_Anchor = Vector3f(0, center.y + extents.y, 0);
    else
        m_Anchor = Vector3f(0, 0, 0);
    m_ConnectedAnchor = Vector3f(0, 0, 0);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1, 0, 0);
}

// Can be called repeatedly, as the pointer is cleared. The kit joint is released through the
// scene, so without a scene only the pointer is dropped.
void Joint::ReleaseKitJoint()
{
    if (m_KitJoint == nullptr)
        return;
    if (physics3d::Scene* scene = GetPhysicsScene())
        scene->releaseJoint(*m_KitJoint);
    m_KitJoint = nullptr;
}

// ---- setters ----

void Joint::SetAxis(const Vector3f& axis)
{
    if (!CheckFinite(axis, "axis"))
        return;
    m_Axis = axis;
    ApplyFrames(kAxesAndNormals);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    if (!CheckFinite(anchor, "anchor"))
        return;
    m_Anchor = anchor;
    ApplyFrames(kAnchors);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    if (!CheckFinite(anchor, "connectedAnchor"))
        return;
    // With auto-configuration on, reloading the frames of a live joint computes this field anew,
    // so a value set here lasts only while it is off.
    m_ConnectedAnchor = anchor;
    ApplyFrames(kAnchors);
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure)
{
    m_AutoConfigureConnectedAnchor = autoConfigure;
    ApplyFrames(kAllFrames);
}

// Only stores the flag; the base class does not know the kit description type, so a derived
// override updates the live joint.
void Joint::SetEnableCollision(bool enable)
{
    m_EnableCollision = enable;
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    m_ConnectedBody = body;
    // SetupCommonDesc sees that the connected actor differs, drops the old kit joint and lets a
    // new one be made. An inactive joint picks the body up when it is next created.
    if (IsActiveJoint())
        Create();
}

void Joint::SetBreakForce(float force)
{
    if (!CheckFinite(force, "breakForce"))
        return;
    m_BreakForce = force;
    if (m_KitJoint == nullptr)
        return;
    ExplainRefusal();
    // The kit takes both limits in one call, so the unchanged torque is sent along with the new
    // force.
    m_KitJoint->setBreakable(KitBreakValue(m_BreakForce), KitBreakValue(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
    if (!CheckFinite(torque, "breakTorque"))
        return;
    m_BreakTorque = torque;
    if (m_KitJoint == nullptr)
        return;
    ExplainRefusal();
    m_KitJoint->setBreakable(KitBreakValue(m_BreakForce), KitBreakValue(m_BreakTorque));
}

void Joint::ExplainRefusal() const
{
    if (m_BreakForce > 0.0f && m_BreakTorque > 0.0f)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    WarningStringObject(FormatString("%s on '%s': a break force or break torque of 0 or below is refused by the "
                                     "physics, so the joint does not hold.",
                                     GetClassName(), gameObject != nullptr ? gameObject->GetName() : ""),
                        GetInstanceID());
}

// Break values are looked at first because they point to one definite cause; otherwise the message
// lists the other settings the kit may refuse. The flag tells whether creation failed and no joint
// exists, or a live joint kept its earlier settings.
void Joint::ReportKitRefusal(bool created) const
{
    if (m_BreakForce <= 0.0f || m_BreakTorque <= 0.0f)
    {
        ExplainRefusal();
        return;
    }
    GameObject* gameObject = GetGameObjectPtr();
    const char* name = gameObject != nullptr ? gameObject->GetName() : "";
    if (created)
        WarningStringObject(FormatString("%s on '%s': the physics refused the joint's settings (a limit bounce or "
                                         "hardness outside 0..1, or a negative motor force, spring, damper or "
                                         "distance), so the joint does not hold.",
                                         GetClassName(), name),
                            GetInstanceID());
    else
        WarningStringObject(FormatString("%s on '%s': the physics refused the joint's new settings (a limit bounce "
                                         "or hardness outside 0..1, or a negative motor force, spring, damper or "
                                         "distance); the joint keeps its previous ones.",
                                         GetClassName(), name),
                            GetInstanceID());
}

// ---- frames ----

void Joint::OrthoNormalize(Vector3f& a, Vector3f& n)
{
    // Makes a unit length, then removes from n its part along a. With a = (2,0,0) and n = (3,4,0),
    // a becomes (1,0,0), n loses (3,0,0) and ends as (0,1,0). A degenerate a falls back to the x
    // axis.
    float length = Magnitude(a);
    a = length > kDegenerateLength ? a / length : Vector3f(1, 0, 0);
    n = n - a * Dot(a, n);
    length = Magnitude(n);
    // When n was zero or parallel to a nothing is left of it, so a perpendicular is chosen
    // instead. The finite test is needed because a nan length fails the less-than comparison.
    n = length < kDegenerateLength || !std::isfinite(length) ? AnyPerpendicular(a) : n / length;
}

// Gives the joint's frame in world space, with axis and normal as perpendicular unit vectors.
// Without a Transform the local values stand in for world ones.
void Joint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    Vector3f a = m_Axis;
    if (SqrMagnitude(a) < kDegenerateLength)
        a = Vector3f(1, 0, 0);
    // The anchor only seeds the normal: axis (1,0,0) with anchor (0,1,0) gives (0,0,1). An anchor
    // at the origin or on the axis gives zero, which OrthoNormalize replaces.
    Vector3f n = Cross(a, m_Anchor);
    OrthoNormalize(a, n);
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
    {
        anchor = m_Anchor;
        axis = a;
        normal = n;
        return;
    }
    Quaternionf rotation = transform->GetRotation();
    anchor = transform->TransformPoint(m_Anchor);
    // Directions are only rotated, so they stay unit length and perpendicular.
    axis = RotateVectorByQuat(rotation, a);
    normal = RotateVectorByQuat(rotation, n);
}

// Returns the connected anchor in world space. In automatic mode it also overwrites
// m_ConnectedAnchor, so the getter and stored data show the computed point. With the own anchor at
// world (0,2,0) and an unrotated, unscaled connected body at (0,5,0), it stores (0,-3,0) and
// returns (0,2,0). With no connected body the stored value is itself a world point.
Vector3f Joint::CalculateConnectedAnchor(bool autoConfigure)
{
    Transform* connected = GetConnectedTransform();
    if (autoConfigure)
    {
        Transform* own = GetTransformPtr();
        Vector3f world = own != nullptr ? own->TransformPoint(m_Anchor) : m_Anchor;
        if (connected == nullptr)
        {
            m_ConnectedAnchor = world;
            return world;
        }
        m_ConnectedAnchor = connected->InverseTransformPoint(world);
        return connected->TransformPoint(m_ConnectedAnchor);
    }
    return connected != nullptr ? connected->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

// Takes one world frame and expresses it in the space of both bodies, so the two axes and normals
// coincide in the current pose. Parts not named in flags are left as the description had them,
// which lets ReloadFrames change just the anchors or just the axes.
void Joint::CalculateLocalFrames(physics3d::JointDesc& desc, int flags)
{
    Vector3f anchor, axis, normal;
    CalculateWorldFrame(anchor, axis, normal);
    const Vector3f connectedPoint = CalculateConnectedAnchor(m_AutoConfigureConnectedAnchor);
    // Must agree with the bodyIndex that the derived class passes to SetupCommonDesc, or the
    // frames would be written to the wrong body's slot.
    const int own = OwnEndIndex();
    const int other = 1 - own;

    if (Transform* transform = GetTransformPtr())
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        // Only position and rotation are undone here, so any scale that TransformPoint applied
        // remains in the kit's anchor.
        if (flags & kAnchors)
            desc.localAnchor[own] = ToKit(RotateInverse(rotation, anchor - position));
        if (flags & kAxesAndNormals)
        {
            desc.localNormal[own] = ToKit(RotateInverse(rotation, normal));
            desc.localAxis[own] = ToKit(RotateInverse(rotation, axis));
        }
    }

    if (Transform* connected = GetConnectedTransform())
    {
        Vector3f position;
        Quaternionf rotation;
        connected->GetPositionAndRotation(position, rotation);
        if (flags & kAnchors)
            desc.localAnchor[other] = ToKit(RotateInverse(rotation, connectedPoint - position));
        if (flags & kAxesAndNormals)
        {
            desc.localAxis[other] = ToKit(RotateInverse(rotation, axis));
            desc.localNormal[other] = ToKit(RotateInverse(rotation, normal));
        }
    }
    else
    {
        // An end without a body is fixed to the world, so world values are used unchanged.
        if (flags & kAnchors)
            desc.localAnchor[other] = ToKit(connectedPoint);
        if (flags & kAxesAndNormals)
        {
            desc.localAxis[other] = ToKit(axis);
            desc.localNormal[other] = ToKit(normal);
        }
    }
}

// Expects a description already filled from the live joint, if there is one, since the saved
// actors are compared with the current ones. On return m_KitJoint may be null, and
// LoadOrCreateKitJoint then makes a new joint.
void Joint::SetupCommonDesc(physics3d::JointDesc& desc, int bodyIndex)
{
    desc.maxForce = KitBreakValue(m_BreakForce);
    desc.maxTorque = KitBreakValue(m_BreakTorque);
    desc.userData = this;
    if (m_EnableCollision)
        desc.jointFlags |= physics3d::kJointCollisionEnabled;
    else
        desc.jointFlags &= ~uint32_t(physics3d::kJointCollisionEnabled);

    physics3d::Actor* ownActor = nullptr;
    GameObject* gameObject = GetGameObjectPtr();
    if (Rigidbody* own =
            gameObject != nullptr ? static_cast<Rigidbody*>(gameObject->QueryComponentDerivedFrom(kRigidbodyClassID))
                                  : nullptr)
    {
        // The body must have its actor, at the Transform's pose, before the frames are worked out
        // from that same Transform.
        own->Create(true);
        own->SetPoseFromTransform();
        ownActor = own->GetActor();
    }
    bool changed = desc.actor[bodyIndex] != ownActor;
    desc.actor[bodyIndex] = ownActor;

    physics3d::Actor* connectedActor = nullptr;
    Rigidbody* connected = m_ConnectedBody.Get();
    GameObject* connectedObject = connected != nullptr ? connected->GetGameObjectPtr() : nullptr;
    // A connected body on an inactive object counts as none, so its actor stays null and the joint
    // holds to the world.
    if (connectedObject != nullptr && connectedObject->IsActiveInHierarchy())
    {
        connected->Create(true);
        connected->SetPoseFromTransform();
        connectedActor = connected->GetActor();
    }
    changed = changed || desc.actor[1 - bodyIndex] != connectedActor;
    desc.actor[1 - bodyIndex] = connectedActor;

    // A joint is not moved to other bodies: it is released, which also makes the test below
    // compute its frames again.
    if (changed)
        ReleaseKitJoint();
    // A live joint re-applied with the same bodies keeps the frames it reported.
    if (!m_FramesInitialized || m_KitJoint == nullptr)
    {
        CalculateLocalFrames(desc, kAllFrames);
        m_FramesInitialized = true;
    }
}

// A live joint is reloaded in place. If the kit refuses, it stays as it was; if it accepts and the
// joint is not broken, that is all. A broken joint is released and a new one made from the same
// description.
void Joint::LoadOrCreateKitJoint(const physics3d::JointDesc& desc)
{
    physics3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    if (m_KitJoint != nullptr)
    {
        if (!m_KitJoint->loadFromDesc(desc))
        {
            ReportKitRefusal(false);
            return;
        }
        if (m_KitJoint->getState() != physics3d::kJointBroken)
            return;
        scene->releaseJoint(*m_KitJoint);
        m_KitJoint = nullptr;
    }
    m_KitJoint = scene->createJoint(desc);
    if (m_KitJoint == nullptr)
        ReportKitRefusal(true);
}

// Saving first means the reload changes just the chosen frames and keeps motor, limits and other
// settings. The caller must pass the description type that belongs to its kit joint.
void Joint::ReloadFrames(physics3d::JointDesc& desc, int flags)
{
    if (!IsActiveJoint() || m_KitJoint == nullptr)
        return;
    m_KitJoint->saveToDesc(desc);
    CalculateLocalFrames(desc, flags);
    m_KitJoint->loadFromDesc(desc);
}

void Joint::ReloadCollisionFlag(physics3d::JointDesc& desc, bool enable)
{
    if (m_KitJoint == nullptr)
        return;
    // The same save, change and reload as for frames. The stored flag is not touched here; the
    // caller hands it to SetEnableCollision.
    m_KitJoint->saveToDesc(desc);
    if (enable)
        desc.jointFlags |= physics3d::kJointCollisionEnabled;
    else
        desc.jointFlags &= ~uint32_t(physics3d::kJointCollisionEnabled);
    m_KitJoint->loadFromDesc(desc);
}

// ---- transfer ----

template <class TransferFunction>
void Joint::TransferLeadingFields(TransferFunction& transfer, int fields)
{
    // The reference goes through a local ID and back, so reading and remapping can change it. The
    // fields mask lets a joint type leave out the anchors or the axis it does not store; the
    // connected body is part of every layout.
    int32_t connected = m_ConnectedBody.GetInstanceID();
    transfer.TransferPPtr(connected, "m_ConnectedBody", "PPtr<Rigidbody>");
    m_ConnectedBody.SetInstanceID(connected);
    if (fields & kAnchorFields)
        TransferVector3(transfer, m_Anchor, "m_Anchor");
    if (fields & kAxisField)
        TransferVector3(transfer, m_Axis, "m_Axis");
    // Tested a second time because the axis sits between the two groups of anchor fields in the
    // stored order.
    if (fields & kAnchorFields)
    {
        transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor");
        transfer.Align();
        TransferVector3(transfer, m_ConnectedAnchor, "m_ConnectedAnchor");
    }
}

template <class TransferFunction>
void Joint::TransferTrailingFields(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
    // Pads after the single bool, so whatever follows starts aligned.
    transfer.Align();
}

// The template bodies are in this source file while derived joints call them from their own, so
// the linker needs these instances. A new transfer type needs a line for both templates.
template void Joint::TransferLeadingFields(BinaryReadTransfer&, int);
template void Joint::TransferLeadingFields(BinaryWriteTransfer&, int);
template void Joint::TransferLeadingFields(RemapPPtrTransfer&, int);
template void Joint::TransferLeadingFields(TypeTreeTransfer&, int);
template void Joint::TransferTrailingFields(BinaryReadTransfer&);
template void Joint::TransferTrailingFields(BinaryWriteTransfer&);
template void Joint::TransferTrailingFields(RemapPPtrTransfer&);
template void Joint::TransferTrailingFields(TypeTreeTransfer&);

// Called by derived joints after reading, so bad stored numbers do not reach the frame
// calculations. The axis falls back to x and the anchors to the origin.
void Joint::SanitizeLoadedFields()
{
    for (Vector3f* field : {&m_Anchor, &m_Axis, &m_ConnectedAnchor})
        if (!IsFiniteVector(*field))
        {
            WarningStringObject(FormatString("%s: a stored anchor or axis is infinity or nan; its default is used.",
                                             GetClassName()),
                                GetInstanceID());
            *field = field == &m_Axis ? Vector3f(1, 0, 0) : Vector3f(0, 0, 0);
        }
    for (float* field : {&m_BreakForce, &m_BreakTorque})
        if (std::isnan(*field))
        {
            WarningStringObject(FormatString("%s: a stored break value is nan; the joint is unbreakable.",
                                             GetClassName()),
                                GetInstanceID());
            *field = INFINITY;
        }
}
}

namespace joint_detail
{
// No producer is passed, as this class serves as a base; derived joints register their own and
// make sure this entry exists first.
void RegisterClass()
{
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kJointClassID, kComponentClassID, "Joint", sizeof(Zelvo::Joint), nullptr, true);
}
}

void RegisterJointClass()
{
    RegisterClassCallbacks(kJointClassID, joint_detail::RegisterClass, nullptr, nullptr, nullptr);
}
