#pragma once
// StaticMeshBatcher: after each level load, combines the level's static scenery into few meshes:
// the tagged pieces under the scenery roots grouped by root and material, and the background
// objects grouped by depth layer and material, into combined objects of at most 65533 vertices.
// The sources are destroyed (or, carrying KeepAfterBatching, kept with their renderers off); one
// frame later unused assets are released.
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace Game
{
class StaticMeshBatcher final : public SingletonBehaviour<StaticMeshBatcher>
{
    MANAGED_CLASS(StaticMeshBatcher, SingletonBehaviour<StaticMeshBatcher>)
public:
    using GameObjectList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;
    using GroupList = managed::List<managed::Ref<GameObjectList>>;
    using FilterList = managed::List<managed::Ref<ZelvoEngine::MeshFilter>>;

    static constexpr int32_t kMaxVertices = 65533;
    static constexpr const char* kMaterialTextureSeparator = "|";
    static constexpr const char* kCombinedObjectPrefix = "Combined ";
    static constexpr const char* kCombinedMeshName = "Combined scenery";

    void Construct();
    void Awake();
    void OnLevelWasLoaded(int32_t level);

    void Batch();
    // Also fills depthKeys.
    managed::Ref<GroupList> GroupRootsByKey();
    // Depth first, parent before descendants; never the root itself.
    managed::Ref<GameObjectList> CollectPieces(const managed::Ref<ZelvoEngine::GameObject>& root);
    // Objects without a renderer, or with it off (combined already, or hidden), are left out.
    static managed::Ref<GroupList> GroupByMaterial(const managed::Ref<GameObjectList>& objects);
    managed::Ref<GroupList> GroupBackgroundByLayer();
    // A mesh of more than kMaxVertices fits no batch: it stays uncombined and visible.
    void CombineGroup(const managed::Ref<GameObjectList>& objects);
    static void BuildCombinedObject(const managed::Ref<FilterList>& filters, float depth);
    static managed::Ref<ZelvoEngine::MeshFilter> PickFitting(const managed::Ref<FilterList>& filters, int32_t budget);
    static managed::Ref<managed::String> MakeGroupKey(const managed::Ref<ZelvoEngine::GameObject>& root, int32_t depthKey);
    static void ReleaseMemory();
    managed::IEnumerator ReleaseAfterOneFrame();

    // The integer part of z x 100.
    static int32_t DepthKeyOf(const managed::Ref<ZelvoEngine::GameObject>& object);
    static managed::Ref<managed::String> MaterialKeyOf(const managed::Ref<ZelvoEngine::GameObject>& object);

    managed::Ref<managed::List<int32_t>> depthKeys;
};

// Marks a scenery object that must outlive the batcher's pass (it stays with its renderer off).
class KeepAfterBatching final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(KeepAfterBatching, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
