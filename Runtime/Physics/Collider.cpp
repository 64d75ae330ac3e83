/*
 * Keeps each collider's physics shape in step with its component: built while the game object is
 * active and the collider enabled, released otherwise. A subclass's Create ends in FinalizeCreate,
 * which hangs the shape on the nearest active body's actor or on a new static actor. From then on
 * the actor's userData tells the two cases apart: null marks a static actor, which is moved and
 * released by this collider. Setters store their field first and push it only to a live shape,
 * because FinalizeCreate reads the fields when a shape is built later.
 */
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConstants.h"

#include <cmath>
#include <vector>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/CCDSkeleton.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace collider_detail
{
const char kIllegalParameters[] =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
const char kCouldNotCreateActor[] =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";
const char kInvalidParameter[] = "Invalid parameter because it was infinity or nan.";
// Used both when a shape is created and when its skeleton is refreshed, so the two are built at
// the same scale.
constexpr float kSkeletonScale = 0.5f;
constexpr int32_t kMaterialFieldFlags = 0x800;
constexpr int32_t kTriggerFieldFlags = 0x800;
constexpr int32_t kEnabledFieldFlags = 0x101;

void ColliderLayersChanged(Object* receiver, int, MessageData&)
{
    Collider& collider = *static_cast<Collider*>(receiver);
    // The layer number serves as the kit's shape group. Without a shape nothing is lost, as
    // FinalizeCreate reads the layer again.
    if (collider.GetShape() != nullptr && collider.GetGameObjectPtr() != nullptr)
        collider.GetShape()->setGroup(static_cast<uint16_t>(collider.GetGameObject().GetLayer()));
}

void ColliderForceRecreate(Object* receiver, int, MessageData&)
{
    Collider& collider = *static_cast<Collider*>(receiver);
    if (collider.IsActive() && collider.GetEnabled())
        collider.Create(nullptr);
}

void ColliderTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Collider*>(receiver)->TransformChanged(data.GetInt());
}

bool IsFinitePose(const physics3d::Mat34& pose)
{
    return physics3d::IsFinite(pose);
}
}

using namespace collider_detail;

Collider::~Collider()
{
    // Calls the non-virtual release directly, because a virtual Cleanup could no longer reach a
    // subclass's override during destruction.
    ReleaseShape();
}

void Collider::InitializeClass()
{
    RegisterMessageHandler(kColliderClassID, kOnLayersChanged, ColliderLayersChanged, kNoMessageParameter);
    RegisterMessageHandler(kColliderClassID, kForceRecreateCollider, ColliderForceRecreate, kNoMessageParameter);
    // Only this handler reads its message data, the transform's change bits, so it alone is
    // registered with an int parameter.
    RegisterMessageHandler(kColliderClassID, kOnTransformChanged, ColliderTransformChanged, kIntMessageParameter);
}

Transform* Collider::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

bool Collider::CheckFinite(float value, const char* what) const
{
    if (std::isfinite(value))
        return true;
    ErrorStringObject(FormatString("%s.%s: the value is infinity or nan and is ignored.", GetClassName(), what),
                      GetInstanceID());
    return false;
}

bool Collider::CheckFinite(const Vector3f& value, const char* what) const
{
    // Evaluation stops at the first bad component, so a vector logs at most one error.
    return CheckFinite(value.x, what) && CheckFinite(value.y, what) && CheckFinite(value.z, what);
}

void Collider::ShapeResized()
{
    // Both calls look up the body first, so a shape on a static actor costs nothing here.
    UpdateBodyMass();
    UpdateCCDSkeleton();
}

// ---- lifecycle ----

void Collider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || !m_Enabled)
    {
        Cleanup();
        return;
    }
    // Loading writes the fields directly, past the setters, so a shape that is already live must
    // be given the loaded values here.
    if (m_Shape != nullptr)
    {
        // The test avoids the error that SetMaterial logs for types without a material.
        if (SupportsMaterial())
            SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateIfNeeded();
}

void Collider::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    Cleanup();
}

void Collider::SetMessageMask(uint32_t mask)
{
    if (m_Shape == nullptr)
        return;
    physics3d::Actor& actor = m_Shape->getActor();
    // A body sets the group of its own actor.
    if (actor.userData != nullptr)
        return;
    // When both bits are set, stay wins: a mask with stay and enter/exit gives group 2, enter/exit
    // alone gives 1, and neither gives 0.
    uint16_t group = (mask & kCollisionStayMessageBit) ? 2 : (mask & kCollisionEnterExitMessageBit) ? 1 : 0;
    actor.setGroup(group);
}

// ---- fields ----

void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    // Must be stored before CreateIfNeeded, which reads it: on disabling, Cleanup drops the shape
    // and CreateIfNeeded then does nothing.
    m_Enabled = enabled;
    Cleanup();
    CreateIfNeeded();
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager, raycasts are taken to hit triggers, the same default that FinalizeCreate
    // uses.
    const bool raycastsHitTriggers = manager == nullptr || manager->GetRaycastsHitTriggers();
    m_Shape->setFlag(physics3d::kShapeTriggerEnable, trigger);
    // For a non-trigger this is always false, so switching the trigger off also makes the shape
    // visible to raycasts again.
    m_Shape->setFlag(physics3d::kShapeDisableRaycasting, trigger && !raycastsHitTriggers);
    UpdateBodyMass();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
        ErrorStringObject(
            std::string("Setting the Material property is not supported for Colliders of type ") + GetClassName() + ".",
            GetInstanceID());
    m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->setMaterial(GetMaterialIndex());
}

physics3d::MaterialIndex Collider::GetMaterialIndex() const
{
    PhysicMaterial* material = m_Material.Get();
    return material != nullptr ? material->GetMaterialIndex() : 0;
}

Rigidbody* Collider::GetRigidbody() const
{
    if (m_Shape == nullptr)
        return nullptr;
    // FinalizeCreate sets no userData on the static actors it makes, so the result is null for
    // them.
    return static_cast<Rigidbody*>(m_Shape->getActor().userData);
}

Rigidbody* Collider::FindNewAttachedRigidbody(Rigidbody* ignoreBody) const
{
    // The walk starts at the collider's own transform, so a body there wins over one on a parent.
    // An inactive or ignored body does not end the search: if the parent holds ignoreBody and the
    // grandparent an active body, the grandparent's is returned.
    for (Transform* transform = GetTransformPtr(); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* gameObject = transform->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        Rigidbody* body = static_cast<Rigidbody*>(gameObject->QueryComponentDerivedFrom(kRigidbodyClassID));
        if (body != nullptr && body != ignoreBody && gameObject->IsActiveInHierarchy())
            return body;
    }
    return nullptr;
}

void Collider::CreateIfNeeded()
{
    // The shape test makes repeated calls harmless, so callers need not know whether a shape
    // exists.
    if (m_Shape == nullptr && IsActive() && m_Enabled)
        Create(nullptr);
}

void Collider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    // The old shape has to go first, since FinalizeCreate overwrites m_Shape without releasing
    // what it held.
    Cleanup();
    Create(nullptr);
}

void Collider::UpdateBodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

void Collider::UpdateCCDSkeleton()
{
    Rigidbody* body = GetRigidbody();
    // A body implies a live shape, so m_Shape needs no test of its own below.
    if (body == nullptr || body->GetCollisionDetectionMode() == Rigidbody::kDiscrete)
        return;
    // The old skeleton is fetched before it is replaced and released only after, so the shape
    // never refers to a released one. A null from CreateCCDSkeleton simply leaves the shape
    // without a skeleton.
    physics3d::CCDSkeleton* old = m_Shape->getCCDSkeleton();
    m_Shape->setCCDSkeleton(CreateCCDSkeleton(kSkeletonScale));
    if (old != nullptr && GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->releaseCCDSkeleton(*old);
}

// ---- shape creation ----

void Collider::FinalizeCreate(physics3d::ShapeDesc& desc, bool setMaterial, Rigidbody* ignoreBody)
{
    PhysicsKit& kit = GetPhysicsKit();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = GetTransformPtr();
    // Returns without an error and leaves m_Shape null, so a later CreateIfNeeded can try again.
    if (kit.sdk == nullptr || kit.mainScene == nullptr || gameObject == nullptr || transform == nullptr)
        return;

    if (m_IsTrigger)
    {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        desc.shapeFlags |= physics3d::kShapeTriggerEnable;
        if (manager != nullptr && !manager->GetRaycastsHitTriggers())
            desc.shapeFlags |= physics3d::kShapeDisableRaycasting;
    }
    Rigidbody* body = FindNewAttachedRigidbody(ignoreBody);
    // Links the kit's shape back to its component.
    desc.userData = this;
    // With setMaterial false, the index that the subclass put into the description stays.
    if (setMaterial)
        desc.materialIndex = GetMaterialIndex();
    desc.group = static_cast<uint16_t>(gameObject->GetLayer());
    // Checked before a skeleton or an actor is made here, so this return has neither to give back.
    if (!desc.isValid())
    {
        ErrorStringObject(kIllegalParameters, GetInstanceID());
        return;
    }

    if (body == nullptr)
    {
        physics3d::ActorDesc actorDesc;
        actorDesc.shapes.push_back(&desc);
        physics3d::Actor* actor = kit.mainScene->createActor(actorDesc);
        if (actor == nullptr || actor->getNbShapes() == 0)
        {
            ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
            return;
        }
        // The description held a single shape, so the first one is this collider's.
        m_Shape = actor->getShapes()[0];
        // Needs m_Shape to be set, as does SetMessageMask below; both return early without it. The
        // pose comes after creation because the actor description carries none.
        SetPoseOnStaticActor();
        SetMessageMask(gameObject->GetSupportedMessages());
        return;
    }

    // Both continuous modes get a skeleton; only the dynamic one also gets the flag for collisions
    // between moving bodies.
    if (body->GetCollisionDetectionMode() != Rigidbody::kDiscrete)
    {
        if (body->GetCollisionDetectionMode() == Rigidbody::kContinuousDynamic)
            desc.shapeFlags |= physics3d::kShapeDynamicDynamicCCD;
        desc.ccdSkeleton = CreateCCDSkeleton(kSkeletonScale);
    }
    // The actor is fetched only after this call, and is still tested for null below.
    body->Create(true);
    physics3d::Actor* actor = body->GetActor();
    physics3d::Mat34 pose;
    Transform* bodyTransform = static_cast<Transform*>(body->GetGameObject().QueryTransform());
    if (actor == nullptr || bodyTransform == nullptr)
        ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
    else if (GetRelativeToParentPose(*transform, *bodyTransform, pose))
    {
        // Reached only with a finite pose. Otherwise m_Shape stays null and the skeleton made
        // above is released below.
        desc.localPose = pose;
        m_Shape = actor->createShape(desc);
    }
    // A skeleton that no shape took would stay with the SDK.
    if (m_Shape == nullptr && desc.ccdSkeleton != nullptr)
        kit.sdk->releaseCCDSkeleton(*desc.ccdSkeleton);
    if (actor == nullptr)
        return;
    // Triggers and raycast colliders leave the body's mass distribution alone; for others it is
    // recomputed with the actor's present mass passed back in.
    if (!m_IsTrigger && GetClassIDVirtual() != kRaycastColliderClassID)
        actor->updateMassFromShapes(0.0f, actor->getMass());
}

bool Collider::RelativePose(const Transform& body, const Vector3f& worldPosition, const Quaternionf& worldRotation,
                            physics3d::Mat34& pose)
{
    Vector3f bodyPosition;
    Quaternionf bodyRotation;
    body.GetPositionAndRotation(bodyPosition, bodyRotation);
    // Undoing the body's pose first gives the pose in the body's space: with an unrotated body at
    // (1, 0, 0), a shape at (3, 0, 0) lands at (2, 0, 0). The result is written even when it is
    // refused, so callers must test the return value.
    pose = ToKitPose(bodyPosition, bodyRotation).Inverse() * ToKitPose(worldPosition, worldRotation);
    if (IsFinitePose(pose))
        return true;
    ErrorString(kInvalidParameter);
    return false;
}

bool Collider::GetRelativeToParentPose(const Transform& own, const Transform& body, physics3d::Mat34& pose) const
{
    // A collider on the body's own object needs no inverse and so cannot fail here.
    if (&own == &body)
    {
        pose = physics3d::Mat34();
        return true;
    }
    Vector3f position;
    Quaternionf rotation;
    own.GetPositionAndRotation(position, rotation);
    return RelativePose(body, position, rotation, pose);
}

void Collider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    Transform* transform = GetTransformPtr();
    position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
}

bool Collider::ShapePoseRelativeTo(const Transform& body, physics3d::Mat34& pose) const
{
    Vector3f position;
    Quaternionf rotation;
    // Goes through the virtual pose, so a subclass's centre or axis is included, unlike in the
    // base GetRelativeToParentPose, which uses the bare transform.
    GetShapeWorldPose(position, rotation);
    return RelativePose(body, position, rotation, pose);
}

void Collider::PlaceShapeOnStaticActor()
{
    if (m_Shape == nullptr || GetTransformPtr() == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    // Moves the shape within its actor; the actor itself stays where it is.
    m_Shape->setGlobalPose(ToKitPose(position, rotation));
}

void Collider::MoveStaticActorToShapePose()
{
    if (m_Shape == nullptr || GetTransformPtr() == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    // Moves the actor and leaves the shape's local pose on it untouched. This suits only a static
    // actor, which carries no other collider's shape.
    physics3d::Actor& actor = m_Shape->getActor();
    actor.setGlobalPosition(ToKit(position));
    actor.setGlobalOrientationQuat(ToKit(rotation));
}

void Collider::TransformChanged(int changeMask)
{
    if (m_Shape == nullptr || (changeMask & kParentChanged) == 0)
        return;
    // Only a new parent can change which body is nearest. Moving between two branches under the
    // same body compares equal and keeps the shape, as does having no body before and after.
    if (GetRigidbody() != FindNewAttachedRigidbody(nullptr))
        ReCreate();
}

void Collider::FollowTransform(int changeMask, bool updateMass)
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    if (Rigidbody* body = GetRigidbody())
    {
        Transform* bodyTransform = static_cast<Transform*>(body->GetGameObject().QueryTransform());
        physics3d::Mat34 pose;
        if (bodyTransform != nullptr && GetRelativeToParentPose(*transform, *bodyTransform, pose))
        {
            m_Shape->setLocalPose(pose);
            // A collider on the body's own object moves along with the body, so only a scale or
            // geometry change counts there. On a child object, every change may shift the shape
            // relative to the body.
            const bool moved = &body->GetGameObject() != GetGameObjectPtr() ||
                               (changeMask & (kScaleChanged | kColliderGeometryChanged)) != 0;
            if (updateMass && moved)
                UpdateBodyMass();
        }
    }
    else
        SetPoseOnStaticActor();
    // Runs for body and static shapes alike, even when the new pose was refused.
    if ((changeMask & kScaleChanged) != 0)
        ScaleChanged();
}

void Collider::SetPoseOnStaticActor()
{
    // An overridable default; a subclass that wants the actor itself moved can use
    // MoveStaticActorToShapePose instead.
    PlaceShapeOnStaticActor();
}

physics3d::CCDSkeleton* Collider::CreateCCDSkeleton(float) const
{
    // Null means no skeleton, which the callers accept; subclasses that support swept collision
    // override this.
    return nullptr;
}

physics3d::CCDSkeleton* Collider::MakeSkeleton(const float* points, int pointCount, const uint32_t* triangles,
                                               int triangleCount)
{
    physics3d::PhysicsSDK* sdk = GetPhysicsSDK();
    // A non-null result belongs to the caller until a shape takes it, and must go back through
    // releaseCCDSkeleton.
    if (sdk == nullptr)
        return nullptr;
    physics3d::SimpleTriangleMesh mesh;
    mesh.numVertices = static_cast<uint32_t>(pointCount);
    mesh.numTriangles = static_cast<uint32_t>(triangleCount);
    // Three 4-byte floats per point and three 4-byte indices per triangle, so both arrays must be
    // tightly packed: point 2 starts at byte 24.
    mesh.pointStrideBytes = 12;
    mesh.triangleStrideBytes = 12;
    mesh.points = points;
    mesh.triangles = triangles;
    mesh.flags = 0;
    return sdk->createCCDSkeleton(mesh);
}

AABB Collider::GetBounds() const
{
    if (m_Shape == nullptr)
    {
        Transform* transform = GetTransformPtr();
        // Without a shape the bounds shrink to a point of zero size at the transform.
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    }
    physics3d::Bounds3 bounds = m_Shape->getWorldBounds();
    Vector3f minimum = FromKit(bounds.min);
    Vector3f maximum = FromKit(bounds.max);
    // The box is built from centre and half size: corners (1, 0, 0) and (3, 2, 2) give centre (2,
    // 1, 1) and half size (1, 1, 1).
    return AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
}

// ---- release ----

void Collider::Cleanup()
{
    ReleaseShape();
}

void Collider::ReleaseShape()
{
    if (m_Shape == nullptr)
        return;
    // Skeleton and actor are read while the shape still exists, since neither can be asked of it
    // after its release.
    physics3d::CCDSkeleton* skeleton = m_Shape->getCCDSkeleton();
    physics3d::Actor& actor = m_Shape->getActor();
    // A body's actor may carry other colliders' shapes, so only this one is taken off it.
    if (actor.userData != nullptr)
        actor.releaseShape(*m_Shape);
    else
        actor.getScene().releaseActor(actor); // a static actor goes with its shape
    if (skeleton != nullptr && GetPhysicsSDK() != nullptr)
        GetPhysicsSDK()->releaseCCDSkeleton(*skeleton);
    // Makes a second call return at once, as when the destructor follows Cleanup.
    m_Shape = nullptr;
}

// ---- transfer ----

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    // The field is left out entirely for types without a material, so their serialized layout
    // differs.
    if (SupportsMaterial())
    {
        // The reference travels as an instance ID in a local, which is stored back because reading
        // and remapping can change it.
        int32_t material = m_Material.GetInstanceID();
        transfer.TransferPPtr(material, "m_Material", "PPtr<PhysicMaterial>", kMaterialFieldFlags);
        m_Material.SetInstanceID(material);
    }
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", kTriggerFieldFlags);
    transfer.Transfer(m_Enabled, "m_Enabled", kEnabledFieldFlags);
    // Pads after the bools, so that fields a subclass adds start aligned.
    transfer.Align();
}

// The template's body lives here, so subclasses elsewhere link against these instantiations;
// another transfer type needs its own line.
template void Collider::Transfer(BinaryReadTransfer&);
template void Collider::Transfer(BinaryWriteTransfer&);
template void Collider::Transfer(RemapPPtrTransfer&);
template void Collider::Transfer(TypeTreeTransfer&);

void Collider::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Collider::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void Collider::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void Collider::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // The type tree needs a named root node around the fields, unlike the other transfers.
    transfer.BeginTransfer("Base", "Collider", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace collider_detail
{
void RegisterClass()
{
    // The parent class must be known before Collider is registered under it.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kColliderClassID, kComponentClassID, "Collider", sizeof(Collider), nullptr, true);
}
}

void RegisterColliderClass()
{
    RegisterClassCallbacks(kColliderClassID, collider_detail::RegisterClass, Collider::InitializeClass, nullptr,
                           nullptr);
}
