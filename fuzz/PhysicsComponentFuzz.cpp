// Feeds arbitrary bytes as the stored fields of one 3D physics object (the
// first byte picks the class: the physics manager, a rigid body, a constant
// force, a physic material, one of the primitive colliders or a configurable
// joint), awakes it beside a falling body in a Bullet world, steps the world,
// and checks that no pose became infinite or NaN. Any crash, sanitizer report
// or non-finite pose is a finding.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace
{
const char* const kComponents[] = {"Rigidbody",       "ConstantForce",   "BoxCollider",      "SphereCollider",
                                   "CapsuleCollider", "RaycastCollider", "ConfigurableJoint"};
constexpr int kComponentCount = sizeof(kComponents) / sizeof(kComponents[0]);

int Quiet(int, const char*, va_list)
{
    return 0;
}

PhysicsManager* Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterPhysicsClasses();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    physics3d::SetPhysicsSDKFactory(physics3d::CreateBulletPhysicsSDK);
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    PhysicsManager* manager = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
    SetManagerInContext(ManagerContext::kPhysicsManager, manager);
    return manager;
}

// The object's own stored prefix (its game object reference, for a
// component), then the fuzzed bytes in place of its fields.
void ReadFuzzedFields(Object& object, size_t prefixSize, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> stored;
    MemoryCacheWriter sink(stored);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().Init(sink);
    object.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    stored.resize(prefixSize);
    stored.insert(stored.end(), data, data + size);
    MemoryCacheReader source(stored);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, stored.size());
    object.TransferRead(reader);
}

// Each input starts from the same world: what a fuzzed manager stored is undone.
void RestoreSettings(PhysicsManager& manager)
{
    manager.Reset();
    manager.SetGravity(Vector3f(0, -9.81f, 0));
    manager.SetDefaultMaterial(PPtr<PhysicMaterial>());
    manager.SetRaycastsHitTriggers(true);
    manager.SetLayerCollisionMatrix(std::vector<uint32_t>(32, 0xFFFFFFFFu));
    manager.SetBounceThreshold(2.0f);
    manager.SetSleepVelocity(0.15f);
    manager.SetSleepAngularVelocity(0.14f);
    manager.SetMaxAngularVelocity(7.0f);
}

bool IsFinitePose(GameObject& gameObject)
{
    Transform& transform = *static_cast<Transform*>(gameObject.QueryTransform());
    Vector3f p = transform.GetPosition();
    Quaternionf q = transform.GetRotation();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
           std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PhysicsManager* manager = Start();
    if (size == 0)
        return 0;
    const int choice = data[0] % (kComponentCount + 2);
    ++data;
    --size;

    GameObject& faller = CreateGameObjectWithComponents("faller", {"Transform", "Rigidbody", "SphereCollider"});
    GameObject& subject = CreateGameObjectWithComponents("subject", {"Transform"});
    static_cast<Transform*>(subject.QueryTransform())->SetPosition(Vector3f(0, -2, 0));
    PhysicMaterial* material = nullptr;
    if (choice < kComponentCount)
    {
        Component* component = AddComponentByName(subject, kComponents[choice], nullptr);
        constexpr size_t kGameObjectReferenceSize = 8;
        ReadFuzzedFields(*component, kGameObjectReferenceSize, data, size);
        component->CheckConsistency();
        component->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    else if (choice == kComponentCount)
    {
        material = static_cast<PhysicMaterial*>(
            Object::CreateByClassID(kPhysicMaterialClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ReadFuzzedFields(*material, 0, data, size);
        material->AwakeFromLoad(kDefaultAwakeFromLoad);
        AddComponentByName(subject, "BoxCollider", nullptr);
    }
    else
    {
        ReadFuzzedFields(*manager, 0, data, size);
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    for (int step = 0; step < 5; ++step)
        manager->FixedUpdate(0.02f);
    if (!IsFinitePose(faller) || !IsFinitePose(subject))
        std::abort();

    DestroyGameObjectHierarchy(faller);
    DestroyGameObjectHierarchy(subject);
    if (material != nullptr)
        DestroySingleObject(material);
    RestoreSettings(*manager);
    return 0;
}
