// The tree database's edits of its instances and the runtime prototypes it
// builds from the prototype prefabs.

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
using proceduralterrain::HeightShape;

// The fixture's ramp has a height scale of 8, so tests divide world heights by 8 to get the 0 to 1
// range that tree positions use. Its two prototype slots make 0 and 1 the only valid indices, and
// the runtime prototypes stay unbuilt until a test asks for them.
class TreeDatabaseTest : public TerrainTest
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        data = Keep(CreateTerrainData(MakeHeightmap(1, HeightShape::kRamp, 0, 32766, Vector3f(1, 8, 1))));
        data->GetTreeDatabase().GetTreePrototypes().resize(2);
    }
    static TreeInstance Tree(float x, float z, int index)
    {
        TreeInstance tree;
        tree.position = Vector3f(x, 0.0f, z);
        tree.index = index;
        return tree;
    }
    TreeDatabase& Trees() { return data->GetTreeDatabase(); }

    TerrainData* data = nullptr;
};

TEST_F(TreeDatabaseTest, InvalidPrototypeIndicesAreDroppedWithOneErrorEachInAscendingOrder)
{
    // Index 5 comes twice and stands before -1, so the test would notice both a repeated error and
    // errors given in list order. Only the third tree has a valid index.
    Trees().GetInstances() = {Tree(0.1f, 0.1f, 5), Tree(0.2f, 0.2f, -1), Tree(0.3f, 0.3f, 1), Tree(0.4f, 0.4f, 5)};
    // Two axes lie outside 0 to 1: x goes from 1.2 to 1 and y from -0.1 to 0, while z stays at
    // 0.5. The tree then moves from slot 2 to slot 0 as the others are dropped.
    Trees().GetInstances()[2].position = Vector3f(1.2f, -0.1f, 0.5f);
    log.Clear();
    data->CheckConsistency();
    ASSERT_EQ(Trees().GetInstances().size(), 1u);
    EXPECT_EQ(Trees().GetInstances()[0].position, Vector3f(1, 0, 0.5f)) << "clamped into the terrain";
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Messages()[0], "Tree removed: invalid prototype index -1");
    EXPECT_EQ(log.Messages()[1], "Tree removed: invalid prototype index 5");
}

TEST_F(TreeDatabaseTest, AddedTreesStandOnTheGroundAndBadIndicesAreRefused)
{
    GameObject& user = Create("User", {"TerrainChangeRecorder"});
    data->AddUser(&user);
    EXPECT_TRUE(Trees().AddTreeInstance(Tree(0.5f, 0.25f, 1)));
    // The added tree came in with y = 0, so its height can only come from the database.
    EXPECT_FLOAT_EQ(Trees().GetInstances()[0].position.y, data->GetHeightmap().GetInterpolatedHeight(0.5f, 0.25f) / 8);
    log.Clear();
    // 2 is the first index past the two prototypes, which tests the upper limit itself.
    EXPECT_FALSE(Trees().AddTreeInstance(Tree(0.5f, 0.5f, 2)));
    EXPECT_TRUE(log.Contains("Cannot add tree instance: invalid prototype index 2"));
    EXPECT_EQ(Trees().GetInstances().size(), 1u);
    // One entry stands for the accepted tree; the refused one returns before the users are
    // notified.
    EXPECT_EQ(Get<TerrainChangeRecorder>(user)->received, std::vector<int>{kTerrainTreeInstances});
}

TEST_F(TreeDatabaseTest, RemovalTakesTheTreesOfThePrototypeWithinTheRadius)
{
    GameObject& user = Create("User", {"TerrainChangeRecorder"});
    data->AddUser(&user);
    // Two trees stand on the point with different prototypes, one is 0.1 away and one about 0.57
    // away.
    Trees().GetInstances() = {Tree(0.5f, 0.5f, 0), Tree(0.5f, 0.5f, 1), Tree(0.6f, 0.5f, 0), Tree(0.9f, 0.9f, 0)};
    // -1 matches both prototypes, and the distance test includes its limit, so 0 <= 0 takes the
    // two trees on the point.
    EXPECT_EQ(Trees().RemoveTreesInRadius(Vector2f(0.5f, 0.5f), 0.0f, -1), 2) << "radius 0: exactly on the point";
    EXPECT_EQ(Trees().GetInstances().size(), 2u);
    // The one tree of prototype 1 went with the first call, so the tree at 0.6 is in reach but of
    // the wrong prototype.
    EXPECT_EQ(Trees().RemoveTreesInRadius(Vector2f(0.5f, 0.5f), 0.2f, 1), 0);
    EXPECT_EQ(Get<TerrainChangeRecorder>(user)->received.size(), 1u) << "removing nothing tells nobody";
    // The tree at 0.6 has a squared distance of 0.01 against a limit of 0.04; the one at 0.9, 0.9
    // has 0.32 and stays.
    EXPECT_EQ(Trees().RemoveTreesInRadius(Vector2f(0.5f, 0.5f), 0.2f, 0), 1);
    ASSERT_EQ(Trees().GetInstances().size(), 1u);
    EXPECT_EQ(Trees().GetInstances()[0].position.x, 0.9f);
}

TEST_F(TreeDatabaseTest, SnappingPutsTreesOntoTheHeights)
{
    // Assigning the list directly bypasses AddTreeInstance, so y is still 0 until the snap.
    Trees().GetInstances() = {Tree(0.5f, 0.5f, 0)};
    Trees().SnapTreesToHeights();
    EXPECT_FLOAT_EQ(Trees().GetInstances()[0].position.y, data->GetHeightmap().GetInterpolatedHeight(0.5f, 0.5f) / 8);
}

TEST_F(TreeDatabaseTest, RuntimePrototypesTakeTheSizesAndMaterialsOfThePrefab)
{
    // The imposter material checked at the end uses this shader, so it has to be there before the
    // rebuild.
    TestShader("Hidden/TerrainEngine/BillboardTree");
    Shader* shader = TestShader("Test/Tree Flat Color");
    Material* cut = Keep(Material::CreateMaterial(*shader, 0));
    cut->SetFloat(Tintforge::GetPropertyID("_Cutoff"), 0.25f);
    cut->SetColor(Tintforge::GetPropertyID("_Color"), ColorRGBA(1, 0, 0, 1));
    // A centre at y = 5 with a half height of 5 spans 0 to 10, hence the heights of 10 below.
    Mesh* mesh = Keep(CreateBoxMesh(Vector3f(0, 5, 0), Vector3f(2, 5, 1)));
    GameObject* prefab = Keep(CreatePrefab("Box tree", mesh, cut));
    Trees().GetTreePrototypes()[0].prefab = PPtr<GameObject>(prefab);
    Trees().GetTreePrototypes()[0].bendFactor = 0.5f;
    // A slot without a prefab still gets a runtime prototype, with no materials, so the indices of
    // later prototypes don't shift.
    Trees().GetTreePrototypes()[1].prefab = PPtr<GameObject>(0);
    log.Clear();
    Trees().RebuildRuntimePrototypes();

    const RuntimeTreePrototype& tree = Trees().GetRuntimePrototypes()[0];
    EXPECT_FLOAT_EQ(tree.treeVisibleHeight, 10.0f);
    EXPECT_FLOAT_EQ(tree.treeHeight, 10.0f);
    EXPECT_FLOAT_EQ(tree.treeWidth, 3.8f);
    EXPECT_FLOAT_EQ(tree.treeAspectRatio, 0.38f);
    EXPECT_EQ(tree.bendFactor, 0.5f);
    ASSERT_EQ(tree.materials.size(), 1u);
    // A cutoff of 0.25 is expected to give 2; the next test expects 1 for a material that has no
    // cutoff.
    EXPECT_FLOAT_EQ(tree.inverseAlphaCutoff[0], 2.0f);
    EXPECT_EQ(tree.originalMaterialColors[0], ColorRGBA(1, 0, 0, 1));
    EXPECT_NE(tree.materials[0], cut) << "a copy";
    EXPECT_EQ(tree.materials[0]->GetHideFlags(), 13);
    EXPECT_STREQ(tree.imposterMaterials[0]->GetShader()->GetName(), "Hidden/TerrainEngine/BillboardTree");

    const RuntimeTreePrototype& missing = Trees().GetRuntimePrototypes()[1];
    EXPECT_TRUE(missing.materials.empty());
    EXPECT_TRUE(log.Contains("A tree couldn't be loaded because the prefab is missing."));
}

TEST_F(TreeDatabaseTest, AMaterialWithoutCutoffOrBillboardShaderStillDrawsAtFullDetail)
{
    Material* plain = Keep(Material::CreateMaterial(*TestShader("Diffuse"), 0));
    GameObject* prefab = Keep(CreatePrefab("Plain tree", Keep(CreateBoxMesh(Vector3f(), Vector3f(1, 1, 1))), plain));
    Trees().GetTreePrototypes()[0].prefab = PPtr<GameObject>(prefab);
    // Drops the second slot, which has no prefab, so the rebuild deals with this prefab alone.
    Trees().GetTreePrototypes().resize(1);
    log.Clear();
    Trees().RebuildRuntimePrototypes();
    const RuntimeTreePrototype& tree = Trees().GetRuntimePrototypes()[0];
    ASSERT_EQ(tree.materials.size(), 1u);
    EXPECT_EQ(tree.inverseAlphaCutoff[0], 1.0f);
    // The material is reported but kept, as the single entry asserted above shows.
    EXPECT_TRUE(log.Contains("must use the Nature/Soft Occlusion shader"));
}
}  // namespace
}  // namespace terraintest
