#pragma once
// LevelSceneBuilder: the root of a level prefab, which builds the level's static scenery from its
// level scene file (a text asset named by dataSource) when it starts: groups, props cloned from
// prefabList, terrain pieces with their meshes, layers, control image and collider wall, and the
// component descriptions of the props. Then it unloads the file and switches its object off.
// IsBuilding is true exactly while a builder reads the file's nodes, and false again on every exit.
//
// The file (little-endian; strings are a 7-bit-group length and UTF-8 bytes):
//   int32 rootCount, then rootCount nodes; a node is int16 childCount, then
//   - childCount != 0 (a group): string name, vector3 position, childCount child nodes (none when
//     negative);
//   - childCount == 0 (a leaf): string name, int16 prefabIndex, vector3 position, vector3 Euler
//     angles, vector3 scale, uint8 extraKind: 1 a terrain block, 2 a component description block
//     (int32 length, UTF-8 text), any other value nothing.
// A terrain block: float fill offset x, y; the fill mesh (int32 n, n vector2, int32 m, m int16
// triangle indices); uint32 fill colour RGBA8; int32 fill texture asset index; the edge mesh (same
// form); int32 layer count and per layer {int32 texture asset index, vector2 tiling, bool flag,
// float value}; int32 hasImage and, when above 0, int32 length and an encoded image; bool
// hasCollider.
#include "Game/Framework/FallbackValueSelector.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine
{
class Mesh;
}

namespace Game
{
class LevelSceneStream;
class Terrain2D;
struct TerrainBlock;

class LevelSceneBuilder : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelSceneBuilder, ZelvoEngine::MonoBehaviour)
public:
    using PrefabList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;
    using AssetList = managed::List<managed::Ref<ZelvoEngine::Object>>;

    // Names of the terrain's mesh children, and the message a described prop receives.
    static constexpr const char* fillChildName = "TerrainFill";
    static constexpr const char* edgeChildName = "TerrainSurface";
    static constexpr const char* describedMessage = "OnDescriptionApplied";
    // A shape object on any layer but the first has its collider put on the second.
    static constexpr const char* keepColliderLayerName = "IgnoreTouch";
    static constexpr const char* colliderLayerName = "Ground";
    static constexpr const char* imageErrorMessage = "The level scene's terrain image could not be decoded.";
    // The deepest group nesting a file may have.
    static constexpr int32_t maxNodeDepth = 64;

    static bool s_IsBuilding;

    managed::Ref<managed::Object> levelSettings;
    managed::Ref<ZelvoEngine::Object> environmentPrefab;
    managed::Ref<managed::Object> auxiliaryObject;
    managed::Ref<PrefabList> prefabList = managed::New<PrefabList>();
    managed::Ref<AssetList> assetList = managed::New<AssetList>();
    // Names the text asset of the level scene file, and the content container that holds it.
    managed::Ref<FallbackValueSelector> dataSource;
    // The level's name, under which its progress is stored.
    managed::Ref<managed::String> levelName;

    void Start() { Build(); }
    void Build();
    // Reads the nodes of a level scene file, with IsBuilding set meanwhile.
    void ReadScene(const managed::Ref<managed::Array<uint8_t>>& bytes);
    // Gives a terrain prefab's clone a terrain block's meshes, fill material, layers, control
    // image and collider wall, as reading the block from a file does; its asset indices are into
    // assetList.
    void ApplyTerrain(const managed::Ref<ZelvoEngine::GameObject>& shape, const TerrainBlock& block);
    static bool IsBuilding() { return s_IsBuilding; }

    managed::Ref<managed::Object> GetLevelSettings() { return levelSettings; }
    void SetLevelSettings(managed::Ref<managed::Object> value) { levelSettings = std::move(value); }
    void SetEnvironmentPrefab(managed::Ref<ZelvoEngine::Object> value) { environmentPrefab = std::move(value); }
    void SetAuxiliaryObject(managed::Ref<managed::Object> value) { auxiliaryObject = std::move(value); }
    void SetAssets(managed::Ref<AssetList> value) { assetList = std::move(value); }
    void AddPrefab(managed::Ref<ZelvoEngine::GameObject> prefab) { prefabList->Add(std::move(prefab)); }
    void ClearPrefabs() { prefabList->Clear(); }
    // Each prefab to its index; ArgumentException when one is listed twice.
    managed::Ref<managed::Dictionary<managed::Ref<ZelvoEngine::GameObject>, int32_t>> GetPrefabIndexMap();
    // The content container (bundle) of the level's data; empty for built-in data.
    managed::Ref<managed::String> GetDataContainerName();
    static ZelvoEngine::Vector2 PlanarUv(Terrain2D& terrain, float x, float y);
    // A stored RGBA colour, red in the highest byte.
    static ZelvoEngine::Color FillColourOf(uint32_t rgba);

private:
    void ReadNode(LevelSceneStream& stream, const managed::Ref<ZelvoEngine::GameObject>& parent, int32_t depth);
    void ReadTerrain(LevelSceneStream& stream, const managed::Ref<ZelvoEngine::GameObject>& shape);
    void ReadDescription(LevelSceneStream& stream, const managed::Ref<ZelvoEngine::GameObject>& prop);
    managed::Ref<ZelvoEngine::Object> AssetAt(int32_t index);
};
}  // namespace Game
