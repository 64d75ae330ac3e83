// Reduced bone influences, bone boxes and weighted blend shapes.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Mesh/Tests/MeshTestSupport.h"

using meshtests::MeshFixture;

namespace
{
using MeshSkinTest = MeshFixture;

TEST_F(MeshSkinTest, ReducedInfluencesRenormaliseTheFirstTwoWeights)
{
    Positions(2);
    std::vector<BoneInfluence>& skin = mesh->GetSkinForEditing();
    skin.assign(2, BoneInfluence());
    skin[0].weight[0] = 0.5f;
    skin[0].weight[1] = 0.3f;
    skin[0].weight[2] = 0.2f;
    skin[0].boneIndex[1] = 3;
    skin[1].weight[2] = 1; // the first two weights are 0
    skin[1].boneIndex[0] = 2;
    // The argument decides what the untyped pointer refers to: 2 gives BoneInfluence2 entries, 1
    // gives plain bone indices, and 3 gives null. The cast has to match the argument.
    const auto* two = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2));
    ASSERT_NE(two, nullptr);
    // The third weight is dropped and the other two are divided by their sum: 0.5 / 0.8 = 0.625
    // and 0.3 / 0.8 = 0.375.
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.625f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.375f);
    EXPECT_EQ(two[0].boneIndex[1], 3);
    // Both kept weights of vertex 1 are 0, so the whole weight goes to its first bone instead.
    EXPECT_EQ(two[1].weight[0], 1.0f) << "no division by a zero sum";
    EXPECT_EQ(two[1].weight[1], 0.0f);
    const auto* one = static_cast<const int32_t*>(mesh->GetBoneWeights(1));
    EXPECT_EQ(one[1], 2);
    EXPECT_EQ(mesh->GetBoneWeights(3), nullptr);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 3);
}

TEST_F(MeshSkinTest, BoneBoxesGrowOnlyForWeightedBones)
{
    Positions(2); // (0, 0, 1) and (1, 1, 1)
    mesh->GetBindPosesForEditing().assign(4, Matrix4x4f());
    std::vector<BoneInfluence>& skin = mesh->GetSkinForEditing();
    skin.assign(2, BoneInfluence());
    skin[0].weight[2] = 1;
    skin[0].boneIndex[2] = 2; // bone 0 appears with weight 0 only
    skin[1].weight[0] = 1;
    skin[1].boneIndex[0] = 1;
    const std::vector<MinMaxAABB>& boxes = mesh->GetCachedBoneBounds();
    // The number of boxes follows the four bind poses, not the bones in use. Bone 3 has no
    // influence at all and bone 0 has weight 0, so both boxes stay empty.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_TRUE(boxes[0].IsEmpty());
    EXPECT_TRUE(boxes[3].IsEmpty());
    EXPECT_EQ(boxes[2].min, Vector3f(0, 0, 1));
    EXPECT_EQ(boxes[1].max, Vector3f(1, 1, 1));
}

// One vertex with a position and a normal; each frame moves it by its delta.
struct BlendFixture
{
    float vertex[6] = {0, 0, 0, 0, 1, 0};
    float out[6] = {};
    BlendShapeData data;
    float weight = 0;
    BlendShapeSkinSource source;

    // Frame 0 moves the vertex by 1 along x and frame 1 by 1 along y, so the resulting x and y
    // read directly as the weights of the two frames.
    explicit BlendFixture(std::vector<float> fullWeights)
    {
        for (size_t f = 0; f < fullWeights.size(); ++f)
        {
            BlendShapeVertex shape;
            shape.vertex = Vector3f(f == 0 ? 1.0f : 0.0f, f == 1 ? 1.0f : 0.0f, 0);
            data.vertices.push_back(shape);
            MeshBlendShape frame;
            frame.firstVertex = uint32_t(f);
            frame.vertexCount = 1;
            data.shapes.push_back(frame);
        }
        data.channels.resize(1);
        data.channels[0].frameCount = int32_t(fullWeights.size());
        data.fullWeights = fullWeights;
        // The source points at the fixture's own members, so a copied or moved fixture would still
        // refer to the old one. Apply changes the weight through the same link.
        source.vertices = reinterpret_cast<const uint8_t*>(vertex);
        source.vertexCount = 1;
        source.stride = 24;
        source.normalOffset = 12;
        source.hasNormals = true;
        source.channelWeights = &weight;
        source.channelWeightCount = 1;
        source.blendShapes = &data;
    }
    Vector3f Apply(float w)
    {
        weight = w;
        ApplyBlendShapes(source, reinterpret_cast<uint8_t*>(out));
        return Vector3f(out[0], out[1], out[2]);
    }
};

TEST(BlendShapeTest, FramesApplyAtTheWorkedWeights)
{
    BlendFixture twoFrames({50, 100});
    // 25 is half of the first full weight, 50, so frame 0 counts half. 75 lies midway between 50
    // and 100, so both frames count half, and at 100 frame 1 has replaced frame 0 entirely.
    EXPECT_EQ(twoFrames.Apply(25), Vector3f(0.5f, 0, 0));
    EXPECT_EQ(twoFrames.Apply(75), Vector3f(0.5f, 0.5f, 0));
    EXPECT_EQ(twoFrames.Apply(100), Vector3f(0, 1, 0));
    EXPECT_EQ(twoFrames.Apply(0.0001f), Vector3f(0, 0, 0));
    EXPECT_EQ(twoFrames.out[4], 1.0f) << "the normal is copied";

    BlendFixture oneFrame({100});
    // Past the last full weight the result is held, not extrapolated: 150 moves the vertex by 1,
    // not by 1.5.
    EXPECT_EQ(oneFrame.Apply(150), Vector3f(1, 0, 0));

    // A frame whose vertex lies past the block is skipped.
    oneFrame.data.vertices[0].index = 5;
    EXPECT_EQ(oneFrame.Apply(100), Vector3f(0, 0, 0));

    // An unknown name gives -1, and -1 as an index gives an empty name, so the result of one
    // lookup can be passed to the other.
    EXPECT_EQ(GetBlendShapeChannelIndex(twoFrames.data, "missing"), -1);
    EXPECT_STREQ(GetBlendShapeChannelName(twoFrames.data, -1), "");
}
}
