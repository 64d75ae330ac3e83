// Feeds arbitrary mesh data (positions, submeshes with their topologies and
// indices, the readable flag, a transform) to collision-data extraction and
// cooking on Bullet, makes the collision mesh, casts a ray at it, and feeds
// the remaining bytes to the SDK as a cooked stream. Meshes and their streams
// come from downloaded bundles, so any crash or sanitizer report is a finding.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/CollisionMesh.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

// Runs once per process. The steps are ordered: classes are registered before their callbacks run
// and IDs are set, and the physics manager comes last, made from its class ID.
void Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterMeshClasses();
    RegisterPhysicsClasses();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    // Both factories are set before the init callbacks and the manager's creation, so whatever
    // asks for an SDK or cooking from there on gets Bullet.
    physics3d::SetPhysicsSDKFactory(physics3d::CreateBulletPhysicsSDK);
    physics3d::SetCookingFactory(physics3d::CreateBulletCooking);
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    SetManagerInContext(ManagerContext::kPhysicsManager, CreateManagerFromCode(kPhysicsManagerClassID));
}

// Reads from the front of the input; zeros once it runs out.
struct Input
{
    // data and size move together, so data + size stays the end of the input.
    const uint8_t* data;
    size_t size;

    // T must be trivially copyable. The bytes are copied, so data needs no alignment, and a value
    // cut short keeps zeros in its missing bytes. Floats can come out as any bit pattern, NaN and
    // infinity included.
    template <class T>
    T Take()
    {
        T value{};
        const size_t n = std::min(sizeof value, size);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

// convex must tell the real kind of made, since the casts below don't check it. The mesh stays the
// caller's to release.
void CastAt(physics3d::CollisionMesh* made, bool convex)
{
    physics3d::Scene* scene = GetPhysicsScene();
    physics3d::ActorDesc desc;
    // Both shape descriptions live outside the branches because desc.shapes holds pointers to them
    // until createActor has run.
    physics3d::ConvexShapeDesc convexShape;
    physics3d::TriangleMeshShapeDesc meshShape;
    if (convex)
    {
        convexShape.meshData = static_cast<physics3d::ConvexMesh*>(made);
        desc.shapes.push_back(&convexShape);
    }
    else
    {
        meshShape.meshData = static_cast<physics3d::TriangleMesh*>(made);
        desc.shapes.push_back(&meshShape);
    }
    physics3d::Actor* actor = scene->createActor(desc);
    if (actor == nullptr)
        return;
    physics3d::RaycastHit hit;
    // The ray starts 100 up at x = z = 0.25 and points straight down. The hit isn't looked at;
    // only the query itself matters.
    scene->raycastClosestShape(physics3d::Ray{physics3d::Vec3(0.25f, 100, 0.25f), physics3d::Vec3(0, -1, 0)},
                               physics3d::kAllShapes, hit, 0xFFFFFFFF, 1000, physics3d::kRaycastAll);
    // The actor goes before the caller releases the mesh its shape refers to.
    scene->releaseActor(*actor);
}
}

// One input makes up to three collision meshes: one cooked directly as the chosen kind, one of the
// other kind by way of a cooked stream, and one of the chosen kind from the leftover bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    Input input{data, size};
    // Bit 0 makes the mesh unreadable, bit 1 picks convex, and the high four bits go to
    // CreateKitMesh: 0x23 gives an unreadable mesh, convex, and 2.
    const uint8_t flags = input.Take<uint8_t>();
    // A position takes 12 bytes, so the claimed count is capped by what is left: 100 bytes allow 8
    // vertices, even if the count says 60000.
    const uint32_t vertexCount = std::min<uint32_t>(input.Take<uint16_t>(), uint32_t(input.size / 12));
    std::vector<Vector3f> positions(vertexCount);
    for (Vector3f& position : positions)
        position = Vector3f(input.Take<float>(), input.Take<float>(), input.Take<float>());

    Mesh* mesh = CreateMeshObject();
    mesh->SetVertices(positions.data(), positions.size());
    // Gives 1 to 4, never 0: a byte of 7 makes 4 submeshes, and an input that has run out makes 1.
    const unsigned submeshes = 1 + input.Take<uint8_t>() % 4;
    mesh->SetSubMeshCount(submeshes, false);
    for (unsigned s = 0; s < submeshes; ++s)
    {
        const int topology = input.Take<uint8_t>() % 6;
        // Capped at two bytes an index. Nothing here keeps the indices below vertexCount;
        // SetTriangles gets them as read.
        const uint32_t count = std::min<uint32_t>(input.Take<uint16_t>(), uint32_t(input.size / 2));
        std::vector<uint16_t> indices(count);
        for (uint16_t& index : indices)
            index = input.Take<uint16_t>();
        mesh->SetTriangles(indices.data(), count, int(s), topology, kSetTriangles16BitIndices);
    }
    mesh->SetIsReadable((flags & 1) == 0);
    const bool convex = (flags & 2) != 0;
    Matrix4x4f transform;
    // The scale may be zero, negative or not finite, and is all zeros once the input has run out.
    transform.SetScale(Vector3f(input.Take<float>(), input.Take<float>(), input.Take<float>()));

    IPhysics& physics = *GetIPhysics();
    if (physics3d::CollisionMesh* made = physics.CreateKitMesh(*mesh, convex, transform, flags >> 4))
    {
        CastAt(made, convex);
        // The release call has to match the kind that was made, here and after both stream reads.
        convex ? physics.ReleaseConvexMesh(made) : physics.ReleaseTriangleMesh(made);
    }
    // The kind is flipped here, so each input cooks the mesh both ways. The stream is deleted only
    // after the mesh made from it has been released.
    MemoryStream* cooked = physics.CookToNewStream(*mesh, !convex);
    if (physics3d::CollisionMesh* made = physics.CreateKitMeshFromStream(!convex, *cooked))
        !convex ? physics.ReleaseConvexMesh(made) : physics.ReleaseTriangleMesh(made);
    physics.DeleteStream(cooked);
    DestroySingleObject(mesh);

    // The rest as a stream that claims to be cooked.
    MemoryStream rest(input.data, static_cast<uint32_t>(input.size));
    if (physics3d::CollisionMesh* made = physics.CreateKitMeshFromStream(convex, rest))
        convex ? physics.ReleaseConvexMesh(made) : physics.ReleaseTriangleMesh(made);
    return 0;
}
