/*
 * Keeps a Box2D body in step with a component's stored fields, its transform and the animator. The
 * body exists only between CreateBody and DestroyBody, so methods that touch it first check
 * m_Body; setters still store their value without one, and CreateBody picks it up later. Transform
 * messages move the body, while those caused by the manager's own writes are mostly filtered out
 * so that the simulation does not feed back into itself. An animator move can take over the spin
 * for a time, with the real angular velocity saved until EndAngularOverride. Colliders and joints
 * hang on the body and must let go before it is destroyed.
 */
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Objects/AnimatorMoveData.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Physics2DUserData.h"
#include "Runtime/Physics2D/Rigidbody2DMass.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TimeManager.h"

namespace rigidbody2d_detail
{
constexpr float kMinimumMass = 0.0001f;
// Under interpolation a transform this close to the pose last seen has not moved.
constexpr float kInterpolatedMoveThreshold = 0.0001f;

// Null when the component has no game object, which callers must expect.
Transform* TransformOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

void TransformChangedHandler(Object* receiver, int, MessageData& data)
{
    // The message's integer holds the change flags that OnTransformChanged tests.
    static_cast<Rigidbody2D*>(receiver)->OnTransformChanged(data.GetInt());
}

void AnimatorMoveHandler(Object* receiver, int, MessageData& data)
{
    // The animator's record travels by pointer; the handled flag is written back.
    AnimatorMoveData& move = *static_cast<AnimatorMoveData*>(const_cast<void*>(data.GetPointer()));
    static_cast<Rigidbody2D*>(receiver)->OnAnimatorMove(move);
}

// The joint components whose Box2D joints hang on the body.
std::vector<Joint2D*> JointsOf(b2Body& body)
{
    // Gathered into a separate list because callers clean up or recreate the joints, which changes
    // the body's own list during the walk.
    std::vector<Joint2D*> joints;
    for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
        if (Joint2D* joint = JointOfJoint(*edge->joint))
            joints.push_back(joint);
    return joints;
}

// The colliders whose fixtures hang on the body, each once.
std::vector<Collider2D*> CollidersOf(b2Body& body)
{
    std::vector<Collider2D*> colliders;
    for (b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        Collider2D* collider = ColliderOfFixture(*fixture);
        // A collider can own several fixtures, a polygon one per convex piece; without this search
        // it would be recreated once for each.
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    return colliders;
}

// Brings an angle into [-π, π], so a turn takes the short way: 3.5 becomes about -2.783. An
// infinite or NaN angle gives 0.
float WrapAngle(float angle)
{
    angle = std::remainder(angle, 2.0f * b2_pi);
    return std::isfinite(angle) ? angle : 0.0f;
}
}

using namespace rigidbody2d_detail;

// Makes no body yet; that waits for AwakeFromLoad, when the game object and its active state are
// known.
Rigidbody2D::Rigidbody2D(MemoryLabel label) : Component(label), m_DepthNode(this), m_InterpolationNode(this)
{
}

Rigidbody2D::~Rigidbody2D()
{
    DestroyBody(true);
}

void Rigidbody2D::InitializeClass()
{
    RegisterMessageHandler(kRigidbody2DClassID, kOnTransformChanged, TransformChangedHandler, kIntMessageParameter);
    RegisterMessageHandler(kRigidbody2DClassID, kOnAnimatorMoveBuiltin, AnimatorMoveHandler,
                           kAnimatorMoveMessageParameter);
}

// ---- fields ----

void Rigidbody2D::Reset()
{
    // Sets the stored fields only; an existing body keeps its old values until ApplyFields runs.
    Component::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = kNoInterpolation;
    m_SleepingMode = kStartAwake;
    m_CollisionDetection = kDiscrete;
}

void Rigidbody2D::CheckConsistency()
{
    Component::CheckConsistency();
    ClampFields();
}

// Called before the fields reach Box2D and after they are read, so that the body never sees a
// value out of range.
void Rigidbody2D::ClampFields()
{
    m_Mass = ClampStoredValue(m_Mass, kMinimumMass, kLargestStoredValue2D, 1.0f);
    m_LinearDrag = ClampStoredValue(m_LinearDrag, 0.0f, kLargestStoredValue2D, 0.0f);
    m_AngularDrag = ClampStoredValue(m_AngularDrag, 0.0f, kLargestStoredValue2D, 0.05f);
    m_GravityScale = ClampStoredValue(m_GravityScale, -kLargestStoredValue2D, kLargestStoredValue2D, 1.0f);
    // An unknown mode falls back to the default and not to the nearest valid one, since modes have
    // no order in which "nearest" means anything.
    if (m_Interpolate > kExtrapolate)
        m_Interpolate = kNoInterpolation;
    if (m_SleepingMode > kStartAsleep)
        m_SleepingMode = kStartAwake;
    if (m_CollisionDetection > kContinuous)
        m_CollisionDetection = kDiscrete;
}

// Updates the mass alone. Unlike the setters that go through ApplyFields, it neither wakes the
// body nor drops the previous pose.
void Rigidbody2D::SetMass(float mass)
{
    m_Mass = mass;
    ClampFields();
    UpdateMass();
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = scale;
    ApplyFields();
}

void Rigidbody2D::SetFixedAngle(bool fixedAngle)
{
    m_FixedAngle = fixedAngle;
    ApplyFields();
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    ApplyFields();
}

void Rigidbody2D::SetInterpolate(uint8_t interpolate)
{
    m_Interpolate = interpolate;
    ApplyFields();
}

void Rigidbody2D::SetSleepingMode(uint8_t mode)
{
    m_SleepingMode = mode;
    ApplyFields();
}

// Pushes all stored fields to the body, whichever one changed. Without a body the clamped fields
// just wait for CreateBody. With wake false, a body made asleep is not woken by the explicit calls
// here.
void Rigidbody2D::ApplyFields(bool wake)
{
    ClampFields();
    if (m_Body == nullptr)
        return;
    UpdateMass();
    m_Body->SetLinearDamping(m_LinearDrag);
    // While the animator drives the spin the damping stays at zero; EndAngularOverride puts
    // m_AngularDrag back.
    if (!m_AngularOverride)
        m_Body->SetAngularDamping(m_AngularDrag);
    m_Body->SetGravityScale(m_GravityScale);
    if (m_GravityScale != 0.0f && wake)
        m_Body->SetAwake(true);

    const b2BodyType type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    if (m_Body->GetType() != type)
    {
        m_Body->SetType(type);
        // Box2D's SetType recomputes the mass from the fixtures' densities, which overwrites the
        // mass set above.
        UpdateMass();
    }
    if (wake)
        m_Body->SetAwake(true);
    if (m_IsKinematic)
    {
        // During an override the body's current spin belongs to the animator, so it is the saved
        // velocity that is cleared; otherwise the body itself is brought to rest, as a kinematic
        // body would keep moving at its last velocity.
        if (m_AngularOverride)
            m_SavedAngularVelocity = 0.0f;
        else
        {
            m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            m_Body->SetAngularVelocity(0.0f);
        }
    }

    if (m_Body->IsFixedRotation() != m_FixedAngle)
    {
        // This too makes Box2D recompute the mass data, and it stops the rotation, so the stored
        // mass has to be set again.
        m_Body->SetFixedRotation(m_FixedAngle);
        UpdateMass();
    }
    // With no previous pose, OnTransformChanged accepts the next position change however small it
    // is.
    m_HasPreviousPose = false;
    m_Body->SetBullet(m_CollisionDetection == kContinuous);
    m_Body->SetSleepingAllowed(m_SleepingMode != kNeverSleep);
    // A change of interpolation takes effect at the next fixed step.
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->MarkListsDirty();
}

// ---- life cycle ----

void Rigidbody2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    // Worked out before CreateBody, because afterwards m_Body is no longer null and the new body
    // could not be told from an old one.
    const bool made = gameObject != nullptr && gameObject->IsActiveInHierarchy() && m_Body == nullptr;
    if (made)
        CreateBody();
    // A body made asleep ("start asleep") stays so until something wakes it.
    if ((mode & (kPersistentManagerAwakeFromLoad | kCreatedAwakeFromLoad)) == 0)
        ApplyFields(!made);
    // Colliders already on this object or below it may hang on a body higher up or on the ground;
    // recreating them lets them attach to the new body.
    if ((mode & kCreatedAwakeFromLoad) != 0)
        RecreateColliders();
}

void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    // The shift makes operations 2 and 3 count as "forget", and all others not.
    DestroyBody((operation >> 1) == 1);
}

// Does nothing when a body already exists or there is no world, so it can be called again without
// harm. Leaves the body registered with the manager, if there is one.
void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    if (m_Body != nullptr || world == nullptr)
        return;
    ClampFields();
    b2BodyDef definition;
    definition.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    definition.linearDamping = m_LinearDrag;
    definition.angularDamping = m_AngularDrag;
    definition.allowSleep = m_SleepingMode != kNeverSleep;
    definition.awake = m_SleepingMode != kStartAsleep;
    definition.fixedRotation = m_FixedAngle;
    definition.bullet = m_CollisionDetection == kContinuous;
    definition.enabled = true;
    // Links the Box2D body back to this component, so the pointer must not outlive it; the
    // destructor destroys the body.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.gravityScale = m_GravityScale;

    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = TransformOf(*this);
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && transform != nullptr)
    {
        // Position and angle are checked separately: a position out of range leaves the body at
        // the origin but still takes the angle, and the other way round. An inactive object or one
        // without a transform keeps both defaults.
        transform->GetPositionAndRotation(m_CurrentPose.position, m_CurrentPose.rotation);
        const b2Vec2 position(m_CurrentPose.position.x, m_CurrentPose.position.y);
        const float angle = TwistAngle(m_CurrentPose.rotation);
        // Box2D refuses a body placed at infinity or NaN, and cannot reckon with one near the float limits.
        if (position.IsValid() && IsBodyPositionInRange2D(position.x, position.y))
            definition.position = position;
        if (std::isfinite(angle))
            definition.angle = angle;
    }
    m_Body = world->CreateBody(&definition);
    // A b2BodyDef has no field for the mass, so it can be set only once the body exists.
    UpdateMass();
    m_HasPreviousPose = false;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RegisterRigidbody(*this);
}

// Order matters: colliders, contacts and joints let go while the body is still valid, then the
// world destroys it, and only then is the component unregistered. The forget flag is passed on to
// the joints.
void Rigidbody2D::DestroyBody(bool forget)
{
    if (m_Body == nullptr)
        return;
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
    {
        // Without a world there is nothing to give the body back to, so only the pointer is
        // dropped.
        m_Body = nullptr;
        return;
    }
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    // World destruction of the body would free its fixtures and leave the colliders with dangling
    // pointers. Passing this as the excluded body keeps a recreated collider from attaching to the
    // one about to go.
    for (Collider2D* collider : CollidersOf(*m_Body))
    {
        // Active colliders move on to the next body up, or to the ground.
        if (active)
            collider->Recreate(false, this);
        else
            collider->Cleanup(false);
    }
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager != nullptr)
        manager->RemoveRigidbodyContacts(*this);
    // Box2D destroys the joints of a destroyed body by itself, so the components have to release
    // theirs first.
    ReleaseJoints(forget);
    world->DestroyBody(m_Body);
    m_Body = nullptr;
    if (manager != nullptr)
        manager->UnregisterRigidbody(*this);
}

// Rebuilds the enabled colliders of this object and its children. No body is excluded, so they are
// free to attach to this one.
void Rigidbody2D::RecreateColliders()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    std::vector<Component*> colliders;
    CollectComponentsInChildren(*gameObject, false, kCollider2DClassID, colliders);
    for (Component* component : colliders)
    {
        Collider2D* collider = static_cast<Collider2D*>(component);
        if (collider->GetEnabled())
            collider->Recreate(false, nullptr);
    }
}

void Rigidbody2D::ReleaseJoints(bool forget)
{
    if (m_Body == nullptr)
        return;
    for (Joint2D* joint : JointsOf(*m_Body))
        joint->Cleanup(forget);
}

// Joints are built from the pose and scale at that moment, so a moved or scaled body needs them
// anew.
void Rigidbody2D::RebuildJoints()
{
    if (m_Body == nullptr)
        return;
    for (Joint2D* joint : JointsOf(*m_Body))
        joint->Recreate(false);
}

void Rigidbody2D::UpdateMass()
{
    if (m_Body == nullptr)
        return;
    // SetMassData has no effect on a body that is not dynamic; ResetMassData gives it the zero
    // mass Box2D expects there.
    if (m_Body->GetType() != b2_dynamicBody)
    {
        m_Body->ResetMassData();
        return;
    }
    const b2MassData data = ComputeRigidbody2DMass(*m_Body, m_Mass, m_FixedAngle);
    m_Body->SetMassData(&data);
}

// Gives the spin back to the simulation: the angular velocity from before the animator's first
// move and the stored drag. The flag is cleared even when no body is left.
void Rigidbody2D::EndAngularOverride()
{
    m_AngularOverride = false;
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() != b2_staticBody)
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
    m_Body->SetAngularDamping(m_AngularDrag);
}

// Climbs from the object itself to the root and returns the nearest body on an active object.
// Given bodies on an object and on its grandparent, excluding the first yields the grandparent's.
// Null means no body was found on the way up.
Rigidbody2D* Rigidbody2D::FindAttachedRigidbody(GameObject& gameObject, const Rigidbody2D* excluded)
{
    for (Transform* transform = GetTransformOf(gameObject); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* candidate = transform->GetGameObjectPtr();
        if (candidate == nullptr)
            continue;
        Rigidbody2D* body = static_cast<Rigidbody2D*>(candidate->QueryComponentExactClass(kRigidbody2DClassID));
        if (body != nullptr && body != excluded && candidate->IsActiveInHierarchy())
            return body;
    }
    return nullptr;
}

// Stores the transform together with the component list version at that moment, so that a later
// change of the version shows the stored pointer may be stale.
Transform* Rigidbody2D::LookUpTransform()
{
    m_Transform = TransformOf(*this);
    m_TransformVersion = GetComponentListVersion();
    return m_Transform;
}

// ---- messages ----

void Rigidbody2D::OnTransformChanged(int flags)
{
    if (m_Body == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    const bool managerWriting = manager != nullptr && !manager->GetTransformMessagesEnabled();
    // While the manager writes poses, messages for the body being written and for awake dynamic
    // bodies are ignored, as those would only echo the simulation. Kinematic and sleeping bodies
    // still follow, for instance when a parent is moved.
    if (managerWriting && (m_WritingTransform || (!m_IsKinematic && m_Body->IsAwake())))
        return;
    // A new parent changes the body's place in the hierarchy, so it is registered again even if
    // its pose stays the same.
    if ((flags & kParentChanged) != 0 && manager != nullptr)
        manager->RegisterRigidbody(*this);

    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    Pose2D pose;
    transform->GetPositionAndRotation(pose.position, pose.rotation);
    bool moved = (flags & kPositionChanged) != 0;
    // Interpolation rewrites the transform with tiny differences. A shift of 0.00005 on both axes
    // does not count as a move, one of 0.0002 on either axis does.
    if (moved && m_HasPreviousPose && m_Interpolate == kInterpolate)
        moved = std::fabs(pose.position.x - m_CurrentPose.position.x) >= kInterpolatedMoveThreshold ||
                std::fabs(pose.position.y - m_CurrentPose.position.y) >= kInterpolatedMoveThreshold;

    if ((flags & (kPositionChanged | kRotationChanged)) != 0)
    {
        m_CurrentPose = pose;
        // The part that did not change keeps the body's own value, so a pure rotation does not
        // shift the body to the transform's position.
        const b2Vec2 position = (flags & kPositionChanged) != 0 ? b2Vec2(pose.position.x, pose.position.y)
                                                                  : m_Body->GetPosition();
        const float angle = (flags & kRotationChanged) != 0 ? TwistAngle(pose.rotation) : m_Body->GetAngle();
        // A pose that is not finite or too far out is refused whole, and the body stays where it
        // was.
        if (((flags & kRotationChanged) != 0 || moved) && position.IsValid() &&
            IsBodyPositionInRange2D(position.x, position.y) && std::isfinite(angle))
        {
            m_Body->SetTransform(position, angle);
            m_Body->SetAwake(true);
            m_LastWrittenPose = pose;
        }
        // Only a change from outside the manager ends the interpolation from the old pose and,
        // when it turns the object, the animator's hold on the spin.
        if (!managerWriting)
        {
            if (moved)
                m_HasPreviousPose = false;
            if ((flags & kRotationChanged) != 0 && m_AngularOverride)
                EndAngularOverride();
        }
        RebuildJoints();
    }
    else if ((flags & kScaleChanged) != 0)
        RebuildJoints();
}

// Applies one animator step. A kinematic body is placed directly, a dynamic one gets velocities so
// that it still collides on its way. The first body to take the record marks it handled, and later
// receivers leave it alone.
void Rigidbody2D::OnAnimatorMove(AnimatorMoveData& move)
{
    if (m_Body == nullptr || move.handled)
        return;
    // The record carries the new world rotation; the body takes its twist.
    const float targetAngle = TwistAngle(move.rotation);
    if (m_IsKinematic)
    {
        // The position is moved by a delta while the angle is replaced outright.
        const b2Vec2 position = m_Body->GetPosition() + b2Vec2(move.deltaPosition.x, move.deltaPosition.y);
        if (position.IsValid() && IsBodyPositionInRange2D(position.x, position.y) && std::isfinite(targetAngle))
            m_Body->SetTransform(position, targetAngle);
    }
    else
    {
        TimeManager* time = GetTimeManager();
        Physics2DSettings* settings = GetPhysics2DSettings();
        Transform* transform = TransformOf(*this);
        const float gravityWeight = move.gravityWeight;
        if (m_GravityScale > 0.0f && settings != nullptr && m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())
        {
            // Cancels the share of gravity the animation does not want. With weight 0.25, scale 1,
            // mass 2 and gravity -9.81 the factor is -1.5 and the force +14.715; against Box2D's
            // own -19.62 that leaves -4.905, a quarter.
            const float factor = -(1.0f - gravityWeight) * m_GravityScale * m_Mass;
            const Vector2f gravity = settings->GetGravity();
            m_Body->ApplyForceToCenter(b2Vec2(factor * gravity.x, factor * gravity.y), false);
        }
        if (m_Body->GetType() != b2_staticBody && time != nullptr && transform != nullptr)
        {
            const Quaternionf rotation = transform->GetRotation();
            const Quaternionf inverse = Inverse(rotation);
            const b2Vec2 velocity = m_Body->GetLinearVelocity();
            // The animator's displacement as a velocity, turned into the object's own frame so
            // that its up axis can be blended separately.
            Vector3f local = RotateVectorByQuat(inverse, move.deltaPosition * time->GetInvDeltaTime());
            const Vector3f localVelocity = RotateVectorByQuat(inverse, Vector3f(velocity.x, velocity.y, 0.0f));
            // Weight 1 keeps the body's own vertical speed, weight 0 takes the animation's. With
            // 0.25, a body speed of -4 and an animated 2 the result is 0.5.
            local.y = gravityWeight * localVelocity.y + (1.0f - gravityWeight) * local.y;
            const Vector3f world = RotateVectorByQuat(rotation, local);
            if (std::isfinite(world.x) && std::isfinite(world.y))
                m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));

            const float fixedDeltaTime = time->GetFixedDeltaTime();
            // The speed that covers the remaining angle in exactly one fixed step: 0.1 radians at
            // a step of 0.02 give 5 radians per second. A step of zero gives no drive, avoiding
            // the division.
            const float drive = fixedDeltaTime > 0.0f ? WrapAngle(targetAngle - m_Body->GetAngle()) / fixedDeltaTime
                                                      : 0.0f;
            // Saved on the first move only; on later ones the body already spins at the animator's
            // speed, and saving that would lose the real velocity.
            if (!m_AngularOverride)
                m_SavedAngularVelocity = m_Body->GetAngularVelocity();
            m_AngularOverride = true;
            // Damping would slow the drive and leave the body short of the target angle.
            m_Body->SetAngularDamping(0.0f);
            m_Body->SetAngularVelocity(std::isfinite(drive) ? drive : 0.0f);
        }
    }
    m_Body->SetAwake(true);
    move.handled = true;
}

// ---- stored form ----

template <class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, shared by all four transfers, so moving or
    // adding a field changes the format.
    Component::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    // The flags and modes above are small, so the stream is padded before whatever follows.
    transfer.Align();
}

void Rigidbody2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Rigidbody2D::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Reading bypasses the setters, so stored values are clamped here; the body receives them
    // later, through CreateBody or ApplyFields.
    ClampFields();
}

void Rigidbody2D::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void Rigidbody2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Rigidbody2D", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace rigidbody2d_detail
{
void RegisterClass()
{
    // The parent class has to be known before the registration below refers to it.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kRigidbody2DClassID, kComponentClassID, "Rigidbody2D", sizeof(Rigidbody2D),
                          ProduceObject<Rigidbody2D>, false);
}
}

void RegisterRigidbody2DClass()
{
    // InitializeClass goes in as a callback, so the message handlers are set up along with the
    // class.
    RegisterClassCallbacks(kRigidbody2DClassID, rigidbody2d_detail::RegisterClass, Rigidbody2D::InitializeClass,
                           nullptr, nullptr);
}
