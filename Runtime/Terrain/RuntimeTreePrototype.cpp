/*
 * Turns a tree prefab into the data for drawing it as a mesh and as a billboard. Set checks the
 * prefab, mesh, renderer and materials, gives the per-material vectors one slot per material, lets
 * SetupMaterial fill each slot, and then derives the size figures from the mesh bounds. The struct
 * owns the material copies: moving hands them over, and DestroyMaterials, run by the destructor
 * and by move assignment, destroys them.
 */
#include "Runtime/Terrain/RuntimeTreePrototype.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHideFlags.h"

namespace runtimetreeprototype_detail
{

void DestroyAll(std::vector<Material*>& materials)
{
    // The loop takes each slot by reference so that it can null it; a second call then finds no
    // stale pointer, and the vector keeps its length.
    for (Material*& material : materials)
    {
        DestroySingleObject(material);
        material = nullptr;
    }
}
}  // namespace runtimetreeprototype_detail

using namespace runtimetreeprototype_detail;

RuntimeTreePrototype::~RuntimeTreePrototype()
{
    DestroyMaterials();
}

// The members start from their defaults, so the assignment finds empty material vectors and has
// nothing of its own to destroy.
RuntimeTreePrototype::RuntimeTreePrototype(RuntimeTreePrototype&& other) noexcept
{
    *this = std::move(other);
}

RuntimeTreePrototype& RuntimeTreePrototype::operator=(RuntimeTreePrototype&& other) noexcept
{
    if (this == &other)
        return *this;
    // This must come before the vector moves, which would drop the raw pointers without destroying
    // the materials behind them.
    DestroyMaterials();
    prefab = other.prefab;
    mesh = other.mesh;
    inverseAlphaCutoff = std::move(other.inverseAlphaCutoff);
    materials = std::move(other.materials);
    originalMaterialColors = std::move(other.originalMaterialColors);
    imposterMaterials = std::move(other.imposterMaterials);
    // Clearing makes sure the source's destructor can't destroy materials that now belong here.
    other.materials.clear();
    other.imposterMaterials.clear();
    treeVisibleHeight = other.treeVisibleHeight;
    treeHeight = other.treeHeight;
    treeWidth = other.treeWidth;
    treeAspectRatio = other.treeAspectRatio;
    bounds = other.bounds;
    bendFactor = other.bendFactor;
    return *this;
}

void RuntimeTreePrototype::DestroyMaterials()
{
    DestroyAll(materials);
    DestroyAll(imposterMaterials);
}

void RuntimeTreePrototype::Set(PPtr<GameObject> prototypePrefab, const TerrainData& owner, float bend)
{
    prefab = prototypePrefab;
    GameObject* gameObject = prefab.Get();
    if (gameObject == nullptr)
    {
        ErrorStringObject(FormatString("A tree couldn't be loaded because the prefab is missing.\nPlease select any "
                                       "instance of the %s asset in a scene and make it reference only tree prefabs "
                                       "that exist.",
                                       owner.GetName()),
                          owner.GetInstanceID());
        return;
    }
    const std::string name = gameObject->GetName();
    MeshFilter* filter = static_cast<MeshFilter*>(gameObject->QueryComponentDerivedFrom(kMeshFilterClassID));
    Renderer* renderer = static_cast<Renderer*>(gameObject->QueryComponentDerivedFrom(kRendererClassID));
    Mesh* prefabMesh = filter != nullptr ? filter->GetSharedMeshPPtr().Get() : nullptr;
    if (prefabMesh == nullptr || renderer == nullptr)
    {
        WarningStringObject("The tree " + name + " couldn't be instanced because the prefab contains no valid mesh renderer",
                            gameObject->GetInstanceID());
        return;
    }
    mesh = PPtr<Mesh>(prefabMesh);
    const int count = renderer->GetMaterialCount();
    // Every material is resolved once before any slot is sized, so a missing one ends the call
    // before a copy is made, and the second loop can dereference its result.
    for (int i = 0; i < count; ++i)
        if (CastResolvedObject<Material>(ResolveInstanceID(renderer->GetMaterial(i))) == nullptr)
        {
            WarningStringObject("The tree " + name + " couldn't be instanced because one of the materials is missing",
                                gameObject->GetInstanceID());
            return;
        }
    inverseAlphaCutoff.assign(size_t(count), 1.0f);
    materials.assign(size_t(count), nullptr);
    originalMaterialColors.assign(size_t(count), ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    imposterMaterials.assign(size_t(count), nullptr);
    for (int i = 0; i < count; ++i)
    {
        Material* material = CastResolvedObject<Material>(ResolveInstanceID(renderer->GetMaterial(i)));
        if (!SetupMaterial(i, *material))
            WarningStringObject("The tree " + name +
                                    " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will "
                                    "not work correctly.",
                                gameObject->GetInstanceID());
    }
    bounds = prefabMesh->GetBounds();
    const Vector3f& c = bounds.center;
    const Vector3f& e = bounds.extents;
    // With a centre of (1, 4, 0) and extents of (2, 5, 2), the visible height is 10 but the top is
    // at 9, as the mesh reaches 1 below its origin. The width takes the farthest side from the
    // origin in x or z, here 3, so it is 1.9 * 3 = 5.7 and the aspect ratio 0.57.
    treeVisibleHeight = 2.0f * e.y;
    treeHeight = c.y + e.y;
    treeWidth = 1.9f * std::max(std::max(std::fabs(c.x - e.x), std::fabs(c.x + e.x)),
                                std::max(std::fabs(c.z - e.z), std::fabs(c.z + e.z)));
    treeAspectRatio = treeWidth / (2.0f * e.y);
    bendFactor = bend;
}

bool RuntimeTreePrototype::SetupMaterial(int index, Material& material)
{
    // An index outside the slots returns true, so the caller doesn't take it for a missing
    // billboard shader.
    if (index < 0 || size_t(index) >= materials.size())
        return true;
    const size_t i = size_t(index);
    static const FastPropertyName kColor = Tintforge::GetPropertyID("_Color");
    static const FastPropertyName kCutoff = Tintforge::GetPropertyID("_Cutoff");
    static const FastPropertyName kHalfOverCutoff = Tintforge::GetPropertyID("_HalfOverCutoff");
    static const FastPropertyName kBendTree = Tintforge::GetPropertyID("_TerrainEngineBendTree");
    originalMaterialColors[i] = material.HasProperty(kColor) ? material.GetColor(kColor) : ColorRGBA(1, 1, 1, 1);
    // A cutoff of 0.25 gives 2; a cutoff of 0.5 gives 1, the same as a material without the
    // property.
    inverseAlphaCutoff[i] = material.HasProperty(kCutoff) ? 0.5f / material.GetFloat(kCutoff) : 1.0f;
    // The slot may hold copies from an earlier call, which have to go before their pointers are
    // overwritten.
    DestroySingleObject(materials[i]);
    DestroySingleObject(imposterMaterials[i]);
    materials[i] = Material::CreateCopy(material, kTerrainHideAndDontSave);
    imposterMaterials[i] = Material::CreateCopy(material, kTerrainHideAndDontSave);
    Shader* shader = materials[i]->GetShader();
    Shader* billboardShader = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    // On this path both copies stay in the slot and the imposter copy keeps the source material's
    // shader; Set only warns about it.
    if (billboardShader == nullptr)
        return false;
    Material& imposter = *imposterMaterials[i];
    imposter.SetShader(billboardShader);
    imposter.SetColor(kColor, originalMaterialColors[i]);
    imposter.SetFloat(kHalfOverCutoff, inverseAlphaCutoff[i]);
    Matrix4x4f identity;
    identity.SetIdentity();
    imposter.SetMatrix(kBendTree, identity.GetPtr());
    return true;
}
