/*
 * Turns a terrain's detail prototypes into small meshes that share one texture atlas, and keeps
 * the square grid of detail patches with their object counts. RefreshPrototypes rebuilds the
 * meshes with their own UVs, then maps those UVs into the atlas rectangles, so the mapping must
 * run once per rebuild. The atlas is packed either there or earlier by BuildAtlasOnLoadingThread;
 * an atlas with instance ID 0 marks the second case, and m_AtlasRects carries its rectangles over.
 * m_IsPrototypesDirty tells that a refresh is due.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <algorithm>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureAtlas.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHideFlags.h"

namespace detaildatabase_detail
{
constexpr int kMaxAtlasSize = 2048;

// An emptied prototype keeps its place in the list, so prototypes, textures and atlas rectangles
// still match by index.
void EmptyMesh(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

// The prototype game object's single-material mesh; false when it has none.
bool CopyPrototypeMesh(DetailPrototype& prototype, GameObject& gameObject, Texture2D*& texture)
{
    // A prototype gets a single atlas rectangle, so a renderer with no material or with several is
    // refused.
    Renderer* renderer = static_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(kRendererClassID));
    if (renderer == nullptr || renderer->GetMaterialCount() != 1)
        return false;
    Material* material = CastResolvedObject<Material>(ResolveInstanceID(renderer->GetMaterial(0)));
    MeshFilter* filter = static_cast<MeshFilter*>(gameObject.QueryComponentDerivedFrom(kMeshFilterClassID));
    Mesh* mesh = filter != nullptr ? filter->GetSharedMeshPPtr().Get() : nullptr;
    if (material == nullptr || mesh == nullptr)
        return false;
    mesh->GetVertices(prototype.vertices);
    const size_t count = prototype.vertices.size();
    const VertexData& data = mesh->GetVertexData();
    // White is the default; the mesh's colours replace it only when they are stored in the packed
    // colour format read below.
    prototype.colors.assign(count, ColorRGBA32(255, 255, 255, 255));
    if (data.HasChannel(kVertexChannelColor) && data.GetChannel(kVertexChannelColor).format == kChannelFormatColor)
    {
        const StrideIterator colors = data.MakeChannelIterator(kVertexChannelColor);
        for (size_t i = 0; i < count; ++i)
            prototype.colors[i] = *reinterpret_cast<const ColorRGBA32*>(colors.pointer + i * size_t(colors.stride));
    }
    // Normals point up unless the mesh has them as floats.
    prototype.normals.assign(count, Vector3f(0.0f, 1.0f, 0.0f));
    if (data.HasChannel(kVertexChannelNormal) && data.GetChannel(kVertexChannelNormal).format == kChannelFormatFloat)
    {
        const StrideIterator normals = data.MakeChannelIterator(kVertexChannelNormal);
        for (size_t i = 0; i < count; ++i)
            prototype.normals[i] = Vector3f(reinterpret_cast<const float*>(normals.pointer + i * size_t(normals.stride)));
    }
    mesh->GetUV(0, prototype.uvs);
    std::vector<uint32_t> triangles;
    mesh->GetAllTriangles(triangles);
    prototype.triangles.clear();
    // An index beyond the vertices is dropped here and makes the size check below fail: with 5 of
    // 6 indices kept, the whole mesh is refused instead of drawn with a gap. By then the prototype
    // is partly filled, so the caller has to empty it.
    for (uint32_t index : triangles)
        if (index < count)
            prototype.triangles.push_back(uint16_t(index));
    if (prototype.vertices.empty() || prototype.uvs.size() != count || prototype.triangles.size() != triangles.size() ||
        prototype.triangles.empty())
        return false;
    static const FastPropertyName kMainTex = Tintforge::GetPropertyID("_MainTex");
    // The result is true whatever the texture turns out to be, so a mesh can be kept without one.
    texture = CastResolvedObject<Texture2D>(material->GetTexture(kMainTex));
    return true;
}

void MakeQuad(DetailPrototype& prototype)
{
    // A quad of size 1 x 1 with its origin at the middle of the bottom edge. The two triangles
    // share the diagonal from corner 0 to corner 2.
    prototype.vertices = {Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0), Vector3f(0.5f, 0, 0)};
    // The bottom edge fades out (alpha 0), the top is opaque.
    prototype.colors = {ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255),
                        ColorRGBA32(255, 255, 255, 255), ColorRGBA32(160, 160, 160, 0)};
    prototype.uvs = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    prototype.triangles = {0, 1, 2, 2, 3, 0};
}

// The atlas has one colour space for all its textures, so a single texture with a non-zero one
// decides for the rest.
int StoredColorSpace(const std::vector<Texture2D*>& textures)
{
    for (Texture2D* texture : textures)
        if (texture != nullptr && texture->GetStoredColorSpace() != 0)
            return 1;
    return 0;
}
}  // namespace detaildatabase_detail

using namespace detaildatabase_detail;

DetailDatabase::DetailDatabase(TerrainData* owner, TreeDatabase* trees) : m_Owner(owner), m_TreeDatabase(trees) {}

DetailDatabase::~DetailDatabase()
{
    DestroyAtlas();
}

void DetailDatabase::DestroyAtlas()
{
    if (m_Atlas == nullptr)
        return;
    // An atlas with ID 0 was never registered as an object and is freed directly; a registered one
    // goes through the object system.
    if (m_Atlas->GetInstanceID() == 0)
        DeleteObjectMemory(m_Atlas);
    else
        DestroySingleObject(m_Atlas);
    // RefreshPrototypes takes null as the sign to create a new atlas.
    m_Atlas = nullptr;
}

void DetailDatabase::RefreshPrototypesIfDirty()
{
    if (m_IsPrototypesDirty)
        RefreshPrototypes();
}

void DetailDatabase::UpdatePrototypeMeshes(std::vector<Texture2D*>& textures)
{
    // One slot per prototype, null where there is no texture, so that rectangle i belongs to
    // prototype i.
    textures.assign(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        GameObject* gameObject = prototype.usePrototypeMesh != 0 ? prototype.prototype.Get() : nullptr;
        if (gameObject != nullptr)
        {
            if (!CopyPrototypeMesh(prototype, *gameObject, textures[i]))
            {
                EmptyMesh(prototype);
                textures[i] = nullptr;
            }
            continue;
        }
        Texture2D* texture = prototype.prototypeTexture.Get();
        // A prototype that asks for a mesh but has no game object ends up empty; it does not fall
        // back to the textured quad.
        if (prototype.usePrototypeMesh != 0 || texture == nullptr)
        {
            EmptyMesh(prototype);
            continue;
        }
        MakeQuad(prototype);
        textures[i] = texture;
    }
}

void DetailDatabase::MapPrototypeUVs(const std::vector<Rectf>& rects)
{
    // With a rectangle at (0.5, 0) of size 0.25 x 0.5, the UV (1, 1) becomes (0.75, 0.5). The UVs
    // are changed in place, so a second pass would shrink them again. Prototypes beyond the last
    // rectangle keep their own UVs.
    for (size_t i = 0; i < m_DetailPrototypes.size() && i < rects.size(); ++i)
        for (Vector2f& uv : m_DetailPrototypes[i].uvs)
            uv = Vector2f(rects[i].x + rects[i].width * uv.x, rects[i].y + rects[i].height * uv.y);
}

void DetailDatabase::SetAtlasColorSpace(const std::vector<Texture2D*>& textures)
{
    m_Atlas->SetStoredColorSpaceNoApply(StoredColorSpace(textures));
}

void DetailDatabase::RefreshPrototypes()
{
    std::vector<Texture2D*> textures;
    UpdatePrototypeMeshes(textures);
    if (m_Atlas != nullptr && m_Atlas->GetInstanceID() == 0)
    {
        // Packed on the loading thread: finished here.
        Object::AllocateInstanceID(m_Atlas);
        // The atlas now has an ID, so the next refresh takes the path below and packs again into
        // the same texture.
        m_Atlas->SetHideFlags(kTerrainHideAndDontSave);
        m_Atlas->SetWrapMode(kTexWrapClamp);
        // These rectangles follow the order of m_PreloadTextureAtlasData, which must therefore
        // match the order of the prototypes.
        MapPrototypeUVs(m_AtlasRects);
        m_Atlas->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_IsPrototypesDirty = false;
        return;
    }
    // The atlas object is created once; later refreshes pack into it again.
    if (m_Atlas == nullptr)
    {
        m_Atlas = CreateTexture2DObject(kCreatedAwakeFromLoad, kMemTerrain);
        m_Atlas->SetHideFlags(kTerrainHideAndDontSave);
        m_Atlas->InitTexture(2, 2, kTexFormatARGB32, kTextureInitMipMaps, 1, 0);
        m_Atlas->SetWrapMode(kTexWrapClamp);
    }
    SetAtlasColorSpace(textures);
    std::vector<Rectf> rects(textures.size());
    PackTextureAtlas(m_Atlas, kMaxAtlasSize, int(textures.size()), textures.data(), rects.data(), 0, true, false);
    MapPrototypeUVs(rects);
    m_IsPrototypesDirty = false;
}

void DetailDatabase::BuildAtlasOnLoadingThread()
{
    if (m_PreloadTextureAtlasData.empty())
        return;
    std::vector<Texture2D*> textures;
    for (const PPtr<Texture2D>& reference : m_PreloadTextureAtlasData)
    {
        Texture2D* texture = CastResolvedObject<Texture2D>(InstanceIDToObjectThreadSafe(reference.GetInstanceID()));
        // One unresolved texture gives up the whole preload, since leaving it out would shift the
        // rectangles after it. This happens before DestroyAtlas, so an existing atlas survives.
        if (texture == nullptr)
            return;
        textures.push_back(texture);
    }
    DestroyAtlas();
    // Not queued for the main thread's upload while its pixels are still being packed:
    // it is uploaded when RefreshPrototypes registers it.
    m_Atlas = NewObjectOfClass<Texture2D>(kMemTerrain);
    m_Atlas->Reset();
    // Kept in a member because the UVs are mapped only later, in RefreshPrototypes; sized first
    // because the packer writes through the raw pointer.
    m_AtlasRects.assign(textures.size(), Rectf());
    SetAtlasColorSpace(textures);
    PackTextureAtlas(m_Atlas, kMaxAtlasSize, int(textures.size()), textures.data(), m_AtlasRects.data(), 0, false,
                     false);
}

bool DetailDatabase::IsPatchEmpty(int x, int z) const
{
    // Patches are stored row by row: with 4 patches a side, (1, 2) is at 1 + 2 * 4 = 9. An index
    // past the end reads as empty here, and as not dirty in IsPatchDirty.
    const size_t index = size_t(x) + size_t(z) * size_t(m_PatchCount);
    return index >= m_Patches.size() || m_Patches[index].numberOfObjects.empty();
}

bool DetailDatabase::IsPatchDirty(int x, int z) const
{
    const size_t index = size_t(x) + size_t(z) * size_t(m_PatchCount);
    return index < m_Patches.size() && m_Patches[index].dirty;
}

void DetailDatabase::SetPatchLayout(int patchCount, int patchSamples)
{
    m_PatchCount = patchCount;
    m_PatchSamples = patchSamples;
    // Replaces all patches with fresh ones, so counts and layers held before are lost.
    m_Patches.assign(size_t(patchCount) * size_t(patchCount), DetailPatch());
}

bool DetailDatabase::Validate(const char*& problem) const
{
    // The range is checked first because the size check alone could be fooled: size_t(-2) *
    // size_t(-2) wraps to 4 and would match four patches. The problem text is set only on failure.
    if (m_PatchCount < 0 || m_PatchSamples < 1 || m_PatchSamples > kMaxPatchSamples)
        problem = "the detail patch count or sample count is out of range";
    else if (m_Patches.size() != size_t(m_PatchCount) * size_t(m_PatchCount))
        problem = "the detail patches do not fill the patch grid";
    else
    {
        // The counts hold one full grid of samples per layer: 8 samples a side and 3 layers need
        // 64 * 3 = 192.
        const size_t cells = size_t(m_PatchSamples) * size_t(m_PatchSamples);
        for (const DetailPatch& patch : m_Patches)
        {
            // A patch without counts is valid whatever layers it names; IsPatchEmpty treats it as
            // empty.
            if (!patch.numberOfObjects.empty() && patch.numberOfObjects.size() != patch.layerIndices.size() * cells)
            {
                problem = "a detail patch holds another number of counts than its layers and samples need";
                return false;
            }
            for (uint8_t layer : patch.layerIndices)
                if (layer >= m_DetailPrototypes.size())
                {
                    problem = "a detail patch names a detail prototype that does not exist";
                    return false;
                }
        }
        return true;
    }
    return false;
}

void DetailDatabase::Clear()
{
    m_Patches.clear();
    m_DetailPrototypes.clear();
    m_PatchCount = 0;
    // Not 0, because Validate refuses a sample count below 1.
    m_PatchSamples = 8;
    m_RandomRotations.clear();
    m_PreloadTextureAtlasData.clear();
    m_AtlasRects.clear();
    // The atlas object itself is kept, so its contents are out of date until the next refresh.
    m_IsPrototypesDirty = true;
}
