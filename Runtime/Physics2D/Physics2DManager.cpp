/*
 * Moves poses between Box2D and the transforms, keeping a last written and a previous pose per
 * interpolated body. Step saves the last written pose as the previous one, advances the world,
 * writes awake bodies back with the collider messages off, and reports contacts once they are on
 * again. Interpolate works from the two saved poses between steps and changes neither.
 * Registration marks the lists dirty, and the next write-back rebuilds the interpolation list
 * during its own walk.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Math/Rotation.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Settings/TimeManager.h"

namespace physics2dmanager_detail
{
// Step uses these two counts only when there is no settings object.
constexpr int kDefaultVelocityIterations = 8;
constexpr int kDefaultPositionIterations = 3;
// Below this angular speed (degrees per second) extrapolation keeps the rotation.
constexpr float kMinimumExtrapolatedSpeed = 0.00001f;
constexpr float kRadiansToDegrees = 57.29578f;
// How many bodies ahead the write-back fetches what it will read.
constexpr size_t kBodiesFetchedAhead = 8;

// Writing a body back misses on its component, its Box2D body, its
// transform, its game object and the game object's component list. Their
// addresses from the last write-back are fetched a few bodies ahead.
// Inlined by force: the compiler takes a function that only prefetches for
// one without effects and drops its calls. Written out line by line, as it
// also drops a loop that only prefetches.
[[gnu::always_inline]] inline void PrefetchWriteBack(const Physics2DWriteBackAddresses& addresses)
{
    constexpr int kLine = 64;
    // Ties the fetches below to the object sizes: 4 lines of 64 bytes span 256, and 3 span 192.
    // When a class outgrows its span the build stops here, and a line must be added to both the
    // limit and the fetches.
    static_assert(sizeof(Rigidbody2D) <= 4 * kLine && sizeof(Transform) <= 3 * kLine);
    if (const char* body = static_cast<const char*>(addresses.body))
    {
        // The argument 1 announces a write to the line; the fetches without it are for reading.
        __builtin_prefetch(body, 1);
        __builtin_prefetch(body + kLine, 1);
        __builtin_prefetch(body + 2 * kLine, 1);
        __builtin_prefetch(body + 3 * kLine, 1);
    }
    // Its pose and flags.
    if (const char* simulated = static_cast<const char*>(addresses.simulated))
    {
        __builtin_prefetch(simulated);
        __builtin_prefetch(simulated + kLine);
    }
    if (const char* transform = static_cast<const char*>(addresses.transform))
    {
        __builtin_prefetch(transform, 1);
        __builtin_prefetch(transform + kLine, 1);
        __builtin_prefetch(transform + 2 * kLine, 1);
    }
    // These need no null test, since a prefetch of an invalid address does not fault. The blocks
    // above test theirs because they do arithmetic on the pointer.
    __builtin_prefetch(addresses.gameObject);
    __builtin_prefetch(addresses.components);
}

// The transform is filled in once the write has looked it up.
Physics2DWriteBackAddresses AddressesOf(Rigidbody2D& body)
{
    Physics2DWriteBackAddresses addresses;
    addresses.body = &body;
    addresses.simulated = body.GetBody();
    if (const GameObject* gameObject = body.PeekGameObjectPtr())
    {
        addresses.gameObject = gameObject;
        addresses.components = gameObject->GetComponentContainerInternal().data();
    }
    return addresses;
}

// Must hold before the walks below use GetBody(). A body that fails stays in its lists and is
// passed over until it is simulated again.
bool IsSimulated(const Rigidbody2D& body)
{
    return body.GetBody() != nullptr && body.GetBody()->IsEnabled();
}

// Acts on the bodies' own message, apart from the colliders' switch. Interpolate turns it off
// around its walk; Step leaves it on.
void SetRigidbody2DTransformMessages(bool enabled)
{
    if (HasMessageHandlerTable())
        GetMessageHandlerTable().SetSupportBit(kRigidbody2DClassID, kOnTransformChanged.messageIndex, enabled);
}

// The flag is up only while the transform and the current pose change, so code reached by the
// transform's change can tell a physics write from another. The last written pose is not touched
// here: the write-back sets it afterwards, while interpolation must leave it alone.
void WritePose(Rigidbody2D& body, Transform& transform, const Pose2D& pose)
{
    body.SetWritingTransform(true);
    transform.SetPositionAndRotation(pose.position, pose.rotation);
    body.GetCurrentPose() = pose;
    body.SetWritingTransform(false);
}

// A body whose simulation ran off to infinity, NaN or near the float limits: at the origin, at rest.
void ResetDivergedBody(Rigidbody2D& body)
{
    b2Body& simulated = *body.GetBody();
    // Box2D refuses SetTransform while its world is locked inside a step, so this may run only
    // after the world step has returned.
    simulated.SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    // A static body has no velocity to clear.
    if (simulated.GetType() != b2_staticBody)
    {
        simulated.SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        simulated.SetAngularVelocity(0.0f);
    }
    body.RebuildJoints();
}
}

using namespace physics2dmanager_detail;

Physics2DManager::Physics2DManager()
{
    // The list is taken once, so the collider classes have to be registered before the manager is
    // created.
    Object::FindAllDerivedClasses(kCollider2DClassID, m_ColliderClassIDs, true);
}

Physics2DManager::~Physics2DManager()
{
    // The nodes are held by the bodies, not the manager; the lists are emptied so that no body
    // stays linked to a list head that is going away.
    m_InterpolatedBodies.Clear();
    for (Rigidbody2DList& list : m_DepthLists)
        list.Clear();
}

void Physics2DManager::FixedUpdate()
{
    if (TimeManager* time = GetTimeManager())
        Step(time->GetFixedDeltaTime());
}

void Physics2DManager::DynamicUpdate()
{
    if (TimeManager* time = GetTimeManager())
        Interpolate(time->GetFrameTime().curFrameTime, time->GetFixedTime().curFrameTime, time->GetFixedDeltaTime());
}

void Physics2DManager::Step(float fixedDeltaTime)
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    // Has to come before the write-back, which overwrites the last written pose that is saved here
    // as the older end of the blend.
    SavePreviousPoses();

    Physics2DSettings* settings = GetPhysics2DSettings();
    const int velocityIterations = settings != nullptr ? settings->GetVelocityIterations() : kDefaultVelocityIterations;
    const int positionIterations = settings != nullptr ? settings->GetPositionIterations() : kDefaultPositionIterations;
    world->Step(fixedDeltaTime, velocityIterations, positionIterations);

    SetTransformMessagesEnabled(false);
    WriteBackBodies();
    // On again before contacts are reported, so that a transform moved by a contact callback
    // reaches its colliders.
    SetTransformMessagesEnabled(true);

    const bool wasDisabled = GetDisableImmediateDestruction();
    // Callbacks may destroy objects while the contacts are being walked, so immediate destruction
    // is held back. The earlier value is restored afterwards instead of false, which keeps an
    // outer caller's setting.
    SetDisableImmediateDestruction(true);
    GetPhysics2DState().listener.ReportContacts(settings != nullptr && settings->GetChangeStopsCallbacks());
    SetDisableImmediateDestruction(wasDisabled);
}

void Physics2DManager::SavePreviousPoses()
{
    for (Rigidbody2DListNode* node = m_InterpolatedBodies.First(); node != m_InterpolatedBodies.End();
         node = node->next)
    {
        Rigidbody2D& body = *node->owner;
        if (!IsSimulated(body))
            continue;
        // Follows the mode at each step: a body switched to no interpolation loses its previous
        // pose, and Interpolate then skips it. A body joins this list only during a write-back, so
        // its first previous pose is saved here one step later.
        body.SetHasPreviousPose(body.GetInterpolate() != Rigidbody2D::kNoInterpolation);
        if (body.GetHasPreviousPose())
            body.GetPreviousPose() = body.GetLastWrittenPose();
    }
}

void Physics2DManager::WriteBackBodies()
{
    const bool rebuildInterpolation = m_ListsDirty;
    if (rebuildInterpolation)
        m_InterpolatedBodies.Clear();
    size_t index = 0;
    // Shallow lists go first because world poses are written: a parent written after its child
    // would carry the child away from its simulated place.
    for (Rigidbody2DList& list : m_DepthLists)
    {
        Rigidbody2DListNode* node = list.First();
        while (node != list.End())
        {
            // Entries up to this one are this walk's; those ahead are still the last walk's.
            if (index + kBodiesFetchedAhead < m_LastWriteBack.size())
                PrefetchWriteBack(m_LastWriteBack[index + kBodiesFetchedAhead]);
            // Writing a pose may rebuild joints, which may file other bodies.
            Rigidbody2DListNode* next = node->next;
            Rigidbody2D& body = *node->owner;
            Physics2DWriteBackAddresses addresses = AddressesOf(body);
            if (IsSimulated(body))
            {
                if (body.HasAngularOverride())
                    body.EndAngularOverride();
                // Refilling during this walk gives the interpolation list the same order by depth,
                // which Interpolate needs for the same reason.
                if (rebuildInterpolation && body.GetInterpolate() != Rigidbody2D::kNoInterpolation)
                    m_InterpolatedBodies.PushBack(body.GetInterpolationNode());
                // A sleeping body has not moved, so its transform is left alone and its recorded
                // address stays null.
                if (body.GetBody()->IsAwake())
                    addresses.transform = WriteBackBody(body);
            }
            // Entries are replaced in place, so those ahead keep the last walk's addresses for
            // fetching. The vector grows only when this walk meets more bodies than the last.
            if (index < m_LastWriteBack.size())
                m_LastWriteBack[index] = addresses;
            else
                m_LastWriteBack.push_back(addresses);
            ++index;
            node = next;
        }
    }
    // Drops the leftovers of a longer walk: after 10 bodies last time and 7 now, 7 entries remain.
    m_LastWriteBack.resize(index);
    m_ListsDirty = false;
}

Transform* Physics2DManager::WriteBackBody(Rigidbody2D& body)
{
    Transform* transform = body.GetTransform();
    if (transform == nullptr)
        return nullptr;
    b2Body& simulated = *body.GetBody();
    const b2Vec2 position = simulated.GetPosition();
    if (!position.IsValid() || !IsBodyPositionInRange2D(position.x, position.y) || !std::isfinite(simulated.GetAngle()))
        ResetDivergedBody(body);

    Pose2D pose;
    Quaternionf rotation;
    // Box2D knows only x, y and one angle, so z and any tilt are taken from the transform and
    // kept.
    transform->GetPositionAndRotation(pose.position, rotation);
    // Asks the body again instead of using position, which still holds the value from before a
    // reset; a reset body is thus written at 0, 0.
    pose.position.x = simulated.GetPosition().x;
    pose.position.y = simulated.GetPosition().y;
    // Without a tilt the rotation is the body's turn alone.
    const b2Rot& turn = simulated.GetTransform().q;
    // For a quarter turn without tilt, cosine 0 and sine 1 give z and w of about 0.707 each. With
    // a tilt only the twist about z is replaced.
    pose.rotation = rotation.x == 0.0f && rotation.y == 0.0f ? ZRotationFromCosSin(turn.c, turn.s)
                                                             : ReplaceTwist(rotation, simulated.GetAngle());
    WritePose(body, *transform, pose);
    body.GetLastWrittenPose() = pose;
    return transform;
}

void Physics2DManager::Interpolate(double frameTime, double lastFixedStepTime, float fixedDeltaTime)
{
    // With nothing to move, the message switches are not touched at all.
    if (m_InterpolatedBodies.IsEmpty())
        return;
    SetTransformMessagesEnabled(false);
    SetRigidbody2DTransformMessages(false);

    // The difference of the double clocks keeps its precision however long the session.
    const float elapsed = static_cast<float>(frameTime - lastFixedStepTime);
    // With the last step at 3.00, the frame at 3.01 and steps of 0.02, t is 0.5. A step length of
    // zero gives 1, the last pose, and NaN gives 0, the previous one. Only t is clamped;
    // extrapolation uses elapsed as it is.
    float t = fixedDeltaTime > 0.0f ? elapsed / fixedDeltaTime : 1.0f;
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    for (Rigidbody2DListNode* node = m_InterpolatedBodies.First(); node != m_InterpolatedBodies.End();
         node = node->next)
    {
        Rigidbody2D& body = *node->owner;
        if (IsSimulated(body) && body.GetInterpolate() != Rigidbody2D::kNoInterpolation &&
            body.GetHasPreviousPose() && body.GetBody()->IsAwake())
            InterpolateBody(body, elapsed, t);
    }

    SetRigidbody2DTransformMessages(true);
    SetTransformMessagesEnabled(true);
}

void Physics2DManager::InterpolateBody(Rigidbody2D& body, float elapsed, float t)
{
    Transform* transform = body.GetTransform();
    if (transform == nullptr)
        return;
    const Pose2D& last = body.GetLastWrittenPose();
    const Pose2D& previous = body.GetPreviousPose();
    Pose2D pose;
    if (body.GetInterpolate() == Rigidbody2D::kExtrapolate)
    {
        const b2Body& simulated = *body.GetBody();
        pose.position = last.position;
        // Starts from the last written pose, not the current one, so successive frames do not add
        // up: at 5 units per second and 0.01 seconds elapsed the body stands 0.05 units ahead, and
        // z stays.
        pose.position.x += elapsed * simulated.GetLinearVelocity().x;
        pose.position.y += elapsed * simulated.GetLinearVelocity().y;
        // While an override is on, the saved velocity stands in for the one Box2D holds.
        const float angularVelocity =
            body.HasAngularOverride() ? body.GetSavedAngularVelocity() : simulated.GetAngularVelocity();
        // The turn is multiplied from the left, so it is about the world z axis and a tilt is
        // kept.
        pose.rotation = std::fabs(angularVelocity) * kRadiansToDegrees > kMinimumExtrapolatedSpeed
                            ? ZRotation(angularVelocity * elapsed) * last.rotation
                            : last.rotation;
    }
    else
    {
        // With t at 0.25, previous x at 2 and last x at 4, x becomes 2.5. As t starts at the
        // previous pose, the shown motion trails the simulation by up to one step.
        pose.position = last.position * t + previous.position * (1.0f - t);
        pose.rotation = QuaternionSlerp(previous.rotation, last.rotation, t);
    }
    WritePose(body, *transform, pose);
}

void Physics2DManager::RegisterRigidbody(Rigidbody2D& body)
{
    int depth = 0;
    if (Transform* transform = body.GetTransform())
        depth = std::min(transform->GetAncestorCount(), kDepthListCount - 1);
    m_DepthLists[depth].PushBack(body.GetDepthNode());
    m_ListsDirty = true;
}

void Physics2DManager::UnregisterRigidbody(Rigidbody2D& body)
{
    // Both lists link through nodes in the body, so it must leave them before it goes away. Its
    // address may remain in m_LastWriteBack, where it is only prefetched.
    body.GetDepthNode().RemoveFromList();
    body.GetInterpolationNode().RemoveFromList();
    m_ListsDirty = true;
}

void Physics2DManager::SetTransformMessagesEnabled(bool enabled)
{
    if (HasMessageHandlerTable())
    {
        MessageHandler& table = GetMessageHandlerTable();
        // The bit is set per class and calls are not counted, so the latest call decides for all
        // colliders.
        for (int classID : m_ColliderClassIDs)
            table.SetSupportBit(classID, kOnTransformChanged.messageIndex, enabled);
    }
    // Recorded even when there is no handler table to change.
    m_TransformMessagesEnabled = enabled;
}

void Physics2DManager::MarkColliderContacts(const Collider2D& collider, Collision2DState state)
{
    GetPhysics2DState().listener.MarkColliderContacts(collider, state);
}

void Physics2DManager::RemoveColliderContacts(const Collider2D& collider)
{
    GetPhysics2DState().listener.RemoveColliderContacts(collider);
}

void Physics2DManager::RemoveRigidbodyContacts(const Rigidbody2D& body)
{
    GetPhysics2DState().listener.RemoveRigidbodyContacts(body);
}

// Walks the list as it was last rebuilt, so a changed interpolation mode shows only after the next
// write-back.
bool Physics2DManager::IsInterpolating(const Rigidbody2D& body) const
{
    for (const Rigidbody2DListNode* node = m_InterpolatedBodies.First(); node != m_InterpolatedBodies.End();
         node = node->next)
        if (node->owner == &body)
            return true;
    return false;
}
