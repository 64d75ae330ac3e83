// The tree renderer: its distance bands, cluster tree and billboard meshes,
// the full-detail trees with their fade and wind values, and the imposter
// atlas's layout, blend factors and re-rendering.

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Terrain/TreeClusterNode.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Terrain/TreeMeshIntermediateRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
using proceduralterrain::HeightShape;

// The flat terrain is 128 units wide, so a tree planted at 0.5 stands 64 units from the terrain's
// origin. One prototype with a prefab is built up front, because the trees' world boxes come from
// the runtime prototype's bounds.
class TreeRendererTest : public TerrainTest
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        // The imposter atlas needs render textures; a test that wants trees without billboards
        // turns them off again.
        GetDeviceCaps().hasRenderTextures = true;
        GetDeviceCaps().renderTargetFormatSupported[0] = true;
        data = Keep(CreateTerrainData(MakeHeightmap(3, HeightShape::kFlat, 0, 0, Vector3f(1, 1, 1))));
        TreeDatabase& trees = data->GetTreeDatabase();
        trees.GetTreePrototypes().resize(1);
        trees.GetTreePrototypes()[0].prefab =
            PPtr<GameObject>(MakeTreePrefab(Vector3f(0, 5, 0), Vector3f(2, 5, 2)));
        // Has to follow the prefab assignment, since the rebuild reads the prefab from the
        // prototype.
        trees.RebuildRuntimePrototypes();
    }
    // Appends to the instance list directly, with no notification and no snapping to the ground. A
    // renderer that already exists learns of such a tree only through InjectTree.
    void Plant(std::initializer_list<Vector3f> positions)
    {
        for (const Vector3f& position : positions)
        {
            TreeInstance tree;
            tree.position = position;
            tree.widthScale = tree.heightScale = 1;
            tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
            data->GetTreeDatabase().GetInstances().push_back(tree);
        }
    }
    // Looks up a property of the tree's first mesh renderer through its range. The tree needs at
    // least one renderer, because range.first is used as an index.
    const float* Value(const TreeRenderer& renderer, int tree, const char* name, int columns)
    {
        const TreeRenderer::RendererRange& range = renderer.GetRendererRanges()[size_t(tree)];
        const TreeMeshIntermediateRenderer& mesh = *renderer.GetTreeRenderers()[size_t(range.first)].renderer;
        return mesh.GetCustomProperties()->FindValues(Tintforge::GetPropertyID(name), 1, columns);
    }

    TerrainData* data = nullptr;
};

TEST_F(TreeRendererTest, TheBandsAreClampedToTheTreeDistance)
{
    Plant({Vector3f(0.5f, 0, 0.5f)});
    TreeRenderer renderer(data->GetTreeDatabase(), Vector3f(), -1);
    Camera& camera = MakeCamera(Vector3f(64, 10, 64), Vector3f(0, 0, 0));
    // The last three arguments are the billboard distance, the tree distance and the cross-fade.
    // 50 is cut to the tree distance of 40, which leaves 40 - 40 = 0 for the fade of 5.
    renderer.Render(camera, {}, 50, 0, 50, 40, 5);
    EXPECT_EQ(renderer.GetBillboardDistance(), 40.0f);
    EXPECT_EQ(renderer.GetCrossFadeLength(), 0.0f);
    // There is plenty of room for a fade here, so the 0 comes from the negative length.
    renderer.Render(camera, {}, 50, 0, 50, 5000, -3);
    EXPECT_EQ(renderer.GetCrossFadeLength(), 0.0f);
    renderer.Render(camera, {}, 50, 0, 50, 5000, 5);
    EXPECT_EQ(renderer.GetBillboardDistance(), 50.0f);
    EXPECT_EQ(renderer.GetCrossFadeLength(), 5.0f);
    GetDeviceCaps().hasRenderTextures = false;
    // The distances are those of the call before; without an atlas the trees end at 50 and not at
    // 5000.
    renderer.Render(camera, {}, 50, 0, 50, 5000, 5);
    EXPECT_FALSE(renderer.GetImposterAtlas()->IsSupported());
    EXPECT_EQ(renderer.GetTreeDistanceSquared(), 50.0f * 50.0f) << "no billboards: the meshes end the trees";
}

TEST_F(TreeRendererTest, ClustersSplitALineOfTreesAlongItAndKeepOnePointWhole)
{
    // 1001 trees are above the leaf limit of 500, and they differ in x alone, so the split has to
    // be along x.
    for (int i = 0; i < 1001; ++i)
        Plant({Vector3f(float(i) / 1001.0f, 0, 0.5f)});
    TreeRenderer line(data->GetTreeDatabase(), Vector3f(), -1);
    TreeClusterNode* root = line.GetClusterTree();
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->IsLeaf());
    EXPECT_EQ(root->splitNormal, Vector3f(1, 0, 0));
    // A child with more than 500 trees splits again and empties its own list, so the sum can be
    // below 1001.
    EXPECT_LE(root->left->trees.size() + root->right->trees.size(), 1001u);

    data->GetTreeDatabase().GetInstances().clear();
    // With no extent in x or z there is no plane to split on, so the leaf keeps all trees in spite
    // of the limit.
    for (int i = 0; i < 1001; ++i)
        Plant({Vector3f(0.5f, 0, 0.5f)});
    TreeRenderer point(data->GetTreeDatabase(), Vector3f(), -1);
    EXPECT_TRUE(point.GetClusterTree()->IsLeaf());
    EXPECT_EQ(point.GetClusterTree()->trees.size(), 1001u);
}

TEST_F(TreeRendererTest, AnAddedTreeLandsInTheClusterOfItsWorldPosition)
{
    // Two columns stand at x = 0 and x = 1. Their half extent is 64 in x and slightly less in z,
    // so the root splits on x into two leaves of 300.
    for (int i = 0; i < 600; ++i)
        Plant({Vector3f(float(i % 2), 0, float(i) / 600.0f)});
    // The offset of 1000 shows whether the split plane is kept in world space.
    TreeRenderer renderer(data->GetTreeDatabase(), Vector3f(1000, 0, 0), -1);
    TreeClusterNode* root = renderer.GetClusterTree();
    ASSERT_FALSE(root->IsLeaf());
    Plant({Vector3f(1.0f, 0, 0.5f)});
    // The instance must be in the database first, because an insertion takes the last one there.
    renderer.InjectTree();
    // The same test as in InsertLastTree, on the world position 1000 + 1 * 128 = 1128 and 0.5 *
    // 128 = 64; the positive side is left.
    TreeClusterNode* side = Dot(root->splitNormal, Vector3f(1128, 0, 64)) + root->splitD > 0 ? root->left : root->right;
    // The 600 earlier trees have the indices 0 to 599, so the new one is 600.
    EXPECT_EQ(side->trees.back(), 600);
    EXPECT_EQ(renderer.GetRendererRanges().size(), 601u);
}

TEST_F(TreeRendererTest, TreesFadeOverTheCrossFadeAndCastShadowsOnlyBeforeIt)
{
    // Billboard distance 20, cross-fade 10: one tree at 20 (D = 1), one at 25 (halfway, D = 0.5).
    Plant({Vector3f(84.0f / 128.0f, 0, 0.5f), Vector3f(89.0f / 128.0f, 0, 0.5f)});
    TreeRenderer renderer(data->GetTreeDatabase(), Vector3f(), -1);
    // Turned by 90 degrees, the camera looks along x at the trees, which stand at x = 84 and 89.
    // The expected values count 20 and 25 units, so the camera's height of 3 doesn't enter.
    Camera& camera = MakeCamera(Vector3f(64, 3, 64), Vector3f(0, 90, 0));
    renderer.Render(camera, {}, 50, 0, 20, 100, 10);
    ASSERT_EQ(renderer.GetFullDetailTrees().size(), 2u);
    EXPECT_FLOAT_EQ(Value(renderer, 0, "_SquashAmount", 1)[0], 1.0f);
    // The amount runs from 1 at D = 1 towards 0.04 at D = 0, so halfway it is 0.5 + 0.02 = 0.52.
    EXPECT_FLOAT_EQ(Value(renderer, 1, "_SquashAmount", 1)[0], 0.5f + 0.5f * 0.04f);
    const auto& meshes = renderer.GetTreeRenderers();
    EXPECT_TRUE(meshes[size_t(renderer.GetRendererRanges()[0].first)].renderer->GetCastShadows());
    EXPECT_FALSE(meshes[size_t(renderer.GetRendererRanges()[1].first)].renderer->GetCastShadows());
    const float* wind = Value(renderer, 0, "_Wind", 4);
    EXPECT_EQ(wind[3], 0.0f) << "no wind zone";
    std::vector<SceneNode, LabelledStlAllocator<SceneNode, kMemDynamicArray>> nodes;
    std::vector<AABB, LabelledStlAllocator<AABB, kMemDynamicArray>> bounds;
    // Both lists are filled together, one node and one box for each of the two mesh renderers.
    renderer.CollectCullingEntries(nodes, bounds);
    EXPECT_EQ(nodes.size(), 2u);
    EXPECT_EQ(bounds.size(), 2u);
}

TEST_F(TreeRendererTest, BillboardQuadsSpanTheTreeScaledByItsInstance)
{
    Plant({Vector3f(0.5f, 0, 0.5f)});
    data->GetTreeDatabase().GetInstances()[0].widthScale = 2;
    RuntimeTreePrototype& prototype = data->GetTreeDatabase().GetRuntimePrototypes()[0];
    // Round sizes replace those taken from the prefab, so the corners can be worked out by hand.
    prototype.treeVisibleHeight = 10;
    prototype.treeHeight = 10;
    prototype.treeWidth = 4;
    TreeRenderer renderer(data->GetTreeDatabase(), Vector3f(), -1);
    Mesh* mesh = Keep(CreateMeshObject());
    // Filling the mesh directly tests the quad without a camera or distance bands.
    renderer.FillBillboardMesh(*mesh, {0}, true);
    std::vector<Vector2f> uv0, uv1;
    mesh->GetUV(0, uv0);
    mesh->GetUV(1, uv1);
    ASSERT_EQ(uv1.size(), 4u);
    // The width of 4 times the width scale of 2 is 8, so the corners lie 4 to each side. The
    // height scale stays 1, which gives 0 to 10 upwards.
    EXPECT_EQ(uv1[0].x, -4.0f);
    EXPECT_EQ(uv1[3].x, 4.0f);
    EXPECT_EQ(uv1[0].y, 0.0f);
    EXPECT_EQ(uv1[3].y, 10.0f);
    EXPECT_EQ(uv0[0].y, -10.0f);
    EXPECT_EQ(uv0[3].y, 10.0f);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 6u);
}

TEST_F(TreeRendererTest, TheImposterAtlasIsLaidOutAndBlendsByPitch)
{
    EXPECT_EQ(TreeImposterAtlas::AtlasWidthFor({0.5f, 1.0f, 2.0f}), 512);
    EXPECT_EQ(TreeImposterAtlas::AtlasWidthFor(std::vector<float>(20, 1.0f)), 2048);
    TreeImposterAtlas atlas(data->GetTreeDatabase());
    ASSERT_TRUE(atlas.IsSupported());
    Camera& camera = MakeCamera(Vector3f(0, 10, 0), Vector3f(30, 0, 0));
    EXPECT_FALSE(atlas.Update(camera)) << "the first update renders into the mip-mapped texture";
    float f1 = 0, f2 = 0;
    atlas.GetBlendFactors(f1, f2);
    // A pitch of 30 degrees is below the 40 at which the ramp of the next test starts, which
    // leaves the lowest value, 0.1.
    EXPECT_NEAR(f2, 0.1f, 1e-6f);
    // 1 - cos 30° is about 0.134.
    EXPECT_NEAR(f1, 1.0f - std::cos(30.0f * 3.14159265f / 180.0f), 1e-5f);
}

TEST_F(TreeRendererTest, AStillViewIsRenderedIntoTheMipMappedTextureAfterSixteenUpdates)
{
    TreeImposterAtlas atlas(data->GetTreeDatabase());
    Camera& camera = MakeCamera(Vector3f(0, 10, 0), Vector3f(65, 0, 0));
    atlas.Update(camera);
    // One degree is enough to count as a moved view.
    TransformOf(camera.GetGameObject()).SetRotation(Vector3f(66, 0, 0));
    EXPECT_TRUE(atlas.Update(camera)) << "a moved view switches to the plain texture";
    EXPECT_FALSE(atlas.UsesMipMappedTexture());
    ASSERT_TRUE(atlas.GetPlainTexture()->IsCreated());
    int switched = 0;
    // The camera stays untouched, so these 16 updates count as still, and none of them may switch
    // textures yet.
    for (int i = 0; i < 16; ++i)
        switched += atlas.Update(camera) ? 1 : 0;
    EXPECT_EQ(switched, 0);
    EXPECT_TRUE(atlas.Update(camera)) << "the 17th still update renders the mip-mapped texture";
    EXPECT_TRUE(atlas.UsesMipMappedTexture());
    float f1 = 0, f2 = 0;
    atlas.GetBlendFactors(f1, f2);
    // The pitch is the 66 degrees of the current view: s = 26 / 50 = 0.52, and the smooth step
    // makes about 0.53 of it.
    const float s = (66.0f - 40.0f) / 50.0f;
    EXPECT_NEAR(f2, 3 * s * s - 2 * s * s * s, 1e-4f);
}
}  // namespace
}  // namespace terraintest
