#pragma once
// What culling needs of a camera and of the scene for one culling pass: the
// planes, the layer filters, the LOD masks, the five node groups and the
// occlusion data. Filled by the camera's culling and read by the scene queries,
// the LOD selection and the shadow-caster culling.

#include <cstdint>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

struct AABB;
struct CulledRendererEntry;
struct SceneNode;
class CameraCullOutput;
struct OcclusionTome;
struct OcclusionQuery;

// The five groups of nodes culling sees, in list order.
enum CullingNodeGroup
{
    kStaticNodeGroup = 0,       // the renderer scene's nodes that mirror the occlusion objects
    kDynamicNodeGroup = 1,      // the renderer scene's other nodes
    kSceneIntermediateGroup = 2, // intermediate renderers drawn by every camera
    kCameraIntermediateGroup = 3, // the culling camera's own intermediate renderers
    kTerrainNodeGroup = 4,      // the terrain's tree renderers
    kCullingNodeGroupCount = 5,
};

enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

enum RenderingPath
{
    kRenderPathVertexLit = 0,
    kRenderPathForward = 1,
    kRenderPathPrePass = 2,
};

struct NodeGroup
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    // The nodes' transform information as the scene last refreshed it; null where culling takes
    // it from the renderers.
    const CulledRendererEntry* entries = nullptr;
    int32_t count = 0;
};

struct SceneCullingParameters
{
    static constexpr int kMaxCullingPlanes = 10;
    static constexpr int kLayerCount = 32;

    Vector3f cameraPosition;
    float fieldOfView = 0.0f;
    float orthographicSize = 0.0f;
    int32_t pixelHeight = 0;

    // Planes 0-5: left, right, bottom, top, near, far; more are extra clip planes.
    Plane cullingPlanes[kMaxCullingPlanes];
    int32_t cullingPlaneCount = 0;
    uint32_t cullingMask = 0;

    // Planar: the distance term of a plane with the far plane's normal; spherical: a distance (0 = none).
    float layerCullDistances[kLayerCount] = {};
    int32_t layerCullMode = kLayerCullNone;
    bool isOrthographic = false;

    Matrix4x4f worldToClip;
    Vector3f viewPosition;

    NodeGroup nodeGroups[kCullingNodeGroupCount];

    // One LOD mask byte per LOD group record.
    const uint8_t* lodMasks = nullptr;
    int32_t lodGroupCount = 0;

    bool useOcclusion = false;
    bool useOcclusionForShadowCasters = false;
    bool useOcclusionForLights = false;
    bool excludeLightmappedShadowCasters = false;
    bool needsPerObjectLights = false;
    bool cullLights = false;
    int32_t renderingPath = kRenderPathForward;

    CameraCullOutput* cullOutput = nullptr;
    OcclusionTome* occlusionData = nullptr;
    const void* occlusionDataSecond = nullptr;
    void* occlusionRequestObject = nullptr;
    OcclusionQuery* occlusionQuery = nullptr;
    int32_t occlusionQueryFlags = 0;

    // Toward the light, for the shadow-caster query of a directional light.
    Vector3f lightDirection;
};
