/*
 * Tests the weight functions of the blend types directly, then a whole tree evaluated against a
 * parameter. The fixture builds the constant data in place and records each block it allocates, so
 * a test fills records through references and leaves their release to the destructor. Weight
 * buffers often start at values no correct result contains, which exposes entries that a function
 * left unwritten.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/Stridon/BlendTree.h"
#include "Runtime/Animator/Stridon/BlockAllocation.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"

using namespace stridon;

namespace blendtreetests
{
// Blend data and trees placed in an allocator that the test frees whole at its end.
class BlendTreeTest : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so m_Allocator is still alive while the
    // blocks go back to it.
    ~BlendTreeTest() override
    {
        for (void* block : m_Blocks)
            m_Allocator.Deallocate(block);
    }
    template <class T>
    void Fill(BlobArray<T>& array, const std::vector<T>& values)
    {
        // The array's link is relative to its own address, so it has to be filled inside the
        // record where it will stay, not in a local that is copied later.
        array.Allocate(m_Allocator, static_cast<uint32_t>(values.size()));
        m_Blocks.push_back(array.begin());
        for (uint32_t i = 0; i < array.size(); ++i)
            array[i] = values[i];
    }
    template <class T>
    T& Record()
    {
        // References to records stay valid while m_Blocks grows, because the vector moves only the
        // pointers and not the blocks.
        T* record = NewBlock<T>(m_Allocator);
        m_Blocks.push_back(record);
        return *record;
    }
    std::vector<float> Weights1d(const std::vector<float>& thresholds, float x)
    {
        Blend1dDataConstant& data = Record<Blend1dDataConstant>();
        Fill(data.m_ChildThresholdArray, thresholds);
        // No weight can be -1, so a child that Blend1dWeights skipped shows up in the comparison.
        std::vector<float> weights(thresholds.size(), -1);
        Blend1dWeights(data, weights.data(), x);
        return weights;
    }
    Blend2dDataConstant& Positions(const std::vector<float2>& positions)
    {
        Blend2dDataConstant& data = Record<Blend2dDataConstant>();
        Fill(data.m_ChildPositionArray, positions);
        return data;
    }

    memory::StridonAllocator m_Allocator{kMemAnimation};
    std::vector<void*> m_Blocks;
};
}  // namespace blendtreetests

using namespace blendtreetests;

TEST_F(BlendTreeTest, OneDimensionalWeightsClampAtBothEndsAndShareBetweenNeighbours)
{
    EXPECT_EQ(Weights1d({0, 1, 2}, -5), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(Weights1d({0, 1, 2}, 7), (std::vector<float>{0, 0, 1}));
    // 1.25 lies a quarter of the way from threshold 1 to 2, giving 1 - 0.25 = 0.75 and 0.25; these
    // values are exact in binary, so plain equality works.
    EXPECT_EQ(Weights1d({0, 1, 2}, 1.25f), (std::vector<float>{0, 0.75f, 0.25f}));
    EXPECT_EQ(Weights1d({0, 1, 1, 2}, 1), (std::vector<float>{0, 1, 0, 0})) << "equal thresholds: one child, weight 1";
    // Interpolating between equal thresholds would compute 0 / 0, and a NaN fails both
    // comparisons. Which of the two children wins is left open.
    for (float weight : Weights1d({0.5f, 0.5f}, 0.5f))
        EXPECT_TRUE(weight == 0 || weight == 1) << weight;
}

TEST_F(BlendTreeTest, SimpleDirectionalBlendsTheTwoNearestDirections)
{
    Blend2dDataConstant& cross = Positions({{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    std::vector<float> weights(4);
    // An input at the origin has no direction from which to choose neighbours.
    BlendSimpleDirectional2dWeights(cross, weights.data(), 0, 0);
    EXPECT_EQ(weights, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f})) << "no centre child: 1/n each";
    // Half of (1, 0) plus half of (0, 1) gives exactly this input, so the two weights already sum
    // to 1 and nothing is left for the other children.
    BlendSimpleDirectional2dWeights(cross, weights.data(), 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(weights[0], 0.5f);
    EXPECT_FLOAT_EQ(weights[1], 0.5f) << "between two directions at full length, they take it all";
    EXPECT_EQ(weights[2], 0);

    // A forward and backward pair with the input to the side: no determinant to divide by.
    Blend2dDataConstant& pair = Positions({{0, 1}, {0, -1}, {0, 0}});
    // The third child sits at the centre and can take whatever the two directions leave, so the
    // sum is checked over three weights.
    std::vector<float> three(3);
    BlendSimpleDirectional2dWeights(pair, three.data(), 1, 0);
    for (float weight : three)
        EXPECT_TRUE(std::isfinite(weight));
    EXPECT_FLOAT_EQ(three[0] + three[1] + three[2], 1.0f);
    EXPECT_FLOAT_EQ(three[0], three[1]) << "split by angle: the input is as far from either";
}

TEST_F(BlendTreeTest, FreeformBlendsWithNoWeightAnywhereShareEvenly)
{
    // Two children make four ordered pairs, hence the four entries in each pair array below.
    Blend2dDataConstant& data = Positions({{1, 0}, {1, 0}});
    Fill(data.m_ChildMagnitudeArray, {1.0f, 1.0f});
    // Pair data that makes every pair weight non-positive for an input a quarter turn away.
    Fill(data.m_ChildPairVectorArray, std::vector<float2>(4, float2{1, 0}));
    Fill(data.m_ChildPairAvgMagInvArray, {0.0f, 0.0f, 0.0f, 0.0f});
    // The lists are copied in empty and filled only once they are in place, because each one's
    // array link depends on the list's own address.
    Fill(data.m_ChildNeighborListArray, std::vector<MotionNeighborList>(2));
    for (MotionNeighborList& list : data.m_ChildNeighborListArray)
        Fill(list.m_NeighborArray, std::vector<uint32_t>{0, 1});
    std::vector<float> weights(2, -1);
    std::vector<float2> vectors(2);
    std::vector<uint32_t> scratch(2);
    BlendFreeformDirectional2dWeights(data, weights.data(), scratch.data(), vectors.data(), 0, 3);
    EXPECT_EQ(weights, (std::vector<float>{0.5f, 0.5f}));
    // Equal weights could also come from two equal positive results. The angle left in the scratch
    // vectors shows that both raw weights were clamped to 0 and that the even share was the
    // fallback.
    EXPECT_GT(vectors[0].x, 1.0f) << "the weights were 0: 1 - angle is below 0 for both";
    // The weights and scratch still hold the first call's results, so this call must not count on
    // cleared buffers.
    BlendFreeformCartesian2dWeights(data, weights.data(), scratch.data(), vectors.data(), 2, 2);
    EXPECT_FLOAT_EQ(weights[0] + weights[1], 1.0f);
}

TEST_F(BlendTreeTest, TreesWeightTheirLeavesWithinTheOutputsCapacity)
{
    // Root 1D blend of three leaves by "x".
    BlendTreeConstant& tree = Record<BlendTreeConstant>();
    tree.m_NodeArray.Allocate(m_Allocator, 4, 8);
    m_Blocks.push_back(tree.m_NodeArray.begin());
    // Node 0 is the root; nodes 1 to 3 are leaves whose clip ID equals their index, so a leaf in
    // the output can be traced back to its node.
    for (uint32_t i = 0; i < 4; ++i)
    {
        BlendTreeNodeConstant& node = Record<BlendTreeNodeConstant>();
        // Each link stores a distance from its own address, so it is set after the node array has
        // been allocated.
        tree.m_NodeArray[i].Set(&node);
        if (i > 0)
        {
            node.m_ClipID = i;
            node.m_Duration = 1;
        }
    }
    BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
    // The root finds its input by this ID, which must match the ID of the parameter declared
    // below.
    root.m_BlendEventID = 77;
    Fill(root.m_ChildIndices, {1u, 2u, 3u});
    Blend1dDataConstant& thresholds = Record<Blend1dDataConstant>();
    Fill(thresholds.m_ChildThresholdArray, {0.0f, 1.0f, 2.0f});
    root.m_Blend1dData.Set(&thresholds);
    EXPECT_EQ(GetBlendTreeMaxLeafCount(tree), 2u) << "a 1D node weights two neighbours at most";

    ValueArrayConstant& parameters = Record<ValueArrayConstant>();
    Fill(parameters.m_ValueArray, std::vector<ValueConstant>{{77, 0, kFloatValueType, 0}});
    ValueArray* values = CreateValueArray(parameters, m_Allocator);
    // Halfway between thresholds 0 and 1: leaves 1 and 2 get 0.5 each and leaf 3 gets nothing.
    values->m_FloatValues[0] = 0.5f;
    BlendTreeInput input{&parameters, values};
    BlendTreeOutput* output = CreateBlendTreeOutput(1, m_Allocator);
    BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(4, m_Allocator);
    // The output has room for one leaf, so the second is dropped. The one that is kept still
    // weighs 0.5: it is not scaled up to make the sum 1.
    EXPECT_EQ(EvaluateBlendTree(tree, input, *output, *workspace, nullptr, 0), 1u) << "capacity 1 of the two leaves";
    EXPECT_EQ(output->m_Leaves[0].m_Weight, 0.5f);
    EXPECT_EQ(output->m_Leaves[0].m_ClipID, 1u);

    // Without the parameter no child gets weight, whatever the scratch held.
    workspace->m_ChildWeights[0] = workspace->m_ChildWeights[1] = 9;
    // The input points at this constant, so the new ID takes effect without rebuilding it, and the
    // root's 77 no longer finds a value.
    parameters.m_ValueArray[0].m_ID = 78;
    EXPECT_EQ(EvaluateBlendTree(tree, input, *output, *workspace, nullptr, 0), 0u);
    EXPECT_EQ(output->m_Duration, 1.0f) << "a tree that weights nothing lasts 1";
    // These three came from Create functions and are not in m_Blocks, so the fixture would not
    // free them.
    DestroyBlendTreeOutput(output, m_Allocator);
    DestroyBlendTreeWorkspace(workspace, m_Allocator);
    DestroyValueArray(values, m_Allocator);
}
