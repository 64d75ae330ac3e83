/*
 * Creates, copies and remaps skeleton poses, and converts them between parent-relative (local) and
 * accumulated (global) transforms. Going to global multiplies each node onto its parent's global,
 * so parents must be done first: the full pass relies on node order, the chain passes collect the
 * nodes upwards and then work back down. Going to local reads globals alone, so those passes can
 * simply climb. A chain pass touches no node off its chain and trusts that the global above its
 * top is already valid.
 */
#include <new>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/Skeleton.h"

namespace stridon
{
SkeletonPose* CreateSkeletonPose(uint32_t nodeCount, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(SkeletonPose), alignof(SkeletonPose));
    if (memory == nullptr)
        return nullptr;
    auto* pose = new (memory) SkeletonPose();
    pose->m_X.Allocate(allocator, nodeCount, 16);
    return pose;
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    return CreateSkeletonPose(skeleton.m_NodeCount, allocator);
}

// The transform array is released first because its address is stored in the pose. The allocator
// must be the one the pose was created with; null is accepted.
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    allocator.Deallocate(pose->m_X.begin());
    allocator.Deallocate(pose);
}

// Copies the leading nodes both poses have; further destination nodes keep their values.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = source.m_X.size() < destination.m_X.size() ? source.m_X.size() : destination.m_X.size();
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X[i] = source.m_X[i];
}

// map[i] is the destination index of source node i. Negative or too large entries are skipped,
// destination nodes no entry names keep their values, and when two entries share a target the
// later one wins.
void CopySkeletonPoseMapped(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* map)
{
    for (uint32_t i = 0; i < count && i < source.m_X.size(); ++i)
        if (map[i] >= 0 && static_cast<uint32_t>(map[i]) < destination.m_X.size())
            destination.m_X[static_cast<uint32_t>(map[i])] = source.m_X[i];
}

int32_t FindSkeletonNode(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* ids = skeleton.m_ID.Get();
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
        if (ids[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

// map needs room for from.m_NodeCount entries. An id that is not in the target skeleton gives -1,
// which CopySkeletonPoseMapped skips.
void BuildSkeletonIndexMap(int32_t* map, const Skeleton& from, const Skeleton& to)
{
    for (uint32_t i = 0; i < from.m_NodeCount; ++i)
        map[i] = FindSkeletonNode(to, from.IDAt(i));
}

void InvertSkeletonIndexMap(int32_t* inverse, const int32_t* map, uint32_t fromCount, uint32_t toCount)
{
    // Targets that no entry names must read -1, so all are preset. A map {1, -1, 0} onto three
    // nodes gives the inverse {2, 0, -1}; with duplicates the last index stays.
    for (uint32_t j = 0; j < toCount; ++j)
        inverse[j] = -1;
    for (uint32_t i = 0; i < fromCount; ++i)
        if (map[i] >= 0 && static_cast<uint32_t>(map[i]) < toCount)
            inverse[map[i]] = static_cast<int32_t>(i);
}

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    // For an empty skeleton the node count minus 1 would wrap to the largest uint32_t.
    if (skeleton.m_NodeCount != 0)
        SkeletonPoseComputeGlobalTo(skeleton, local, global, skeleton.m_NodeCount - 1);
}

void SkeletonPoseComputeGlobalTo(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                 uint32_t last)
{
    // last is inclusive. Comparing before adding 1 keeps the largest uint32_t from wrapping to 0.
    const uint32_t count = last < skeleton.m_NodeCount ? last + 1 : skeleton.m_NodeCount;
    if (count == 0)
        return;
    global.m_X[0] = local.m_X[0];
    // Correct only if each parent has a lower index than its children; otherwise a child would be
    // built on a global not yet computed.
    for (uint32_t i = 1; i < count; ++i)
    {
        const int32_t parent = skeleton.NodeAt(i).m_ParentId;
        global.m_X[i] = parent < 0 ? local.m_X[i] : XformMul(global.m_X[static_cast<uint32_t>(parent)], local.m_X[i]);
    }
}

namespace
{
// Deeper chains are rare; the part above the deepest 64 nodes is walked again from its own end.
constexpr int kChainBuffer = 64;

// The nodes of the chain from `node` up to `top` (or the root), node first; answers how many. When
// the buffer fills first, `rest` is the node above the last collected one, else -1.
int CollectChain(const Skeleton& skeleton, int32_t node, int32_t top, int32_t* chain, int32_t& rest)
{
    rest = -1;
    int count = 0;
    for (int32_t n = node;; n = skeleton.NodeAt(static_cast<uint32_t>(n)).m_ParentId)
    {
        // Tested before storing, so a chain of exactly 64 nodes still ends below with rest at -1.
        if (count == kChainBuffer)
        {
            rest = n;
            return count;
        }
        chain[count++] = n;
        if (n == top || skeleton.NodeAt(static_cast<uint32_t>(n)).m_ParentId < 0)
            return count;
    }
}
}  // namespace

void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                    int32_t node, int32_t top)
{
    int32_t chain[kChainBuffer];
    int32_t rest = -1;
    const int count = CollectChain(skeleton, node, top, chain, rest);
    // The upper part has to be finished first, since the nodes below build on it. For 100 nodes,
    // 64 are held here and the recursion handles the other 36.
    if (rest >= 0)
        SkeletonPoseComputeGlobalChain(skeleton, local, global, rest, top);
    for (int i = count - 1; i >= 0; --i)
    {
        const uint32_t n = static_cast<uint32_t>(chain[i]);
        const int32_t parent = skeleton.NodeAt(n).m_ParentId;
        global.m_X[n] = parent < 0 ? local.m_X[n] : XformMul(global.m_X[static_cast<uint32_t>(parent)], local.m_X[n]);
    }
}

// Updates rotations alone; the positions in global stay as they were and may no longer match.
void SkeletonPoseComputeGlobalQChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                     int32_t node, int32_t top)
{
    int32_t chain[kChainBuffer];
    int32_t rest = -1;
    const int count = CollectChain(skeleton, node, top, chain, rest);
    if (rest >= 0)
        SkeletonPoseComputeGlobalQChain(skeleton, local, global, rest, top);
    for (int i = count - 1; i >= 0; --i)
    {
        const uint32_t n = static_cast<uint32_t>(chain[i]);
        const int32_t parent = skeleton.NodeAt(n).m_ParentId;
        global.m_X[n].q = parent < 0 ? local.m_X[n].q
                                     : QuatNormalize(QuatMul(global.m_X[static_cast<uint32_t>(parent)].q, local.m_X[n].q));
    }
}

// Needs no buffer: it reads just the globals, so the order of the nodes does not matter. If top is
// not an ancestor of node, the walk ends at the root, whose local equals its global.
void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                   int32_t node, int32_t top)
{
    for (int32_t n = node;; )
    {
        const int32_t parent = skeleton.NodeAt(static_cast<uint32_t>(n)).m_ParentId;
        if (parent < 0)
        {
            local.m_X[static_cast<uint32_t>(n)] = global.m_X[static_cast<uint32_t>(n)];
            return;
        }
        local.m_X[static_cast<uint32_t>(n)] =
            XformInvMul(global.m_X[static_cast<uint32_t>(parent)], global.m_X[static_cast<uint32_t>(n)]);
        if (n == top)
            return;
        n = parent;
    }
}

void SkeletonPoseComputeLocalQChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                    int32_t node, int32_t top)
{
    for (int32_t n = node;; )
    {
        const int32_t parent = skeleton.NodeAt(static_cast<uint32_t>(n)).m_ParentId;
        if (parent < 0)
        {
            local.m_X[static_cast<uint32_t>(n)].q = global.m_X[static_cast<uint32_t>(n)].q;
            return;
        }
        // The conjugate serves as the inverse, which holds for unit quaternions.
        local.m_X[static_cast<uint32_t>(n)].q = QuatNormalize(
            QuatMul(QuatConj(global.m_X[static_cast<uint32_t>(parent)].q), global.m_X[static_cast<uint32_t>(n)].q));
        if (n == top)
            return;
        n = parent;
    }
}
}  // namespace stridon
