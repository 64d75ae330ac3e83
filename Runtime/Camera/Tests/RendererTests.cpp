/*
 * Exercises a renderer's life in the renderer scene and the state it carries: registration,
 * visibility messages, lightmap and subset indices, sorting, stored form, reference remapping and
 * cached transform data. The tests build a game object through the CameraTest fixture, attach a
 * TestRenderer and drive it through its setters. Scene entry is deferred, so tests that read
 * handles or dirty counts first run Renderer::ProcessPendingRegistrations. The storage tests go
 * through WriteObjectToBytes, ReadObjectFromBytes and TypeTreeOf, which skip the game-object link.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Tests/CameraTestEnvironment.h"
#include "Runtime/Camera/Tests/StoredObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

namespace renderertests
{
using namespace cameratest;

class RendererTest : public CameraTest
{
};

TEST_F(RendererTest, AnEnabledRendererEntersTheSceneAtTheNextRegistrationPassAndLeavesAtOnce)
{
    GameObject& gameObject = Make("box", Vector3f(0, 0, 10));
    TestRenderer& renderer = AddRenderer(gameObject);
    // A handle of -1 means the renderer has no node in the scene. Becoming active merely queues
    // it, while disabling it, deactivating its game object or making it non-renderable drops the
    // node at once, so the pass has to run again before handle 0 can be expected.
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    EXPECT_TRUE(renderer.IsPendingRegistration());
    Renderer::ProcessPendingRegistrations();
    ASSERT_EQ(renderer.GetSceneHandle(), 0);
    EXPECT_EQ(GetRendererScene()->GetBounds(0).center.z, 10.0f);

    renderer.SetEnabled(false);
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    EXPECT_EQ(GetRendererScene()->GetNodeCount(), 0);
    renderer.SetEnabled(true);
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    Renderer::ProcessPendingRegistrations();
    EXPECT_EQ(renderer.GetSceneHandle(), 0);

    gameObject.SetActive(false);
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    gameObject.SetActive(true);
    Renderer::ProcessPendingRegistrations();
    EXPECT_EQ(renderer.GetSceneHandle(), 0);
    renderer.SetRenderable(false);
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
}

TEST_F(RendererTest, TakingAVisibleRendererOutSendsOnBecameInvisible)
{
    MakeCamera("eye");
    GameObject& gameObject = Make("box", Vector3f(0, 0, 10));
    AddRenderer(gameObject);
    AddRecorder(gameObject);
    Frame();
    ASSERT_NE(std::find(Events().begin(), Events().end(), "box.OnBecameVisible"), Events().end());
    // Without this the visible message from the frame would still be in the list and the exact
    // comparison below would fail.
    Events().clear();
    static_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(kRendererClassID))->SetEnabled(false);
    EXPECT_EQ(Events(), std::vector<std::string>{"box.OnBecameInvisible"});
}

struct LightmapIndexCase
{
    int value;
    int stored;
    bool logs;
};

TEST_F(RendererTest, LightmapIndicesOutsideTheByteStore255)
{
    TestRenderer& renderer = AddRenderer(Make("box"));
    // 255 is the stored form of no lightmap: -1 maps to it silently, while 256 and -2 map to it
    // and log the message. The order counts, because the checks after the loop read what the last
    // case, 254, left in the renderer.
    const LightmapIndexCase cases[] = {{-1, 255, false}, {256, 255, true}, {-2, 255, true}, {3, 3, false},
                                       {254, 254, false}};
    for (const LightmapIndexCase& c : cases)
    {
        m_Log.Clear();
        renderer.SetLightmapIndexInt(c.value);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.stored) << c.value;
        EXPECT_EQ(m_Log.Contains("Lightmap index must be less than 256"), c.logs) << c.value;
    }
    EXPECT_TRUE(renderer.HasLightmapIndex());
    // Index 254 counts as having a lightmap index, yet not as being lightmapped for rendering.
    EXPECT_FALSE(renderer.IsLightmappedForRendering());
    renderer.SetLightmapIndexInt(-1);
    EXPECT_EQ(renderer.GetLightmapIndexInt(), -1);
    EXPECT_FALSE(renderer.HasLightmapIndex());
}

TEST_F(RendererTest, SubsetIndicesAndMaterialSlots)
{
    TestRenderer& renderer = AddRenderer(Make("box"));
    EXPECT_EQ(renderer.GetMaterialCount(), 1);
    renderer.SetMaterialCount(3);
    Renderer::ProcessPendingRegistrations();
    // Settles the bounds after registration, so that the one dirty handle counted below comes from
    // SetSubsetIndex.
    GetRendererScene()->UpdateDirtyBounds();
    // With three materials there is no slot 7, so the value 5 is dropped. The call still fills the
    // list up to the material count, each slot holding its own number, and marks the bounds dirty.
    renderer.SetSubsetIndex(7, 5);
    EXPECT_EQ(renderer.GetSubsetIndices().size(), 3u);
    EXPECT_EQ(renderer.GetSubsetIndex(2), 2);
    EXPECT_TRUE(renderer.IsBoundsDirty());
    EXPECT_EQ(GetRendererScene()->GetDirtyHandleCount(), 1);
    // Marking the same renderer dirty again does not queue its handle twice.
    renderer.MarkBoundsDirty();
    EXPECT_EQ(GetRendererScene()->GetDirtyHandleCount(), 1);
    renderer.SetSubsetIndex(1, 9);
    EXPECT_EQ(renderer.GetSubsetIndex(1), 9);
    // Growing from three slots to four gives the new slot 3 its own number as subset index and a
    // null material.
    renderer.SetMaterialCount(4);
    EXPECT_EQ(renderer.GetSubsetIndex(3), 3);
    EXPECT_EQ(renderer.GetMaterial(3), 0);
}

TEST_F(RendererTest, AnUnknownSortingLayerReadsAsIndexZeroAndTheSortKeyPacksOrderAndIndex)
{
    TestRenderer& renderer = AddRenderer(Make("box"));
    std::vector<uint8_t> bytes = WriteObjectToBytes(renderer);
    // The sorting layer ID and order are the last eight bytes.
    const uint32_t unknownLayer = 0xDEADBEEFu;
    // The layer ID takes the first four of those bytes, the order the next two, and the final two
    // are padding. Patching the bytes plants a layer ID that no known layer has.
    std::memcpy(bytes.data() + bytes.size() - 8, &unknownLayer, 4);
    const int16_t order = -2;
    std::memcpy(bytes.data() + bytes.size() - 4, &order, 2);
    ReadObjectFromBytes(renderer, bytes);
    renderer.AwakeFromLoad(kCreatedAwakeFromLoad);
    EXPECT_EQ(renderer.GetSortingLayerID(), unknownLayer);
    EXPECT_EQ(renderer.GetSortingLayerIndex(), 0);
    // The order fills the upper 16 bits and the layer index the lower 16: -2 is 0xFFFE in 16 bits
    // and the index is 0, which gives 0xFFFE0000.
    EXPECT_EQ(renderer.GetSortKey(), 0xFFFE0000u);
}

TEST_F(RendererTest, TheStoredFormHasTheFieldsFlagsAndAlignment)
{
    TestRenderer& renderer = AddRenderer(Make("box"));
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(41, 1);
    renderer.SetSubsetIndex(0, 3);
    renderer.SetLightmapIndexInt(7);
    renderer.SetStaticBatchRoot(12);
    renderer.SetLightProbeAnchor(13);
    renderer.SetSortingOrder(5);
    std::vector<uint8_t> expected;
    // Enabled, cast shadows, receive shadows and the lightmap index are one byte each, so together
    // they end on a four-byte boundary and need no padding.
    for (uint8_t byte : {1, 1, 1, 7})
        AppendByte(expected, byte);
    for (float value : {1.0f, 1.0f, 0.0f, 0.0f})
        AppendFloat(expected, value);
    // In order: the material count 2, the references (0, 0) and (41, 0), the subset count 2 with
    // indices 3 and 1, then the batch root (12, 0). A reference takes two ints, the instance ID
    // and a zero. Subset 1 was never set and holds its own slot number.
    for (int32_t value : {2, 0, 0, 41, 0, 2, 3, 1, 12, 0})
        AppendInt(expected, value);
    AppendByte(expected, 0);
    AlignBytes(expected);
    // The light probe anchor reference (13, 0), followed by sorting layer ID 0.
    for (int32_t value : {13, 0, 0})
        AppendInt(expected, value);
    // The sorting order 5 as two little-endian bytes, then padded to four.
    AppendByte(expected, 5);
    AppendByte(expected, 0);
    AlignBytes(expected);
    EXPECT_EQ(WriteObjectToBytes(renderer), expected);

    TypeTree tree = TypeTreeOf(renderer);
    EXPECT_EQ(tree.m_Type, "Renderer");
    // Field names in stored order with their expected meta flags. A negative number means the flag
    // is not compared, and the 0x8000 bit is masked out of the actual flag before the comparison.
    const std::vector<std::pair<std::string, int>> fields = {
        {"m_GameObject", -1},         {"m_Enabled", 1},         {"m_CastShadows", 0},     {"m_ReceiveShadows", 0},
        {"m_LightmapIndex", 0x800001}, {"m_LightmapTilingOffset", 0xA00001}, {"m_Materials", 0},
        {"m_SubsetIndices", 1},       {"m_StaticBatchRoot", 1}, {"m_UseLightProbes", 0x4000},
        {"m_LightProbeAnchor", 0x4000}, {"m_SortingLayerID", 1}, {"m_SortingOrder", 0x4001}};
    ASSERT_EQ(tree.m_Children.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
    {
        EXPECT_EQ(tree.m_Children[i]->m_Name, fields[i].first);
        if (fields[i].second >= 0)
        {
            EXPECT_EQ(tree.m_Children[i]->m_MetaFlag & ~0x8000, fields[i].second) << fields[i].first;
        }
    }
}

// Notes the instance IDs it is asked about, in call order, and answers with the ID plus 1000, so a
// remapped reference can be told from an untouched one: 41 becomes 1041.
class RecordingRemap : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, int32_t) override
    {
        seen.push_back(instanceID);
        return instanceID + 1000;
    }
    std::vector<int32_t> seen;
};

TEST_F(RendererTest, CopyingRemapsMaterialsAndTheBatchRootButNotTheProbeAnchor)
{
    TestRenderer& renderer = AddRenderer(Make("box"));
    renderer.SetMaterial(41, 0);
    renderer.SetStaticBatchRoot(12);
    renderer.SetLightProbeAnchor(13);
    RecordingRemap remap;
    RemapPPtrTransfer transfer(kCloneTransferFlag, true);
    transfer.SetGenerateIDFunctor(&remap);
    renderer.TransferRemapPPtrs(transfer);
    // Materials are visited before the batch root. The anchor's 13 must not show up here, and it
    // keeps its value below.
    EXPECT_EQ(remap.seen, (std::vector<int32_t>{41, 12}));
    EXPECT_EQ(renderer.GetMaterial(0), 1041);
    EXPECT_EQ(renderer.GetStaticBatchRoot(), 1012);
    EXPECT_EQ(renderer.GetLightProbeAnchor(), 13);
}

TEST_F(RendererTest, TransformInformationFollowsTheTransformLazily)
{
    GameObject& gameObject = Make("box", Vector3f(1, 2, 3));
    TestRenderer& renderer = AddRenderer(gameObject, Vector3f(1, 1, 1));
    // Local extents of 1 under a uniform scale of 2 give world extents of 2 and an inverse scale
    // of 1 / 2 = 0.5. Asking for the world box also clears the dirty state.
    TransformOf(gameObject).SetLocalScale(Vector3f(2, 2, 2));
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(bounds.center, Vector3f(1, 2, 3));
    EXPECT_EQ(bounds.extents, Vector3f(2, 2, 2));
    EXPECT_EQ(renderer.GetTransformType(), kUniformScaleTransform);
    EXPECT_FLOAT_EQ(renderer.GetInverseScale(), 0.5f);
    EXPECT_FALSE(renderer.IsTransformDirty());
    // Non-uniform scale: the world matrix loses the scale and the local bounds take it.
    TransformOf(gameObject).SetLocalScale(Vector3f(1, 3, 1));
    EXPECT_TRUE(renderer.IsTransformDirty());
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(bounds.extents, Vector3f(1, 3, 1));
    EXPECT_FLOAT_EQ(renderer.GetLocalBounds().extents.y, 3.0f);
    EXPECT_FLOAT_EQ(renderer.GetInverseScale(), 1.0f);
    // New local bounds alone keep the scale in the world bounds.
    renderer.localBounds = AABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    // The bounds were assigned straight to the field, so they are marked dirty by hand before the
    // world box is read. The y scale of 3 still applies: 2 * 3 = 6.
    renderer.MarkBoundsDirty();
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(bounds.extents, Vector3f(2, 6, 2));
    EXPECT_EQ(bounds.center, Vector3f(1, 2, 3));
}
}  // namespace renderertests
