// A camera's culling pass: from the renderer scene, the intermediate renderers
// and the terrain to a cull output with visible lists, culled entries and LOD
// masks; and the choice of the camera's rendering path.

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CullingQueries.h"
#include "Runtime/Camera/CullingRequest.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Modules/ITerrainManager.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace cameraculling_detail
{
// Below this length an axis is treated as having no direction instead of being normalized.
constexpr float kMinimumAxisLength = 1e-5f;
constexpr int kPrefetchDistance = 4;

void SetGroup(NodeGroup& group, const AABB* bounds, const SceneNode* nodes, int count,
              const CulledRendererEntry* entries = nullptr)
{
    group.bounds = bounds;
    group.nodes = nodes;
    group.entries = entries;
    group.count = count;
}

// The visible nodes of a group the scene keeps entries for: copied from the scene's packed array,
// in scene order, without touching the renderers.
void AddSceneEntries(const NodeGroup& group, const VisibleNodeList& list, const SceneEntryOutput& output)
{
    for (int32_t i = 0; i < list.count; ++i)
        TakeSceneEntry(group, list.indices[i], output);
}

// The visible nodes of a group without kept entries: each renderer refreshed and copied.
void AddRendererEntries(const NodeGroup& group, const VisibleNodeList& list, CameraCullOutput& output,
                        TempArray<int32_t>& wantsWillRenderObject)
{
    for (int32_t i = 0; i < list.count; ++i)
    {
        // The renderers lie apart in memory: ask for the next ones early.
        if (i + kPrefetchDistance < list.count)
            __builtin_prefetch(group.nodes[list.indices[i + kPrefetchDistance]].renderer);
        const SceneNode& node = group.nodes[list.indices[i]];
        if (node.wantsWillRenderObject)
            wantsWillRenderObject.push_back(static_cast<Renderer*>(node.renderer)->GetInstanceID());
        // Must come before the copy: the entry's constructor reads the renderer's stored transform
        // information and does not refresh it.
        node.renderer->RefreshTransformInfo();
        output.visibleEntries.emplace_back(*node.renderer, kNoLODFade);
    }
}

// Path 1 leaves lightmapped shadow casters out unless dual lightmaps are used in forward.
bool ExcludeLightmappedShadowCasters(int path)
{
    if (path != kRenderPathForward)
        return false;
    // Without lightmap settings the casters are left out, just as when dual lightmaps are not used
    // in forward.
    LightmapSettings* lightmaps = GetLightmapSettings();
    return !(lightmaps != nullptr && lightmaps->UsesDualLightmapsInForward());
}

// The entries and visible indices of renderers whose node went away while scripts ran
// (destroyed or disabled in "OnBecameVisible" or "OnWillRenderObject") are dropped.
void DropRemovedNodes(CameraCullOutput& output)
{
    // Relies on visibleEntries holding one entry per visible index, group after group in list
    // order, so that a single running index walks both. Both are compacted in place: with lists of
    // 3 and 2 where the second node is pending removal, entries 0, 2, 3 and 4 move to 0 to 3 and
    // the counts become 2 and 2.
    const SceneCullingParameters& parameters = output.sceneCullParameters;
    size_t entry = 0;
    size_t kept = 0;
    for (int group = 0; group < kCullingNodeGroupCount; ++group)
    {
        VisibleNodeList& list = output.visibleLists[group];
        int32_t keptIndices = 0;
        for (int32_t i = 0; i < list.count; ++i, ++entry)
        {
            if (parameters.nodeGroups[group].nodes[list.indices[i]].removalPending)
                continue;
            list.indices[keptIndices++] = list.indices[i];
            output.visibleEntries[kept++] = output.visibleEntries[entry];
        }
        list.count = keptIndices;
    }
    output.visibleEntries.resize(kept);
}
}  // namespace cameraculling_detail

using namespace cameraculling_detail;

// Copies the renderer's current values, so later changes to the renderer do not reach the entry
// until it is built again. The const_cast lets FillCulledRendererEntries refresh the renderer
// through the stored pointer.
CulledRendererEntry::CulledRendererEntry(const BaseRenderer& source, float fade)
    : worldMatrix(source.GetWorldMatrix()),
      worldBounds(source.GetWorldBounds()),
      localBounds(source.GetLocalBounds()),
      inverseScale(source.GetInverseScale()),
      transformType(source.GetTransformType()),
      renderer(const_cast<BaseRenderer*>(&source)),
      lodFade(fade)
{
}

// Rebuilds each entry from its refreshed renderer but carries the LOD fade over, since the
// renderer does not supply it. Every renderer pointer must still be valid.
void FillCulledRendererEntries(CullingArray<CulledRendererEntry>& entries)
{
    for (CulledRendererEntry& entry : entries)
    {
        entry.renderer->RefreshTransformInfo();
        entry = CulledRendererEntry(*entry.renderer, entry.lodFade);
    }
}

// "OnWillRenderObject" to each renderer's game object, by instance ID: a renderer destroyed by
// an earlier call is skipped. The scene defers removals meanwhile.
void SendWillRenderObject(const TempArray<int32_t>& renderers)
{
    RendererScene* scene = GetRendererScene();
    if (scene != nullptr)
        scene->SetLocked(true);
    for (int32_t instanceID : renderers)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object == nullptr)
            continue;
        MessageData data;
        static_cast<Renderer*>(object)->SendMessage(kOnWillRenderObject, data);
    }
    if (scene != nullptr)
        scene->SetLocked(false);
}

// Finds the visible nodes, completes the entries, then lets scripts react and repairs the result
// for what they removed or changed. AllocateVisibleLists must have run, and parameters must be
// fully prepared.
void CullRendererScene(SceneCullingParameters& parameters, CameraCullOutput& output)
{
    // The scene's nodes were refreshed when their renderers last changed (UpdateDirtyBounds ran
    // before): their entries are copied as they stand, by the plane culling as it finds them.
    TempArray<int32_t> wantsWillRenderObject;
    // Entries are appended from here on, so leftovers would break their match with the visible
    // lists.
    output.visibleEntries.clear();
    CullingResults results;
    results.lists = output.visibleLists;
    results.visibility = output.occlusionVisibility;
    results.sceneEntries.entries = &output.visibleEntries;
    results.sceneEntries.wantsWillRenderObject = &wantsWillRenderObject;
    if (parameters.useOcclusion)
        CullNodeListsWithOcclusion(parameters, results);
    else
        CullNodeListsWithPlanes(parameters, results);

    size_t total = 0;
    for (const VisibleNodeList& list : output.visibleLists)
        total += static_cast<size_t>(list.count);
    output.visibleEntries.reserve(total);
    // The other entries take their renderers' refreshed transform information at once.
    const uint32_t changesBeforeScripts = Renderer::GetBoundsChangeCount();
    // Groups are visited in index order to keep the entries parallel to the lists, which
    // DropRemovedNodes depends on. A group without kept entries reads its renderers; one with kept
    // entries is copied here only if the culling call has not already taken them.
    for (int group = 0; group < kCullingNodeGroupCount; ++group)
    {
        const NodeGroup& nodes = parameters.nodeGroups[group];
        if (nodes.entries == nullptr)
            AddRendererEntries(nodes, output.visibleLists[group], output, wantsWillRenderObject);
        else if (!results.sceneEntriesTaken)
            AddSceneEntries(nodes, output.visibleLists[group], results.sceneEntries);
    }

    RendererScene* scene = GetRendererScene();
    if (scene != nullptr)
        scene->NotifyVisible(output);
    SendWillRenderObject(wantsWillRenderObject);
    // Comes before the entries are taken again, because that step dereferences each entry's
    // renderer and must not meet one that has been removed.
    if (scene != nullptr && scene->GetPendingRemovalCount() > 0)
        DropRemovedNodes(output);
    // Scripts that moved or changed a renderer marked its bounds dirty: then every entry is
    // taken again, as the scripts left them.
    if (Renderer::GetBoundsChangeCount() != changesBeforeScripts)
        FillCulledRendererEntries(output.visibleEntries);
}

// ---- Camera ----

void Camera::Cull(CameraCullOutput& output)
{
    CullingRequest request;
    request.camera = this;
    // Occlusion is only requested here; PrepareSceneCullingParameters turns it on if the scene has
    // data for it.
    request.flags = kCullLightsAndShadowCasters | (m_OcclusionCulling ? kCullWithOcclusion : 0);
    CustomCull(request, output);
}

// Fills the parameters and the output's storage in a fixed order. The node groups come first
// because their counts size the visible lists; the lists precede the occlusion visibility that
// writes into one of them; the camera's planes and position precede the LOD masks, which are
// calculated from the same parameters.
void PrepareSceneCullingParameters(const CullingRequest& request, int renderingPath, CameraCullOutput& output)
{
    Camera& camera = *request.camera;
    SceneCullingParameters& parameters = output.sceneCullParameters;
    RendererScene* scene = GetRendererScene();
    OcclusionTome* occlusionData = nullptr;
    const void* occlusionDataSecond = nullptr;
    // Without the flag or a scene both pointers stay null, which switches off every use of
    // occlusion below.
    if ((request.flags & kCullWithOcclusion) && scene != nullptr)
    {
        occlusionData = scene->GetOcclusionData();
        occlusionDataSecond = scene->GetOcclusionDataSecond();
    }

    if (scene != nullptr)
    {
        // The scene keeps static nodes in front of the others in the same arrays. With 100 nodes
        // of which 70 are static, the dynamic group starts at element 70 and counts 30, so its
        // index 0 is scene node 70.
        const int staticCount = scene->GetStaticNodeCount();
        SetGroup(parameters.nodeGroups[kStaticNodeGroup], scene->GetBoundsArray(), scene->GetNodes(), staticCount,
                 scene->GetEntries());
        SetGroup(parameters.nodeGroups[kDynamicNodeGroup], scene->GetBoundsArray() + staticCount,
                 scene->GetNodes() + staticCount, scene->GetNodeCount() - staticCount, scene->GetEntries() + staticCount);
        // Intermediate renderers pass no entries, so CullRendererScene refreshes and copies each
        // visible one from its renderer.
        IntermediateRenderers& shared = scene->GetIntermediateRenderers();
        SetGroup(parameters.nodeGroups[kSceneIntermediateGroup], shared.GetBounds(), shared.GetNodes(),
                 shared.GetRendererCount());
    }
    IntermediateRenderers& own = camera.GetIntermediateRenderers();
    SetGroup(parameters.nodeGroups[kCameraIntermediateGroup], own.GetBounds(), own.GetNodes(), own.GetRendererCount());
    if (ITerrainManager* terrain = GetITerrainManager())
        terrain->CollectTreeCullingEntries(output.terrainNodes, output.terrainBounds);
    // The group points straight into the output's two arrays, so they must not grow or be cleared
    // until the pass is finished. The smaller size is used so that no index runs past either
    // array.
    SetGroup(parameters.nodeGroups[kTerrainNodeGroup], output.terrainBounds.data(), output.terrainNodes.data(),
             static_cast<int>(std::min(output.terrainNodes.size(), output.terrainBounds.size())));

    output.AllocateVisibleLists(parameters.nodeGroups);
    OcclusionRuntime* runtime = GetOcclusionRuntime();
    if (occlusionData != nullptr && runtime != nullptr)
        output.CreateOcclusionVisibility(*runtime, runtime->GetClusterCount(occlusionData));

    camera.CalculateCullingParameters(parameters);

    // Either data set enables occlusion for the nodes, but shadow casters and lights need the
    // first. With only the second present, useOcclusion is true and the other two flags are false.
    parameters.useOcclusion = occlusionData != nullptr || occlusionDataSecond != nullptr;
    parameters.cullOutput = &output;
    parameters.occlusionRequestObject = request.occlusionRequestObject;
    parameters.occlusionQueryFlags = request.occlusionQueryFlags;
    parameters.occlusionData = occlusionData;
    parameters.occlusionDataSecond = occlusionDataSecond;
    parameters.occlusionQuery = scene != nullptr && parameters.useOcclusion ? scene->GetOcclusionQuery() : nullptr;
    parameters.useOcclusionForShadowCasters = parameters.useOcclusion && occlusionData != nullptr;
    parameters.useOcclusionForLights = parameters.useOcclusionForShadowCasters;
    parameters.cullLights = (request.flags & kCullLightsAndShadowCasters) != 0;

    parameters.excludeLightmappedShadowCasters = ExcludeLightmappedShadowCasters(renderingPath);
    parameters.needsPerObjectLights = renderingPath != kRenderPathPrePass;
    if (renderingPath == kRenderPathPrePass)
    {
        // Which renderers the pre-pass cannot draw is decided from their materials' shaders.
        for (const NodeGroup& group : parameters.nodeGroups)
            for (int k = 0; k < group.count; ++k)
                if (group.nodes[k].renderer != nullptr && !group.nodes[k].removalPending)
                    group.nodes[k].renderer->SetNeedsForward(false);
    }
    parameters.renderingPath = renderingPath;

    // Without a manager the mask array is empty and the group count 0.
    LODGroupManager* lod = GetLODGroupManager();
    const int recordCount = lod != nullptr ? lod->GetRecordCount() : 0;
    output.lodMasks.resize(static_cast<size_t>(recordCount));
    if (lod != nullptr)
        lod->CalculateLODMasks(parameters, output.lodMasks.data());
    // Points into the output's own array, so the parameters are usable only as long as that array
    // is not resized or released.
    parameters.lodMasks = output.lodMasks.data();
    parameters.lodGroupCount = recordCount;
}

// Sends "OnPreCull", brings terrain and bounds up to date, prepares the parameters and culls. The
// early returns do not set output.isCulled, so callers must check it before relying on the
// results.
void Camera::CustomCull(const CullingRequest& request, CameraCullOutput& output)
{
    if (m_IsCulling)
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    // Read before the message is sent: if the script destroys the camera, no member may be touched
    // afterwards, and the saved ID is what the check below looks up.
    const int instanceID = GetInstanceID();
    // Already culling while "OnPreCull" runs, so that a script culling this camera from there
    // is refused instead of recursing without end.
    m_IsCulling = true;
    MessageData data;
    SendMessage(kOnPreCull, data);
    // The script may have destroyed the camera.
    if (Object::IDToPointer(instanceID) != this)
        return;
    // Tested after "OnPreCull", so a script can still call off this pass by disabling the camera
    // or deactivating its object. kCullEvenWhenDisabled overrides that.
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled();
    if (!active && (request.flags & kCullEvenWhenDisabled) == 0)
    {
        m_IsCulling = false;
        return;
    }

    // Runs before PrepareSceneCullingParameters collects the tree entries from the same terrain
    // manager. A mask of 0 shows no layer, so the terrain work is skipped.
    if (m_CullingMask != 0)
        if (ITerrainManager* terrain = GetITerrainManager())
            terrain->CullTerrains(m_CullingMask);
    // Placed after "OnPreCull" so that renderers moved by the script are included, and before the
    // scene's arrays are handed to the culling, which copies the kept entries without refreshing
    // them.
    if (RendererScene* scene = GetRendererScene())
        scene->UpdateDirtyBounds();
    // The path is worked out only now, so a change made in "OnPreCull" counts for this pass.
    PrepareSceneCullingParameters(request, CalculateRenderingPath(), output);

    // A shader given in the request wins over the camera's own, which is used only while its
    // instance ID still resolves to an object.
    if (request.replacementShader != 0)
    {
        output.replacementShader = request.replacementShader;
        output.replacementTag = request.replacementTag;
        output.hasReplacementTag = request.hasTag;
    }
    else if (m_ReplacementShader != 0 && ResolveInstanceID(m_ReplacementShader) != nullptr)
    {
        output.replacementShader = m_ReplacementShader;
        output.hasReplacementTag = !m_ReplacementTag.empty();
    }

    // The recursion guard stays set during this call too, since it runs scripts that could try to
    // cull this camera again.
    CullRendererScene(output.sceneCullParameters, output);
    output.isCulled = true;
    m_IsCulling = false;
}

// Planes 4 and 5 are near and far, with normals pointing inwards. For a camera at z 10 looking
// down -z, with near 0.3 and far 1000, the near plane is (0, 0, -1) with distance 9.7, the far
// plane is (0, 0, 1) with distance 990, and farPlaneBase is -10.
void Camera::CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float& farPlaneBase, bool force,
                                    float farDistance)
{
    ExtractProjectionPlanes(worldToClip, planes);
    // An explicit view keeps the planes extracted from the matrix. The base is then found
    // backwards from the far plane, so that base plus a distance still gives a plane's distance
    // term.
    if (!m_ImplicitWorldToCamera && !force)
    {
        farPlaneBase = planes[5].distance - farDistance;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position = cameraToWorld.GetPosition();
    Vector3f axisZ = cameraToWorld.GetAxisZ();
    // A collapsed axis, such as from a zero scale, becomes a zero normal instead of being divided
    // by almost nothing.
    const float length = Magnitude(axisZ);
    axisZ = length > kMinimumAxisLength ? axisZ / length : Vector3f(0.0f, 0.0f, 0.0f);
    const float positionAlongZ = Dot(position, axisZ);
    planes[4] = Plane(-axisZ, positionAlongZ - m_NearClip);
    planes[5] = Plane(axisZ, -positionAlongZ + farDistance);
    farPlaneBase = -positionAlongZ;
}

// Fills what does not depend on layer distances and leaves the layer mode at none.
// CalculateCullingParameters sets that mode afterwards, so calling this later would undo it.
void Camera::SetupCullingParameters(SceneCullingParameters& parameters, const Plane* planes, int planeCount)
{
    parameters.cameraPosition = GetPosition();
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthographicSize = m_OrthographicSize;
    const float height = GetPixelRect(false).height;
    // Converting NaN or a value outside the integer range is undefined in C++, so such heights
    // become 0. The limit of 2.0e9 lies below the 32-bit maximum of 2147483647.
    parameters.pixelHeight = std::isfinite(height) && std::fabs(height) < 2.0e9f ? static_cast<int32_t>(height) : 0;
    // Clamped before the copy so that a large count cannot overrun the fixed plane array and a
    // negative one copies nothing.
    parameters.cullingPlaneCount = std::clamp(planeCount, 0, SceneCullingParameters::kMaxCullingPlanes);
    std::copy(planes, planes + parameters.cullingPlaneCount, parameters.cullingPlanes);
    parameters.layerCullMode = kLayerCullNone;
    parameters.isOrthographic = m_Orthographic;
    parameters.cullingMask = m_CullingMask;
    parameters.worldToClip = GetWorldToClipMatrix();
    parameters.viewPosition = parameters.cameraPosition;
}

void Camera::CalculateCullingParameters(SceneCullingParameters& parameters)
{
    Plane planes[6];
    float farPlaneBase = 0.0f;
    CalculateFrustumPlanes(planes, GetWorldToClipMatrix(), farPlaneBase, false, m_FarClip);
    SetupCullingParameters(parameters, planes, 6);
    // Spherical mode stores the raw distances, so a 0 reaches the culling unchanged and is not
    // replaced by the far distance as in planar mode.
    if (m_LayerCullSpherical)
    {
        std::copy(m_LayerCullDistances, m_LayerCullDistances + kLayerCount, parameters.layerCullDistances);
        parameters.layerCullMode = kLayerCullSpherical;
        return;
    }
    // Planar mode stores the distance term of a far plane per layer. With the base at -10 and the
    // far distance at 1000, a layer distance of 50 gives 40, a plane 50 units in front of the
    // camera; a layer distance of 0 gives 990, the camera's own far plane.
    for (int layer = 0; layer < kLayerCount; ++layer)
        parameters.layerCullDistances[layer] =
            farPlaneBase + (m_LayerCullDistances[layer] != 0.0f ? m_LayerCullDistances[layer] : m_FarClip);
    parameters.layerCullMode = kLayerCullPlanar;
}

// Resolves the stored path to one the device can draw. The value from the player settings passes
// the same range check, so a -1 from there ends as forward.
int Camera::CalculateRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == -1)
    {
        PlayerSettings* player = GetPlayerSettings();
        path = player != nullptr ? player->GetMobileRenderingPath() : kRenderPathForward;
    }
    // An unknown stored path draws forward.
    if (path < kRenderPathVertexLit || path > kRenderPathPrePass)
        path = kRenderPathForward;
    const DeviceCaps& caps = GetDeviceCaps();
    // Render textures stand for the texture system's own switch until render textures exist.
    if (path == kRenderPathPrePass && (!caps.prePassCapable || m_Orthographic || !caps.hasRenderTextures))
        path = kRenderPathForward;
    // Must follow the pre-pass fallback so that the two can chain: a pre-pass camera on a device
    // with shader level 10 and no render textures drops to forward, then to vertex-lit.
    if (path == kRenderPathForward && caps.shaderLevel < 20)
        return kRenderPathVertexLit;
    return path;
}
