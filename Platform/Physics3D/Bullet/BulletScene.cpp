/*
 * Runs one Bullet world for a scene, owns its actors, joints, materials and cloths, and turns
 * Bullet's contacts into trigger, contact and joint-break reports. simulate prepares actors and
 * joints and steps the world; fetchResults then gathers the touches, compares them with those of
 * the preceding fetch and calls the user's report objects. Filtering is done by free functions
 * that reach the scene through the user pointers of Bullet's objects and shapes. Pairs are keyed
 * by serial numbers, so releasing an actor has to purge its serials and those of its shapes from
 * the stored state.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Bullet/BulletCloth.h"
#include "Platform/Physics3D/Bullet/BulletContactSolver.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/JointDesc.h"

namespace physics3d
{
namespace
{
// Contact manifolds and collision algorithms a scene keeps ready in pools of its own.
constexpr int kContactPoolSize = 256;

// Relies on a shape's user pointer being either null or a BulletShape. Null marks a shape Bullet
// uses internally, such as a triangle of a mesh.
BulletShape* ShapeOfBtShape(const btCollisionShape* shape)
{
    return shape ? static_cast<BulletShape*>(shape->getUserPointer()) : nullptr;
}

// The user index tells which type the user pointer holds, so it is tested before the cast. A
// trigger object points to its shape, and the actor is reached through that; an object of another
// kind gives null.
BulletActor* ActorOfObject(const btCollisionObject* object)
{
    if (object->getUserIndex() == kBulletActorObject)
        return static_cast<BulletActor*>(object->getUserPointer());
    if (object->getUserIndex() == kBulletTriggerObject)
        return &static_cast<BulletShape*>(object->getUserPointer())->Owner();
    return nullptr;
}

bool BoundsContain(const Bounds3& bounds, const Vec3& point, float tolerance)
{
    // The limits are inclusive and the box grows by the tolerance on each side: with 0.001, a box
    // ending at 1.0 still takes a point at 1.0005.
    return point.x >= bounds.min.x - tolerance && point.x <= bounds.max.x + tolerance &&
           point.y >= bounds.min.y - tolerance && point.y <= bounds.max.y + tolerance &&
           point.z >= bounds.min.z - tolerance && point.z <= bounds.max.z + tolerance;
}

// The nearest wrapper up the chain whose shape is one of ours: a mesh's
// triangles and a compound's children are wrapped in their parents'.
BulletShape* ShapeOfWrapper(const btCollisionObjectWrapper* wrap)
{
    for (; wrap != nullptr; wrap = wrap->m_parent)
        if (BulletShape* shape = ShapeOfBtShape(wrap->getCollisionShape()))
            return shape;
    return nullptr;
}

// Child shapes of two actors meet: groups, ignored pairs.
bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b)
{
    BulletShape* shapeA = ShapeOfBtShape(a);
    BulletShape* shapeB = ShapeOfBtShape(b);
    // True lets Bullet carry on with the pair, so shapes without a wrapper of ours are not
    // filtered here.
    if (shapeA == nullptr || shapeB == nullptr)
        return true;
    return shapeA->Owner().OwnerScene().ShapesMayCollide(*shapeA, *shapeB);
}

int CombineModeOf(int a, int b)
{
    // The higher mode wins when the materials disagree, which makes the result independent of the
    // order of the two shapes.
    return std::max(a, b);
}

float Combine(int mode, float a, float b)
{
    // For 0.2 and 0.8 the minimum gives 0.2, the product 0.16, the maximum 0.8 and the default,
    // the average, 0.5.
    switch (mode)
    {
    case kCombineMin:
        return std::min(a, b);
    case kCombineMultiply:
        return a * b;
    case kCombineMax:
        return std::max(a, b);
    default:
        return (a + b) * 0.5f;
    }
}

// Friction and bounce of a new contact from the two shapes' materials.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                      const btCollisionObjectWrapper* wrap1, int, int)
{
    // Bullet calls this only if at least one of the two objects has the flag
    // CF_CUSTOM_MATERIAL_CALLBACK. Returning early leaves the friction and restitution that Bullet
    // had already put into the point.
    BulletShape* shapes[2] = {ShapeOfWrapper(wrap0), ShapeOfWrapper(wrap1)};
    if (shapes[0] == nullptr || shapes[1] == nullptr)
        return false;
    const MaterialDesc* materials[2];
    for (int i = 0; i < 2; ++i)
    {
        BulletScene& scene = shapes[i]->Owner().OwnerScene();
        // A shape can still name a material that has been released. Material 0 then stands in for
        // it; the scene's constructor creates that one and releaseMaterial refuses to erase it.
        Material* material = scene.getMaterialFromIndex(shapes[i]->ContactMaterial());
        if (material == nullptr)
            material = scene.getMaterialFromIndex(0);
        materials[i] = &static_cast<BulletMaterial*>(material)->Desc();
    }
    int frictionMode = CombineModeOf(materials[0]->frictionCombineMode, materials[1]->frictionCombineMode);
    int bounceMode = CombineModeOf(materials[0]->restitutionCombineMode, materials[1]->restitutionCombineMode);
    // The flags are joined with OR, so one material that disables friction is enough, whatever the
    // combine mode.
    bool noFriction = ((materials[0]->flags | materials[1]->flags) & kMaterialDisableFriction) != 0;
    point.m_combinedFriction =
        noFriction ? 0.0f : Combine(frictionMode, materials[0]->dynamicFriction, materials[1]->dynamicFriction);
    point.m_combinedRestitution = Combine(bounceMode, materials[0]->restitution, materials[1]->restitution);
    return true;
}

// Decides in the broadphase whether two objects may form a pair. Only actor rules can be applied
// to a compound here, since its children may differ in group; ChildPairFilter judges those later,
// child by child. Two trigger objects stand for one shape each, so their shape rules are checked
// at once.
class PairFilter : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        const btCollisionObject* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const btCollisionObject* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        BulletActor* actorA = ActorOfObject(a);
        BulletActor* actorB = ActorOfObject(b);
        if (actorA == nullptr || actorB == nullptr)
            return true;
        if (!actorA->OwnerScene().ActorsMayCollide(*actorA, *actorB))
            return false;
        if (a->getUserIndex() == kBulletTriggerObject && b->getUserIndex() == kBulletTriggerObject)
            return actorA->OwnerScene().ShapesMayCollide(*static_cast<BulletShape*>(a->getUserPointer()),
                                                         *static_cast<BulletShape*>(b->getUserPointer()));
        // Constraints that keep their bodies apart.
        return a->checkCollideWith(b) && b->checkCollideWith(a);
    }
};

// These are globals of Bullet shared by all worlds in the process. One set of functions serves
// every scene because each finds its scene from the shapes it is given, and setting them again for
// another scene changes nothing.
void InstallGlobalCallbacks()
{
    gCompoundChildShapePairCallback = ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = ChildPairFilter;
    gContactAddedCallback = CombineMaterials;
}
}

// An actor's compound names the child by index with part -1; inside a mesh or
// height-field child the surface names its own part and triangle instead, and
// the child is then the actor's surface shape that holds the point.
BulletShape* ResolveShape(const btCollisionObject* object, int part, int index, const Vec3& point)
{
    if (object->getUserIndex() == kBulletTriggerObject)
        return static_cast<BulletShape*>(object->getUserPointer());
    if (object->getUserIndex() != kBulletActorObject)
        return nullptr;
    const BulletActor& actor = *static_cast<BulletActor*>(object->getUserPointer());
    const btCompoundShape* compound = actor.GetCompound();
    if (part < 0)
        return index >= 0 && index < compound->getNumChildShapes() ? ShapeOfBtShape(compound->getChildShape(index))
                                                                    : nullptr;
    BulletShape* found = nullptr;
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        BulletShape* shape = static_cast<BulletShape*>(actor.getShapes()[i]);
        // Convex children are named by index above, and triggers have objects of their own, so
        // neither can be behind a surface contact.
        if (!shape->IsConcave() || shape->IsTrigger())
            continue;
        // The first candidate is kept as a fallback, and a later one replaces it only if its
        // bounds hold the point. The small margin allows for contact points slightly off the
        // surface. Null is left only when the actor has no such shape.
        if (found == nullptr || BoundsContain(shape->getWorldBounds(), point, 1e-3f))
            found = shape;
    }
    return found;
}

BulletScene::BulletScene(BulletPhysicsSDK& sdk, const SceneDesc& desc) : m_SDK(sdk), m_Desc(desc)
{
    InstallGlobalCallbacks();
    // Bullet's default pools (4,096 contact manifolds and as many collision algorithms) take over 4 MB,
    // written whole when the scene is made, though a level of a few 3D bodies uses a handful of
    // them; past its pool the dispatcher takes each one from the heap instead.
    btDefaultCollisionConstructionInfo construction;
    construction.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    construction.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    // The dispatcher points to the configuration, and the world to all the parts made here, so
    // each is built after those it uses.
    m_Configuration = std::make_unique<btDefaultCollisionConfiguration>(construction);
    m_Dispatcher = std::make_unique<btCollisionDispatcher>(m_Configuration.get());
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<BulletContactSolver>();
    m_Filter = std::make_unique<PairFilter>();
    // Set before the world takes in its first object, so that no pair forms unfiltered.
    m_Broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_Filter.get());
    m_World = std::make_unique<BulletDynamicsWorld>(*this, m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                                    m_Configuration.get());
    m_World->setGravity(ToBt(desc.gravity));
    // Holds only until the first simulate, which replaces it with a count taken from the actors.
    m_World->getSolverInfo().m_numIterations = static_cast<int>(desc.maxIter);
    // Negated just as in setParameter, which updates the scenes that already exist.
    m_World->getSolverInfo().m_restitutionVelocityThreshold = -sdk.getParameter(kBounceThreshold);
    MaterialDesc defaults;
    defaults.dynamicFriction = 0.5f;
    defaults.staticFriction = 0.5f;
    // Index 0 is reserved for this default: createMaterial starts at 1, and CombineMaterials falls
    // back on it.
    m_Materials[0] = std::make_unique<BulletMaterial>(0, defaults);
}

BulletScene::~BulletScene()
{
    // Anchors hold the bodies of actors.
    m_Cloths.clear();
    // Joints go before the actors whose bodies they connect, and the world is still there while
    // both are destroyed.
    m_Joints.clear();
    m_Actors.clear();
    // Reset by hand so that the world goes while the dispatcher, broadphase and solver it points
    // to still exist, whatever the order of the members.
    m_World.reset();
}

float BulletScene::SkinWidth() const
{
    // Read from the SDK on each call, so a changed parameter shows without being pushed to the
    // scene.
    return m_SDK.getParameter(kSkinWidth);
}

void BulletScene::setGravity(const Vec3& gravity)
{
    if (!IsFinite(gravity))
    {
        m_SDK.ReportError(1, "Scene::setGravity: gravity not finite");
        return;
    }
    m_Desc.gravity = gravity;
    m_World->setGravity(ToBt(gravity));
}

void BulletScene::setTiming(float maxTimestep, uint32_t maxIter, int method)
{
    // The three settings change together or not at all. A bad step length or zero iterations
    // leaves the old ones, without a report.
    if (!std::isfinite(maxTimestep) || maxTimestep <= 0.0f || maxIter == 0)
        return;
    m_Desc.maxTimestep = maxTimestep;
    m_Desc.maxIter = maxIter;
    m_Desc.timeStepMethod = method;
}

Actor* BulletScene::createActor(const ActorDesc& desc)
{
    if (!desc.isValid())
    {
        m_SDK.ReportError(1, "Scene::createActor: invalid actor description");
        return nullptr;
    }
    m_Actors.push_back(std::make_unique<BulletActor>(*this, desc, NextSerial()));
    return m_Actors.back().get();
}

void BulletScene::releaseActor(Actor& actor)
{
    auto found = std::find_if(m_Actors.begin(), m_Actors.end(),
                              [&](const std::unique_ptr<BulletActor>& a) { return a.get() == &actor; });
    if (found == m_Actors.end())
        return;
    // The joints are broken while the actor's body still exists. They stay in m_Joints, so the
    // user's pointers to them remain valid until releaseJoint.
    for (const std::unique_ptr<BulletJoint>& joint : m_Joints)
        if (joint->Involves(&actor))
            joint->Break();
    // Has to run while the shapes exist, because their serials are read from them.
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
        ForgetShape(*static_cast<BulletShape*>(actor.getShapes()[i]));
    uint64_t serial = (*found)->Serial();
    // These records hold raw actor pointers. One left behind would pass a destroyed actor to the
    // next end-touch report; with it gone, no end of touch is reported for this actor.
    for (auto it = m_PendingEnds.begin(); it != m_PendingEnds.end();)
        it = (it->first.first == serial || it->first.second == serial) ? m_PendingEnds.erase(it) : std::next(it);
    for (auto it = m_PreviousActorTouches.begin(); it != m_PreviousActorTouches.end();)
        it = (it->first == serial || it->second == serial) ? m_PreviousActorTouches.erase(it) : std::next(it);
    m_Actors.erase(found);
}

void BulletScene::ForgetShape(const BulletShape& shape)
{
    uint64_t serial = shape.Serial();
    // The stored trigger touches hold raw shape pointers, which ReportTriggers follows to report a
    // leave. The ignored pairs below hold only serials and are dropped because one side no longer
    // exists.
    for (auto it = m_PreviousTriggers.begin(); it != m_PreviousTriggers.end();)
        it = (it->first.first == serial || it->first.second == serial) ? m_PreviousTriggers.erase(it) : std::next(it);
    for (auto it = m_IgnoredShapePairs.begin(); it != m_IgnoredShapePairs.end();)
        it = (it->first == serial || it->second == serial) ? m_IgnoredShapePairs.erase(it) : std::next(it);
}

uint32_t BulletScene::getNbStaticShapes() const
{
    uint32_t count = 0;
    for (const std::unique_ptr<BulletActor>& actor : m_Actors)
        if (!actor->isDynamic())
            count += actor->getNbShapes();
    return count;
}

uint32_t BulletScene::getNbDynamicShapes() const
{
    uint32_t count = 0;
    for (const std::unique_ptr<BulletActor>& actor : m_Actors)
        if (actor->isDynamic())
            count += actor->getNbShapes();
    return count;
}

Material* BulletScene::createMaterial(const MaterialDesc& desc)
{
    if (!desc.isValid())
    {
        m_SDK.ReportError(1, "Scene::createMaterial: invalid material description");
        return nullptr;
    }
    // Takes the lowest free index: with 1, 2 and 4 in use the next material gets 3. A released
    // index is therefore given out again, and shapes that still name it pick up the new material.
    MaterialIndex index = 1;
    while (m_Materials.count(index) != 0)
    {
        // Reached only when this last index is taken too, so null means that 1 to 65535 are all in
        // use. Stopping here keeps the index from running past 16 bits.
        if (index == 0xFFFF)
            return nullptr;
        ++index;
    }
    m_Materials[index] = std::make_unique<BulletMaterial>(index, desc);
    return m_Materials[index].get();
}

void BulletScene::releaseMaterial(Material& material)
{
    if (material.getMaterialIndex() != 0)
        m_Materials.erase(material.getMaterialIndex());
}

Material* BulletScene::getMaterialFromIndex(MaterialIndex index) const
{
    auto found = m_Materials.find(index);
    return found != m_Materials.end() ? found->second.get() : nullptr;
}

Joint* BulletScene::createJoint(const JointDesc& desc)
{
    const bool knownType = desc.type == kJointD6 || desc.type == kJointRevolute || desc.type == kJointDistance;
    if (!knownType || !desc.isValid())
    {
        m_SDK.ReportError(1, "Scene::createJoint: invalid joint description");
        return nullptr;
    }
    m_Joints.push_back(std::make_unique<BulletJoint>(*this, desc));
    // A joint can change whether its two bodies collide, so contacts cached for them are dropped.
    // A null actor is skipped, as it has no body to refresh.
    for (Actor* actor : desc.actor)
        if (actor != nullptr)
            RefreshFiltering(*static_cast<BulletActor*>(actor));
    return m_Joints.back().get();
}

void BulletScene::releaseJoint(Joint& joint)
{
    auto found = std::find_if(m_Joints.begin(), m_Joints.end(),
                              [&](const std::unique_ptr<BulletJoint>& j) { return j.get() == &joint; });
    if (found == m_Joints.end())
        return;
    Actor* actors[2];
    // Read before the erase, which destroys the joint. The filtering is refreshed after it, when
    // the joint no longer has a say.
    joint.getActors(&actors[0], &actors[1]);
    m_Joints.erase(found);
    // The pointers are only compared with the live actors and not followed, so a stale one matches
    // nothing.
    for (Actor* actor : actors)
        if (actor != nullptr)
        {
            // The actor may already be gone when its joint broke with it.
            for (const std::unique_ptr<BulletActor>& live : m_Actors)
                if (live.get() == actor)
                    RefreshFiltering(*live);
        }
}

void BulletScene::RefreshJointFramesOf(const BulletActor& actor)
{
    for (const std::unique_ptr<BulletJoint>& joint : m_Joints)
        if (joint->Involves(&actor))
            joint->RefreshFrames();
}

void BulletScene::setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags)
{
    // The smaller group comes first, so (5, 2) and (2, 5) share the key (2, 5). ReportContacts
    // looks the flags up at report time, so no filtering needs a refresh.
    m_ActorGroupPairFlags[std::make_pair(std::min(group1, group2), std::max(group1, group2))] = flags;
}

uint32_t BulletScene::getActorGroupPairFlags(uint16_t group1, uint16_t group2) const
{
    auto found = m_ActorGroupPairFlags.find(std::make_pair(std::min(group1, group2), std::max(group1, group2)));
    // A pair of groups that was never set reads as 0, which means none of its contacts are
    // notified.
    return found != m_ActorGroupPairFlags.end() ? found->second : 0;
}

void BulletScene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable)
{
    if (group1 >= 32 || group2 >= 32)
    {
        m_SDK.ReportError(1, "Scene::setGroupCollisionFlag: groups must be below 32");
        return;
    }
    // The refresh touches and wakes all actors, so it is skipped when Set returns false.
    if (m_GroupCollision.Set(group1, group2, enable))
        RefreshAllFiltering();
}

bool BulletScene::getGroupCollisionFlag(uint16_t group1, uint16_t group2) const
{
    return m_GroupCollision.Get(group1, group2);
}

void BulletScene::setShapePairFlags(Shape& shapeA, Shape& shapeB, uint32_t flags)
{
    uint64_t a = static_cast<BulletShape&>(shapeA).Serial();
    uint64_t b = static_cast<BulletShape&>(shapeB).Serial();
    // Sorted by serial, so the order of the arguments doesn't matter: serials 9 and 4 give the key
    // (4, 9).
    auto key = std::make_pair(std::min(a, b), std::max(a, b));
    // Only kIgnorePair is stored. Other bits are dropped, and getShapePairFlags returns either
    // kIgnorePair or 0.
    if (flags & kIgnorePair)
        m_IgnoredShapePairs.insert(key);
    else
        m_IgnoredShapePairs.erase(key);
    RefreshFiltering(static_cast<BulletShape&>(shapeA).Owner());
    RefreshFiltering(static_cast<BulletShape&>(shapeB).Owner());
}

uint32_t BulletScene::getShapePairFlags(Shape& shapeA, Shape& shapeB) const
{
    uint64_t a = static_cast<BulletShape&>(shapeA).Serial();
    uint64_t b = static_cast<BulletShape&>(shapeB).Serial();
    return m_IgnoredShapePairs.count(std::make_pair(std::min(a, b), std::max(a, b))) ? kIgnorePair : 0;
}

bool BulletScene::ActorsMayCollide(const BulletActor& a, const BulletActor& b) const
{
    // An actor's body and its trigger objects are separate objects to Bullet, so they would meet
    // each other without the first test. Two fixed actors don't move into each other, so their
    // pair would be wasted work.
    if (&a == &b || (a.IsFixed() && b.IsFixed()))
        return false;
    return !a.readActorFlag(kActorDisableCollision) && !b.readActorFlag(kActorDisableCollision);
}

bool BulletScene::ShapesMayCollide(const BulletShape& a, const BulletShape& b) const
{
    // The same-actor test is repeated here because this is also called on its own for child
    // shapes, without ActorsMayCollide.
    if (&a.Owner() == &b.Owner() || !getGroupCollisionFlag(a.getGroup(), b.getGroup()))
        return false;
    uint64_t sa = a.Serial(), sb = b.Serial();
    return m_IgnoredShapePairs.count(std::make_pair(std::min(sa, sb), std::max(sa, sb))) == 0;
}

// Makes changed filter rules take effect. Bullet keeps a collision algorithm and its contacts for
// each overlapping pair; cleaning the proxy throws these away, so the next step builds them again
// under the current rules.
void BulletScene::RefreshFiltering(BulletActor& actor)
{
    btOverlappingPairCache* cache = m_World->getBroadphase()->getOverlappingPairCache();
    // The handle is null while the body is not in the world, and then there are no pairs to clean.
    if (actor.GetBody()->getBroadphaseHandle())
        cache->cleanProxyFromPairs(actor.GetBody()->getBroadphaseHandle(), m_Dispatcher.get());
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
        if (btCollisionObject* trigger = static_cast<BulletShape*>(actor.getShapes()[i])->GetTriggerObject())
            cache->cleanProxyFromPairs(trigger->getBroadphaseHandle(), m_Dispatcher.get());
    // A sleeping body would otherwise hang where it was after losing the contact that held it up.
    // Passing true activates static and kinematic bodies as well.
    actor.GetBody()->activate(true);
}

void BulletScene::RefreshAllFiltering()
{
    for (const std::unique_ptr<BulletActor>& actor : m_Actors)
        RefreshFiltering(*actor);
}

void BulletScene::simulate(float elapsedTime)
{
    // Zero is accepted: it refreshes the contacts without moving anything.
    if (!std::isfinite(elapsedTime) || elapsedTime < 0.0f)
    {
        m_SDK.ReportError(1, "Scene::simulate: time must be finite and not negative");
        return;
    }
    // Bullet has one iteration count for the whole world, so the most demanding dynamic actor sets
    // it: counts of 4 and 8 give 8. Starting at 1 keeps the solver running when there are no
    // dynamic actors.
    uint32_t iterations = 1;
    for (const std::unique_ptr<BulletActor>& actor : m_Actors)
    {
        actor->PrepareStep(elapsedTime);
        // Saved before the solver changes the velocities, for CollectTouches to hand out with the
        // contacts. It runs after PrepareStep, so it includes any change of velocity made there.
        actor->RememberVelocityBeforeStep();
        if (actor->isDynamic())
            iterations = std::max(iterations, actor->getSolverIterationCount());
    }
    m_World->getSolverInfo().m_numIterations = static_cast<int>(iterations);
    for (const std::unique_ptr<BulletJoint>& joint : m_Joints)
    {
        joint->ClearFeedback();
        joint->PrepareStep();
    }
    StepWheels(elapsedTime);
    // With zero substeps allowed, Bullet takes a single step of exactly the elapsed time instead
    // of cutting it into fixed ones: 0.033 s is one step of 0.033 s. Such a call does nothing for
    // a time of 0, so contacts are then found by the direct call below.
    if (elapsedTime > 0.0f)
        m_World->stepSimulation(elapsedTime, 0, elapsedTime);
    else
        m_World->performDiscreteCollisionDetection();
    for (const std::unique_ptr<BulletActor>& actor : m_Actors)
        actor->AfterStep();
    // Cloths run after the world step, when the bodies already have their new poses.
    StepCloths(elapsedTime);
    // CollectTouches needs the length of the step to turn impulses into forces, and
    // ReportJointBreaks to skip a step of zero length.
    m_LastStep = elapsedTime;
    m_Stepped = true;
}

void BulletScene::CollectTouches(std::map<TouchKey, TriggerTouch>& triggers, std::map<TouchKey, ActorTouch>& actors)
{
    // A force is an impulse divided by the step: 0.5 over 0.02 s is 0.5 * 50 = 25. After a step of
    // 0 the factor is 0, so the forces are 0 and nothing is divided by zero.
    float inverseStep = m_LastStep > 0.0f ? 1.0f / m_LastStep : 0.0f;
    int count = m_Dispatcher->getNumManifolds();
    for (int m = 0; m < count; ++m)
    {
        btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(m);
        // Bullet keeps a manifold for a pair whose bounds merely overlap, so one without points is
        // not a touch.
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject* objects[2] = {manifold->getBody0(), manifold->getBody1()};
        if (ActorOfObject(objects[0]) == nullptr || ActorOfObject(objects[1]) == nullptr)
            continue;
        // The shapes are resolved from the first point alone, and all points of the manifold are
        // credited to that pair.
        const btManifoldPoint& first = manifold->getContactPoint(0);
        BulletShape* shapes[2] = {
            ResolveShape(objects[0], first.m_partId0, first.m_index0, FromBt(first.getPositionWorldOnA())),
            ResolveShape(objects[1], first.m_partId1, first.m_index1, FromBt(first.getPositionWorldOnB()))};
        if (shapes[0] == nullptr || shapes[1] == nullptr)
            continue;
        bool trigger0 = objects[0]->getUserIndex() == kBulletTriggerObject;
        bool trigger1 = objects[1]->getUserIndex() == kBulletTriggerObject;
        if (trigger0 || trigger1)
        {
            // If both objects are triggers, the first one counts as the trigger and the second as
            // the visitor.
            BulletShape* trigger = trigger0 ? shapes[0] : shapes[1];
            BulletShape* other = trigger0 ? shapes[1] : shapes[0];
            // The key is the trigger's serial followed by the other's, so several manifolds of one
            // pair end up as a single touch.
            triggers[TouchKey{trigger->Serial(), other->Serial()}] = TriggerTouch{trigger, other};
            continue;
        }
        BulletActor* actorA = ActorOfObject(objects[0]);
        BulletActor* actorB = ActorOfObject(objects[1]);
        // Bullet may list the two bodies in either order, so the lower serial goes first to keep a
        // pair's key the same from step to step. Serials 7 and 3 give (3, 7) with swapped set, and
        // shapes, normals and friction then have to be turned round as well.
        bool swapped = actorA->Serial() > actorB->Serial();
        TouchKey key = swapped ? TouchKey{actorB->Serial(), actorA->Serial()} : TouchKey{actorA->Serial(), actorB->Serial()};
        // Creates the record for the pair's first manifold and finds it again for later ones, so
        // forces and shape pairs add up over all manifolds between the two actors.
        ActorTouch& touch = actors[key];
        touch.actors[0] = swapped ? actorB : actorA;
        touch.actors[1] = swapped ? actorA : actorB;
        touch.pair.actors[0] = touch.actors[0];
        touch.pair.actors[1] = touch.actors[1];
        touch.pair.velocitiesBeforeStep[0] = touch.actors[0]->VelocityBeforeStep();
        touch.pair.velocitiesBeforeStep[1] = touch.actors[1]->VelocityBeforeStep();

        ContactShapePair shapePair;
        shapePair.shapes[0] = swapped ? shapes[1] : shapes[0];
        shapePair.shapes[1] = swapped ? shapes[0] : shapes[1];
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // The manifold normal points from its second object to its first.
            Vec3 normal = FromBt(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
            // Points with nearly the same normal share a patch. The dot product of unit normals is
            // the cosine of their angle, and 0.999 is about 2.6 degrees: normals 2 degrees apart
            // (0.9994) share one, 5 degrees apart (0.9962) do not.
            ContactPatch* patch = nullptr;
            for (ContactPatch& existing : shapePair.patches)
                if (Dot(existing.normal, normal) > 0.999f)
                    patch = &existing;
            if (patch == nullptr)
            {
                shapePair.patches.emplace_back();
                // Taken after emplace_back, which may move the patches, and looked up afresh for
                // each point.
                patch = &shapePair.patches.back();
                patch->normal = normal;
            }
            ContactPoint contact;
            contact.position = FromBt(point.getPositionWorldOnB());
            // Negative while the shapes overlap.
            contact.separation = float(point.getDistance());
            patch->points.push_back(contact);
            // The normal already carries the sign of the swap, so it is only scaled here, while
            // the friction below has to apply the sign itself.
            touch.pair.sumNormalForce = touch.pair.sumNormalForce + normal * (point.m_appliedImpulse * inverseStep);
            Vec3 friction = FromBt(point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                   point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2);
            touch.pair.sumFrictionForce =
                touch.pair.sumFrictionForce + friction * (inverseStep * (swapped ? -1.0f : 1.0f));
        }
        touch.pair.shapePairs.push_back(std::move(shapePair));
    }
}

void BulletScene::ReportTriggers(std::map<TouchKey, TriggerTouch>& current)
{
    std::map<TouchKey, TriggerTouch> previous;
    // The stored touches are replaced before any callback runs, and even without a report object,
    // so one that is set later doesn't get old touches as new.
    previous.swap(m_PreviousTriggers);
    m_PreviousTriggers = current;
    if (m_TriggerReport == nullptr)
        return;
    // With A and B touching before and B and C now, C is reported as entering, B as staying and A,
    // in the second loop, as leaving. Each is sent only if the trigger shape has the flag of the
    // same value.
    for (auto& [key, touch] : current)
    {
        bool isNew = previous.count(key) == 0;
        uint32_t status = isNew ? kTriggerOnEnter : kTriggerOnStay;
        if (touch.trigger->getFlag(status))
            m_TriggerReport->onTrigger(*touch.trigger, *touch.other, status);
    }
    for (auto& [key, touch] : previous)
        if (current.count(key) == 0 && touch.trigger->getFlag(kTriggerOnLeave))
            m_TriggerReport->onTrigger(*touch.trigger, *touch.other, kTriggerOnLeave);
}

void BulletScene::ReportContacts(std::map<TouchKey, ActorTouch>& current)
{
    std::set<TouchKey> previous;
    previous.swap(m_PreviousActorTouches);
    std::map<TouchKey, ActorTouch> ended;
    // A touch has ended when its key was there at the last fetch and is missing now. The keys
    // carry no pointers, so the actors come from m_PendingEnds; releaseActor removes those
    // records, and then nothing is reported.
    for (const TouchKey& key : previous)
        if (current.count(key) == 0)
        {
            auto pending = m_PendingEnds.find(key);
            if (pending != m_PendingEnds.end())
                ended.insert(*pending);
        }
    m_PendingEnds.clear();
    for (auto& [key, touch] : current)
    {
        m_PreviousActorTouches.insert(key);
        // Only the actors are kept for the end report. The forces, velocities and shape pairs of
        // this step would be out of date by then, so they are left at their defaults.
        ActorTouch endRecord;
        endRecord.actors[0] = touch.actors[0];
        endRecord.actors[1] = touch.actors[1];
        endRecord.pair.actors[0] = touch.actors[0];
        endRecord.pair.actors[1] = touch.actors[1];
        m_PendingEnds.emplace(key, endRecord);
    }
    // Returns only after the stored touches are updated, so they stay current while no report is
    // set.
    if (m_ContactReport == nullptr)
        return;
    for (auto& [key, touch] : current)
    {
        uint32_t flags = getActorGroupPairFlags(touch.actors[0]->getGroup(), touch.actors[1]->getGroup());
        // A new touch can carry both the start and the touch bit in one call. With neither
        // requested, no call is made.
        uint32_t events = 0;
        if (previous.count(key) == 0 && (flags & kNotifyOnStartTouch))
            events |= kNotifyOnStartTouch;
        if (flags & kNotifyOnTouch)
            events |= kNotifyOnTouch;
        if (events != 0)
            m_ContactReport->onContactNotify(touch.pair, events);
    }
    for (auto& [key, touch] : ended)
    {
        uint32_t flags = getActorGroupPairFlags(touch.actors[0]->getGroup(), touch.actors[1]->getGroup());
        if (flags & kNotifyOnEndTouch)
            m_ContactReport->onContactNotify(touch.pair, kNotifyOnEndTouch);
    }
}

void BulletScene::ReportJointBreaks()
{
    // A step of zero length doesn't run the solver, so there are no new joint forces to judge.
    if (m_LastStep <= 0.0f)
        return;
    // Collected first and reported afterwards, because releaseJoint erases from m_Joints and would
    // upset the loop over it.
    std::vector<BulletJoint*> broken;
    std::vector<float> forces;
    for (const std::unique_ptr<BulletJoint>& joint : m_Joints)
    {
        float force = 0.0f;
        // The state is tested first, so a joint that is already broken is not reported again.
        if (joint->getState() != kJointBroken && joint->ExceedsBreakLimits(force))
        {
            joint->Break();
            broken.push_back(joint.get());
            forces.push_back(force);
        }
    }
    // A true result from onJointBreak asks for the joint to be released. Otherwise it stays in the
    // scene, broken, until releaseJoint.
    for (size_t i = 0; i < broken.size(); ++i)
        if (m_Notify != nullptr && m_Notify->onJointBreak(forces[i], *broken[i]))
            releaseJoint(*broken[i]);
}

bool BulletScene::fetchResults(uint32_t, bool)
{
    // A second call without a simulate in between reports nothing; the same touches would
    // otherwise come out again as staying. The arguments are ignored because simulate has finished
    // its work by the time it returns.
    if (!m_Stepped)
        return true;
    // Cleared before the reports, so a callback that calls fetchResults itself returns at once.
    m_Stepped = false;
    std::map<TouchKey, TriggerTouch> triggers;
    std::map<TouchKey, ActorTouch> actors;
    CollectTouches(triggers, actors);
    ReportTriggers(triggers);
    ReportContacts(actors);
    ReportJointBreaks();
    return true;
}
}
