/*
 * Ties a game object to an actor of the physics engine. The fields hold the wanted settings;
 * Create turns them into an actor, the property setters update field and actor together, and many
 * getters prefer the actor's live value. An active object's actor lives in the main scene, and
 * deactivation moves it to the inactive one with its state saved. Poses reach the actor from
 * transform messages or directly through SetPosition and SetRotation. Forces, velocities and poses
 * need an actor to exist first; without one those calls do nothing.
 */
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/PhysicsConstants.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/AnimatorMoveData.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Settings/TimeManager.h"

namespace rigidbody_detail
{
constexpr uint32_t kBodyDescFlags = physics3d::kBodyEnergySleepTest | physics3d::kBodyVisualization;
// Set by callers that move a body smoothly rather than placing it.
constexpr int kNoTeleportFlag = 16;

Transform* TransformOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

void RigidbodyTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->TransformChanged(data.GetInt());
}

void RigidbodyRootMotion(Object* receiver, int, MessageData& data)
{
    // The animator's record travels by pointer; the handled flag is written back.
    AnimatorMoveData& move = *static_cast<AnimatorMoveData*>(const_cast<void*>(data.GetPointer()));
    // Without a time manager the inverse step is 0, which makes the velocity derived from the
    // animation zero.
    TimeManager* time = GetTimeManager();
    static_cast<Rigidbody*>(receiver)->ApplyRootMotion(move, time != nullptr ? time->GetInvDeltaTime() : 0.0f);
}

// The colliders whose shapes hang on the actor.
std::vector<Collider*> CollidersOf(const physics3d::Actor& actor)
{
    // A copy rather than a view, so the list stays usable while callers tear down shapes or
    // release the actor. Shapes without a collider in userData are left out.
    std::vector<Collider*> colliders;
    colliders.reserve(actor.getNbShapes());
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
        if (Collider* collider = static_cast<Collider*>(actor.getShapes()[i]->userData))
            colliders.push_back(collider);
    return colliders;
}
}

using namespace rigidbody_detail;

Rigidbody::Rigidbody(MemoryLabel label) : Component(label), m_DepthLink(this)
{
}

Rigidbody::~Rigidbody()
{
    ReleaseActor(false);
}

void Rigidbody::InitializeClass()
{
    RegisterMessageHandler(kRigidbodyClassID, kOnTransformChanged, RigidbodyTransformChanged, kIntMessageParameter);
    RegisterMessageHandler(kRigidbodyClassID, kOnAnimatorMoveBuiltin, RigidbodyRootMotion,
                           kAnimatorMoveMessageParameter);
}

void Rigidbody::LogNonFinite(const char* what) const
{
    ErrorStringObject(FormatString("Rigidbody.%s: the value is infinity or nan and is ignored.", what), GetInstanceID());
}

bool Rigidbody::CheckFinite(float value, const char* what) const
{
    if (std::isfinite(value))
        return true;
    LogNonFinite(what);
    return false;
}

bool Rigidbody::CheckFinite(const Vector3f& value, const char* what) const
{
    // Stops at the first bad component, so a vector with several of them is reported once.
    return CheckFinite(value.x, what) && CheckFinite(value.y, what) && CheckFinite(value.z, what);
}

// ---- creation and release ----

void Rigidbody::Create(bool inMainScene)
{
    // Does nothing when the engine or the target scene is missing, or when the actor is already in
    // that scene. In the last case the fields are not read again, so a caller that changed them
    // must also use the setters, as AwakeFromLoad does.
    PhysicsKit& kit = GetPhysicsKit();
    physics3d::Scene* scene = inMainScene ? kit.mainScene : kit.inactiveScene;
    if (kit.sdk == nullptr || scene == nullptr)
        return;
    if (m_Actor != nullptr && m_InMainScene == inMainScene)
        return;

    physics3d::BodyDesc body;
    if (m_Actor != nullptr)
    {
        // The body keeps its state when it moves between the scenes.
        m_Actor->saveBodyToDesc(body);
        // The state has to be saved before this call, which destroys the actor. Active, enabled
        // colliders are built again with this body passed as the one to ignore, as it has no actor
        // at that moment.
        ReleaseActor(true);
    }
    else
    {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        body.massSpaceInertia = physics3d::Vec3(1, 1, 1);
        body.mass = m_Mass;
        body.wakeUpCounter = kWakeUpCounter;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        body.maxAngularVelocity = -1.0f;
        body.CCDMotionThreshold = 0.0f;
        // Starts from the common flags and adds those the fields ask for. Masking the constraints
        // with kBodyFrozen keeps stray bits of a stored value from switching on other body flags.
        body.flags = kBodyDescFlags | (m_UseGravity ? 0u : uint32_t(physics3d::kBodyDisableGravity)) |
                     (m_IsKinematic ? uint32_t(physics3d::kBodyKinematic) : 0u) |
                     (static_cast<uint32_t>(m_Constraints) & physics3d::kBodyFrozen);
        body.sleepLinearVelocity = -1.0f;
        body.sleepAngularVelocity = -1.0f;
        body.sleepEnergyThreshold = -1.0f;
        body.solverIterationCount =
            static_cast<uint32_t>(manager != nullptr ? manager->GetSolverIterationCount() : kDefaultSolverIterationCount);
        body.sleepDamping = 0.0f;
        body.contactReportThreshold = physics3d::kMaxFloat;
    }

    physics3d::ActorDesc desc;
    desc.body = &body;
    desc.userData = this;
    m_Actor = scene->createActor(desc);
    m_InMainScene = inMainScene && m_Actor != nullptr;
    if (m_Actor != nullptr && inMainScene)
    {
        GameObject* gameObject = GetGameObjectPtr();
        SetMessageMask(gameObject != nullptr ? gameObject->GetSupportedMessages() : 0);
    }
    UpdateInterpolationNode();
}

void Rigidbody::ReleaseActor(bool reattachColliders)
{
    if (m_Actor != nullptr)
    {
        // The list is taken first because it is still needed after the actor and its shape array
        // are gone.
        std::vector<Collider*> colliders = CollidersOf(*m_Actor);
        for (Collider* collider : colliders)
            collider->Cleanup();
        m_Actor->getScene().releaseActor(*m_Actor);
        m_Actor = nullptr;
        if (reattachColliders)
            for (Collider* collider : colliders)
                if (collider->IsActive() && collider->GetEnabled())
                    collider->Create(this);
    }
    FreeInterpolationNode();
    // With the actor gone, no shape on it is left from an older mode, so the stored mode counts as
    // applied.
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_DepthLink.RemoveFromList();
}

void Rigidbody::FreeInterpolationNode()
{
    delete m_InterpolationNode;
    m_InterpolationNode = nullptr;
}

void Rigidbody::UpdateInterpolationNode()
{
    // A node is kept for an actor in the main scene with interpolation on; otherwise an existing
    // one is freed. This makes the method fit to call after a change of mode, actor or scene.
    if (m_Interpolate == kNoInterpolation || m_Actor == nullptr || !m_InMainScene)
    {
        FreeInterpolationNode();
        return;
    }
    if (m_InterpolationNode == nullptr)
        m_InterpolationNode = new InterpolatedBody(this);
    if (!m_InterpolationNode->IsInList())
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->AddInterpolatedBody(*m_InterpolationNode);
}

void Rigidbody::UpdateDepth()
{
    // Taken off the old list first, so a changed ancestor count moves the body rather than listing
    // it twice, and a body without an actor in the main scene ends up on no list.
    m_DepthLink.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Transform* transform = TransformOf(*this);
    if (m_Actor != nullptr && m_InMainScene && manager != nullptr && transform != nullptr)
        manager->SetRigidbodyDepth(transform->GetAncestorCount(), m_DepthLink);
}

void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr)
        return;
    // One shape that is neither a trigger nor a ray is enough to compute the distribution from the
    // shapes. A body with just triggers and rays, or with no shapes, gets its mass directly, with
    // the centre of mass at its origin and unit inertia.
    for (uint32_t i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        physics3d::Shape& shape = *m_Actor->getShapes()[i];
        Collider* collider = static_cast<Collider*>(shape.userData);
        bool isTrigger = (shape.getFlags() & physics3d::kShapeTriggerEnable) != 0;
        bool isRay = collider != nullptr && collider->GetClassIDVirtual() == kRaycastColliderClassID;
        if (!isTrigger && !isRay)
        {
            m_Actor->updateMassFromShapes(0.0f, m_Mass);
            return;
        }
    }
    m_Actor->setMass(m_Mass);
    m_Actor->setCMassOffsetLocalPosition(physics3d::Vec3(0, 0, 0));
    m_Actor->setMassSpaceInertiaTensor(physics3d::Vec3(1, 1, 1));
}

void Rigidbody::SetMessageMask(uint32_t mask)
{
    if (m_Actor == nullptr)
        return;
    // Stay messages take precedence: a mask with both bits gives group 2, enter and exit alone
    // give 1, neither gives 0.
    uint16_t group = (mask & kCollisionStayMessageBit) ? 2 : (mask & kCollisionEnterExitMessageBit) ? 1 : 0;
    m_Actor->setGroup(group);
}

// ---- object lifecycle ----

void Rigidbody::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    const bool active = IsActive();
    Create(active);
    // Needed for an actor that Create left in place or built from saved state, as neither picks up
    // the loaded fields. SetIsKinematic clears m_TransformDriven, so the pose must be taken from
    // the transform afterwards.
    if ((mode & kPersistentManagerAwakeFromLoad) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationNode();
    if (active)
        SetPoseFromTransform();
    if (!m_IsKinematic)
        m_TransformDriven = 0;
    // On activation the hierarchy is told to build its collider shapes again, now that the actor
    // has been set up.
    if ((mode & kActivateAwakeFromLoad) != 0)
        if (Transform* transform = TransformOf(*this))
        {
            MessageData none;
            transform->BroadcastMessageInHierarchy(kForceRecreateCollider, none);
        }
    UpdateDepth();
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    // Parks the body in the inactive scene to keep its state for a later activation; an object
    // about to be destroyed skips that work.
    if (operation != kWillDestroyGameObjectDeactivate)
        Create(false);
    // Create may have been skipped or have returned early, so the link is removed here as well.
    m_DepthLink.RemoveFromList();
}

void Rigidbody::Reset()
{
    Component::Reset();
    // With an actor, the setters keep it in step with the fields; without one, writing the fields
    // is enough because Create reads them.
    if (m_Actor != nullptr)
    {
        SetMass(1.0f);
        SetAngularDrag(0.05f);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(kDiscrete);
    }
    else
    {
        m_Mass = 1.0f;
        m_AngularDrag = 0.05f;
        m_Drag = 0.0f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_TransformDriven = 0;
        m_UseGravity = true;
        m_CollisionDetection = kDiscrete;
    }
    m_Interpolate = kNoInterpolation;
    UpdateInterpolationNode();
}

void Rigidbody::CheckConsistency()
{
    Component::CheckConsistency();
    // Written as a negation because a comparison with NaN is false: NaN thus gets in and becomes
    // 1, while a mass that is too small is raised to kMinimumMass.
    if (!(m_Mass >= kMinimumMass))
        m_Mass = std::isnan(m_Mass) ? 1.0f : kMinimumMass;
}

// ---- properties ----

void Rigidbody::SetMass(float mass)
{
    if (!CheckFinite(mass, "mass"))
        return;
    m_Mass = mass;
    UpdateMassDistribution();
}

float Rigidbody::GetMass() const
{
    return m_Actor != nullptr ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetDrag(float drag)
{
    if (!CheckFinite(drag, "drag"))
        return;
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

float Rigidbody::GetDrag() const
{
    return m_Actor != nullptr ? m_Actor->getLinearDamping() : m_Drag;
}

void Rigidbody::SetAngularDrag(float drag)
{
    if (!CheckFinite(drag, "angularDrag"))
        return;
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    if (m_Actor == nullptr)
        return;
    if (use)
    {
        m_Actor->clearBodyFlag(physics3d::kBodyDisableGravity);
        // A sleeping body would not react to gravity coming back, so it is woken; turning gravity
        // off needs no wake.
        m_Actor->wakeUp(kWakeUpCounter);
    }
    else
        m_Actor->raiseBodyFlag(physics3d::kBodyDisableGravity);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor != nullptr)
    {
        if (kinematic)
            m_Actor->raiseBodyFlag(physics3d::kBodyKinematic);
        else
            m_Actor->clearBodyFlag(physics3d::kBodyKinematic);
        UpdateInterpolationNode();
    }
    m_TransformDriven = 0;
}

bool Rigidbody::IsKinematic() const
{
    return m_Actor != nullptr ? m_Actor->readBodyFlag(physics3d::kBodyKinematic) : m_IsKinematic;
}

void Rigidbody::SetConstraints(int constraints)
{
    const int masked = constraints & kFreezeAll;
    if (m_Actor != nullptr)
    {
        // Must read the old constraints before the flags are cleared below. A bit that was set and
        // is no longer wanted means new freedom, so the body is woken: going from position X plus
        // rotation Z to position X alone leaves the rotation Z bit over. Adding constraints does
        // not wake it.
        if ((GetConstraints() & ~masked) != 0)
            m_Actor->wakeUp(kWakeUpCounter);
        m_Actor->clearBodyFlag(physics3d::kBodyFrozen);
        if (masked != 0)
            m_Actor->raiseBodyFlag(static_cast<uint32_t>(masked));
    }
    m_Constraints = masked;
}

int Rigidbody::GetConstraints() const
{
    if (m_Actor == nullptr)
        return m_Constraints;
    int constraints = 0;
    // Relies on the freeze constants being consecutive bits with the same values as the actor's
    // body flags, as SetConstraints does when it raises them.
    for (int bit = kFreezePositionX; bit <= kFreezeRotationZ; bit <<= 1)
        if (m_Actor->readBodyFlag(static_cast<uint32_t>(bit)))
            constraints |= bit;
    return constraints;
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    if (mode < kDiscrete || mode > kContinuousDynamic)
    {
        ErrorStringObject(FormatString("Rigidbody: collision detection mode %d is unknown and is ignored.", mode),
                          GetInstanceID());
        return;
    }
    // Compared with the applied mode, not with m_CollisionDetection: AwakeFromLoad passes that
    // very field, so comparing with it would hide a loaded change.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    for (Collider* collider : CollidersOf(*m_Actor))
        collider->ReCreate();
}

void Rigidbody::SetInterpolation(uint8_t interpolation)
{
    if (interpolation > kExtrapolate)
    {
        ErrorStringObject(FormatString("Rigidbody: interpolation %d is unknown and is ignored.", interpolation),
                          GetInstanceID());
        return;
    }
    m_Interpolate = interpolation;
    UpdateInterpolationNode();
}

void Rigidbody::SetSolverIterationCount(int count)
{
    // No field backs this count: without an actor the call is dropped, and an actor built from the
    // fields starts with the manager's count.
    if (m_Actor != nullptr && count > 0)
        m_Actor->setSolverIterationCount(static_cast<uint32_t>(count));
}

int Rigidbody::GetSolverIterationCount() const
{
    return m_Actor != nullptr ? static_cast<int>(m_Actor->getSolverIterationCount()) : 0;
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // The actor is tested first, so a bad value given to a body without one is dropped without a
    // log entry.
    if (m_Actor != nullptr && CheckFinite(velocity, "velocity"))
        m_Actor->setLinearVelocity(ToKit(velocity));
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getLinearVelocity()) : Vector3f(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr && CheckFinite(velocity, "angularVelocity"))
        m_Actor->setAngularVelocity(ToKit(velocity));
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getAngularVelocity()) : Vector3f(0, 0, 0);
}

Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getPointVelocity(ToKit(worldPoint))) : Vector3f(0, 0, 0);
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor != nullptr && m_Actor->isSleeping();
}

void Rigidbody::Sleep()
{
    if (m_Actor != nullptr)
        m_Actor->putToSleep();
}

void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr)
        m_Actor->wakeUp(kWakeUpCounter);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (m_Actor == nullptr)
        return;
    if (detect)
        m_Actor->clearActorFlag(physics3d::kActorDisableCollision);
    else
        m_Actor->raiseActorFlag(physics3d::kActorDisableCollision);
}

// ---- pose ----

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPosition()) : Vector3f(0, 0, 0);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalOrientationQuat()) : Quaternionf::identity();
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr || !CheckFinite(position, "position"))
        return;
    // Places the body at once. A kinematic one also gets the same position as its move target, so
    // that target and pose agree. For a dynamic body the interpolation node is flagged to skip,
    // since this is a jump and not motion.
    m_Actor->setGlobalPosition(ToKit(position));
    if (IsKinematic())
    {
        m_Actor->moveGlobalPosition(ToKit(position));
        m_TransformDriven = 0;
    }
    else if (m_InterpolationNode != nullptr)
        m_InterpolationNode->skip = 1;
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (!IsFiniteQuaternion(rotation))
    {
        LogNonFinite("rotation");
        return;
    }
    m_Actor->setGlobalOrientationQuat(ToKit(rotation));
    if (IsKinematic())
    {
        m_Actor->moveGlobalOrientationQuat(ToKit(rotation));
        m_TransformDriven = 0;
    }
    else if (m_InterpolationNode != nullptr)
        m_InterpolationNode->skip = 1;
}

void Rigidbody::SetPoseFromTransform()
{
    Transform* transform = TransformOf(*this);
    if (m_Actor == nullptr || transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    physics3d::Mat34 pose = ToKitPose(position, rotation);
    m_Actor->setGlobalPose(pose);
    if (m_IsKinematic)
    {
        // The move target must match the new pose. m_TransformDriven records that the transform
        // set it, unlike SetPosition, which clears the mark.
        m_Actor->moveGlobalPose(pose);
        m_TransformDriven = 1;
    }
}

void Rigidbody::TransformChanged(int changeFlags)
{
    if (m_Actor == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // While the manager writes poses, only a sleeping body follows (a child of a body just moved).
    if (manager != nullptr && !manager->GetTransformMessagesEnabled() && !m_IsKinematic && !m_Actor->isSleeping())
        return;
    SetPoseKinematicAware(changeFlags, (changeFlags & kNoTeleportFlag) == 0);
}

// Needs an actor, which TransformChanged checks before calling. A kinematic body receives a move
// target for each change handled here and is placed directly just with teleport, so a mask of
// kPositionChanged plus 16 sets the target alone. A dynamic body is placed whatever teleport says.
void Rigidbody::SetPoseKinematicAware(int changeFlags, bool teleport)
{
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    const bool kinematic = m_IsKinematic;
    const bool both = (changeFlags & (kPositionChanged | kRotationChanged)) == (kPositionChanged | kRotationChanged);
    // A scale change takes the full path too. When just rotation or position changed, that part
    // alone is written and the actor keeps its own value of the other.
    if (both || (changeFlags & kScaleChanged) != 0)
    {
        physics3d::Mat34 pose = ToKitPose(position, rotation);
        if (!kinematic || teleport)
            m_Actor->setGlobalPose(pose);
        if (kinematic)
            m_Actor->moveGlobalPose(pose);
    }
    else if ((changeFlags & kRotationChanged) != 0)
    {
        if (!kinematic || teleport)
            m_Actor->setGlobalOrientationQuat(ToKit(rotation));
        if (kinematic)
            m_Actor->moveGlobalOrientationQuat(ToKit(rotation));
    }
    else if ((changeFlags & kPositionChanged) != 0)
    {
        if (!kinematic || teleport)
            m_Actor->setGlobalPosition(ToKit(position));
        if (kinematic)
            m_Actor->moveGlobalPosition(ToKit(position));
    }
    else
        return;
    if (kinematic)
        m_TransformDriven = 1;
    else if (m_InterpolationNode != nullptr)
        m_InterpolationNode->skip = 1;
}

// ---- forces ----

bool Rigidbody::CanApplyForce(const Vector3f& force, const char* what) const
{
    // Kinematic bodies turn forces down silently; the finite test comes last, so it logs just for
    // a body that could take the force.
    return m_Actor != nullptr && !IsKinematic() && CheckFinite(force, what);
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    if (CanApplyForce(force, "AddForce"))
        m_Actor->addForce(ToKit(force), mode, true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (CanApplyForce(force, "AddRelativeForce"))
        m_Actor->addLocalForce(ToKit(force), mode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (CanApplyForce(torque, "AddTorque"))
        m_Actor->addTorque(ToKit(torque), mode, true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (CanApplyForce(torque, "AddRelativeTorque"))
        m_Actor->addLocalTorque(ToKit(torque), mode, true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (CanApplyForce(force, "AddForceAtPosition") && CheckFinite(position, "AddForceAtPosition"))
        m_Actor->addForceAtPos(ToKit(force), ToKit(position), mode, true);
}

void Rigidbody::ApplyRootMotion(AnimatorMoveData& move, float inverseDeltaTime)
{
    // The body that takes the record sets handled, so later receivers leave it alone.
    if (m_Actor == nullptr || move.handled)
        return;
    if (IsKinematic())
    {
        // deltaPosition is relative and added to the current position, while rotation is absolute
        // and replaces the old one.
        SetPosition(GetPosition() + move.deltaPosition);
        SetRotation(move.rotation);
    }
    else
    {
        // Velocities are blended in the body's own frame. The rotation is read once, before the
        // new one is set, so turning the result back to world space uses the same frame.
        const Quaternionf rotation = GetRotation();
        const Quaternionf inverse = Conjugate(rotation);
        const float weight = move.gravityWeight;
        Vector3f velocity = RotateVectorByQuat(inverse, GetVelocity());
        // A step's displacement becomes a velocity: 0.1 at an inverse step of 50 is 5 per second.
        Vector3f wanted = RotateVectorByQuat(inverse, move.deltaPosition * inverseDeltaTime);
        if (!m_Actor->readBodyFlag(physics3d::kBodyDisableGravity))
        {
            PhysicsManager* manager = GetPhysicsManagerPtr();
            Vector3f gravity = manager != nullptr ? manager->GetGravity() : Vector3f(0, 0, 0);
            AddForce(gravity * -(1.0f - weight), physics3d::kForce);
        }
        // x and z follow the animation fully, and y is blended by the weight. Weight 0.25 with a
        // current y of -4 and a wanted 2 gives 0.25 * -4 + 0.75 * 2 = 0.5; weight 1 keeps the
        // body's own y.
        Vector3f local(wanted.x, weight * velocity.y + (1.0f - weight) * wanted.y, wanted.z);
        SetVelocity(RotateVectorByQuat(rotation, local));
        // A rotation that is not finite is skipped, while the velocity set above stays in force.
        if (IsFiniteQuaternion(move.rotation))
            m_Actor->setGlobalOrientation(physics3d::Mat33::FromQuat(ToKit(move.rotation)));
    }
    move.handled = true;
}

namespace rigidbody_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kRigidbodyClassID, kComponentClassID, "Rigidbody", sizeof(Rigidbody),
                          ProduceObject<Rigidbody>, false);
}
}

void RegisterRigidbodyClass()
{
    // InitializeClass is passed along because it installs the transform and animator message
    // handlers.
    RegisterClassCallbacks(kRigidbodyClassID, rigidbody_detail::RegisterClass, Rigidbody::InitializeClass, nullptr,
                           nullptr);
}
