/*
 * Builds small node chains by hand and checks pose conversion, ID maps, rotation limits and limb
 * solving on them. ChainSkeleton keeps the node, ID and axes storage that its Skeleton points
 * into, and the fixture owns one local and one global pose. A typical test builds a chain, calls
 * Pose to allocate both poses, writes local transforms, computes the globals and compares. Pose
 * has to come before Local or Global, which dereference the pose pointers. Globals do not follow a
 * changed local by themselves, so they are recomputed before a solver reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animator/Stridon/Skeleton.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"

using namespace stridon;

namespace skeletontests
{
// A skeleton over vectors the test keeps: a chain root -> 1 -> 2 -> 3 by default.
struct ChainSkeleton
{
    // The vectors get their final size before Set takes their addresses; growing one later could
    // move its storage away from under the skeleton. A parent of -1 marks the root, and the IDs
    // are 1000 plus the index, so node 3 is 1003.
    explicit ChainSkeleton(std::vector<int32_t> parents)
        : nodes(parents.size()), ids(parents.size()), axes(parents.size())
    {
        for (size_t i = 0; i < parents.size(); ++i)
        {
            nodes[i].m_ParentId = parents[i];
            ids[i] = 1000 + static_cast<uint32_t>(i);
        }
        skeleton.m_NodeCount = static_cast<uint32_t>(parents.size());
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
    }
    // The axes vector has a slot for each node, so the node index doubles as the axes index. The
    // skeleton has no axes array until the first call, and nodes that are not given axes keep
    // their default m_AxesId.
    void GiveAxes(int32_t node, const Axes& value)
    {
        axes[static_cast<size_t>(node)] = value;
        nodes[static_cast<size_t>(node)].m_AxesId = node;
        skeleton.m_AxesArray.count = static_cast<uint32_t>(axes.size());
        skeleton.m_AxesArray.data.Set(axes.data());
    }

    std::vector<stridon::Node> nodes;
    std::vector<uint32_t> ids;
    std::vector<Axes> axes;
    Skeleton skeleton;
};

// Ignores w, which suits translations, scales and DoF values. Quaternions are compared by their
// dot product or exactly instead.
void ExpectNear(const float4& a, const float4& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class SkeletonTest : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so the allocator is still alive here. A test
    // that never calls Pose arrives with both pointers null.
    ~SkeletonTest() override
    {
        DestroySkeletonPose(m_Local, m_Allocator);
        DestroySkeletonPose(m_Global, m_Allocator);
    }
    // Call it once per test: a second call would overwrite the pointers and lose the first two
    // poses.
    void Pose(const Skeleton& skeleton)
    {
        m_Local = CreateSkeletonPose(skeleton, m_Allocator);
        m_Global = CreateSkeletonPose(skeleton, m_Allocator);
    }
    xform& Local(int i) { return m_Local->m_X[static_cast<uint32_t>(i)]; }
    xform& Global(int i) { return m_Global->m_X[static_cast<uint32_t>(i)]; }

    memory::StridonAllocator m_Allocator{kMemAnimation};
    SkeletonPose* m_Local = nullptr;
    SkeletonPose* m_Global = nullptr;
};
}  // namespace skeletontests

using namespace skeletontests;

TEST_F(SkeletonTest, LocalAndGlobalPosesConvertBothWays)
{
    ChainSkeleton chain({-1, 0, 1, 1});
    Pose(chain.skeleton);
    EXPECT_EQ(m_Local->m_X.size(), 4u);
    EXPECT_EQ(Local(2).q, (float4{0, 0, 0, 1})) << "a new pose is identity";
    // The root is turned 45 degrees about y and scaled by 2. Node 1's offset (0, 1, 0) becomes (0,
    // 2, 0), the turn about y leaves it alone, and adding (1, 2, 3) gives (1, 4, 3).
    Local(0).t = {1, 2, 3, 0};
    Local(0).q = QuatNormalize(float4{0, 0.38268343f, 0, 0.9238795f});
    Local(0).s = {2, 2, 2, 1};
    Local(1).t = {0, 1, 0, 0};
    Local(1).q = QuatNormalize(float4{0.3f, 0, 0.1f, 0.95f});
    Local(2).t = {0.5f, 0, 0.25f, 0};
    Local(3).t = {-1, 0, 0, 0};
    Local(3).s = {1, 0.5f, 1, 1};
    SkeletonPoseComputeGlobal(chain.skeleton, *m_Local, *m_Global);
    ExpectNear(Global(1).t, float4{1, 3, 3, 0} + float4{0, 1, 0, 0}, 1e-5f);

    SkeletonPose* back = CreateSkeletonPose(chain.skeleton, m_Allocator);
    // Nodes 2 and 3 are both children of 1, so a walk up from 3 never meets 2 and each branch
    // needs its own walk. The root is then converted alone.
    for (int node : {3, 2})
        SkeletonPoseComputeLocalChain(chain.skeleton, *m_Global, *back, node, 1);
    SkeletonPoseComputeLocalChain(chain.skeleton, *m_Global, *back, 0, 0);
    for (uint32_t i = 0; i < 4; ++i)
    {
        ExpectNear(back->m_X[i].t, m_Local->m_X[i].t, 1e-5f);
        // The absolute value accepts -q, which is the same rotation as q.
        EXPECT_NEAR(std::fabs(Dot4(back->m_X[i].q, m_Local->m_X[i].q)), 1.0f, 1e-6f) << i;
        ExpectNear(back->m_X[i].s, m_Local->m_X[i].s, 1e-6f);
    }

    // A chain recomputed from the local pose gives the same globals as the whole pass.
    const xform end = Global(3);
    // Cleared so that the value can only come from the walk. The tolerance of 0 below asks for the
    // very same numbers as the whole pass.
    Global(3) = xform();
    SkeletonPoseComputeGlobalChain(chain.skeleton, *m_Local, *m_Global, 3, 1);
    ExpectNear(Global(3).t, end.t, 0);
    DestroySkeletonPose(back, m_Allocator);
}

// Chains longer than the walk's buffer (collected in pieces) give exactly the globals of the whole
// pass, for both the full and the rotation-only walk, and leave the nodes above the top alone.
TEST_F(SkeletonTest, ChainsLongerThanTheWalksBufferGiveTheWholePassesGlobals)
{
    constexpr int kNodes = 150;
    constexpr int kTop = 10;
    std::vector<int32_t> parents(kNodes);
    for (int i = 0; i < kNodes; ++i)
        parents[static_cast<size_t>(i)] = i - 1;
    ChainSkeleton chain(parents);
    Pose(chain.skeleton);
    for (int i = 0; i < kNodes; ++i)
    {
        // The periods 7, 5, 3 and 4 make neighbouring nodes differ, so a node that is skipped or
        // taken twice changes the result.
        Local(i).t = {0.01f * float(i % 7), 0.5f, -0.02f * float(i % 5), 0};
        Local(i).q = QuatNormalize(float4{0.01f * float(i % 3), 0.02f, 0.005f * float(i % 4), 1});
    }
    SkeletonPoseComputeGlobal(chain.skeleton, *m_Local, *m_Global);
    const std::vector<xform> whole(m_Global->m_X.begin(), m_Global->m_X.end());

    // Only nodes 10 to 149 are cleared. Node 9 keeps its global, because the walk starts from the
    // parent of its top node.
    for (int i = kTop; i < kNodes; ++i)
        Global(i) = xform();
    SkeletonPoseComputeGlobalChain(chain.skeleton, *m_Local, *m_Global, kNodes - 1, kTop);
    for (int i = kTop; i < kNodes; ++i)
    {
        EXPECT_EQ(Global(i).t, whole[static_cast<size_t>(i)].t) << i;
        EXPECT_EQ(Global(i).q, whole[static_cast<size_t>(i)].q) << i;
    }

    // The rotation-only walk, against the same products taken node by node.
    for (int i = kTop; i < kNodes; ++i)
        Global(i).q = float4{0, 0, 0, 1};
    SkeletonPoseComputeGlobalQChain(chain.skeleton, *m_Local, *m_Global, kNodes - 1, kTop);
    float4 expected = whole[kTop - 1].q;
    for (int i = kTop; i < kNodes; ++i)
    {
        // Normalised after each product, because the comparison is exact and another rounding
        // order could differ in the last bits.
        expected = QuatNormalize(QuatMul(expected, Local(i).q));
        EXPECT_EQ(Global(i).q, expected) << i;
    }
    EXPECT_EQ(Global(kTop - 1).t, whole[kTop - 1].t) << "the node above the top is left alone";
}

TEST_F(SkeletonTest, IndexMapsMatchByIDAndLeaveUnmatchedNodesOut)
{
    ChainSkeleton from({-1, 0, 1});
    ChainSkeleton to({-1, 0, 1, 2});
    from.ids = {1002, 9999, 1000};
    int32_t map[3];
    // The map has one entry per source node: 1002 is found at target node 2, 9999 nowhere and 1000
    // at node 0.
    BuildSkeletonIndexMap(map, from.skeleton, to.skeleton);
    EXPECT_EQ(map[0], 2);
    EXPECT_EQ(map[1], -1);
    EXPECT_EQ(map[2], 0);
    int32_t inverse[4];
    // The inverse has one entry per target node. map[0] = 2 gives inverse[2] = 0, and map[2] = 0
    // gives inverse[0] = 2.
    InvertSkeletonIndexMap(inverse, map, 3, 4);
    EXPECT_EQ(inverse[0], 2);
    EXPECT_EQ(inverse[1], -1) << "no source node maps here";
    EXPECT_EQ(inverse[2], 0);
    EXPECT_EQ(inverse[3], -1);
    EXPECT_EQ(FindSkeletonNode(to.skeleton, 1003), 3);
    EXPECT_EQ(FindSkeletonNode(to.skeleton, 5), -1);
}

TEST_F(SkeletonTest, DegreesOfFreedomMapToTheLimitsAndBack)
{
    ChainSkeleton chain({-1, 0});
    Axes axes;
    axes.m_Type = kZYRollAxes;
    axes.m_PreQ = QuatNormalize(float4{0.1f, 0.2f, 0, 1});
    axes.m_PostQ = QuatNormalize(float4{0, 0, 0.3f, 1});
    axes.m_Limit.m_Min = {-0.5f, -0.25f, 0, 0};
    axes.m_Limit.m_Max = {1.0f, 0.5f, 0, 0};
    chain.GiveAxes(1, axes);
    Pose(chain.skeleton);

    SetNodeRotationFromDoF(chain.skeleton, *m_Local, float4{0, 0, 0, 0}, 1);
    const float4 rest = QuatNormalize(QuatMul(axes.m_PreQ, QuatConj(axes.m_PostQ)));
    EXPECT_NEAR(Dot4(Local(1).q, rest), 1.0f, 1e-6f) << "zero DoF is the pre rotation undone by the post one";

    // DoF 1 turns by the upper limit: the twist lane alone gives a rotation of m_Max.x about x.
    SetNodeRotationFromDoF(chain.skeleton, *m_Local, float4{1, 0, 0, 0}, 1);
    // Undoes the pre and post rotations to isolate the limited turn. Its angle, 2 * atan2(x, w),
    // has to be the upper limit of 1 radian.
    const float4 twist = QuatMul(QuatMul(QuatConj(axes.m_PreQ), Local(1).q), axes.m_PostQ);
    EXPECT_NEAR(2 * std::atan2(twist.x, twist.w), 1.0f, 1e-4f);
    ExpectNear(GetNodeDoF(chain.skeleton, *m_Local, 1), float4{1, 0, 0, 0}, 1e-4f);

    // The round trip loses z: 0.8 goes in and 0 comes back.
    SetNodeRotationFromDoF(chain.skeleton, *m_Local, float4{-1, 0.6f, 0.8f, 0}, 1);
    ExpectNear(GetNodeDoF(chain.skeleton, *m_Local, 1), float4{-1, 0.6f, 0, 0}, 1e-3f);
    // The z limit is 0: that lane never turns, whatever the DoF.
}

TEST_F(SkeletonTest, TwoBoneIKWithWeightZeroKeepsTheLimbAndFullWeightReachesTheGoal)
{
    ChainSkeleton chain({-1, 0, 1, 2});
    Pose(chain.skeleton);
    Local(1).t = {0, 1, 0, 0};
    Local(2).t = {0, 1, 0, 0};
    Local(2).q = QuatNormalize(float4{0.2f, 0, 0, 1});
    Local(3).t = {0, 1, 0, 0};
    SkeletonPoseComputeGlobal(chain.skeleton, *m_Local, *m_Global);
    const xform top = Local(1), mid = Local(2);
    // The goal lies sqrt(0.25 + 1), about 1.118, from node 1 at (0, 1, 0), within the reach of two
    // bones of length 1.
    const float4 goal{0, 1.5f, 1.0f, 0};

    SolveTwoBoneIK(chain.skeleton, 1, 2, 3, goal, *m_Local, *m_Global, 0);
    EXPECT_EQ(Local(1).q, top.q);
    EXPECT_EQ(Local(2).q, mid.q);

    SolveTwoBoneIK(chain.skeleton, 1, 2, 3, goal, *m_Local, *m_Global, 1);
    // Read without another global pass, so the solver has to update the global pose as well as the
    // local one.
    ExpectNear(Global(3).t, goal, 1e-3f);

    Local(1).t = {0, 1, 0, 0};
    SkeletonPoseComputeGlobal(chain.skeleton, *m_Local, *m_Global);
    // The goal is 9 away from node 1 and the limb is 2 long, so the allowed stretch alone sets the
    // result. It shows in the offset of node 2.
    StretchLimb(chain.skeleton, 1, 2, 3, float4{0, 10, 0, 0}, 0, *m_Local, *m_Global);
    EXPECT_EQ(Local(2).t.y, 1.0f) << "no stretch allowed, no stretch";
    StretchLimb(chain.skeleton, 1, 2, 3, float4{0, 10, 0, 0}, 0.1f, *m_Local, *m_Global);
    EXPECT_NEAR(Local(2).t.y, 1.1f, 1e-6f) << "at most the factor 1 + stretch";
}
