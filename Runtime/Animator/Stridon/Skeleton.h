#pragma once
// A skeleton: a flat array of nodes, parents before children (node 0 is the root), each with
// the path hash of its transform and optionally joint axes; and a pose, one xform per node.
// The pose operations work in place on poses made beforehand and allocate nothing.

#include <cstdint>

#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"
#include "Runtime/Animator/Stridon/Xform.h"

namespace stridon
{
namespace memory
{
class Allocator;
}

struct Node
{
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;
};

struct Limit
{
    float4 m_Min{1, 1, 1, 1};
    float4 m_Max{-1, -1, -1, -1};
};

// How a joint's three degrees of freedom make its rotation; any other value is the tangent form.
enum AxesType : uint32_t
{
    kZYRollAxes = 1,
    kRollZYAxes = 2,
    kEulerXYZAxes = 3,
};

struct Axes
{
    float4 m_PreQ{0, 0, 0, 1};
    float4 m_PostQ{0, 0, 0, 1};
    float4 m_Sgn{1, 1, 1, 1};
    Limit m_Limit;
    float m_Length = 1;
    uint32_t m_Type = kEulerXYZAxes;
};

// "m_Node" and "m_ID" share one count.
struct Skeleton
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    BlobArray<Axes> m_AxesArray;

    const Node& NodeAt(uint32_t i) const { return m_Node.Get()[i]; }
    uint32_t IDAt(uint32_t i) const { return m_ID.Get()[i]; }
};

struct SkeletonPose
{
    BlobArray<xform> m_X;
};

// One identity xform per node of the skeleton (none for an empty one); null is ignored on destroy.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
SkeletonPose* CreateSkeletonPose(uint32_t nodeCount, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
// The first min(source, destination) transforms.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
// destination[map[i]] = source[i] for i below count (entries -1 skipped).
void CopySkeletonPoseMapped(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* map);

// The first node with the ID, or -1.
int32_t FindSkeletonNode(const Skeleton& skeleton, uint32_t id);
// map[i] = the node of `to` with the ID of node i of `from`.
void BuildSkeletonIndexMap(int32_t* map, const Skeleton& from, const Skeleton& to);
// inverse[j] = -1 for every node of `to`, then inverse[map[i]] = i (a later i wins).
void InvertSkeletonIndexMap(int32_t* inverse, const int32_t* map, uint32_t fromCount, uint32_t toCount);

// global[i] = global[parent(i)] ∘ local[i], root first.
void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
// The same for the nodes 0 to `last` only; parents come before their children, so these are whole.
void SkeletonPoseComputeGlobalTo(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                 uint32_t last);
// The globals from `top` down to `node`; the global of top's parent must be valid already.
void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                    int32_t node, int32_t top);
void SkeletonPoseComputeGlobalQChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                     int32_t node, int32_t top);
// The locals from `node` up to `top` (inclusive) from the globals.
void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                   int32_t node, int32_t top);
void SkeletonPoseComputeLocalQChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                    int32_t node, int32_t top);

// A joint's local rotation from its degree-of-freedom values (x twist, y side, z front) through
// its axes and limits, and back.
void SetNodeRotationFromDoF(const Skeleton& skeleton, SkeletonPose& local, const float4& dof, int32_t node);
float4 GetNodeDoF(const Skeleton& skeleton, const SkeletonPose& local, int32_t node);
// Every node's rotation at zero degree-of-freedom values (all +0), made once where a pose is
// posed from values often left at zero (the fingers of a clip that does not animate them).
void MakeZeroDoFPose(const Skeleton& skeleton, SkeletonPose& pose);
// Turns q so that the node's X axis under it points along the reference rotation's.
void AlignNodeAxis(const Skeleton& skeleton, const float4& reference, float4& q, int32_t node);

// Lengthens a limb that cannot reach its goal by at most 1 + stretch.
void StretchLimb(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const float4& goal, float stretch,
                 SkeletonPose& local, SkeletonPose& global);
// Bends mid and aims top so that end reaches the goal position, by weight (0 keeps the limb).
void SolveTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t mid, int32_t end, const float4& goal,
                    SkeletonPose& local, SkeletonPose& global, float weight);
}  // namespace stridon
