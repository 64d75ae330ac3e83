/*
 * Simulates nothing: the scene records what it is asked to do as text in the SDK's call log and
 * answers from state that a test sets by hand. Actors, joints, cloths and materials live in owning
 * containers, so the pointers handed out stay valid until the matching release. A create call logs
 * first and checks the description afterwards, so refused requests show up in the log too. Reports
 * queued through the Queue methods wait until fetchResults hands them to the user's callbacks.
 * Ray, sweep and overlap queries ignore their geometry and return what SetQueryResults stored.
 */
#include <algorithm>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"

namespace physics3d
{
namespace
{
// Orders the pair so that both argument orders reach one map entry: (3, 1) and (1, 3) both become
// (1, 3).
std::pair<uint16_t, uint16_t> GroupKey(uint16_t a, uint16_t b)
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Orders the two shapes by address, for the same reason as GroupKey. The key holds bare pointers,
// so an entry has to be removed before its shape is destroyed; releaseActor does that.
std::pair<const Shape*, const Shape*> ShapeKey(const Shape* a, const Shape* b)
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}
}

FakeScene::FakeScene(FakePhysicsSDK& sdk, const SceneDesc& desc) : m_SDK(sdk), m_Desc(desc)
{
    // The number in the name comes from a counter in the SDK's log that other kinds of object
    // share, so a scene and its first actor can be scene1 and actor2.
    m_Name = sdk.Log().NextName("scene");
    MaterialDesc defaults;
    defaults.dynamicFriction = 0.5f;
    defaults.staticFriction = 0.5f;
    // Material 0 is the default and exists from the start: createMaterial hands out indices from 1
    // and releaseMaterial refuses to erase 0.
    m_Materials[0] = std::make_unique<FakeMaterial>(*this, 0, defaults);
}

FakeScene::~FakeScene()
{
    // Joints refer to actors, so they are destroyed while the actors still exist. Leaving this to
    // the members' own destruction would tie the order to their declaration order.
    m_Cloths.clear();
    m_Joints.clear();
    m_Actors.clear();
}

// The log belongs to the SDK, not to the scene, which is why const queries can write to it as
// well.
CallLog& FakeScene::Log() const
{
    return m_SDK.Log();
}

void FakeScene::setGravity(const Vec3& gravity)
{
    Log().Add(m_Name, "setGravity", FormatArg(gravity));
    // Written into the stored description, so getGravity and saveToDesc both see the new value.
    m_Desc.gravity = gravity;
}

void FakeScene::setTiming(float maxTimestep, uint32_t maxIter, int method)
{
    Log().Add(m_Name, "setTiming", FormatArg(maxTimestep) + ", " + std::to_string(maxIter) + ", " +
                                       std::to_string(method));
    m_Desc.maxTimestep = maxTimestep;
    m_Desc.maxIter = maxIter;
    m_Desc.timeStepMethod = method;
}

Actor* FakeScene::createActor(const ActorDesc& desc)
{
    // A description with a body makes a dynamic actor, one without makes a static actor.
    Log().Add(m_Name, "createActor", desc.body ? "dynamic" : "static");
    if (!desc.isValid())
        return nullptr;
    // The vector owns each actor through a pointer, so growing it moves the pointers and not the
    // actors, and addresses given out earlier remain good.
    m_Actors.push_back(std::make_unique<FakeActor>(*this, desc));
    return m_Actors.back().get();
}

// Marks the actor's joints as broken but leaves them in m_Joints: they still count in getNbJoints
// until releaseJoint is called for them. A joint end tied to the world is null and matches no
// actor.
void FakeScene::ReleaseJointsOf(Actor& actor)
{
    for (const std::unique_ptr<FakeJoint>& joint : m_Joints)
    {
        Actor* a0;
        Actor* a1;
        joint->getActors(&a0, &a1);
        if (a0 == &actor || a1 == &actor)
            joint->SetStateForTest(kJointBroken);
    }
}

// The order matters: the joints are compared with the actor and the pair flags with its shapes, so
// both steps need the actor alive. The erase at the end destroys it, and the caller's reference is
// dead after that.
void FakeScene::releaseActor(Actor& actor)
{
    FakeActor& fake = static_cast<FakeActor&>(actor);
    Log().Add(m_Name, "releaseActor", fake.Name());
    ReleaseJointsOf(actor);
    // Drops the pair flags that mention one of the actor's shapes. A leftover key could match a
    // later shape allocated at the same address, which would then inherit flags nobody set for it.
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        Shape* shape = actor.getShapes()[i];
        // Erasing from the map invalidates the iterator, so the loop goes on from the one erase
        // returns.
        for (auto it = m_ShapePairFlags.begin(); it != m_ShapePairFlags.end();)
            it = (it->first.first == shape || it->first.second == shape) ? m_ShapePairFlags.erase(it) : std::next(it);
    }
    auto found = std::find_if(m_Actors.begin(), m_Actors.end(),
                              [&](const std::unique_ptr<FakeActor>& a) { return a.get() == &actor; });
    // An actor that this scene does not own is not found, and nothing is erased.
    if (found != m_Actors.end())
        m_Actors.erase(found);
}

// Adds up shapes, not actors: two static actors with three shapes each give 6. getNbDynamicShapes
// does the same for the other actors.
uint32_t FakeScene::getNbStaticShapes() const
{
    uint32_t count = 0;
    for (const std::unique_ptr<FakeActor>& actor : m_Actors)
        if (!actor->isDynamic())
            count += actor->getNbShapes();
    return count;
}

uint32_t FakeScene::getNbDynamicShapes() const
{
    uint32_t count = 0;
    for (const std::unique_ptr<FakeActor>& actor : m_Actors)
        if (actor->isDynamic())
            count += actor->getNbShapes();
    return count;
}

Material* FakeScene::createMaterial(const MaterialDesc& desc)
{
    Log().Add(m_Name, "createMaterial",
              FormatArg(desc.dynamicFriction) + ", " + FormatArg(desc.staticFriction) + ", " +
                  FormatArg(desc.restitution));
    if (!desc.isValid())
        return nullptr;
    // Takes the lowest free index, so a released one is used again: with 0, 1 and 3 taken, the new
    // material gets 2.
    MaterialIndex index = 1;
    while (m_Materials.count(index) != 0)
        ++index;
    m_Materials[index] = std::make_unique<FakeMaterial>(*this, index, desc);
    return m_Materials[index].get();
}

void FakeScene::releaseMaterial(Material& material)
{
    Log().Add(m_Name, "releaseMaterial", std::to_string(material.getMaterialIndex()));
    // A request to release the default material is logged and otherwise ignored.
    if (material.getMaterialIndex() != 0)
        m_Materials.erase(material.getMaterialIndex());
}

Material* FakeScene::getMaterialFromIndex(MaterialIndex index) const
{
    // Uses find because operator[] would insert an empty entry for an unknown index, and is not
    // available in a const method anyway.
    auto found = m_Materials.find(index);
    return found != m_Materials.end() ? found->second.get() : nullptr;
}

Joint* FakeScene::createJoint(const JointDesc& desc)
{
    Log().Add(m_Name, "createJoint", std::to_string(desc.type));
    // Only these three joint types are made; another type gives null even if its description is
    // valid.
    const bool knownType = desc.type == kJointD6 || desc.type == kJointRevolute || desc.type == kJointDistance;
    if (!knownType || !desc.isValid())
        return nullptr;
    m_Joints.push_back(std::make_unique<FakeJoint>(*this, desc));
    return m_Joints.back().get();
}

// Called by users and also by fetchResults, so a joint released after a break leaves its own
// releaseJoint line after the fetchResults line.
void FakeScene::releaseJoint(Joint& joint)
{
    // The name is read before the erase below destroys the joint.
    Log().Add(m_Name, "releaseJoint", static_cast<FakeJoint&>(joint).Name());
    auto found = std::find_if(m_Joints.begin(), m_Joints.end(),
                              [&](const std::unique_ptr<FakeJoint>& j) { return j.get() == &joint; });
    if (found != m_Joints.end())
        m_Joints.erase(found);
}

Cloth* FakeScene::createCloth(const ClothDesc& desc)
{
    // The line is written before the description is checked, so a missing mesh has to be handled
    // here and is logged as "null".
    Log().Add(m_Name, "createCloth",
              (desc.clothMesh != nullptr ? static_cast<FakeClothMesh*>(desc.clothMesh)->Name() : std::string("null")) +
                  ", " + std::to_string(desc.flags));
    if (!desc.isValid())
        return nullptr;
    m_Cloths.push_back(std::make_unique<FakeCloth>(*this, desc));
    return m_Cloths.back().get();
}

void FakeScene::releaseCloth(Cloth& cloth)
{
    Log().Add(m_Name, "releaseCloth", static_cast<FakeCloth&>(cloth).Name());
    auto found = std::find_if(m_Cloths.begin(), m_Cloths.end(),
                              [&](const std::unique_ptr<FakeCloth>& c) { return c.get() == &cloth; });
    if (found != m_Cloths.end())
        m_Cloths.erase(found);
}

void FakeScene::setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags)
{
    Log().Add(m_Name, "setActorGroupPairFlags",
              std::to_string(group1) + ", " + std::to_string(group2) + ", " + std::to_string(flags));
    // Replaces the flags of the pair instead of adding to them. A pair that was never set reads
    // back as 0.
    m_ActorGroupPairFlags[GroupKey(group1, group2)] = flags;
}

uint32_t FakeScene::getActorGroupPairFlags(uint16_t group1, uint16_t group2) const
{
    auto found = m_ActorGroupPairFlags.find(GroupKey(group1, group2));
    return found != m_ActorGroupPairFlags.end() ? found->second : 0;
}

void FakeScene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable)
{
    Log().Add(m_Name, "setGroupCollisionFlag",
              std::to_string(group1) + ", " + std::to_string(group2) + ", " + (enable ? "true" : "false"));
    // The matrix ignores groups of 32 or more, but the call is logged either way.
    m_GroupCollision.Set(group1, group2, enable);
}

bool FakeScene::getGroupCollisionFlag(uint16_t group1, uint16_t group2) const
{
    // Pairs collide until switched off; a group of 32 or more reads as false.
    return m_GroupCollision.Get(group1, group2);
}

void FakeScene::setShapePairFlags(Shape& shapeA, Shape& shapeB, uint32_t flags)
{
    Log().Add(m_Name, "setShapePairFlags",
              static_cast<FakeShape&>(shapeA).Name() + ", " + static_cast<FakeShape&>(shapeB).Name() + ", " +
                  std::to_string(flags));
    // Replaces earlier flags, and the order of the two shapes does not matter. Passing 0 keeps an
    // entry that reads the same as no entry.
    m_ShapePairFlags[ShapeKey(&shapeA, &shapeB)] = flags;
}

uint32_t FakeScene::getShapePairFlags(Shape& shapeA, Shape& shapeB) const
{
    auto found = m_ShapePairFlags.find(ShapeKey(&shapeA, &shapeB));
    return found != m_ShapePairFlags.end() ? found->second : 0;
}

// Only the pointer is kept, and fetchResults calls through it, so the report has to outlive its
// use here or be replaced by null first. The contact report and the notify object work the same
// way.
void FakeScene::setUserTriggerReport(UserTriggerReport* report)
{
    Log().Add(m_Name, "setUserTriggerReport", report ? "set" : "null");
    m_TriggerReport = report;
}

void FakeScene::setUserContactReport(UserContactReport* report)
{
    Log().Add(m_Name, "setUserContactReport", report ? "set" : "null");
    m_ContactReport = report;
}

void FakeScene::setUserNotify(UserNotify* notify)
{
    Log().Add(m_Name, "setUserNotify", notify ? "set" : "null");
    m_Notify = notify;
}

// Moves no actor and delivers no report; the elapsed time is only logged and the step counted.
void FakeScene::simulate(float elapsedTime)
{
    Log().Add(m_Name, "simulate", FormatArg(elapsedTime));
    ++m_SimulateCount;
}

void FakeScene::flushStream()
{
    Log().Add(m_Name, "flushStream");
}

void FakeScene::flushCaches()
{
    Log().Add(m_Name, "flushCaches");
}

// Delivers triggers first, then contacts, then joint breaks, whatever order they were queued in.
// Neither argument changes the outcome: both are only logged, and the result is true even when
// nothing was queued.
bool FakeScene::fetchResults(uint32_t status, bool block)
{
    Log().Add(m_Name, "fetchResults", std::to_string(status) + ", " + (block ? "true" : "false"));
    std::vector<QueuedTrigger> triggers;
    // Emptying the member queue before the callbacks run means a report queued from inside a
    // callback waits for the next fetch and does not disturb this loop. The other two queues are
    // treated alike.
    triggers.swap(m_QueuedTriggers);
    // Without a report object the queued entries are dropped, not kept for a later one.
    for (const QueuedTrigger& t : triggers)
        if (m_TriggerReport)
            m_TriggerReport->onTrigger(*t.trigger, *t.other, t.status);
    std::vector<std::pair<ContactPair, uint32_t>> contacts;
    contacts.swap(m_QueuedContacts);
    for (auto& contact : contacts)
        if (m_ContactReport)
            m_ContactReport->onContactNotify(contact.first, contact.second);
    std::vector<std::pair<Joint*, float>> breaks;
    breaks.swap(m_QueuedBreaks);
    for (auto& broken : breaks)
    {
        // The state changes before the callback, so onJointBreak already sees a broken joint.
        static_cast<FakeJoint*>(broken.first)->SetStateForTest(kJointBroken);
        // Returning true from onJointBreak asks for the joint's release, which destroys it. With
        // false, or with no notify object, the broken joint stays in the scene.
        if (m_Notify && m_Notify->onJointBreak(broken.second, *broken.first))
            releaseJoint(*broken.first);
    }
    return true;
}

Shape* FakeScene::raycastClosestShape(const Ray& ray, int shapesType, RaycastHit& hit, uint32_t groups,
                                      float maxDistance, uint32_t hintFlags) const
{
    Log().Add(m_Name, "raycastClosestShape",
              FormatArg(ray.orig) + ", " + FormatArg(ray.dir) + ", " + std::to_string(shapesType) + ", " +
                  std::to_string(groups) + ", " + FormatArg(maxDistance) + ", " + std::to_string(hintFlags));
    // The caller's hit is overwritten even when the prepared result has no shape and null is
    // returned.
    hit = m_RayHit;
    return m_RayHit.shape;
}

uint32_t FakeScene::raycastAllShapes(const Ray& ray, UserRaycastReport& report, int shapesType, uint32_t groups,
                                     float maxDistance, uint32_t hintFlags) const
{
    Log().Add(m_Name, "raycastAllShapes",
              FormatArg(ray.orig) + ", " + FormatArg(ray.dir) + ", " + std::to_string(shapesType) + ", " +
                  std::to_string(groups) + ", " + FormatArg(maxDistance) + ", " + std::to_string(hintFlags));
    // Reports one prepared hit at most, and on a miss the callback is not called.
    if (m_RayHit.shape == nullptr)
        return 0;
    report.onHit(m_RayHit);
    return 1;
}

// Shared by both overlap queries. The array takes at most nbShapes entries, while the report gets
// the full list in one call. With five prepared shapes and room for three, the array gets three,
// the report sees five and the result is 3; with a null array the result is 5.
uint32_t FakeScene::ReportOverlaps(uint32_t nbShapes, Shape** shapes, UserEntityReport* report) const
{
    // The copy gives onEvent a writable array from this const method, and keeps the list intact if
    // the callback sets new query results.
    std::vector<Shape*> found = m_OverlapShapes;
    uint32_t stored = 0;
    if (shapes != nullptr)
        for (; stored < nbShapes && stored < found.size(); ++stored)
            shapes[stored] = found[stored];
    if (report != nullptr && !found.empty())
        report->onEvent(static_cast<uint32_t>(found.size()), found.data());
    return shapes != nullptr ? stored : static_cast<uint32_t>(found.size());
}

uint32_t FakeScene::overlapSphereShapes(const Sphere& sphere, int shapesType, uint32_t nbShapes, Shape** shapes,
                                        UserEntityReport* report, uint32_t groups, bool accurateCollision) const
{
    Log().Add(m_Name, "overlapSphereShapes",
              FormatArg(sphere.center) + ", " + FormatArg(sphere.radius) + ", " + std::to_string(shapesType) + ", " +
                  std::to_string(nbShapes) + ", " + (shapes ? "array" : "null") + ", " +
                  (report ? "report" : "null") + ", " + std::to_string(groups) + ", " +
                  (accurateCollision ? "true" : "false"));
    return ReportOverlaps(nbShapes, shapes, report);
}

uint32_t FakeScene::overlapAABBShapes(const Bounds3& worldBounds, int shapesType, uint32_t nbShapes, Shape** shapes,
                                      UserEntityReport* report, uint32_t groups, bool accurateCollision) const
{
    Log().Add(m_Name, "overlapAABBShapes",
              FormatArg(worldBounds.min) + ", " + FormatArg(worldBounds.max) + ", " + std::to_string(shapesType) +
                  ", " + std::to_string(nbShapes) + ", " + (shapes ? "array" : "null") + ", " +
                  (report ? "report" : "null") + ", " + std::to_string(groups) + ", " +
                  (accurateCollision ? "true" : "false"));
    return ReportOverlaps(nbShapes, shapes, report);
}

bool FakeScene::checkOverlapSphere(const Sphere& sphere, int shapesType, uint32_t groups) const
{
    Log().Add(m_Name, "checkOverlapSphere", FormatArg(sphere.center) + ", " + FormatArg(sphere.radius) + ", " +
                                                std::to_string(shapesType) + ", " + std::to_string(groups));
    // The sphere, types and groups are only logged; the answer is whether the prepared overlap
    // list has entries.
    return !m_OverlapShapes.empty();
}

// Reuses the prepared ray hit, field by field, with its distance stored in t. On a miss the
// caller's hit is left untouched, unlike in raycastClosestShape.
uint32_t FakeScene::linearCapsuleSweep(const Capsule& capsule, const Vec3& motion, uint32_t sweepFlags,
                                       SweepQueryHit& hit, uint32_t groups) const
{
    Log().Add(m_Name, "linearCapsuleSweep", FormatArg(capsule.p0) + ", " + FormatArg(capsule.p1) + ", " +
                                                FormatArg(capsule.radius) + ", " + FormatArg(motion) + ", " +
                                                std::to_string(sweepFlags) + ", " + std::to_string(groups));
    if (m_RayHit.shape == nullptr)
        return 0;
    hit.hitShape = m_RayHit.shape;
    hit.point = m_RayHit.worldImpact;
    hit.normal = m_RayHit.worldNormal;
    hit.faceID = m_RayHit.faceID;
    hit.t = m_RayHit.distance;
    return 1;
}

void FakeScene::QueueTrigger(Shape& trigger, Shape& other, uint32_t status)
{
    // Stores addresses, so both shapes must still exist when fetchResults delivers the trigger.
    m_QueuedTriggers.push_back({&trigger, &other, status});
}

void FakeScene::QueueContact(const ContactPair& pair, uint32_t events)
{
    // The pair itself is copied, so a temporary is fine as an argument.
    m_QueuedContacts.emplace_back(pair, events);
}

void FakeScene::QueueJointBreak(Joint& joint, float force)
{
    // Keeps the joint's address; the joint must not be released before the next fetch, which
    // writes its state.
    m_QueuedBreaks.emplace_back(&joint, force);
}

// Stays in force for each following query until the next call. The shapes are held by address and
// handed back unchecked, so they must outlive the queries that return them.
void FakeScene::SetQueryResults(const RaycastHit& rayHit, std::vector<Shape*> overlapShapes)
{
    m_RayHit = rayHit;
    m_OverlapShapes = std::move(overlapShapes);
}

// Gives the description from creation with later gravity and timing changes applied. This and the
// reads below add nothing to the log, so a test can check state without changing the calls it
// expects.
void FakeScene::saveToDesc(SceneDesc& desc) const { desc = m_Desc; }
Vec3 FakeScene::getGravity() const { return m_Desc.gravity; }
uint32_t FakeScene::getNbActors() const { return static_cast<uint32_t>(m_Actors.size()); }
uint32_t FakeScene::getNbJoints() const { return static_cast<uint32_t>(m_Joints.size()); }
uint32_t FakeScene::getNbCloths() const { return static_cast<uint32_t>(m_Cloths.size()); }
UserTriggerReport* FakeScene::getUserTriggerReport() const { return m_TriggerReport; }
UserContactReport* FakeScene::getUserContactReport() const { return m_ContactReport; }
UserNotify* FakeScene::getUserNotify() const { return m_Notify; }
}
