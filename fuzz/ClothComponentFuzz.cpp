// Feeds arbitrary bytes to an interactive cloth on the recording kit: the
// first byte chooses how its mesh is made (from the bytes through the mesh's
// setters, with any positions, indices and topology, or from the mesh's own
// stored form) and whether the cloth tears; then come the mesh bytes and the
// cloth's stored fields. The cloth is made, stepped, torn by hand on the kit
// and re-created. No cloth bytes leave the cloth's defaults. Any crash or
// sanitizer report is a finding.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace
{
int QuietCloth(int, const char*, va_list)
{
    return 0;
}

PhysicsManager* StartCloth()
{
    SetMainThreadID();
    SetConsolePrintHook(QuietCloth);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterMeshClasses();
    RegisterPhysicsClasses();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    physics3d::SetPhysicsSDKFactory(physics3d::FakePhysicsSDK::Create);
    physics3d::SetCookingFactory(physics3d::FakeCooking::Create);
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    PhysicsManager* manager = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
    SetManagerInContext(ManagerContext::kPhysicsManager, manager);
    return manager;
}

// The object's own stored prefix, then the fuzzed bytes in place of its fields.
void ReadClothFields(Object& object, size_t prefixSize, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> stored;
    MemoryCacheWriter sink(stored);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().Init(sink);
    object.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    stored.resize(std::min(prefixSize, stored.size()));
    stored.insert(stored.end(), data, data + size);
    MemoryCacheReader source(stored);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, stored.size());
    object.TransferRead(reader);
}

// Positions as floats of the bytes, 16-bit indices, a topology of one byte.
void FillMeshFromBytes(Mesh& mesh, const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const int topology = (data[0] & 0x0F) % 6;
    const size_t vertexCount = std::min<size_t>(data[1], (size - 2) / 12);
    std::vector<Vector3f> positions(vertexCount);
    if (vertexCount > 0)
        std::memcpy(positions.data(), data + 2, vertexCount * 12);
    const uint8_t* rest = data + 2 + vertexCount * 12;
    const size_t restSize = size - 2 - vertexCount * 12;
    std::vector<int32_t> indices(restSize / 2);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = int32_t(rest[2 * i] | (rest[2 * i + 1] << 8));
    mesh.SetVertices(positions.data(), positions.size());
    if ((data[0] & 0x40) != 0)
    {
        std::vector<Vector3f> normals(vertexCount, Vector3f(0, 0, 1));
        mesh.SetNormals(normals.data(), normals.size());
    }
    if (!indices.empty())
        mesh.SetTrianglesInt32(indices.data(), int(indices.size()), 0, MeshTopology(topology));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PhysicsManager* manager = StartCloth();
    if (size < 3)
        return 0;
    const uint8_t mode = data[0];
    const size_t meshSize = std::min<size_t>(size - 3, size_t(data[1] | (data[2] << 8)));
    const uint8_t* meshBytes = data + 3;
    const uint8_t* clothBytes = meshBytes + meshSize;
    const size_t clothSize = size - 3 - meshSize;

    Mesh* mesh = CreateMeshObject();
    if ((mode & 1) != 0)
        ReadClothFields(*mesh, 0, meshBytes, meshSize);
    else
        FillMeshFromBytes(*mesh, meshBytes, meshSize);
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);

    GameObject& banner = CreateGameObjectWithComponents("banner", {"Transform"});
    auto* cloth = static_cast<InteractiveCloth*>(AddComponentByName(banner, "InteractiveCloth", nullptr));
    constexpr size_t kGameObjectReferenceSize = 8;
    // Without stored fields the cloth keeps its defaults.
    if (clothSize > 0)
        ReadClothFields(*cloth, kGameObjectReferenceSize, clothBytes, clothSize);
    cloth->SetMesh(mesh);
    if ((mode & 2) != 0)
        cloth->SetTearFactor(0.5f);
    cloth->AwakeFromLoad(kDefaultAwakeFromLoad);

    for (int step = 0; step < 3; ++step)
    {
        cloth->FixedUpdate();
        manager->FixedUpdate(0.02f);
        if (auto* kit = static_cast<physics3d::FakeCloth*>(cloth->GetKitCloth()))
        {
            const uint32_t particles = kit->getNbParticles();
            if (particles > 2)
                kit->TearForTest(mode % particles, (mode + 1) % particles, (mode + 2) % particles);
        }
        cloth->UpdateTornVertices();
    }
    cloth->SetTearFactor((mode & 4) != 0 ? 0.0f : 0.3f);
    cloth->CreateCloth();

    DestroyGameObjectHierarchy(banner);
    DestroySingleObject(mesh);
    return 0;
}
