/*
 * Prepares the engine for particle tests and gives each test its own objects. The fixture's SetUp
 * runs the start-up that happens once per program, then puts the test's gravity-only physics in
 * the global slot; TearDown finishes jobs, destroys the recorded objects and empties the slot
 * again. MakeSystem adds each object it makes to m_Objects, which is what DestroyObjects works
 * from. CopyStoredFields imitates loading by writing both objects to memory and reading the merged
 * bytes into the receiver.
 */
#include <gtest/gtest.h>

#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace particletests
{
managed::Ref<managed::Object> GravityPhysics::CreateScriptCollision(const CollisionRecord&)
{
    return managed::Ref<managed::Object>();
}

// One log for the whole program, created on first use. Entries hold raw pointers, valid only while
// those objects live.
std::vector<CollisionRecorder::Received>& CollisionRecorder::Log()
{
    static std::vector<Received> log;
    return log;
}

namespace
{
void RecordCollision(Object* receiver, int, MessageData& data)
{
    CollisionRecorder::Log().push_back({static_cast<Component*>(receiver)->GetGameObjectPtr(), data.GetObject()});
}

void RegisterRecorderClass()
{
    Object::RegisterClass(CollisionRecorder::kClassID, kComponentClassID, "ParticleCollisionRecorder",
                          sizeof(CollisionRecorder), ProduceObject<CollisionRecorder>, false);
}

void InitializeRecorderClass()
{
    RegisterMessageHandler(CollisionRecorder::kClassID, kOnParticleCollision, RecordCollision, kGameObjectClassID);
}
}  // namespace

IPhysics*& EnginePhysics()
{
    static IPhysics* physics = nullptr;
    return physics;
}

void StartParticlesOnce()
{
    // The initialiser of a function-local static runs once, on the first call; later calls find it
    // done.
    static const bool s_Started = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterClassCallbacks(CollisionRecorder::kClassID, RegisterRecorderClass, InitializeRecorderClass, nullptr,
                               nullptr);
        RegisterQualitySettingsClass();
        // Bullet behind the physics classes, for the world collisions against real colliders.
        RegisterMeshClasses();
        RegisterPhysicsClasses();
        physics3d::SetPhysicsSDKFactory(physics3d::CreateBulletPhysicsSDK);
        physics3d::SetCookingFactory(physics3d::CreateBulletCooking);
        RegisterCameraClasses();
        GetParticlesEngineModule().registerClasses();
        GetParticlesEngineModule().registerInternalCalls();
        RegisterScriptingCalls();
        StartScriptingEngineOnce();
        CreateScriptManager({"ZelvoEngine.dll"});
        Renderer::PostInitializeClass();
        // Read before SetUp puts the test's own physics in the slot; afterwards the engine's entry
        // could no longer be fetched from there.
        EnginePhysics() = GetIPhysics();
        return true;
    }();
    (void)s_Started;
}

void ParticleTest::SetUp()
{
    StartParticlesOnce();
    ResetGlobalRandomSeed();
    ParticleSystem::SetJobScheduler(nullptr);
    SetIPhysics(&m_Physics);
}

void ParticleTest::TearDown()
{
    // Jobs must be finished before the objects whose particles they update are destroyed.
    // m_Physics stays in the slot until the objects are gone and leaves it before the fixture
    // dies.
    ParticleSystem::SyncJobs();
    DestroyObjects();
    SetIPhysics(nullptr);
    ParticleSystem::SetJobScheduler(nullptr);
}

void ParticleTest::DestroyObjects()
{
    // Children go with their roots.
    std::vector<GameObject*> roots;
    // Roots are collected before anything is destroyed, because destroying a root also takes its
    // children and later parent lookups would touch dead objects.
    for (GameObject* gameObject : m_Objects)
    {
        auto* transform = static_cast<Transform*>(gameObject->QueryTransform());
        if (transform == nullptr || transform->GetParent() == nullptr)
            roots.push_back(gameObject);
    }
    for (GameObject* root : roots)
        DestroyGameObjectHierarchy(*root);
    // Lets a test call this itself and TearDown call it again without destroying anything twice.
    m_Objects.clear();
}

ParticleSystem& ParticleTest::MakeSystem(uint32_t seed)
{
    GameObject& gameObject = CreateGameObjectWithComponents("Effect", {"Transform", "ParticleSystem"});
    m_Objects.push_back(&gameObject);
    auto& system = *static_cast<ParticleSystem*>(gameObject.QueryComponentExactClass(kParticleSystemClassID));
    system.Stop();
    system.Clear(false);
    system.GetReadOnlyState().randomSeed = seed;
    // Must follow the seed assignment: both modules are reseeded from this state, so otherwise
    // they would keep a sequence that does not belong to the given seed.
    system.GetInitialModule().ReseedRandom(system.GetReadOnlyState());
    system.GetShapeModule().ReseedRandom(system.GetReadOnlyState());
    return system;
}

std::vector<uint8_t> WriteObject(Object& object)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().Init(sink);
    object.TransferWrite(writer);
    // The writer caches, so the bytes are complete only after this call.
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

void CopyStoredFields(Object& from, Object& to)
{
    // The stored game object reference stays the receiver's own.
    constexpr size_t kGameObjectReferenceSize = 8;
    std::vector<uint8_t> bytes = WriteObject(from);
    const std::vector<uint8_t> own = WriteObject(to);
    // Both streams begin with the game object reference. Without this swap the receiver would load
    // a reference to the source's game object.
    std::copy(own.begin(), own.begin() + kGameObjectReferenceSize, bytes.begin());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    to.TransferRead(reader);
    reader.GetCachedReader().End();
}
}  // namespace particletests
