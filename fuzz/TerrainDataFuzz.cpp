// Reads a TerrainData from arbitrary stored bytes (terrain data comes from
// downloaded bundles) and awakes it; when it loads, a terrain showing it is
// culled and drawn for one frame on the recording device, and a terrain
// collider over it is made on the recording physics fake; then the data is
// written back. Data that fails its checks must be refused with an error and
// draw nothing; any crash, leak, sanitizer report or unbounded allocation is a
// finding.
//
// Input: byte 0, bit 0 set: the references the read data leaves empty (splat
// textures, tree prefabs, detail prototypes' textures and game objects) are
// bound to the harness's own objects, so that drawing gets real textures and
// meshes; the rest is the stored bytes.

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainInstanceHandles.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/Terrain/TerrainObjects.h"
#include "TestSupport/Terrain/TerrainWorld.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Harness
{
    terraintest::TerrainWorld world;
    Texture2D* splats[2] = {nullptr, nullptr};
    Texture2D* grass = nullptr;
    GameObject* tree = nullptr;
};

Harness& Start()
{
    SetConsolePrintHook(Quiet);
    // Kept to the end of the program, never destroyed.
    Harness& harness = *new Harness;
    const uint8_t green[4] = {60, 140, 60, 255}, sand[4] = {200, 180, 60, 255}, grass[4] = {90, 210, 70, 255};
    harness.splats[0] = terraintest::CreateSolidTexture(4, green);
    harness.splats[1] = terraintest::CreateSolidTexture(4, sand);
    harness.grass = terraintest::CreateSolidTexture(4, grass);
    Material* bark = Material::CreateMaterial(*harness.world.FindShader("Test/Tree Flat Color"), 0);
    harness.tree = terraintest::CreatePrefab("Tree", terraintest::CreateBoxMesh(Vector3f(0, 1, 0), Vector3f(1, 1, 1)),
                                             bark, 0.5f, 2.0f);
    return harness;
}

void BindEmptyReferences(TerrainData& data, const Harness& harness)
{
    std::vector<SplatPrototype>& splats = data.GetSplatDatabase().GetSplatPrototypes();
    for (size_t i = 0; i < splats.size(); ++i)
        if (splats[i].texture.Get() == nullptr)
            splats[i].texture = PPtr<Texture2D>(harness.splats[i % 2]);
    for (TreePrototype& prototype : data.GetTreeDatabase().GetTreePrototypes())
        if (prototype.prefab.Get() == nullptr)
            prototype.prefab = PPtr<GameObject>(harness.tree);
    for (DetailPrototype& prototype : data.GetDetailDatabase().GetDetailPrototypes())
    {
        if (prototype.prototypeTexture.Get() == nullptr)
            prototype.prototypeTexture = PPtr<Texture2D>(harness.grass);
        if (prototype.prototype.Get() == nullptr)
            prototype.prototype = PPtr<GameObject>(harness.tree);
    }
}

void ShowAndCollide(TerrainData& data, Harness& harness)
{
    GameObject& terrainObject = CreateGameObjectWithComponents("Terrain", {"Transform"});
    void* handle = CreateTerrainInstanceHandle(&terrainObject);
    if (TerrainInstance* terrain = ResolveTerrainInstanceHandle(handle))
    {
        terrain->SetTerrainData(PPtr<TerrainData>(&data));
        terrain->OnEnable();
    }
    const Vector3f size = data.GetHeightmap().GetSize();
    Camera& camera = harness.world.MakeCamera(Vector3f(size.x * 0.5f, size.y + 20.0f, -0.25f * size.z),
                                              Vector3f(40, 0, 0));
    harness.world.CullAndDraw(camera);

    GameObject& colliderObject = CreateGameObjectWithComponents("Ground", {"Transform", "TerrainCollider"});
    if (TerrainCollider* collider =
            static_cast<TerrainCollider*>(colliderObject.QueryComponentExactClass(TerrainCollider::kClassID)))
        collider->SetTerrainData(PPtr<TerrainData>(&data));

    DestroyGameObjectHierarchy(colliderObject);
    DestroyGameObjectHierarchy(*camera.GetGameObjectPtr());
    DestroyTerrainInstanceHandle(handle);
    DestroyGameObjectHierarchy(terrainObject);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static Harness& harness = Start();
    if (size < 1)
        return 0;
    TerrainData* data = static_cast<TerrainData*>(
        Object::CreateByClassID(TerrainData::kClassID, 0, kMemTerrain, kCreateObjectDefault));
    data->Reset();
    const std::vector<uint8_t> stored(bytes + 1, bytes + size);
    ReadObjectFromVector(*data, stored, 0);
    if ((bytes[0] & 1) != 0)
        BindEmptyReferences(*data, harness);
    data->AwakeFromLoad(kDefaultAwakeFromLoad);
    if (data->IsUsable())
        ShowAndCollide(*data, harness);
    std::vector<uint8_t> written;
    WriteObjectToVector(*data, written, 0);
    DestroySingleObject(data);
    harness.world.device.calls.clear();
    return 0;
}
