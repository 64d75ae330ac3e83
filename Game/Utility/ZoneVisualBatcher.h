#pragma once
// ZoneVisualBatcher: draws every zone of a level with one skinned mesh. When the level starts it
// finds every ColliderSetup, makes a disc or cone visual and an outline for each from prefabs,
// builds their meshes, merges all of them into one mesh whose bones are the visual objects (fills
// in submesh 0, outlines in submesh 1), sets up the zones' colliders, and then each frame moves
// every visual to its zone. One batcher per scene: a second one destroys its own object.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/SkinnedMeshRenderer.h"

namespace Game
{
class ColliderSetup;
class ZoneDiscMesh;

class ZoneVisualBatcher : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ZoneVisualBatcher, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kVisualRootName = "Zone Visuals";
    static constexpr const char* kMeshHolderName = "Zone Mesh";
    static constexpr const char* kMeshName = "Zone Batch";
    // Outlines sit behind their fills.
    static constexpr float kOutlineBuildZ = 0.1f;
    static constexpr float kOutlineFollowZ = 0.5f;

    managed::Ref<ZelvoEngine::Material> fillMaterial;
    managed::Ref<ZelvoEngine::Material> outlineMaterial;
    managed::Ref<ZelvoEngine::GameObject> discPrefab;
    managed::Ref<ZelvoEngine::GameObject> conePrefab;
    managed::Ref<ZelvoEngine::GameObject> outlinePrefab;
    managed::Ref<ZelvoEngine::GameObject> visualRoot;
    managed::Ref<ZelvoEngine::GameObject> meshHolder;
    managed::Ref<ZelvoEngine::Transform> ownTransform;
    managed::Ref<ZelvoEngine::SkinnedMeshRenderer> skinnedRenderer;
    managed::Ref<managed::List<managed::Ref<ZoneDiscMesh>>> visuals;
    managed::Ref<managed::List<managed::Ref<ColliderSetup>>> zones;

    static managed::Ref<ZoneVisualBatcher> instance;

    void Awake();
    void Start();
    void Update();

    void BuildVisuals();
    void CreateVisual(int32_t index, managed::Ref<ColliderSetup> zone);
    void CombineMeshes();
    void FollowZones();

private:
    // A copy of the prefab under visualRoot at its origin, named by the format with the index.
    managed::Ref<ZelvoEngine::GameObject> PlaceCopy(const managed::Ref<ZelvoEngine::GameObject>& prefab, const char* format,
                                                   int32_t index, float z);
    // The visual of a copy of the prefab, with its outline; none (and one error) when the prefab is
    // missing or carries no zone mesh.
    managed::Ref<ZoneDiscMesh> MakeVisual(const managed::Ref<ZelvoEngine::GameObject>& prefab, const char* format,
                                          int32_t index);
};
}  // namespace Game
