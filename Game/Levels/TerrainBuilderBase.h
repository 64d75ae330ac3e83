#pragma once
// TerrainBuilderBase: what the terrain's builders share: the terrain and its three child objects
// (fill, surface, collider), found by name and made when missing.
#include "Game/Levels/TerrainNode.h"
#include "Game/Levels/TerrainTextureLayer.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class Terrain2D;
class TerrainBoundsHelper;

class TerrainBuilderBase : public managed::Object
{
    MANAGED_CLASS(TerrainBuilderBase, managed::Object)
public:
    using NodeList = managed::List<managed::Ref<TerrainNode>>;

    TerrainBuilderBase() = default;
    explicit TerrainBuilderBase(managed::Ref<Terrain2D> terrain_);

    managed::Ref<Terrain2D> GetTerrain();
    managed::Ref<ZelvoEngine::Transform> GetTerrainTransform();
    managed::Ref<NodeList> GetNodes();
    managed::Ref<managed::List<managed::Ref<TerrainTextureLayer>>> GetLayers();
    managed::Ref<TerrainBoundsHelper> GetBoundsHelper();

    void EnsureChildren();
    // The children, each with its mesh (a new one named after the child when it has none) and the
    // marker: a mesh filter and renderer on the fill and surface, a mesh collider on the collider.
    void EnsureComponents();
    void ResetChildTransforms();
    void DestroyChildren();

    // Destroys the child's shared mesh and its renderer's shared materials at once.
    void DestroyMeshAndMaterials(const managed::Ref<ZelvoEngine::GameObject>& child);
    // The child of that name, or null.
    managed::Ref<ZelvoEngine::GameObject> FindChild(const char* name);

    managed::Ref<Terrain2D> terrain;

private:
    void EnsureMeshChild(const char* name);
};
}  // namespace Game
