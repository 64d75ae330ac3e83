/*
 * Brings the 3D physics kit up and down and carries the project-wide physics settings into it.
 * InitializeClass makes the SDK, the cooking library, the scenes and the controller manager; a
 * manager constructed afterwards writes its defaults and report objects into them, so the class
 * callback has to run first. Gravity and the layer matrix are held in the manager and copied to
 * the scene, while thresholds such as the sleep velocities live only as SDK parameters and are
 * read back from there. Cloth scenes stand apart: GetClothScene hands them out and
 * SimulateClothScenes steps them.
 */
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsConstants.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/Material.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Platform/Physics3D/ControllerManager.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ControllerManagerAllocator.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsAllocator.h"
#include "Runtime/Physics/PhysicsErrorStream.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/PhysicsPlayerLoop.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"

namespace physicsmanager_detail
{
// The SDK is given the addresses of the allocator and the error stream, so both must outlive it;
// static storage ensures that.
PhysicsAllocator gAllocator;
PhysicsErrorStream gErrorStream;
PhysicsModule* gModule = nullptr;
PhysicsRaycast* gRaycast = nullptr;

// Cleans up every character controller component found. CleanupClass calls it while the controller
// manager and the scenes still exist.
void ReleaseControllerComponents()
{
    std::vector<Object*> controllers;
    Object::FindObjectsOfType(kCharacterControllerClassID, &controllers, false);
    for (Object* controller : controllers)
        static_cast<CharacterController*>(controller)->Cleanup();
}

constexpr int kLoadFailureMode = 0x8011;
constexpr uint32_t kSDKDescFlags = 0x80000000u;
constexpr float kSceneMaxTimestep = 1.0f / 60.0f;
constexpr uint32_t kSceneMaxIterations = 8;
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
constexpr float kDefaultSkinWidth = 0.01f;
constexpr float kDefaultCCDEpsilon = 0.01f;
// Contact reports of the three actor groups: none; start and end of touch;
// start, end and continued touch.
constexpr uint32_t kActorGroupReportFlags[3] = {0, 6, 14};
constexpr uint16_t kUncollidingShapeGroup = 3;

// Common starting point for the scene's two extra materials and for the default one, so that they
// differ only in what each caller changes.
physics3d::MaterialDesc PlainMaterialDesc()
{
    physics3d::MaterialDesc desc;
    desc.dirOfAnisotropy = physics3d::Vec3(1, 0, 0);
    return desc;
}

// Reports only. The caller has to return by itself to leave the old value in place.
void RefuseNonFinite(const char* field, int instanceID)
{
    ErrorStringObject(FormatString("PhysicsManager: %s must be a finite number; the value is ignored.", field),
                      instanceID);
}
}

using namespace physicsmanager_detail;

// ---- class callbacks ----

void PhysicsManager::InitializeClass()
{
    // Lets data stored under the misspelt field name still find its field.
    RegisterRenamedField("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // The two interface objects are installed before the SDK is tried, so they exist even when
    // physics fails to load. The null checks keep a second call from making them twice.
    if (gRaycast == nullptr)
    {
        gRaycast = new PhysicsRaycast();
        SetIRaycast(gRaycast);
    }
    if (gModule == nullptr)
    {
        gModule = new PhysicsModule();
        SetIPhysics(gModule);
    }
    PhysicsKit& kit = GetPhysicsKit();
    // A kit that is already up is left alone; running on would replace its scenes and lose the old
    // pointers.
    if (kit.sdk != nullptr)
        return;
    physics3d::PhysicsSDKDesc desc;
    desc.flags = kSDKDescFlags;
    kit.sdk = physics3d::CreatePhysicsSDK(physics3d::kSDKVersion, &gAllocator, &gErrorStream, desc);
    if (kit.sdk == nullptr)
        LogMessage("Couldn't load physics", 0, "", __LINE__, kLoadFailureMode, 0, 0);
    kit.cooking = physics3d::InitCooking(nullptr, &gErrorStream);
    if (kit.cooking == nullptr)
        LogMessage("Couldn't load physics ", 0, "", __LINE__, kLoadFailureMode, 0, 0);
    // Tested only here, after cooking was tried, so a failed SDK still leaves the cooking library
    // available and both failures get logged.
    if (kit.sdk == nullptr)
        return;
    kit.sdk->setParameter(physics3d::kAdaptiveForce, 0.0f);
    // Needs kit.sdk, which was set above.
    CreateScene();
    kit.controllerAllocator = new ControllerManagerAllocator();
    kit.controllerManager = kit.sdk->createControllerManager(kit.controllerAllocator);
    InstallPhysicsPlayerLoopHooks();
}

// Takes things down from the outside in: interfaces and hooks first, then the objects that depend
// on the SDK, then the scenes, and the SDK last.
void PhysicsManager::CleanupClass()
{
    // The interface is withdrawn before its object is deleted, so nobody can fetch a dangling
    // pointer in between.
    SetIRaycast(nullptr);
    delete gRaycast;
    gRaycast = nullptr;
    SetIPhysics(nullptr);
    delete gModule;
    gModule = nullptr;
    UninstallPhysicsPlayerLoopHooks();
    PhysicsKit& kit = GetPhysicsKit();
    if (kit.cooking != nullptr)
        kit.cooking->release();
    kit.cooking = nullptr;
    // Cooking may have loaded without the SDK, which is why it is released above this return.
    if (kit.sdk == nullptr)
        return;
    // Material components can outlive the SDK, so each gives up its kit material while the SDK can
    // still take it back.
    std::vector<Object*> materials;
    Object::FindObjectsOfType(kPhysicMaterialClassID, &materials, false);
    for (Object* material : materials)
        static_cast<PhysicMaterial*>(material)->ReleaseKitMaterial();
    // The report objects must be detached while the main scene still exists, since CleanupReports
    // asks the scene which ones it holds.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->CleanupReports();
    // The controllers live in the scenes: they go first.
    ReleaseControllerComponents();
    if (kit.controllerManager != nullptr)
        kit.controllerManager->release();
    // Deleted only after the controller manager that was created with it has been released.
    delete kit.controllerAllocator;
    for (physics3d::Scene* scene : kit.clothScenes)
        kit.sdk->releaseScene(*scene);
    if (kit.mainScene != nullptr)
        kit.sdk->releaseScene(*kit.mainScene);
    if (kit.inactiveScene != nullptr)
        kit.sdk->releaseScene(*kit.inactiveScene);
    kit.sdk->release();
    // Nulls every pointer and empties the cloth list. A manager destroyed later then sees no
    // scene, and InitializeClass can build a new kit.
    kit = PhysicsKit();
}

// Both scenes start from one descriptor with zero gravity and fixed steps. Only the main scene is
// then given gravity, its own timing, report flags and materials.
void PhysicsManager::CreateScene()
{
    PhysicsKit& kit = GetPhysicsKit();
    if (kit.sdk == nullptr)
        return;
    physics3d::SceneDesc desc;
    desc.gravity = physics3d::Vec3(0, 0, 0);
    desc.maxTimestep = kSceneMaxTimestep;
    desc.maxIter = kSceneMaxIterations;
    desc.timeStepMethod = physics3d::kTimeStepFixed;
    desc.flags = physics3d::kSceneDisableMutex;
    if (kit.inactiveScene == nullptr)
        kit.inactiveScene = kit.sdk->createScene(desc);
    kit.mainScene = kit.sdk->createScene(desc);
    physics3d::Scene* scene = kit.mainScene;
    if (scene == nullptr)
        return;

    scene->setGravity(physics3d::Vec3(kDefaultGravity.x, kDefaultGravity.y, kDefaultGravity.z));
    // The engine passes its own fixed delta to simulate.
    scene->setTiming(1.0f, kSceneMaxIterations, physics3d::kTimeStepVariable);
    // A pair reports whatever either side asks for: groups 0 and 2 give 0 | 14 = 14, groups 1 and
    // 2 give 6 | 14 = 14, and only 0 with 0 stays silent.
    for (uint16_t i = 0; i < 3; ++i)
        for (uint16_t j = 0; j < 3; ++j)
            scene->setActorGroupPairFlags(i, j, kActorGroupReportFlags[i] | kActorGroupReportFlags[j]);
    scene->setGroupCollisionFlag(kUncollidingShapeGroup, kUncollidingShapeGroup, false);

    physics3d::MaterialDesc plain = PlainMaterialDesc();
    scene->createMaterial(plain);
    physics3d::MaterialDesc frictionless = plain;
    frictionless.flags = physics3d::kMaterialDisableFriction;
    scene->createMaterial(frictionless);
}

// ---- construction ----

PhysicsManager::PhysicsManager(MemoryLabel label)
    : GlobalGameManager(label), m_Gravity(kDefaultGravity), m_LayerCollisionMatrix(kLayerCount, 0xFFFFFFFFu)
{
    // Without an SDK the manager still holds its settings, but there is nothing to write them to.
    if (physics3d::PhysicsSDK* sdk = GetPhysicsSDK())
    {
        sdk->setParameter(physics3d::kSkinWidth, kDefaultSkinWidth);
        sdk->setParameter(physics3d::kContinuousCD, 1.0f);
        sdk->setParameter(physics3d::kCCDEpsilon, kDefaultCCDEpsilon);
        ApplyDefaultMaterial();
        SetupReports();
    }
    // Gathered once here; EnableTransformMessages later walks this list.
    Object::FindAllDerivedClasses(kColliderClassID, m_ColliderClassIDs, true);
}

// The reports go first because they hold references to this manager's record lists. The depth and
// interpolation lists are then emptied, as their links belong to the rigidbodies and not to the
// manager.
PhysicsManager::~PhysicsManager()
{
    CleanupReports();
    m_InterpolatedBodies.Clear();
    for (PhysicsList& list : m_DepthLists)
        list.Clear();
}

// Gravity and the matrix are only stored here and reach the scene through AwakeFromLoad or their
// setters. The skin width has no member, so it goes straight to the SDK.
void PhysicsManager::Reset()
{
    GlobalGameManager::Reset();
    physics3d::PhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = kDefaultSolverIterationCount;
    sdk->setParameter(physics3d::kSkinWidth, kDefaultSkinWidth);
}

void PhysicsManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    physics3d::Scene* scene = GetPhysicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    scene->setGravity(physics3d::Vec3(m_Gravity.x, m_Gravity.y, m_Gravity.z));
    ApplyLayerCollisionMatrix();
    // The default material is shared by the whole scene, so only the manager registered in the
    // context may overwrite it.
    if (GetManagerPtrFromContext(ManagerContext::kPhysicsManager) == this)
        ApplyDefaultMaterial();
}

// ---- settings ----

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    // One bad component refuses the whole vector; the stored gravity and the scene both keep their
    // previous value.
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z))
    {
        RefuseNonFinite("gravity", GetInstanceID());
        return;
    }
    m_Gravity = gravity;
    if (physics3d::Scene* scene = GetPhysicsScene())
        scene->setGravity(physics3d::Vec3(gravity.x, gravity.y, gravity.z));
}

void PhysicsManager::SetSolverIterationCount(int count)
{
    // Zero and negative counts become 1, and anything above the limit becomes the limit.
    m_SolverIterationCount = std::clamp(count, 1, kMaxSolverIterationCount);
}

// A null material is allowed: ApplyDefaultMaterial then falls back to the built-in friction of
// 0.6.
void PhysicsManager::SetDefaultMaterial(PPtr<PhysicMaterial> material)
{
    m_DefaultMaterial = material;
    ApplyDefaultMaterial();
}

namespace physicsmanager_detail
{
// Reads 0 when there is no SDK, so the square roots taken by the callers stay valid.
float ReadParameter(int parameter)
{
    physics3d::PhysicsSDK* sdk = GetPhysicsSDK();
    return sdk != nullptr ? sdk->getParameter(parameter) : 0.0f;
}

// Tests the value as the kit would receive it, after the caller's conversion. A finite velocity
// whose square overflows to infinity is therefore refused too.
void WriteParameter(int parameter, float value, const char* field, int instanceID)
{
    if (!std::isfinite(value))
    {
        RefuseNonFinite(field, instanceID);
        return;
    }
    if (physics3d::PhysicsSDK* sdk = GetPhysicsSDK())
        sdk->setParameter(parameter, value);
}
}

// The kit keeps this threshold with the opposite sign. Setting 2 stores -2, and reading negates it
// back to 2.
float PhysicsManager::GetBounceThreshold() const
{
    return -ReadParameter(physics3d::kBounceThreshold);
}

void PhysicsManager::SetBounceThreshold(float threshold)
{
    WriteParameter(physics3d::kBounceThreshold, -threshold, "bounce threshold", GetInstanceID());
}

float PhysicsManager::GetSleepVelocity() const
{
    return std::sqrt(ReadParameter(physics3d::kDefaultSleepLinVelSquared));
}

// The kit compares squared speeds: setting 3 stores 9, and the getter returns 3. Squaring drops
// the sign, so -3 also reads back as 3.
void PhysicsManager::SetSleepVelocity(float velocity)
{
    WriteParameter(physics3d::kDefaultSleepLinVelSquared, velocity * velocity, "sleep velocity", GetInstanceID());
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    return std::sqrt(ReadParameter(physics3d::kDefaultSleepAngVelSquared));
}

void PhysicsManager::SetSleepAngularVelocity(float velocity)
{
    WriteParameter(physics3d::kDefaultSleepAngVelSquared, velocity * velocity, "sleep angular velocity",
                   GetInstanceID());
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    return ReadParameter(physics3d::kMaxAngularVelocity);
}

void PhysicsManager::SetMaxAngularVelocity(float velocity)
{
    WriteParameter(physics3d::kMaxAngularVelocity, velocity, "maximum angular velocity", GetInstanceID());
}

// This setting is the kit's skin width. Without an SDK it reads 1 rather than the 0 of
// ReadParameter.
float PhysicsManager::GetMinPenetrationForPenalty() const
{
    return GetPhysicsSDK() != nullptr ? ReadParameter(physics3d::kSkinWidth) : 1.0f;
}

void PhysicsManager::SetMinPenetrationForPenalty(float penetration)
{
    WriteParameter(physics3d::kSkinWidth, penetration, "minimum penetration for penalty", GetInstanceID());
}

// The matrix is taken at whatever length it has; its readers treat missing words as all ones.
void PhysicsManager::SetLayerCollisionMatrix(const std::vector<uint32_t>& matrix)
{
    m_LayerCollisionMatrix = matrix;
    ApplyLayerCollisionMatrix();
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    physics3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    // Stored matrices may be short: a missing word leaves its layer colliding with every layer.
    for (int i = 0; i < kLayerCount; ++i)
    {
        uint32_t word = static_cast<size_t>(i) < m_LayerCollisionMatrix.size() ? m_LayerCollisionMatrix[i] : 0xFFFFFFFFu;
        // Only bits from the diagonal upwards are read, so each pair is set once, from the lower
        // layer's word. Layers 2 and 5 follow bit 5 of word 2, while bit 2 of word 5 has no
        // effect.
        for (int j = i; j < kLayerCount; ++j)
            scene->setGroupCollisionFlag(static_cast<uint16_t>(i), static_cast<uint16_t>(j), ((word >> j) & 1u) != 0);
    }
}

// Prefers a scene without cloths, then a new one, and shares the least loaded scene only when no
// new one can be created. With scenes of 300 and 120 particles and creation refused, the one with
// 120 is returned. The result is null without an SDK, or when creation fails and no cloth scene
// exists yet.
physics3d::Scene* PhysicsManager::GetClothScene()
{
    PhysicsKit& kit = GetPhysicsKit();
    if (kit.sdk == nullptr)
        return nullptr;
    physics3d::Scene* fewest = nullptr;
    uint32_t fewestParticles = 0;
    for (physics3d::Scene* scene : kit.clothScenes)
    {
        if (scene->getNbCloths() == 0)
            return scene;
        const uint32_t particles = SkinnedCloth::CountParticlesIn(*scene);
        if (fewest == nullptr || particles < fewestParticles)
        {
            fewest = scene;
            fewestParticles = particles;
        }
    }
    physics3d::SceneDesc desc;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Only a starting value, since SimulateClothScenes sets gravity again before each step.
    desc.gravity = manager != nullptr ? ToKit(manager->GetGravity()) : physics3d::Vec3(0, -9.81f, 0);
    desc.flags = physics3d::kSceneDisableMutex;
    if (physics3d::Scene* scene = kit.sdk->createScene(desc))
    {
        kit.clothScenes.push_back(scene);
        return scene;
    }
    return fewest;
}

void PhysicsManager::SimulateClothScenes(float deltaTime)
{
    for (physics3d::Scene* scene : GetPhysicsKit().clothScenes)
    {
        // The negated comparison skips a NaN delta as well as zero and negative ones.
        if (scene->getNbCloths() == 0 || !(deltaTime > 0.0f))
            continue;
        // Copied on every step, so a change made through SetGravity also reaches cloth scenes that
        // already exist.
        scene->setGravity(ToKit(m_Gravity));
        scene->simulate(deltaTime);
        scene->flushStream();
        // Waits for the step to finish. The write-back below must not read cloth data while the
        // scene is still simulating.
        scene->fetchResults(physics3d::kRigidBodyFinished, true);
        SkinnedCloth::WriteBackSimulationIn(*scene);
    }
}

uint32_t PhysicsManager::GetLayerCollisionMask(int layer) const
{
    uint32_t mask = 0;
    // A layer outside the range gets an empty mask, meaning it collides with nothing.
    if (layer < 0 || layer >= kLayerCount)
        return mask;
    for (int other = 0; other < kLayerCount; ++other)
    {
        // Looks the pair up where ApplyLayerCollisionMatrix does, in the lower layer's word. For
        // layer 5 and other 2 that is bit 5 of word 2, which sets bit 2 of the mask, so both
        // layers agree about each other.
        const size_t low = static_cast<size_t>(std::min(layer, other));
        const int high = std::max(layer, other);
        uint32_t word = low < m_LayerCollisionMatrix.size() ? m_LayerCollisionMatrix[low] : 0xFFFFFFFFu;
        if ((word >> high) & 1u)
            mask |= 1u << other;
    }
    return mask;
}

// Edits the scene's material at index 0 in place, so shapes already using that index pick up the
// change without being reassigned.
void PhysicsManager::ApplyDefaultMaterial()
{
    physics3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    if (PhysicMaterial* material = m_DefaultMaterial.Get())
    {
        material->CopyToDefaultMaterial();
        return;
    }
    physics3d::MaterialDesc desc = PlainMaterialDesc();
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    if (physics3d::Material* defaultMaterial = scene->getMaterialFromIndex(0))
        defaultMaterial->loadFromDesc(desc);
}

// ---- operations for the components ----

void PhysicsManager::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    // The pair flags belong to the kit shapes, so both colliders must have one at the time of the
    // call.
    physics3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr || a.GetShape() == nullptr || b.GetShape() == nullptr)
    {
        ErrorString("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision");
        return;
    }
    // Passing false writes 0, which clears the pair's flags and lets the two shapes collide again.
    scene->setShapePairFlags(*a.GetShape(), *b.GetShape(), ignore ? uint32_t(physics3d::kIgnorePair) : 0u);
}

// Files the link under its hierarchy depth. Negative depths go to list 0, and depths past the end
// share the last list, where they keep only the order of insertion.
void PhysicsManager::SetRigidbodyDepth(int depth, RigidbodyDepthLink& link)
{
    if (depth >= kDepthListCount - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthListCount - 1;
    }
    m_DepthLists[std::max(depth, 0)].PushBack(link);
}

void PhysicsManager::EnableTransformMessages(bool enable)
{
    // Before the handler table exists only the flag below is recorded; no support bits are
    // changed.
    if (HasMessageHandlerTable())
    {
        MessageHandler& table = GetMessageHandlerTable();
        for (int classID : m_ColliderClassIDs)
            table.SetSupportBit(classID, kOnTransformChanged.messageIndex, enable);
    }
    m_TransformMessagesEnabled = enable;
}

// ---- reports ----

void PhysicsManager::SetupReports()
{
    // Drops any earlier set first, so a repeated call does not leak the old report objects.
    CleanupReports();
    physics3d::Scene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    // Each report object is built on one of the manager's record lists, so it must not outlive the
    // manager.
    m_TriggerMessage = new TriggerMessage(m_TriggerRecords);
    m_ContactMessage = new ContactMessage(m_CollisionRecords);
    m_BrokenJointMessage = new BrokenJointMessage(m_JointBreakRecords);
    scene->setUserTriggerReport(m_TriggerMessage);
    scene->setUserContactReport(m_ContactMessage);
    scene->setUserNotify(m_BrokenJointMessage);
}

void PhysicsManager::CleanupReports()
{
    // Only this manager's own objects leave the scene: a second manager never
    // takes the reports of the one in use.
    if (physics3d::Scene* scene = GetPhysicsScene())
    {
        if (m_TriggerMessage != nullptr && scene->getUserTriggerReport() == m_TriggerMessage)
            scene->setUserTriggerReport(nullptr);
        if (m_ContactMessage != nullptr && scene->getUserContactReport() == m_ContactMessage)
            scene->setUserContactReport(nullptr);
        if (m_BrokenJointMessage != nullptr && scene->getUserNotify() == m_BrokenJointMessage)
            scene->setUserNotify(nullptr);
    }
    // Deleted only after the scene has let go of them. Nulling the pointers makes a second call
    // harmless, as when the destructor runs after CleanupClass.
    delete m_TriggerMessage;
    delete m_ContactMessage;
    delete m_BrokenJointMessage;
    m_TriggerMessage = nullptr;
    m_ContactMessage = nullptr;
    m_BrokenJointMessage = nullptr;
}

// Returns null when no manager is registered or when the registered object is of another class;
// the check has to precede the static cast.
PhysicsManager* GetPhysicsManagerPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kPhysicsManager);
    if (manager == nullptr || !manager->IsDerivedFrom(kPhysicsManagerClassID))
        return nullptr;
    return static_cast<PhysicsManager*>(manager);
}

namespace physicsmanager_detail
{
void RegisterClass()
{
    // The base class must be known before a class derived from it is registered.
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kPhysicsManagerClassID, kGlobalGameManagerClassID, "PhysicsManager", sizeof(PhysicsManager),
                          ProduceObject<PhysicsManager>, false);
}
}

// Only hands over the callbacks. The class itself is registered when RegisterClass is called, and
// the kit is made in InitializeClass.
void RegisterPhysicsManagerClass()
{
    RegisterClassCallbacks(kPhysicsManagerClassID, physicsmanager_detail::RegisterClass, PhysicsManager::InitializeClass,
                           nullptr, PhysicsManager::CleanupClass);
}
