/*
 * Builds engine objects for terrain tests out of procedural data. Plain descriptions go to the
 * generators in proceduralterrain, and the heights, pixels or shader text they return are loaded
 * into newly created objects. Pointers are returned raw and nothing here keeps track of them;
 * DestroyPrefab() undoes CreatePrefab().
 */
#include "TestSupport/Terrain/TerrainObjects.h"

#include <cstring>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

namespace terraintest
{
void SetHeightmap(TerrainData& terrainData, const proceduralterrain::HeightmapData& heightmap)
{
    Heightmap& target = terrainData.GetHeightmap();
    target.SetSamples(heightmap.levels, heightmap.heights,
                      Vector3f(heightmap.scale[0], heightmap.scale[1], heightmap.scale[2]));
    // The call needs a list to fill, but its contents are not used: what matters is that the
    // patches are brought up to date with the new samples.
    std::vector<int> recomputed;
    target.RecomputeInvalidPatches(recomputed);
}

TerrainData* CreateTerrainData(const proceduralterrain::HeightmapData& heightmap, const char* name)
{
    TerrainData* terrainData = static_cast<TerrainData*>(
        Object::CreateByClassID(kTerrainDataClassID, 0, kMemTerrain, kCreateObjectDefault));
    terrainData->Reset();
    terrainData->SetName(name);
    SetHeightmap(*terrainData, heightmap);
    return terrainData;
}

// Only fills a spec and returns plain data, so no engine object is made. Fields of the spec not
// set here keep their defaults.
proceduralterrain::HeightmapData MakeHeightmap(int levels, proceduralterrain::HeightShape shape, int16_t low,
                                             int16_t high, const Vector3f& scale)
{
    proceduralterrain::HeightmapSpec spec;
    spec.levels = levels;
    spec.shape = shape;
    spec.low = low;
    spec.high = high;
    spec.scale[0] = scale.x;
    spec.scale[1] = scale.y;
    spec.scale[2] = scale.z;
    return proceduralterrain::MakeHeightmap(spec);
}

Texture2D* CreateSolidTexture(int size, const uint8_t rgba[4], bool argb)
{
    Texture2D* texture = CreateTexture2DObject(kCreatedAwakeFromLoad, kMemTexture);
    texture->InitTexture(size, size, argb ? kTexFormatARGB32 : kTexFormatRGBA32, kTextureInitMipMaps, 1, 0);
    // The argb flag must choose the same byte order here as in the texture format above, or the
    // channels would be swapped.
    const std::vector<uint8_t> pixels = proceduralterrain::MakeSolidImage(size, size, rgba, argb);
    std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());
    texture->UpdateImageData();
    return texture;
}

Texture2D* CreateAlphaMap(const proceduralterrain::AlphaMapSpec& spec)
{
    Texture2D* texture = CreateTexture2DObject(kCreatedAwakeFromLoad, kMemTexture);
    texture->InitTexture(spec.resolution, spec.resolution, kTexFormatARGB32, kTextureInitMipMaps, 1, 0);
    const std::vector<uint8_t> rgba = proceduralterrain::MakeAlphaMapRGBA(spec);
    uint8_t* pixels = texture->GetRawImageData();
    // Moves alpha from last to first in each four-byte texel, as ARGB32 stores it: RGBA 10, 20,
    // 30, 40 becomes 40, 10, 20, 30.
    for (size_t t = 0; t < rgba.size() / 4; ++t)
    {
        pixels[4 * t] = rgba[4 * t + 3];
        pixels[4 * t + 1] = rgba[4 * t];
        pixels[4 * t + 2] = rgba[4 * t + 1];
        pixels[4 * t + 3] = rgba[4 * t + 2];
    }
    texture->UpdateImageData();
    return texture;
}

Shader* CreateShaderFromText(const std::string& text)
{
    Shader* shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(text);
    return shader;
}

Shader* CreateTerrainTestShader(const std::string& name)
{
    return CreateShaderFromText(proceduralterrain::TerrainShaderText(name));
}

// The box reaches e to either side of c, so its full size is twice e.
Mesh* CreateBoxMesh(const Vector3f& c, const Vector3f& e)
{
    std::vector<Vector3f> corners;
    // The bits of k choose the side on each axis: 1 for x, 2 for y, 4 for z. With c at the origin
    // and e = (1, 2, 3), corner 5 (bits 1 and 4) is (1, -2, 3).
    for (int k = 0; k < 8; ++k)
        corners.push_back(Vector3f(c.x + ((k & 1) ? e.x : -e.x), c.y + ((k & 2) ? e.y : -e.y),
                                   c.z + ((k & 4) ? e.z : -e.z)));
    // Six indices make a face, in the order low z, high z, low y, high y, low x, high x. For a
    // triangle a, b, c the cross product of b - a and c - a points out of the box; keep that
    // winding when changing an index. Faces share the eight corners, so a vertex cannot carry data
    // of one face alone.
    const uint16_t indices[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    Mesh* mesh = CreateMeshObject();
    mesh->SetVertices(corners.data(), corners.size());
    mesh->SetTriangles(indices, 36, 0, 0, kSetTriangles16BitIndices);
    // Comes after the vertices are set, since the bounds are computed from them.
    mesh->RecalculateBounds();
    return mesh;
}

GameObject* CreatePrefab(const char* name, Mesh* mesh, Material* material, float capsuleRadius, float capsuleHeight)
{
    // The mesh filter and mesh renderer named here are the ones fetched below; the renderer is
    // looked up by its base class.
    GameObject& prefab = CreateGameObjectWithHideFlags(name, false, 0, {"Transform", "MeshFilter", "MeshRenderer"});
    static_cast<MeshFilter*>(prefab.QueryComponentDerivedFrom(kMeshFilterClassID))->SetSharedMesh(PPtr<Mesh>(mesh));
    Renderer* renderer = static_cast<Renderer*>(prefab.QueryComponentDerivedFrom(kRendererClassID));
    renderer->SetMaterialCount(1);
    // Without a material the one slot still exists and holds instance ID 0.
    renderer->SetMaterial(material != nullptr ? material->GetInstanceID() : 0, 0);
    // A radius of zero or less means no collider, and capsuleHeight is then ignored.
    if (capsuleRadius > 0.0f)
    {
        std::string error;
        CapsuleCollider* capsule = static_cast<CapsuleCollider*>(AddComponentByName(prefab, "CapsuleCollider", &error));
        capsule->SetRadius(capsuleRadius);
        capsule->SetHeight(capsuleHeight);
    }
    return &prefab;
}

void DestroyPrefab(GameObject* prefab)
{
    if (prefab != nullptr)
        DestroyGameObjectHierarchy(*prefab);
}
}  // namespace terraintest
