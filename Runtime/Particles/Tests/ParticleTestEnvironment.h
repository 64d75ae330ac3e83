#pragma once
// The object model and the particle classes, registered once per test program; a gravity-only
// physics slot; systems on fresh game objects; and stored copies of systems.

#include <vector>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticlesEngineModule.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace particletests
{
// Answers gravity only.
class GravityPhysics final : public IPhysics
{
public:
    Vector3f gravity = Vector3f(0.0f, -9.81f, 0.0f);

    void SetBodyState(Rigidbody&, const RigidbodyState&) override {}
    void GetBodyState(Rigidbody&, RigidbodyState&) override {}
    Vector3f GetVelocity(Rigidbody&) override { return Vector3f(); }
    Vector3f GetGravity() override { return gravity; }
    physics3d::CollisionMesh* CreateKitMeshFromStream(bool, MemoryStream&) override { return nullptr; }
    void ReleaseTriangleMesh(physics3d::CollisionMesh*) override {}
    void ReleaseConvexMesh(physics3d::CollisionMesh*) override {}
    void SetCapsuleHeight(CapsuleCollider&, float) override {}
    managed::Ref<managed::Object> CreateScriptCollision(const CollisionRecord&) override;
    PPtr<PhysicMaterial> GetColliderMaterial(Collider&) override { return PPtr<PhysicMaterial>(); }
    PPtr<Mesh> GetMeshColliderMesh(MeshCollider&) override { return PPtr<Mesh>(); }
    bool CookMesh(const Mesh&, bool, const Matrix4x4f&, int, MemoryStream&) override { return false; }
    physics3d::CollisionMesh* CreateKitMesh(const Mesh&, bool, const Matrix4x4f&, int) override { return nullptr; }
    MemoryStream* CookToNewStream(const Mesh&, bool) override { return nullptr; }
    void DeleteStream(MemoryStream*) override {}
    physics3d::HeightField* CreateHeightField(const physics3d::HeightFieldDesc&) override { return nullptr; }
    void ReleaseHeightField(physics3d::HeightField&) override {}
    bool HeightFieldLoadFromDesc(physics3d::HeightField&, const physics3d::HeightFieldDesc&) override { return false; }
};

// A component that records the "OnParticleCollision" messages its game object receives.
class CollisionRecorder : public Component
{
public:
    static constexpr int kClassID = 10;
    explicit CollisionRecorder(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }

    struct Received
    {
        GameObject* receiver;
        Object* argument;
    };
    static std::vector<Received>& Log();
};

void StartParticlesOnce();
// The physics module's own slot entry as start-up installed it (tests replace the slot).
IPhysics*& EnginePhysics();

// A fixture that makes systems on their own game objects and destroys them afterwards; jobs run
// inline unless a test installs a scheduler.
class ParticleTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A stopped, cleared system with every module at its defaults and the given seed.
    ParticleSystem& MakeSystem(uint32_t seed = 1);
    void DestroyObjects();
    // One frame through the update passes.
    static void Frame(float dt)
    {
        ParticleSystem::BeginUpdateAll(dt);
        ParticleSystem::EndUpdateAll();
    }

    GravityPhysics m_Physics;
    std::vector<GameObject*> m_Objects;
};

std::vector<uint8_t> WriteObject(Object& object);
// Reads the stored fields of one object into another of its class, as loading would.
void CopyStoredFields(Object& from, Object& to);
}  // namespace particletests
