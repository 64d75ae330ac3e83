/*
 * Fills one list of visible node indices per node group, either from the culling planes or from
 * the occlusion runtime, and puts the candidates through the same per-node filter. The plane path
 * tests and filters each node in one step; the occlusion paths collect indices first and then
 * compact the lists in place. When a camera's occlusion query cannot run or fails, the pass falls
 * back to planes and clears the occlusion flags in the shared parameters. The shadow caster query
 * reads the camera's visible lists and visibility, so the camera has to be culled before it.
 */
#include "Runtime/Camera/CullingQueries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/OcclusionRuntime.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Math/Simd4f.h"

namespace cullingqueries_detail
{
constexpr size_t kStackBufferLimit = 1999;
constexpr int kFirstUserClipPlane = 6;

// Storage that stays on the stack while it is small enough.
class ScratchIndices
{
public:
    // The 15 spare bytes count towards the limit: 496 indices take 1984 bytes, and 1984 + 15 =
    // 1999 still fits the stack, while 497 give 2003 and go to the heap. The count must not be
    // negative, as it would turn into a huge size. The storage starts uninitialised.
    explicit ScratchIndices(int count)
    {
        const size_t bytes = sizeof(int32_t) * static_cast<size_t>(count);
        if (bytes + 15 <= kStackBufferLimit)
            m_Indices = m_Stack;
        else
            m_Indices = m_Heap = static_cast<int32_t*>(AllocateWithLabel(bytes, 16, kMemTempAlloc));
    }
    ~ScratchIndices()
    {
        if (m_Heap != nullptr)
            FreeWithLabel(m_Heap, kMemTempAlloc);
    }
    // A copy would point into the other object's stack array or free the same heap block twice.
    ScratchIndices(const ScratchIndices&) = delete;
    ScratchIndices& operator=(const ScratchIndices&) = delete;
    int32_t* Get() { return m_Indices; }

private:
    int32_t m_Stack[kStackBufferLimit / sizeof(int32_t)];
    int32_t* m_Indices = nullptr;
    int32_t* m_Heap = nullptr;
};

// The culling planes with their normals' absolute values worked out once per pass, four planes to
// a group, one a lane: a box is tested against four planes at once. Each lane works the geometry
// helper's sums in its order, so the answer is the same; unused lanes (all zero) reject nothing.
class CullingPlanes
{
public:
    explicit CullingPlanes(const SceneCullingParameters& parameters)
    {
        const int count = std::clamp(parameters.cullingPlaneCount, 0, SceneCullingParameters::kMaxCullingPlanes);
        // Rounds up to whole groups: 6 planes give (6 + 3) / 4 = 2 groups, the second with two
        // unused lanes.
        m_GroupCount = (count + 3) / 4;
        // Laid out by field first and plane second, so that four neighbouring floats are the same
        // field of four planes and load as one vector. The zero fill matters: an unused lane sums
        // to 0, which is not below zero.
        float lanes[kLaneCount][kMaxGroups * 4] = {};
        for (int i = 0; i < count; ++i)
        {
            const Plane& plane = parameters.cullingPlanes[i];
            const float values[kLaneCount] = {plane.normal.x, plane.normal.y, plane.normal.z, plane.distance,
                                              std::fabs(plane.normal.x), std::fabs(plane.normal.y),
                                              std::fabs(plane.normal.z)};
            for (int lane = 0; lane < kLaneCount; ++lane)
                lanes[lane][i] = values[lane];
        }
        for (int group = 0; group < m_GroupCount; ++group)
        {
            PlaneGroup& planes = m_Groups[group];
            Simd4f* fields[kLaneCount] = {&planes.normalX,   &planes.normalY,   &planes.normalZ, &planes.distance,
                                          &planes.absoluteX, &planes.absoluteY, &planes.absoluteZ};
            for (int lane = 0; lane < kLaneCount; ++lane)
                *fields[lane] = Load4(&lanes[lane][group * 4]);
        }
    }

    // False when the box lies wholly outside one of the planes.
    bool Intersect(const AABB& box) const
    {
        const Simd4f centerX = Splat(box.center.x), centerY = Splat(box.center.y), centerZ = Splat(box.center.z);
        const Simd4f extentX = Splat(box.extents.x), extentY = Splat(box.extents.y), extentZ = Splat(box.extents.z);
        for (int group = 0; group < m_GroupCount; ++group)
        {
            const PlaneGroup& planes = m_Groups[group];
            // The furthest the box extends from its centre along each plane's normal. With normal
            // (1, 0, 0), distance 0, centre x -3 and extent 2, the sum is -3 + 0 + 2 = -1 and the
            // box is rejected; with extent 3 it is 0, so a box that just touches is kept. A box
            // outside the volume but not wholly outside any single plane also passes.
            const Simd4f reach = planes.absoluteX * extentX + planes.absoluteY * extentY + planes.absoluteZ * extentZ;
            const Simd4f dot = planes.normalX * centerX + planes.normalY * centerY + planes.normalZ * centerZ;
            if (AnyLaneBelowZero(dot + planes.distance + reach))
                return false;
        }
        return true;
    }

private:
    static constexpr int kLaneCount = 7;
    static constexpr int kMaxGroups = (SceneCullingParameters::kMaxCullingPlanes + 3) / 4;
    struct PlaneGroup
    {
        Simd4f normalX, normalY, normalZ, distance, absoluteX, absoluteY, absoluteZ;
    };
    PlaneGroup m_Groups[kMaxGroups];
    int m_GroupCount = 0;
};

// The planes, then the node filter, in one pass over the group. With an entry output (a group
// with kept entries) each visible node's entry is taken at once, while its node is at hand: one
// walk over the scene's arrays instead of a second one over the visible list.
void CullGroupWithPlanes(const NodeGroup& group, const SceneCullingParameters& parameters, VisibleNodeList& list,
                         const SceneEntryOutput* entries)
{
    // The far plane is index 5, so it has been tested only when there are at least six planes.
    const bool passedFarPlane = parameters.cullingPlaneCount > 5;
    const CullingPlanes planes(parameters);
    for (int k = 0; k < group.count; ++k)
        if (planes.Intersect(group.bounds[k]) && IsNodeVisible(group.nodes[k], group.bounds[k], parameters, passedFarPlane))
        {
            // Appends without a capacity check: the caller must supply a list with room for the
            // whole group and a count that starts at 0.
            list.indices[list.count++] = k;
            if (entries != nullptr)
                TakeSceneEntry(group, k, *entries);
        }
}
}  // namespace cullingqueries_detail

using namespace cullingqueries_detail;

bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters,
                   bool passedFarPlane)
{
    // Keeps the shift below 32, beyond which it would be undefined; a layer of 33 would count as
    // layer 1.
    const uint32_t layer = static_cast<uint32_t>(node.layer) & 31u;
    if ((parameters.cullingMask & (1u << layer)) == 0 || node.renderer == nullptr || node.removalPending)
        return false;
    // A zero mask means the node is not subject to LOD selection. Otherwise it needs a bit in
    // common with its group's current mask: node mask 3 passes against group mask 1, node mask 2
    // does not. A group index out of range, or no mask array, counts as mask 0 and hides the node.
    if (node.lodMask != 0)
    {
        const int group = node.lodGroupIndex;
        const uint8_t groupMask =
            group >= 0 && group < parameters.lodGroupCount && parameters.lodMasks != nullptr ? parameters.lodMasks[group] : 0;
        if ((node.lodMask & groupMask) == 0)
            return false;
    }
    const float distance = parameters.layerCullDistances[layer];
    // Measured to the centre of the box, not its nearest point, and compared squared to avoid a
    // root. With a distance of 10, a centre offset by (6, 8, 0) gives 100 <= 100 and is kept. A
    // distance of 0 means no limit.
    if (parameters.layerCullMode == kLayerCullSpherical)
        return distance == 0.0f || SqrMagnitude(bounds.center - parameters.cameraPosition) <= distance * distance;
    if (parameters.layerCullMode == kLayerCullPlanar)
    {
        // The same plane as the far plane the node passed already.
        if (passedFarPlane && distance == parameters.cullingPlanes[5].distance)
            return true;
        // Here the layer's value is the distance term of a plane that shares the far plane's
        // normal, not a length from the camera, and 0 has no special meaning. Plane 5 must
        // therefore be filled in for this mode.
        const Plane layerFar(parameters.cullingPlanes[5].normal, distance);
        return IntersectAABBPlaneBounds(bounds, &layerFar, 1);
    }
    // Other modes apply no layer distance.
    return true;
}

void FilterVisibleNodes(VisibleNodeList& list, const SceneNode* nodes, const AABB* bounds,
                        const SceneCullingParameters& parameters, bool passedFarPlane)
{
    // Compacts in place: kept never runs ahead of i, so no index is overwritten before it is read.
    // Indices 4, 7, 9 with node 7 hidden become 4, 9 and a count of 2.
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i)
    {
        const int32_t index = list.indices[i];
        if (IsNodeVisible(nodes[index], bounds[index], parameters, passedFarPlane))
            list.indices[kept++] = index;
    }
    list.count = kept;
}

// Expects a node that passed IsNodeVisible, which rules out a null renderer, and a group that has
// entries. Entries are appended in the order of the calls, so they line up with the visible
// indices.
void TakeSceneEntry(const NodeGroup& group, int32_t index, const SceneEntryOutput& output)
{
    const SceneNode& node = group.nodes[index];
    if (node.wantsWillRenderObject)
        output.wantsWillRenderObject->push_back(static_cast<Renderer*>(node.renderer)->GetInstanceID());
    output.entries->push_back(group.entries[index]);
}

void CullNodeListsWithPlanes(const SceneCullingParameters& parameters, CullingResults& results)
{
    const bool takeEntries = results.sceneEntries.entries != nullptr;
    for (int group = 0; group < kCullingNodeGroupCount; ++group)
    {
        const NodeGroup& nodes = parameters.nodeGroups[group];
        // A group without kept entries is still culled, but only its index list is filled.
        CullGroupWithPlanes(nodes, parameters, results.lists[group],
                            takeEntries && nodes.entries != nullptr ? &results.sceneEntries : nullptr);
    }
    // Set even when no group had entries to give: it tells that the pass handled the output, not
    // that something was added.
    results.sceneEntriesTaken = takeEntries;
}

// The clip planes are not copied: the camera points into the parameters, which must outlive it.
// With 8 culling planes it gets the 2 from index 6 on; with 6 or fewer it gets null and 0. The
// position is viewPosition, not the cameraPosition that spherical layer distances are measured
// from.
void SetupOcclusionCamera(const SceneCullingParameters& parameters, OcclusionCamera& camera)
{
    camera.userClipPlanes = nullptr;
    camera.userClipPlaneCount = 0;
    if (parameters.cullingPlaneCount > kFirstUserClipPlane)
    {
        camera.userClipPlanes = parameters.cullingPlanes + kFirstUserClipPlane;
        camera.userClipPlaneCount = parameters.cullingPlaneCount - kFirstUserClipPlane;
    }
    camera.worldToClip = parameters.worldToClip;
    camera.position = parameters.viewPosition;
    camera.projectionMode = 0;
    camera.flags = 0;
}

// The parameters are not const because the fallback clears their occlusion flags, which later
// steps of the pass read.
void CullNodeListsWithOcclusion(SceneCullingParameters& parameters, CullingResults& results)
{
    OcclusionRuntime* runtime = GetOcclusionRuntime();
    if (runtime == nullptr || parameters.occlusionQuery == nullptr || results.visibility == nullptr)
    {
        parameters.useOcclusion = parameters.useOcclusionForShadowCasters = false;
        CullNodeListsWithPlanes(parameters, results);
        return;
    }
    OcclusionCamera camera;
    SetupOcclusionCamera(parameters, camera);
    runtime->SetRequestObject(parameters.occlusionQuery, parameters.occlusionRequestObject);
    const int error = runtime->QueryPortalVisibility(parameters.occlusionQuery,
                                                     parameters.occlusionQueryFlags | kOcclusionQueryFlagPortals,
                                                     results.visibility, camera);
    // Other results of the query are accepted, and their visible objects are used below.
    if (error == kOcclusionQueryFailed)
    {
        // The rest of this pass, shadow casters included, culls with planes.
        parameters.useOcclusion = parameters.useOcclusionForShadowCasters = false;
        CullNodeListsWithPlanes(parameters, results);
        return;
    }

    // The runtime wrote the visible static objects into list 0's storage.
    OcclusionIndexList& objects = runtime->GetVisibleObjects(results.visibility);
    VisibleNodeList& statics = results.lists[kStaticNodeGroup];
    const NodeGroup& staticGroup = parameters.nodeGroups[kStaticNodeGroup];
    // Both the count and the indices are bounded before use, because the filter looks up nodes and
    // bounds by these indices without checking them.
    statics.count = objects.count < statics.capacity ? objects.count : statics.capacity;
    int32_t valid = 0;
    for (int32_t i = 0; i < statics.count; ++i)
        if (statics.indices[i] >= 0 && statics.indices[i] < staticGroup.count)
            statics.indices[valid++] = statics.indices[i];
    statics.count = valid;
    // The nodes were not tested against the culling planes here, so passedFarPlane stays false and
    // a planar layer distance is tested in full.
    FilterVisibleNodes(statics, staticGroup.nodes, staticGroup.bounds, parameters);
    // Hands the filtered count back to the runtime's list, which shares this storage, so that both
    // describe the same objects.
    objects.SetCount(statics.count);

    for (int group = kDynamicNodeGroup; group < kCullingNodeGroupCount; ++group)
    {
        const NodeGroup& nodes = parameters.nodeGroups[group];
        VisibleNodeList& list = results.lists[group];
        for (int k = 0; k < nodes.count; ++k)
            if (runtime->IsBoxVisible(results.visibility, nodes.bounds[k].GetMin(), nodes.bounds[k].GetMax()))
                list.indices[list.count++] = k;
        FilterVisibleNodes(list, nodes.nodes, nodes.bounds, parameters);
    }
}

// Needs the visibility and visible lists of a finished camera pass. Without a runtime, camera
// output or query it returns early and leaves the result lists as they were.
void CullShadowCastersWithOcclusion(const SceneCullingParameters& parameters, CullingResults& results)
{
    OcclusionRuntime* runtime = GetOcclusionRuntime();
    const CameraCullOutput* camera = parameters.cullOutput;
    if (runtime == nullptr || camera == nullptr || parameters.occlusionQuery == nullptr)
        return;
    OcclusionCamera occlusionCamera;
    SetupOcclusionCamera(parameters, occlusionCamera);

    // The camera's visible dynamic nodes, numbered across groups 1-4.
    int boxCount = 0;
    int cameraVisibleCount = 0;
    for (int group = kDynamicNodeGroup; group < kCullingNodeGroupCount; ++group)
    {
        boxCount += parameters.nodeGroups[group].count;
        cameraVisibleCount += camera->visibleLists[group].count;
    }
    ScratchIndices cameraVisible(cameraVisibleCount);
    TempArray<OcclusionBox> boxes;
    boxes.reserve(static_cast<size_t>(boxCount));
    int visibleWritten = 0;
    int start = 0;
    for (int group = kDynamicNodeGroup; group < kCullingNodeGroupCount; ++group)
    {
        const VisibleNodeList& seen = camera->visibleLists[group];
        // Boxes and camera indices share one numbering, in group order: if group 1 has 10 nodes,
        // node 3 of group 2 becomes 13, which is also the position of its box in the array. Static
        // nodes take no part in it.
        for (int i = 0; i < seen.count; ++i)
            cameraVisible.Get()[visibleWritten++] = seen.indices[i] + start;
        const NodeGroup& nodes = parameters.nodeGroups[group];
        for (int k = 0; k < nodes.count; ++k)
            boxes.push_back(OcclusionBox{nodes.bounds[k].GetMin(), nodes.bounds[k].GetMax()});
        start += nodes.count;
    }
    OcclusionIndexList cameraVisibleList;
    cameraVisibleList.Init(cameraVisible.Get(), cameraVisibleCount, cameraVisibleCount);

    OcclusionIndexList staticOutput;
    VisibleNodeList& statics = results.lists[kStaticNodeGroup];
    // Limits the runtime's output to what both the list and the group can hold.
    const int staticCapacity = std::min(statics.capacity, parameters.nodeGroups[kStaticNodeGroup].count);
    staticOutput.Init(statics.indices, staticCapacity, 0);
    ScratchIndices dynamicStorage(boxCount);
    OcclusionIndexList dynamicOutput;
    dynamicOutput.Init(dynamicStorage.Get(), boxCount, 0);

    runtime->SetRequestObject(parameters.occlusionQuery, parameters.occlusionRequestObject);
    // The culler lives in this block, so it has to be destroyed before the block is freed. The
    // block is freed here even when no culler was created.
    void* storage = AllocateWithLabel(kOcclusionShadowCullerStorageSize, 16, kMemTempAlloc);
    OcclusionShadowCuller* culler =
        runtime->CreateShadowCuller(storage, parameters.occlusionData, camera->occlusionVisibility,
                                    parameters.lightDirection, boxes.data(), boxCount, cameraVisibleList);
    if (culler != nullptr)
    {
        runtime->QueryStaticShadowCasters(parameters.occlusionQuery, culler, staticOutput);
        runtime->QueryDynamicShadowCasters(parameters.occlusionQuery, culler, dynamicOutput, boxes.data(), boxCount);
        runtime->DestroyShadowCuller(culler);
    }
    FreeWithLabel(storage, kMemTempAlloc);

    // Without a culler the output was never filled, so no static casters are reported and the loop
    // below adds no dynamic ones.
    statics.count = culler != nullptr ? staticOutput.count : 0;
    // Each dynamic index goes back to the highest list whose start it reaches.
    int starts[kCullingNodeGroupCount] = {};
    // The first dynamic group keeps start 0, because static nodes are not part of the numbering.
    for (int group = kDynamicNodeGroup + 1; group < kCullingNodeGroupCount; ++group)
        starts[group] = starts[group - 1] + results.lists[group - 1].capacity;
    for (int i = 0; culler != nullptr && i < dynamicOutput.count; ++i)
    {
        const int32_t index = dynamicOutput.indices[i];
        // Going from the last group down passes over empty groups: with starts 0, 10 and 10 for
        // groups 1 to 3, index 12 lands in group 3 as node 2, not in the empty group 2. A negative
        // index reaches no start and is dropped.
        for (int group = kCullingNodeGroupCount - 1; group >= kDynamicNodeGroup; --group)
        {
            if (starts[group] > index)
                continue;
            VisibleNodeList& list = results.lists[group];
            if (index - starts[group] < parameters.nodeGroups[group].count && list.count < list.capacity)
                list.indices[list.count++] = index - starts[group];
            break;
        }
    }
    // The runtime's answer covers occlusion alone, so layer mask, removal mark, LOD and layer
    // distance are applied here to static and dynamic nodes alike, after dropping indices the
    // group does not have.
    for (int group = 0; group < kCullingNodeGroupCount; ++group)
    {
        const NodeGroup& nodes = parameters.nodeGroups[group];
        VisibleNodeList& list = results.lists[group];
        int32_t valid = 0;
        for (int32_t i = 0; i < list.count; ++i)
            if (list.indices[i] >= 0 && list.indices[i] < nodes.count)
                list.indices[valid++] = list.indices[i];
        list.count = valid;
        FilterVisibleNodes(list, nodes.nodes, nodes.bounds, parameters);
    }
}
