/*
 * Moves a capsule through the scene with Bullet's kinematic character controller and keeps a
 * kinematic actor at the same place. The ghost object holds the true position; a move sweeps it,
 * then copies the result to the actor and blends it into the filtered position. The character is
 * not registered with the world as an action, so stepping the scene does not move it. After the
 * sweep a slightly larger probe finds what is touched, which gives the returned flags and the
 * callbacks. Changes of radius or height build the ghost and character again.
 */
#include "Platform/Physics3D/Bullet/BulletController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/ShapeDesc.h"

namespace physics3d
{
namespace
{
// Contacts above this share of the up axis stand under the controller.
constexpr float kBelowNormal = 0.1f;
// How far past the skin the end-of-move contacts still count.
constexpr float kContactReach = 0.01f;
// Large enough that a move's fall or rise is never clamped by the controller.
constexpr float kUnboundedSpeed = 1.0e6f;

// The pair cache keeps only a pointer, so the callback is a static that outlives the scenes
// sharing it.
btGhostPairCallback& GhostPairs()
{
    static btGhostPairCallback callback;
    return callback;
}

ExtendedVec3 ToExtended(const btVector3& v)
{
    return ExtendedVec3{double(v.x()), double(v.y()), double(v.z())};
}

// Narrows to Bullet's scalar, so positions far from the origin can lose precision here.
btVector3 FromExtended(const ExtendedVec3& p)
{
    return btVector3(btScalar(p.x), btScalar(p.y), btScalar(p.z));
}

bool IsFinite(const ExtendedVec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// One touched shape at the end of a move: the deepest contact with it.
struct ControllerContact
{
    BulletShape* shape = nullptr;
    Vec3 point;
    Vec3 normal;
    // Negative when overlapping, so the smallest value is the deepest contact.
    float distance = 0.0f;
};

// Keeps one contact per shape, keyed by serial, so a mesh touched at many triangles is reported
// once. The map's order makes the callbacks follow serial numbers and not memory addresses.
class ControllerContactCollector : public btCollisionWorld::ContactResultCallback
{
public:
    ControllerContactCollector(const btCollisionObject& probe, const btCollisionObject& ghost,
                               const btCollisionObject& ownBody, uint32_t activeGroups)
        : m_Probe(probe), m_Ghost(ghost), m_OwnBody(ownBody), m_ActiveGroups(activeGroups)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // This replaces Bullet's group and mask test. The ghost and the controller's own body
        // overlap the probe and would otherwise be reported as hits.
        return object != &m_Ghost && object != &m_OwnBody && object->getUserIndex() == kBulletActorObject;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                             const btCollisionObjectWrapper* wrap1, int part1, int index1) override
    {
        // Bullet may hand over the pair in either order, so the other object's point, part and
        // index are chosen by where the probe stands.
        bool probeFirst = wrap0->getCollisionObject() == &m_Probe;
        const btCollisionObject* other = probeFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        Vec3 onOther = FromBt(probeFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
        BulletShape* shape = ResolveShape(other, probeFirst ? part1 : part0, probeFirst ? index1 : index0, onOther);
        // Groups select bits of the mask: 5, binary 101, lets through groups 0 and 2. The index
        // wraps at 32, so group 34 shares bit 2.
        if (shape == nullptr || shape->IsTrigger() || (m_ActiveGroups & (1u << (shape->getGroup() & 31))) == 0)
            return 0;
        // Bullet's normal points from the second object to the first.
        Vec3 normal = FromBt(probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        ControllerContact& contact = m_Contacts[shape->Serial()];
        // A new map entry has a null shape, which lets the first result in whatever its distance.
        if (contact.shape == nullptr || point.getDistance() < contact.distance)
            contact = ControllerContact{shape, onOther, normal, float(point.getDistance())};
        return 0;
    }

    const std::map<uint64_t, ControllerContact>& Contacts() const { return m_Contacts; }

private:
    const btCollisionObject& m_Probe;
    const btCollisionObject& m_Ghost;
    const btCollisionObject& m_OwnBody;
    uint32_t m_ActiveGroups;
    std::map<uint64_t, ControllerContact> m_Contacts;
};
}

// Bullet's controller with its vertical speed set from the move: one step of
// one second then moves by exactly the displacement, when nothing is in the way.
class BulletController::Character : public btKinematicCharacterController
{
public:
    Character(btPairCachingGhostObject* ghost, btConvexShape* shape, btScalar stepHeight)
        : btKinematicCharacterController(ghost, shape, stepHeight, btVector3(0, 1, 0))
    {
    }
    // Derived to reach Bullet's protected vertical state. With updateAction run for one second, a
    // speed of -0.3 is a drop of 0.3.
    void SetFall(btScalar verticalDisplacement)
    {
        m_verticalVelocity = verticalDisplacement;
        m_verticalOffset = 0;
        m_wasJumping = verticalDisplacement > 0;
    }
    void ClearFall()
    {
        m_verticalVelocity = 0;
        m_verticalOffset = 0;
    }
};

BulletController::BulletController(BulletScene& scene, BulletActor& actor, const CapsuleControllerDesc& desc)
    : m_Scene(scene), m_Actor(actor), m_Desc(desc), m_Filtered(desc.position)
{
    userData = desc.userData;
    // Set before the ghost enters the world: without it the broadphase does not tell ghosts about
    // their pairs, and the sweeps would find nothing.
    m_Scene.World().getPairCache()->setInternalGhostPairCallback(&GhostPairs());
    BuildCharacter();
}

BulletController::~BulletController()
{
    // The world holds a plain pointer to the ghost, so it is taken out before the ghost is freed.
    // The actor was made for this controller and goes with it.
    m_Scene.World().removeCollisionObject(m_Ghost.get());
    m_Scene.releaseActor(m_Actor);
}

// Also serves setRadius and setHeight, which change m_Desc first. On a rebuild the place comes
// from the old ghost, because the description still holds the starting position.
void BulletController::BuildCharacter()
{
    btDiscreteDynamicsWorld& world = m_Scene.World();
    btTransform start = btTransform::getIdentity();
    start.setOrigin(FromExtended(m_Desc.position));
    if (m_Ghost != nullptr)
    {
        start = m_Ghost->getWorldTransform();
        world.removeCollisionObject(m_Ghost.get());
    }
    // The character points at the shape and ghost replaced below, so it goes first.
    m_Character.reset();
    // Bullet's height is the distance between the cap centres: radius 0.5 and height 1 make a
    // capsule 2 tall.
    m_Shape = std::make_unique<btCapsuleShape>(m_Desc.radius, m_Desc.height);
    m_Ghost = std::make_unique<btPairCachingGhostObject>();
    m_Ghost->setCollisionShape(m_Shape.get());
    // Bullet's controller only stops at what it meets when its ghost responds to contacts.
    m_Ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    // Placed before it is added, so that the broadphase starts with the right box.
    m_Ghost->setWorldTransform(start);
    world.addCollisionObject(m_Ghost.get(), btBroadphaseProxy::CharacterFilter,
                             btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
    m_Character = std::make_unique<Character>(m_Ghost.get(), m_Shape.get(), m_Desc.stepOffset);
    // Falling is left to the displacement given to move, so Bullet adds none of its own.
    m_Character->setGravity(btVector3(0, 0, 0));
    // The limit is the cosine of the steepest slope: 0.707 is about 45 degrees. Clamping keeps
    // acos within its domain.
    m_Character->setMaxSlope(std::acos(std::clamp(m_Desc.slopeLimit, 0.0f, 1.0f)));
    m_Character->setFallSpeed(kUnboundedSpeed);
    m_Character->setJumpSpeed(kUnboundedSpeed);
    m_Character->setMaxJumpHeight(kUnboundedSpeed);
    // Bullet's controller starts with Z up and turns its ghost when told Y
    // is up; the capsule stands along Y as it is.
    m_Ghost->setWorldTransform(start);
}

void BulletController::PlaceAt(const btVector3& centre)
{
    m_Actor.setGlobalPosition(FromBt(centre));
}

// Returns the collision flags, or 0 without moving or looking for contacts when the displacement
// is not finite or is shorter than minDistance.
uint32_t BulletController::move(const Vec3& displacement, uint32_t activeGroups, float minDistance, float sharpness)
{
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z))
        return 0;
    if (Length(displacement) < minDistance)
        return 0;
    btDiscreteDynamicsWorld& world = m_Scene.World();
    btRigidBody& ownBody = *m_Actor.GetBody();
    // The controller's own actor is not in its way.
    const int ownFlags = ownBody.getCollisionFlags();
    // The sweeps pass over objects without contact response. The saved flags are put back after
    // the update.
    ownBody.setCollisionFlags(ownFlags | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    std::vector<btBroadphaseProxy*> added = PairWithReach(displacement);
    // Only the horizontal part goes in as walking; the vertical part goes through SetFall, so
    // neither is counted twice.
    m_Character->setWalkDirection(btVector3(displacement.x, 0, displacement.z));
    m_Character->SetFall(displacement.y);
    m_Character->updateAction(&world, 1.0f);
    m_Character->setWalkDirection(btVector3(0, 0, 0));
    // Clears the speed so that nothing of this move is left for a later update.
    m_Character->ClearFall();
    ownBody.setCollisionFlags(ownFlags);
    // Pairs the broadphase does not know of would outlive their objects.
    for (btBroadphaseProxy* proxy : added)
        m_Ghost->removeOverlappingObjectInternal(proxy, world.getDispatcher(), m_Ghost->getBroadphaseHandle());

    btVector3 centre = m_Ghost->getWorldTransform().getOrigin();
    PlaceAt(centre);
    // The share of the remaining gap closed per move: at 0.25, a filtered value of 0 with the
    // capsule at 1 becomes 0.25. A share of 1 follows exactly, as does a sharpness that is not
    // finite.
    const float share = std::isfinite(sharpness) ? std::clamp(sharpness, 0.0f, 1.0f) : 1.0f;
    m_Filtered.x += (double(centre.x()) - m_Filtered.x) * share;
    m_Filtered.y += (double(centre.y()) - m_Filtered.y) * share;
    m_Filtered.z += (double(centre.z()) - m_Filtered.z) * share;
    return ReportContacts(displacement, activeGroups);
}

// The sweep stops short of what it meets, so the probe is wider by the skin and a small reach to
// touch it again. The probe is a local object and is not added to the world.
uint32_t BulletController::ReportContacts(const Vec3& displacement, uint32_t activeGroups)
{
    btCapsuleShape probeShape(m_Desc.radius + m_Desc.skinWidth + kContactReach, m_Desc.height);
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    probe.setWorldTransform(m_Ghost->getWorldTransform());
    ControllerContactCollector collector(probe, *m_Ghost, *m_Actor.GetBody(), activeGroups);
    m_Scene.World().contactTest(&probe, collector);

    const float length = Length(displacement);
    // A zero displacement has no direction, and dividing by its length would give values that are
    // not finite.
    const Vec3 direction = length > 0.0f ? displacement * (1.0f / length) : Vec3();
    uint32_t flags = 0;
    for (const auto& entry : collector.Contacts())
    {
        const ControllerContact& contact = entry.second;
        // Normals point from the touched shape to the controller. A floor with y near 1 counts as
        // down, a ceiling near -1 as up, and a wall at 0.05 as sides; several touches combine
        // their bits.
        if (contact.normal.y > kBelowNormal)
            flags |= kControllerCollisionDown;
        else if (contact.normal.y < -kBelowNormal)
            flags |= kControllerCollisionUp;
        else
            flags |= kControllerCollisionSides;
        // The flags are already set, so they are complete without a callback. Callbacks run after
        // the contact query has finished.
        if (m_Desc.callback == nullptr)
            continue;
        ControllerShapeHit hit;
        hit.controller = this;
        hit.shape = contact.shape;
        hit.worldPos = ExtendedVec3{double(contact.point.x), double(contact.point.y), double(contact.point.z)};
        hit.worldNormal = contact.normal;
        hit.dir = direction;
        hit.length = length;
        m_Desc.callback->onShapeHit(hit);
    }
    return flags;
}

// Jumps without a sweep, so nothing in between stops it. The filtered position jumps too, or it
// would glide over from the old place.
bool BulletController::setPosition(const ExtendedVec3& position)
{
    if (!IsFinite(position))
        return false;
    m_Character->warp(FromExtended(position));
    m_Filtered = position;
    PlaceAt(FromExtended(position));
    return true;
}

ExtendedVec3 BulletController::getPosition() const
{
    return ToExtended(m_Ghost->getWorldTransform().getOrigin());
}

Actor* BulletController::getActor() const
{
    return &m_Actor;
}

void BulletController::setCollision(bool enabled)
{
    if (enabled)
        m_Actor.clearActorFlag(kActorDisableCollision);
    else
        m_Actor.raiseActorFlag(kActorDisableCollision);
}

void BulletController::reportSceneChanged()
{
    btDiscreteDynamicsWorld& world = m_Scene.World();
    // The ghost's box is refreshed first, because the pairs are computed from it.
    world.updateSingleAabb(m_Ghost.get());
    world.getBroadphase()->calculateOverlappingPairs(world.getDispatcher());
}

namespace
{
// Lists the objects in a box that the ghost is not yet paired with. Those already paired are left
// out because move removes each listed pair afterwards, and the broadphase's own pairs must
// survive that. Returning true continues the search.
struct ReachCollector : btBroadphaseAabbCallback
{
    explicit ReachCollector(btPairCachingGhostObject& ghost) : ghost(ghost) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == &ghost)
            return true;
        for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i)
            if (ghost.getOverlappingObject(i) == object)
                return true;
        found.push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }
    btPairCachingGhostObject& ghost;
    std::vector<btBroadphaseProxy*> found;
};
}

// The caller must undo the returned pairs with the same ghost once the sweep is over.
std::vector<btBroadphaseProxy*> BulletController::PairWithReach(const Vec3& displacement)
{
    // The ghost's sweeps look only at the objects paired with it, and the
    // broadphase pairs only what overlaps it now: pair it for this move with
    // everything the move and a step up or down could reach.
    btVector3 minimum, maximum;
    m_Shape->getAabb(m_Ghost->getWorldTransform(), minimum, maximum);
    const btVector3 reach(m_Desc.skinWidth, m_Desc.stepOffset + m_Desc.skinWidth, m_Desc.skinWidth);
    const btVector3 moved = ToBt(displacement);
    btVector3 low = minimum, high = maximum;
    // The box covers both start and end. Moving 2 along X with a half width of 0.5 and a skin of
    // 0.1 searches from -0.6 to 2.6.
    low.setMin(minimum + moved);
    high.setMax(maximum + moved);
    ReachCollector collector(*m_Ghost);
    m_Scene.World().getBroadphase()->aabbTest(low - reach, high + reach, collector);
    for (btBroadphaseProxy* proxy : collector.found)
        m_Ghost->addOverlappingObjectInternal(proxy, m_Ghost->getBroadphaseHandle());
    return collector.found;
}

// Zero is accepted and turns stepping off; negative or non-finite values are ignored. The
// character takes the new height directly, so no rebuild is needed.
void BulletController::setStepOffset(float offset)
{
    if (!std::isfinite(offset) || offset < 0.0f)
        return;
    m_Desc.stepOffset = offset;
    m_Character->setStepHeight(offset);
}

// Refuses zero, negative and non-finite values without changing anything. The actor's capsule and
// the ghost's are separate shapes, so both are updated to stay the same size.
bool BulletController::setRadius(float radius)
{
    if (!std::isfinite(radius) || radius <= 0.0f)
        return false;
    m_Desc.radius = radius;
    if (m_Actor.getNbShapes() > 0)
        m_Actor.getShapes()[0]->setRadius(radius);
    BuildCharacter();
    return true;
}

// Follows setRadius: the description is changed first because BuildCharacter reads it, and the
// capsule keeps its centre, growing both up and down.
bool BulletController::setHeight(float height)
{
    if (!std::isfinite(height) || height <= 0.0f)
        return false;
    m_Desc.height = height;
    if (m_Actor.getNbShapes() > 0)
        m_Actor.getShapes()[0]->setHeight(height);
    BuildCharacter();
    return true;
}

ExtendedVec3 BulletController::getFilteredPosition() const { return m_Filtered; }
float BulletController::getStepOffset() const { return m_Desc.stepOffset; }
float BulletController::getRadius() const { return m_Desc.radius; }
float BulletController::getHeight() const { return m_Desc.height; }

// Destroys the remaining controllers, which still reach into their scenes, so the manager has to
// go before those scenes do.
BulletControllerManager::~BulletControllerManager() = default;

// Returns null for an invalid description or when the scene refuses the actor. The scene must be
// one of this backend's, as the cast is unchecked.
CapsuleController* BulletControllerManager::createController(Scene& scene, const CapsuleControllerDesc& desc)
{
    if (!desc.isValid())
        return nullptr;
    BulletScene& bulletScene = static_cast<BulletScene&>(scene);
    BodyDesc body;
    // Kinematic, so the actor goes where PlaceAt puts it and the simulation does not push it
    // about.
    body.flags |= kBodyKinematic;
    CapsuleShapeDesc capsule;
    capsule.radius = desc.radius;
    capsule.height = desc.height;
    ActorDesc actorDesc;
    actorDesc.globalPose.t = Vec3(float(desc.position.x), float(desc.position.y), float(desc.position.z));
    actorDesc.body = &body;
    actorDesc.shapes.push_back(&capsule);
    Actor* actor = bulletScene.createActor(actorDesc);
    if (actor == nullptr)
        return nullptr;
    // The manager owns the controller and the caller gets a plain pointer. It stays valid as the
    // vector grows, since only the owning pointers move.
    m_Controllers.push_back(
        std::make_unique<BulletController>(bulletScene, *static_cast<BulletActor*>(actor), desc));
    return m_Controllers.back().get();
}

// Erasing destroys the controller along with its ghost and actor, so the reference is dead
// afterwards. A controller this manager does not hold is ignored.
void BulletControllerManager::releaseController(Controller& controller)
{
    auto found = std::find_if(m_Controllers.begin(), m_Controllers.end(),
                              [&](const std::unique_ptr<BulletController>& c) { return c.get() == &controller; });
    if (found != m_Controllers.end())
        m_Controllers.erase(found);
}

// Each call makes a separate manager; the allocator argument is not used.
ControllerManager* BulletPhysicsSDK::createControllerManager(UserAllocator*)
{
    return new BulletControllerManager();
}
}
