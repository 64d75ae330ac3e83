#pragma once
// TreeRenderer: draws a terrain's trees for one camera in three bands of
// horizontal distance: full meshes up to the billboard distance, meshes
// squashed toward the camera over the cross-fade after it, and camera-facing
// billboards from the imposter atlas beyond, up to the tree distance. Trees
// are grouped in a cluster tree; a far leaf is drawn as one batched billboard
// mesh, sorted back to front for the side the camera is on.

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Core/BlockAllocator.h"
#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"

class Camera;
class Material;
class Mesh;
class TreeDatabase;
class TreeImposterAtlas;
class TreeMeshIntermediateRenderer;
struct Light;
struct Plane;
struct TreeClusterNode;

class TreeRenderer
{
public:
    struct RendererRange
    {
        int first = -1;
        int count = 0;
    };
    struct QueuedRenderer
    {
        TreeMeshIntermediateRenderer* renderer = nullptr;
        int layer = 0;
    };

    TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    void Render(Camera& camera, const std::vector<Light*>& lights, int maximumFullDetailCount, int layer,
                float billboardDistance, float treeDistance, float crossFadeLength);
    // After an instance was added.
    void InjectTree();
    // After trees were removed or changed; the removal's point, radius and prototype are not needed.
    void ReloadTrees();
    void CollectCullingEntries(std::vector<SceneNode, LabelledStlAllocator<SceneNode, kMemDynamicArray>>& nodes,
                               std::vector<AABB, LabelledStlAllocator<AABB, kMemDynamicArray>>& bounds);
    void SetLightmapIndex(int lightmapIndex) { m_LightmapIndex = lightmapIndex; }

    // ---- what the tests read ----
    bool HasTrees() const { return m_TreeDatabase != nullptr; }
    TreeClusterNode* GetClusterTree() const { return m_ClusterTree; }
    const std::vector<int>& GetFullDetailTrees() const { return m_FullDetailTrees; }
    const std::vector<TreeClusterNode*>& GetVisibleLeaves() const { return m_VisibleLeaves; }
    const std::vector<QueuedRenderer>& GetTreeRenderers() const { return m_Renderers; }
    const std::vector<RendererRange>& GetRendererRanges() const { return m_Ranges; }
    Mesh* GetLooseBillboardMesh() const { return m_LooseBillboardMesh; }
    Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    TreeImposterAtlas* GetImposterAtlas() const { return m_ImposterAtlas; }
    // The distances of the last render after clamping: billboard, cross-fade, tree.
    float GetBillboardDistance() const { return m_BillboardDistance; }
    float GetCrossFadeLength() const { return m_CrossFadeLength; }
    float GetTreeDistanceSquared() const { return m_TreeDistanceSquared; }

    // Fills a billboard mesh for the trees in order; with indices, the quads in list order.
    void FillBillboardMesh(Mesh& mesh, const std::vector<int>& trees, bool withIndices);
    // The leaf's quads for the camera side (sort key 0 to 8, 4: list order).
    void BuildLeafIndices(TreeClusterNode& leaf, int sortKey);

private:
    void CreateTreeRenderers(int instance);
    void DeleteTreeRenderers();
    void RebuildClusters();
    void CullNode(TreeClusterNode* node, const Plane* planes, std::vector<int>& looseTrees);
    void PrepareLeafMesh(TreeClusterNode& leaf);
    void DropBillboardMeshes();
    void SetBillboardCameraProperties(Camera& camera);
    void DrawBillboardMesh(Mesh& mesh);
    void RenderFullDetailTrees(Camera& camera);
    void SetupTreeMeshRenderer(TreeMeshIntermediateRenderer& renderer, int layer, bool shadows, int lightmapIndex,
                               const CustomPropertyBlock& properties);
    void SetBillboardTexture();

    TreeDatabase* m_TreeDatabase = nullptr;
    Material* m_BillboardMaterial = nullptr;
    CustomPropertyBlock m_BillboardProperties;
    Vector3f m_TerrainSize;
    Vector3f m_Position;
    TreeClusterNode* m_ClusterTree = nullptr;
    float m_TreeDistanceSquared = 0.0f;
    float m_BillboardDistance = 0.0f;
    float m_CrossFadeLength = 0.0f;
    float m_FullDetailLimitSquared = 0.0f;
    int m_LightmapIndex = -1;
    Mesh* m_LooseBillboardMesh = nullptr;
    std::vector<int> m_FullDetailTrees;
    std::vector<TreeClusterNode*> m_VisibleLeaves;
    std::vector<TreeClusterNode*> m_PreviousLeaves;
    std::vector<int> m_LooseTrees;
    std::vector<std::pair<float, int>> m_LooseOrder;
    TreeImposterAtlas* m_ImposterAtlas = nullptr;
    int m_ColorSpace = -1;
    BlockAllocator m_RendererStorage;
    std::vector<QueuedRenderer> m_Renderers;
    std::vector<AABB> m_RendererBounds;
    std::vector<RendererRange> m_Ranges;
    // Frame state: the camera, its position and forward direction, the layer drawn into.
    Camera* m_Camera = nullptr;
    Vector3f m_CameraPosition;
    Vector3f m_CameraForward;
    int m_Layer = 0;
    CustomPropertyBlock m_ScratchProperties;
};
