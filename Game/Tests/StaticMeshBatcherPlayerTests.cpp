// The static mesh batcher in the player: group and depth keys of the scenery roots, background
// layers, vertex budgets of the combined meshes, a mesh too large for any batch, kept sources and
// the depth of a group.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Framework/GameTags.h"
#include "Game/Levels/StaticMeshBatcher.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace staticmeshbatcherplayertests
{
using Game::StaticMeshBatcher;
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector3;

// The level holds nothing but the batcher; each test makes its scenery at run time and then calls
// the grouping methods or Batch itself.
class StaticMeshBatcherPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"StaticMeshBatcher", "KeepAfterBatching"},
                                                                  gametest::ScriptObject("Batcher", "StaticMeshBatcher"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        batcher = Find<StaticMeshBatcher>("Batcher");
        ASSERT_TRUE(batcher);
    }
    static Ref<ZelvoEngine::GameObject> Tagged(const char* name, const char* tag, float z, const Ref<ZelvoEngine::GameObject>& parent = nullptr)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(String::FromUtf8(name));
        object->set_tag(String::FromUtf8(tag));
        // The position is set after the parent and in world space, so z is the depth whatever the
        // parent's own place.
        if (parent)
            object->get_transform()->set_parent(parent->get_transform());
        object->get_transform()->set_position(Vector3(0, 0, z));
        return object;
    }
    // A mesh filter with a mesh of that many vertices (zero for a renderer alone) and a renderer.
    static Ref<ZelvoEngine::GameObject> Piece(const char* name, const char* tag, float z, int32_t vertices, const Ref<ZelvoEngine::GameObject>& parent = nullptr)
    {
        Ref<ZelvoEngine::GameObject> object = Tagged(name, tag, z, parent);
        if (vertices > 0)
        {
            Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
            // The budgets go by the number of vertices, so the mesh gets neither real positions
            // nor triangles.
            mesh->set_vertices(managed::Array<Vector3>::New(vertices));
            object->AddComponent<ZelvoEngine::MeshFilter>()->set_sharedMesh(mesh);
        }
        object->AddComponent<ZelvoEngine::MeshRenderer>();
        return object;
    }
    std::vector<int32_t> DepthKeys()
    {
        std::vector<int32_t> keys;
        for (int32_t key : *batcher->depthKeys)
            keys.push_back(key);
        return keys;
    }
    // Finds the batcher's output by its mesh name. A filter without a mesh drops out at the first
    // condition, so its name is never asked for.
    static std::vector<Ref<ZelvoEngine::MeshFilter>> CombinedFilters()
    {
        std::vector<Ref<ZelvoEngine::MeshFilter>> combined;
        Ref<managed::Array<Ref<ZelvoEngine::MeshFilter>>> filters = ZelvoEngine::Object::FindObjectsOfType<ZelvoEngine::MeshFilter>();
        for (int32_t i = 0; i < filters->GetLength(); ++i)
            if (Ref<ZelvoEngine::Mesh> mesh = (*filters)[i]->get_sharedMesh())
                if (mesh->get_name()->ToUtf8() == StaticMeshBatcher::kCombinedMeshName)
                    combined.push_back((*filters)[i]);
        return combined;
    }
    static std::vector<int32_t> CombinedVertexCounts()
    {
        std::vector<int32_t> counts;
        for (const Ref<ZelvoEngine::MeshFilter>& filter : CombinedFilters())
            counts.push_back(filter->get_sharedMesh()->get_vertexCount());
        // Sorted so that expected lists can be written in ascending order, whatever order the
        // search returns.
        std::sort(counts.begin(), counts.end());
        return counts;
    }

    Ref<StaticMeshBatcher> batcher;
};
}  // namespace staticmeshbatcherplayertests

using namespace staticmeshbatcherplayertests;

TEST_F(StaticMeshBatcherPlayerTest, RootsGroupByNameAndDepthKeyAndBackgroundsLayerBelowTheKeys)
{
    // With no ground root the key list still holds 0, and the background layers below are cut at
    // that one key.
    EXPECT_EQ(batcher->GroupRootsByKey()->get_Count(), 0);
    EXPECT_EQ(DepthKeys(), (std::vector<int32_t>{0})) << "without roots";
    const Ref<ZelvoEngine::GameObject> near = Tagged("Far", Game::kBackgroundTag, -0.012f);
    const Ref<ZelvoEngine::GameObject> far = Tagged("Near", Game::kBackgroundTag, -0.05f);
    Tagged("Front", Game::kBackgroundTag, 0.03f);
    // -0.012 and -0.05 both lie under key 0 and share the one layer; 0.03 lies above it and gets
    // none.
    Ref<StaticMeshBatcher::GroupList> layers = batcher->GroupBackgroundByLayer();
    ASSERT_EQ(layers->get_Count(), 1);
    ASSERT_EQ(layers->get_Item(0)->get_Count(), 2) << "the object at or above the largest key is left alone";
    EXPECT_TRUE(layers->get_Item(0)->get_Item(0) == near) << "deepest key last";
    EXPECT_TRUE(layers->get_Item(0)->get_Item(1) == far);

    // The expected keys fit z times 100 with the fraction dropped toward zero: 0.011 and 0.013
    // give 1, 0.025 gives 2, and -0.029 gives -2, where rounding down would give -3.
    Tagged("A", Game::kGroundTag, 0.011f);
    Tagged("A", Game::kGroundTag, 0.013f);
    Tagged("A", Game::kGroundTag, 0.025f);
    Tagged("B", Game::kGroundTag, -0.011f);
    Tagged("B", Game::kGroundTag, -0.029f);
    // A falls into two groups, for keys 1 and 2, while B keeps one group although its keys are -1
    // and -2.
    Ref<StaticMeshBatcher::GroupList> groups = batcher->GroupRootsByKey();
    ASSERT_EQ(groups->get_Count(), 3);
    EXPECT_EQ(groups->get_Item(0)->get_Count(), 2) << "one name, one depth key";
    EXPECT_EQ(groups->get_Item(1)->get_Count(), 1) << "the same name at another positive key";
    EXPECT_EQ(groups->get_Item(2)->get_Count(), 2) << "negative keys group by name alone";
    // 0 is in the list though no root has that key.
    EXPECT_EQ(DepthKeys(), (std::vector<int32_t>{-2, -1, 0, 1, 2}));
}

TEST_F(StaticMeshBatcherPlayerTest, AGroupOfManyVerticesSplitsIntoBudgetedMeshesAndAnOversizedMeshStaysVisible)
{
    const Ref<ZelvoEngine::GameObject> root = Tagged("Rocks", Game::kGroundTag, 0);
    // Two rocks make 50000 vertices and a third would make 75000, over 65533, so it opens a second
    // mesh. That one takes the other two rocks and the 10 of the marker rock: 50010.
    for (int32_t i = 0; i < 4; ++i)
        Piece("Rock", Game::kSceneryPieceTag, 0, 25000, root);
    const Ref<ZelvoEngine::GameObject> kept = Piece("Marker rock", Game::kSceneryPieceTag, 0, 10, root);
    kept->AddComponent<Game::KeepAfterBatching>();
    // One vertex more than a combined mesh may hold.
    const Ref<ZelvoEngine::GameObject> boulder = Piece("Boulder", Game::kSceneryPieceTag, 0, 65534, root);
    // A child of the same root, but its tag is not the scenery piece tag; were it combined, one of
    // the counts would be 5 higher.
    Piece("Untagged", "Untagged", 0, 5, root);
    batcher->Batch();
    // A level loaded after the start batches at the batcher's Awake and again at the level-loaded
    // message, while the first pass's sources still wait for the end of the frame: nothing twice.
    batcher->Batch();
    // Destroyed sources leave at the end of the frame, so the counts by name hold only after one
    // has run.
    RunFrames(1);
    EXPECT_EQ(CombinedVertexCounts(), (std::vector<int32_t>{50000, 50010})) << "filled in list order, at most 65533 each";
    EXPECT_EQ(CountObjectsNamed("Rock"), 0) << "the sources are destroyed";
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->get_renderer()->get_enabled()) << "a kept source stays with its renderer off";
    ASSERT_TRUE(boulder);
    EXPECT_TRUE(boulder->get_renderer()->get_enabled()) << "a mesh above the budget fits no batch";
    EXPECT_EQ(CountObjectsNamed("Untagged"), 1);
}

TEST_F(StaticMeshBatcherPlayerTest, ObjectsWithoutAMeshCountForTheGroupsDepth)
{
    // Hills has no mesh, yet its depth gives a key above Cloud and Haze. With key 0 alone both
    // would lie above the largest key and go into no layer.
    Tagged("Hills", Game::kGroundTag, 0.04f);
    Piece("Cloud", Game::kBackgroundTag, 0.01f, 8);
    Piece("Haze", Game::kBackgroundTag, 0.03f, 0);
    batcher->Batch();
    RunFrames(1);
    // An ASSERT, because the next line reads the first combined filter.
    ASSERT_EQ(CombinedVertexCounts(), (std::vector<int32_t>{8}));
    const Ref<ZelvoEngine::MeshFilter> combined = CombinedFilters()[0];
    EXPECT_EQ(combined->get_gameObject()->get_name()->ToUtf8(), StaticMeshBatcher::kCombinedObjectPrefix) << "no material name";
    // Cloud alone would give 0.01, so 0.02 shows that Haze counts for the depth though it adds no
    // mesh.
    EXPECT_NEAR(combined->get_transform()->get_position().z, 0.02f, 1e-6f) << "(0.01 + 0.03) / 2";
    EXPECT_EQ(CountObjectsNamed("Haze"), 1) << "without a mesh filter it is not combined";
}
