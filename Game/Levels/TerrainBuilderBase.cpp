/*
 * Gives the terrain builders access to the terrain's data and manages the three child objects that
 * carry the meshes. No child is cached: each is looked up by name under the terrain's transform
 * when needed, so the names tie the steps together. EnsureComponents creates missing children
 * before adding to them, and must have run, or at least EnsureChildren, before
 * ResetChildTransforms. Repeating the Ensure methods is harmless, since they add only what is
 * absent.
 */
#include "Game/Levels/TerrainBuilderBase.h"

#include "Game/Framework/ComponentUtil.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/RendererMaterials.h"
#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainMarker.h"
#include "ScriptApi/Physics/MeshCollider.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

MANAGED_REGISTER(Game::TerrainBuilderBase, Game::kGameImage, "", "TerrainBuilderBase")
{
    MANAGED_FIELD(terrain).Private();
    MANAGED_METHOD(GetTerrain);
    MANAGED_METHOD(GetTerrainTransform);
    MANAGED_METHOD(GetNodes);
    MANAGED_METHOD(GetLayers);
    MANAGED_METHOD(GetBoundsHelper);
    MANAGED_METHOD(EnsureChildren);
    MANAGED_METHOD(EnsureComponents);
    MANAGED_METHOD(ResetChildTransforms);
    MANAGED_METHOD(DestroyChildren);
    MANAGED_METHOD(DestroyMeshAndMaterials);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

namespace
{
// Creation, transform reset and destruction all walk this list, so a new kind of child has to be
// added here to take part in them.
const char* const kChildNames[] = {TerrainConstants::fillChildName, TerrainConstants::surfaceChildName,
                                   TerrainConstants::colliderChildName};
}  // namespace

TerrainBuilderBase::TerrainBuilderBase(Ref<Terrain2D> terrain_) : terrain(std::move(terrain_)) {}
Ref<Terrain2D> TerrainBuilderBase::GetTerrain() { return terrain; }
Ref<Transform> TerrainBuilderBase::GetTerrainTransform() { return terrain->get_transform(); }
// This and the getters beside it read the terrain on each call, so a list or helper replaced there
// is picked up at once.
Ref<TerrainBuilderBase::NodeList> TerrainBuilderBase::GetNodes() { return terrain->nodes; }
Ref<managed::List<Ref<TerrainTextureLayer>>> TerrainBuilderBase::GetLayers() { return terrain->layers; }
Ref<TerrainBoundsHelper> TerrainBuilderBase::GetBoundsHelper() { return terrain->boundsHelper; }

// Null when the terrain has no child of that name; callers that use the result unchecked rely on
// EnsureChildren having run.
Ref<GameObject> TerrainBuilderBase::FindChild(const char* name)
{
    Ref<Transform> child = GetTerrainTransform()->Find(String::FromUtf8(name));
    return child ? child->get_gameObject() : Ref<GameObject>();
}

void TerrainBuilderBase::EnsureChildren()
{
    Ref<Transform> parent = GetTerrainTransform();
    for (const char* name : kChildNames)
    {
        if (parent->Find(String::FromUtf8(name)))
            continue;
        Ref<GameObject> child = GameObject::Create(String::FromUtf8(name));
        // Only the parent is set here; the local position, rotation and scale are left to
        // ResetChildTransforms.
        child->get_transform()->set_parent(parent);
    }
}

void TerrainBuilderBase::EnsureMeshChild(const char* name)
{
    Ref<GameObject> child = FindChild(name);
    Ref<ZelvoEngine::MeshFilter> filter = ComponentUtil::GetOrAdd<ZelvoEngine::MeshFilter>(child);
    // A mesh already on the filter is kept, so a stored one survives and is not replaced by an
    // empty mesh.
    if (!filter->get_sharedMesh())
    {
        Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
        mesh->set_name(child->get_name());
        filter->set_sharedMesh(mesh);
    }
    ComponentUtil::GetOrAdd<ZelvoEngine::MeshRenderer>(child);
    ComponentUtil::GetOrAdd<TerrainMarker>(child);
}

void TerrainBuilderBase::EnsureComponents()
{
    EnsureChildren();
    EnsureMeshChild(TerrainConstants::fillChildName);
    EnsureMeshChild(TerrainConstants::surfaceChildName);
    // This child keeps its mesh in a MeshCollider and needs neither filter nor renderer, so it
    // does not go through EnsureMeshChild.
    Ref<GameObject> child = FindChild(TerrainConstants::colliderChildName);
    Ref<ZelvoEngine::MeshCollider> collider = ComponentUtil::GetOrAdd<ZelvoEngine::MeshCollider>(child);
    if (!collider->get_sharedMesh())
    {
        Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
        mesh->set_name(child->get_name());
        collider->set_sharedMesh(mesh);
    }
    ComponentUtil::GetOrAdd<TerrainMarker>(child);
}

// With an identity local transform, the children's mesh coordinates coincide with the terrain's
// own local space, in which the nodes are given.
void TerrainBuilderBase::ResetChildTransforms()
{
    for (const char* name : kChildNames)
    {
        Ref<Transform> child = FindChild(name)->get_transform();
        child->set_localPosition(ZelvoEngine::Vector3(0, 0, 0));
        child->set_localRotation(ZelvoEngine::Quaternion::get_identity());
        child->set_localScale(ZelvoEngine::Vector3(1, 1, 1));
    }
}

void TerrainBuilderBase::DestroyChildren()
{
    // Creates missing children first, even if only to destroy them, so that FindChild gives an
    // object for each name below.
    EnsureChildren();
    for (const char* name : kChildNames)
        ZelvoEngine::Object::DestroyImmediate(FindChild(name).Get());
}

// The child must not be null, but may lack either component or the mesh. The shared mesh and
// materials themselves are destroyed, so anything else using them loses them too. It has to run
// before DestroyChildren, as it reaches them through the child's components.
void TerrainBuilderBase::DestroyMeshAndMaterials(const Ref<GameObject>& child)
{
    if (Ref<ZelvoEngine::MeshFilter> filter = child->GetComponent<ZelvoEngine::MeshFilter>())
        if (Ref<ZelvoEngine::Mesh> mesh = filter->get_sharedMesh())
            ZelvoEngine::Object::DestroyImmediate(mesh.Get());
    if (Ref<ZelvoEngine::MeshRenderer> renderer = child->GetComponent<ZelvoEngine::MeshRenderer>())
        RendererMaterials::Get().DestroySharedMaterials(renderer);
}
}  // namespace Game
