#pragma once
// The queries that turn the five node groups into lists of visible node indices:
// culling against up to ten planes, occlusion culling of a camera through the
// occlusion runtime, the occlusion query for the shadow casters of a directional
// light, and the per-node filter (layer mask, removal mark, LOD mask, per-layer
// cull distance) every query applies last.

#include "Runtime/Camera/CameraCullOutput.h"

struct OcclusionCamera;

// Where a culling pass hands on the visible nodes of the groups the scene keeps entries for: each
// one's entry appended, and the instance IDs of those that want "OnWillRenderObject".
struct SceneEntryOutput
{
    CullingArray<CulledRendererEntry>* entries = nullptr;
    TempArray<int32_t>* wantsWillRenderObject = nullptr;
};

// Five lists parallel to the node groups and the runtime's visibility of the pass (or null).
// With sceneEntries set, plane culling hands on the visible nodes of the groups with kept entries
// as it finds them (while their nodes and bounds are at hand) and sets sceneEntriesTaken.
struct CullingResults
{
    VisibleNodeList* lists = nullptr;
    OcclusionVisibility* visibility = nullptr;
    SceneEntryOutput sceneEntries;
    bool sceneEntriesTaken = false;
};

// Appends the kept entry of the group's node at index, and notes the node's renderer when it wants
// "OnWillRenderObject".
void TakeSceneEntry(const NodeGroup& group, int32_t index, const SceneEntryOutput& output);

void CullNodeListsWithPlanes(const SceneCullingParameters& parameters, CullingResults& results);
// A failing query turns occlusion off in the parameters and culls with planes instead.
void CullNodeListsWithOcclusion(SceneCullingParameters& parameters, CullingResults& results);
// For a directional light (parameters.lightDirection points toward it); the camera's own
// results come from parameters.cullOutput.
void CullShadowCastersWithOcclusion(const SceneCullingParameters& parameters, CullingResults& results);
void SetupOcclusionCamera(const SceneCullingParameters& parameters, OcclusionCamera& camera);
// Keeps, in order, the indices whose nodes pass IsNodeVisible. passedFarPlane tells that the
// nodes were already tested against the culling planes, so that a layer distance equal to the
// far plane's need not be tested again.
void FilterVisibleNodes(VisibleNodeList& list, const SceneNode* nodes, const AABB* bounds,
                        const SceneCullingParameters& parameters, bool passedFarPlane = false);
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& parameters,
                   bool passedFarPlane = false);
