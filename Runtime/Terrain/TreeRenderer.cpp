/*
 * Draws the trees of a terrain in two ways: near ones as meshes with one renderer per material,
 * distant ones as quads textured from the imposter atlas. Render runs a frame: it fixes the
 * distances, walks the cluster tree with CullNode, queues the billboards and ends in
 * RenderFullDetailTrees. CullNode fills the lists that the later steps read, and
 * CollectCullingEntries hands out the full-detail renderers afterwards. Tree i of the database
 * owns m_Ranges[i], a span in the parallel lists m_Renderers and m_RendererBounds. InjectTree and
 * ReloadTrees bring these lists and the cluster tree back in step after the instance list has
 * changed.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/WindZone.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Modules/ActiveColorSpace.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderLoop/IntermediateRenderer.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/ScriptingCalls/PerlinNoise.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHideFlags.h"
#include "Runtime/Terrain/TerrainMessages.h"
#include "Runtime/Terrain/TreeClusterNode.h"
#include "Runtime/Terrain/TreeImposterAtlas.h"
#include "Runtime/Terrain/TreeMeshIntermediateRenderer.h"
#include "Runtime/Textures/RenderTexture.h"

namespace treerenderer_detail
{
// The vertex layout that FillBillboardMesh writes; the same mask formats the vertices and marks
// them dirty, so a new channel has to be added here and filled there.
constexpr uint32_t kBillboardChannels =
    kPositionChannelMask | kColorChannelMask | kTexCoord0ChannelMask | kTexCoord1ChannelMask;
// Indexed by the sort key of CullNode. Each entry points from a leaf towards the camera's side of
// it, so ascending dot products run from far to near. Entry 4 is zero: the camera is over the leaf
// and no direction fits.
const Vector3f kSortDirections[9] = {Vector3f(-1, 0, 1), Vector3f(0, 0, 1),  Vector3f(1, 0, 1),
                                     Vector3f(-1, 0, 0), Vector3f(0, 0, 0),  Vector3f(1, 0, 0),
                                     Vector3f(-1, 0, -1), Vector3f(0, 0, -1), Vector3f(1, 0, -1)};

// When this is false the constructor stops before it sets m_TreeDatabase, the pointer that Render,
// InjectTree and ReloadTrees test before doing anything.
bool AnyPrototypeHasMaterials(const TreeDatabase& database)
{
    for (const RuntimeTreePrototype& prototype : database.GetRuntimePrototypes())
        if (!prototype.materials.empty())
            return true;
    return false;
}

// The standard sRGB curve for one channel in [0, 1]; 0.5 becomes about 0.214.
float SRGBToLinear(float x)
{
    return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
}

// Squared distance in the xz plane from the point to the box, 0 when the point is above, below or
// inside it. With a box centred on the origin with extents of 5, a point at x = 8, z = 9 has
// excesses 3 and 4 and gives 25. Height plays no part, so flying up does not turn near trees into
// billboards.
float TreeHorizontalDistanceSquared(const Vector3f& point, const AABB& box)
{
    float sum = 0.0f;
    for (int axis : {0, 2})
    {
        const float excess = std::fabs(point[axis] - box.center[axis]) - box.extents[axis];
        if (excess > 0.0f)
            sum += excess * excess;
    }
    return sum;
}

FastPropertyName TreePropertyID(const char* name)
{
    return Tintforge::GetPropertyID(name);
}
}  // namespace treerenderer_detail

using namespace treerenderer_detail;

// The runtime prototypes must be built before this runs, as the atlas, the clusters and the tree
// renderers are all made from them.
TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex)
    : m_RendererStorage(kMemTerrain)
{
    m_ColorSpace = PlayerSettingsIntOrMinusOne();
    m_LightmapIndex = lightmapIndex;
    if (!AnyPrototypeHasMaterials(database))
        return;
    m_TreeDatabase = &database;
    m_TerrainSize = database.GetOwner()->GetHeightmap().GetSize();
    m_Position = position;
    m_ImposterAtlas = new TreeImposterAtlas(database);
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/TerrainEngine/BillboardTree") : nullptr;
    if (shader == nullptr)
    {
        ErrorString(kMissingTerrainShadersMessage);
        // The fallback keeps billboards drawable. If this shader is absent too, there is no
        // billboard material and DrawBillboardMesh returns at once.
        shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
    }
    if (shader != nullptr)
    {
        m_BillboardMaterial = Material::CreateMaterial(*shader, kTerrainHideAndDontSave);
        SetBillboardTexture();
    }
    if (!database.GetInstances().empty() && !database.GetRuntimePrototypes().empty())
    {
        RebuildClusters();
        for (int i = 0; i < int(database.GetInstances().size()); ++i)
            CreateTreeRenderers(i);
    }
}

TreeRenderer::~TreeRenderer()
{
    // This goes through pointers to cluster leaves, so it has to run before the cluster tree is
    // deleted.
    DropBillboardMeshes();
    DestroySingleObject(m_BillboardMaterial);
    DeleteTreeRenderers();
    delete m_ImposterAtlas;
    delete m_ClusterTree;
}

// To be called whenever the atlas is replaced or switches textures, because the material keeps the
// texture it was last given. The property test covers a fallback shader without a main texture.
void TreeRenderer::SetBillboardTexture()
{
    static const FastPropertyName kMainTex = TreePropertyID("_MainTex");
    if (m_BillboardMaterial != nullptr && m_ImposterAtlas != nullptr && m_BillboardMaterial->HasProperty(kMainTex))
        m_BillboardMaterial->SetTexture(kMainTex, m_ImposterAtlas->GetTexture());
}

void TreeRenderer::RebuildClusters()
{
    // Deleting the tree leaves every pointer in m_VisibleLeaves dangling, so callers empty that
    // list first; in the constructor it is still empty.
    delete m_ClusterTree;
    m_ClusterTree = BuildTreeClusters(*m_TreeDatabase, m_Position, m_TerrainSize);
}

// ---- full-detail tree renderers ----

void TreeRenderer::CreateTreeRenderers(int instance)
{
    // The range is pushed before any return, so even a tree without a mesh takes its slot and
    // m_Ranges[i] stays the range of instance i. Trees must therefore be passed in index order,
    // each once.
    m_Ranges.push_back(RendererRange());
    const TreeInstance& tree = m_TreeDatabase->GetInstances()[size_t(instance)];
    const std::vector<RuntimeTreePrototype>& prototypes = m_TreeDatabase->GetRuntimePrototypes();
    // The cast turns a negative index into a huge one, so this single test rejects both ends.
    if (size_t(tree.index) >= prototypes.size())
        return;
    const RuntimeTreePrototype& prototype = prototypes[size_t(tree.index)];
    Mesh* mesh = prototype.mesh.Get();
    if (mesh == nullptr)
        return;
    Matrix4x4f matrix;
    // The matrix holds only the translation; the tree's scale reaches the shader through the
    // _Scale property in RenderFullDetailTrees.
    matrix.SetTranslate(TreeWorldPosition(*m_TreeDatabase, instance, m_Position, m_TerrainSize));
    const AABB& meshBounds = mesh->GetBounds();
    const Vector3f& e = meshBounds.extents;
    // Scales the box about its bottom instead of its centre, so the foot of the tree stays in
    // place. A centre height of 5 with extent 5 and heightScale 1.5 gives centre 7.5 and extent
    // 7.5, with the bottom still at 0.
    const AABB bounds(Vector3f(meshBounds.center.x, meshBounds.center.y + e.y * tree.heightScale - e.y, meshBounds.center.z),
                      Vector3f(e.x * tree.widthScale, e.y * tree.heightScale, e.z * tree.widthScale));
    // Material k draws submesh k, so a surplus on either side gets no renderer.
    const int count = std::min(int(prototype.materials.size()), mesh->GetSubMeshCount());
    m_Ranges.back() = RendererRange{int(m_Renderers.size()), count};
    for (int k = 0; k < count; ++k)
    {
        void* place = m_RendererStorage.Allocate(sizeof(TreeMeshIntermediateRenderer),
                                                 alignof(TreeMeshIntermediateRenderer));
        TreeMeshIntermediateRenderer* renderer = new (place) TreeMeshIntermediateRenderer();
        Material* material = prototype.materials[size_t(k)];
        renderer->Initialize(matrix, mesh, bounds, material != nullptr ? material->GetInstanceID() : 0, 0, false,
                             false, k);
        // The two lists grow together: CollectCullingEntries and RenderFullDetailTrees use one
        // index for both.
        m_Renderers.push_back(QueuedRenderer{renderer, 0});
        m_RendererBounds.push_back(renderer->GetWorldBounds());
    }
}

void TreeRenderer::DeleteTreeRenderers()
{
    // Resetting the storage releases memory without running destructors, so they are called by
    // hand first. The ranges and bounds are left alone, and a caller that goes on using the
    // renderer must clear them, as ReloadTrees does.
    for (QueuedRenderer& queued : m_Renderers)
        if (queued.renderer != nullptr)
            queued.renderer->~TreeMeshIntermediateRenderer();
    m_Renderers.clear();
    m_RendererStorage.Reset();
}

// Appends one node and one box per renderer, so equal indices match in both output lists. It reads
// the trees, layers and bounds left by the last Render and so belongs after it.
void TreeRenderer::CollectCullingEntries(std::vector<SceneNode, LabelledStlAllocator<SceneNode, kMemDynamicArray>>& nodes,
                                         std::vector<AABB, LabelledStlAllocator<AABB, kMemDynamicArray>>& bounds)
{
    for (int tree : m_FullDetailTrees)
    {
        if (size_t(tree) >= m_Ranges.size())
            continue;
        const RendererRange& range = m_Ranges[size_t(tree)];
        if (range.first == -1 || range.count <= 0)
            continue;
        for (int k = 0; k < range.count; ++k)
        {
            const QueuedRenderer& queued = m_Renderers[size_t(range.first + k)];
            SceneNode node;
            node.renderer = queued.renderer;
            node.layer = queued.layer;
            nodes.push_back(node);
            bounds.push_back(m_RendererBounds[size_t(range.first + k)]);
        }
    }
}

void TreeRenderer::SetupTreeMeshRenderer(TreeMeshIntermediateRenderer& renderer, int layer, bool shadows,
                                         int lightmapIndex, const CustomPropertyBlock& properties)
{
    renderer.SetLayer(layer);
    renderer.SetCastShadows(shadows);
    renderer.SetReceiveShadows(shadows);
    renderer.SetLightmapIndexInt(lightmapIndex);
    renderer.GetEmbeddedProperties() = properties;
    // The hash is computed from the embedded properties, so it has to follow the assignment;
    // otherwise it would describe the previous frame's values.
    renderer.UpdateCustomPropertiesHash();
}

void TreeRenderer::RenderFullDetailTrees(Camera& camera)
{
    (void)camera;
    static const FastPropertyName kBendTree = TreePropertyID("_TerrainEngineBendTree");
    static const FastPropertyName kColor = TreePropertyID("_Color");
    static const FastPropertyName kCutoff = TreePropertyID("_Cutoff");
    static const FastPropertyName kScale = TreePropertyID("_Scale");
    static const FastPropertyName kSquashPlaneNormal = TreePropertyID("_SquashPlaneNormal");
    static const FastPropertyName kSquashAmount = TreePropertyID("_SquashAmount");
    static const FastPropertyName kWind = TreePropertyID("_Wind");
    TimeManager* time = GetTimeManager();
    const float seconds = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    // These values stand when there is no supported atlas: f2 of 1 leaves the squash plane offset
    // at its full half width.
    float f1 = 0.0f, f2 = 1.0f;
    if (m_ImposterAtlas != nullptr && m_ImposterAtlas->IsSupported())
        m_ImposterAtlas->GetBlendFactors(f1, f2);
    const float b = m_BillboardDistance;
    const float c = m_CrossFadeLength;
    // On a lightmapped terrain the trees get the marker for objects without a lightmap of their
    // own, not the terrain's index.
    const int lightmapIndex = m_LightmapIndex != -1 ? kLightmapIndexNotLightmapped : -1;
    const std::vector<RuntimeTreePrototype>& prototypes = m_TreeDatabase->GetRuntimePrototypes();
    for (int tree : m_FullDetailTrees)
    {
        const RendererRange& range = m_Ranges[size_t(tree)];
        const TreeInstance& instance = m_TreeDatabase->GetInstances()[size_t(tree)];
        if (range.first == -1 || range.count == 0 || size_t(instance.index) >= prototypes.size())
            continue;
        const RuntimeTreePrototype& prototype = prototypes[size_t(instance.index)];
        Mesh* mesh = prototype.mesh.Get();
        if (mesh == nullptr)
            continue;
        float fade = 1.0f;
        // A cross-fade length near zero would make the division meaningless, so such trees keep a
        // fade of 1.
        if (std::fabs(c) >= 0.000001f)
        {
            // temporaryDistance is the squared distance CullNode stored this frame, hence the
            // root. With b = 50 and c = 20, a tree at 50 has fade 1, at 55 about 0.84, at 60 0.5
            // and at 70 0.
            const float f = std::clamp((b + c - std::sqrt(instance.temporaryDistance)) / c, 0.0f, 1.0f);
            fade = 3.0f * f * f - 2.0f * f * f * f;
        }
        const Vector3f world = TreeWorldPosition(*m_TreeDatabase, tree, m_Position, m_TerrainSize);
        const Vector3f& e = prototype.bounds.extents;
        const AABB windBox(world, Vector3f(instance.widthScale * e.x, instance.heightScale * e.y,
                                           instance.widthScale * e.z));
        const Vector4f wind = ComputeWindForce(GetWindZones(), windBox);
        float horizontal = std::sqrt(wind.x * wind.x + wind.z * wind.z);
        Vector3f axis(0, 0, 0);
        // The axis is horizontal and at right angles to the wind, so the tree leans downwind: wind
        // along +x gives (0, 0, -1), which tips the top towards +x. In nearly still air the
        // division is avoided, and a zero strength makes the bend an identity rotation.
        if (horizontal > 0.00001f)
            axis = Vector3f(wind.z / horizontal, 0.0f, -wind.x / horizontal);
        else
            horizontal = 0.0f;
        // World position and time both shift the noise, so trees at different places sway out of
        // step.
        const float n1 = PerlinNoise(world.x * 0.22f - seconds * 4.7f, world.x * 9.005f);
        const float n2 = PerlinNoise(world.z * 0.22f - seconds * 4.3f, world.z * 9.005f);
        const float k = fade * prototype.bendFactor * 0.017453292f * wind.w;
        // Adding 0.69 and dividing by 1.483 maps noise from -0.69 to 0.793 onto 0 to 1, so the
        // wobble tilts to one side of the rest pose rather than around it.
        const Quaternionf wobble = EulerToQuaternion(
            Vector3f(k * (n1 + 0.69f) / 1.483f * 0.7f, 0.0f, k * (n2 + 0.69f) / 1.483f * 0.5f));
        // With fade and bendFactor at 1, a horizontal wind of 1 leans the tree 7 degrees. The fade
        // takes the lean to 0 at the far end of the cross-fade, where the motionless billboard
        // takes over.
        const float theta = fade * prototype.bendFactor * 7.0f * 0.017453292f * horizontal;
        const Quaternionf bend(axis.x * std::sin(theta / 2), axis.y * std::sin(theta / 2), axis.z * std::sin(theta / 2),
                               std::cos(theta / 2));
        Matrix4x4f bendMatrix;
        // The product applies the wobble first and the steady lean after it.
        bendMatrix.SetTRS(Vector3f(0, 0, 0), bend * wobble, Vector3f(1, 1, 1));
        // Integer product of two bytes, with 1 added to the second so that a white lightmap colour
        // changes nothing: 255 * 256 >> 8 is 255, and 128 * 128 >> 8 is 64.
        const float color[4] = {float((uint32_t(instance.color.r) * (uint32_t(instance.lightmapColor.r) + 1)) >> 8) / 255.0f,
                                float((uint32_t(instance.color.g) * (uint32_t(instance.lightmapColor.g) + 1)) >> 8) / 255.0f,
                                float((uint32_t(instance.color.b) * (uint32_t(instance.lightmapColor.b) + 1)) >> 8) / 255.0f,
                                float((uint32_t(instance.color.a) * (uint32_t(instance.lightmapColor.a) + 1)) >> 8) / 255.0f};
        const float scale[4] = {instance.widthScale, instance.heightScale, instance.widthScale, 1.0f};
        const float squashNormal[4] = {m_CameraForward.x, m_CameraForward.y, m_CameraForward.z,
                                       prototype.treeWidth * instance.widthScale * 0.5f * f2};
        const float windVector[4] = {wind.x, wind.y, wind.z, wind.w};
        // The range was sized when the renderers were made. Checking again against the present
        // materials and submeshes keeps the index valid if a prototype has become shorter since.
        const int count = std::min({range.count, int(prototype.materials.size()), mesh->GetSubMeshCount()});
        for (int m = 0; m < count; ++m)
        {
            m_ScratchProperties = CustomPropertyBlock();
            m_ScratchProperties.AddMatrix(kBendTree, bendMatrix.GetPtr());
            // The prototype needs an original colour and an inverse cutoff for each of its
            // materials, as both are read by material index.
            const ColorRGBA& own = prototype.originalMaterialColors[size_t(m)];
            const float tinted[4] = {color[0] * own.r, color[1] * own.g, color[2] * own.b, color[3] * own.a};
            m_ScratchProperties.AddColor(kColor, tinted);
            m_ScratchProperties.AddFloat(kCutoff, 0.5f / prototype.inverseAlphaCutoff[size_t(m)]);
            m_ScratchProperties.AddVector(kScale, scale);
            m_ScratchProperties.AddVector(kSquashPlaneNormal, squashNormal);
            // Flattens the tree as it fades: 1 is full depth, a fade of 0.5 gives 0.52, and 0.04
            // remains at the end, so the mesh is almost as flat as the billboard that follows.
            m_ScratchProperties.AddFloat(kSquashAmount, fade + (1.0f - fade) * 0.04f);
            m_ScratchProperties.AddVector(kWind, windVector);
            QueuedRenderer& queued = m_Renderers[size_t(range.first + m)];
            // Shadows are cast and received only at full fade; a tree within the cross-fade has
            // neither.
            SetupTreeMeshRenderer(*queued.renderer, m_Layer, fade >= 1.0f, lightmapIndex, m_ScratchProperties);
            queued.layer = m_Layer;
            // The bounds are copied after the setup, so CollectCullingEntries passes on this
            // frame's values.
            m_RendererBounds[size_t(range.first + m)] = queued.renderer->GetWorldBounds();
        }
    }
}

// ---- cluster culling and billboards ----

void TreeRenderer::Render(Camera& camera, const std::vector<Light*>& lights, int, int layer, float b, float t, float c)
{
    if (m_ClusterTree == nullptr || m_TreeDatabase == nullptr)
        return;
    const bool renderTextures = RenderTexture::IsEnabled();
    // An atlas is tied to whether render textures were enabled when it was made, so a change of
    // that state calls for a new one, and the material has to be pointed at its texture.
    if (m_ImposterAtlas == nullptr || m_ImposterAtlas->IsSupported() != renderTextures)
    {
        delete m_ImposterAtlas;
        m_ImposterAtlas = new TreeImposterAtlas(*m_TreeDatabase);
        SetBillboardTexture();
    }
    const bool supported = m_ImposterAtlas->IsSupported();
    if (supported)
    {
        // Keeps b <= t and ends the cross-fade within the tree distance: b = 50, t = 60 and c = 20
        // become b = 50 and c = 10.
        b = std::min(b, t);
        c = c < 0.0f ? 0.0f : std::min(c, t - b);
    }
    else
    {
        // Without an atlas there are no billboards. Making both limits equal lets CullNode sort
        // every tree in range as full detail, and trees end at the mesh distance.
        t = b;
        c = 0.0f;
    }
    m_BillboardDistance = b;
    m_CrossFadeLength = c;
    m_TreeDistanceSquared = t * t;
    m_FullDetailLimitSquared = (b + c) * (b + c);
    m_Camera = &camera;
    m_Layer = layer;
    Transform* transform = static_cast<Transform*>(camera.GetGameObject().QueryTransform());
    m_CameraPosition = transform->GetPosition();
    m_CameraForward = RotateVectorByQuat(transform->GetRotation(), Vector3f(0, 0, 1));
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    const int colorSpace = PlayerSettingsIntOrMinusOne();
    // Vertex colours are converted while a billboard mesh is filled, so meshes made for the other
    // colour space cannot be kept.
    if (colorSpace != m_ColorSpace)
    {
        m_ColorSpace = colorSpace;
        DropBillboardMeshes();
    }

    // The frame's lists live in members, so that a warm renderer allocates nothing for them.
    std::vector<TreeClusterNode*>& previous = m_PreviousLeaves;
    previous.assign(m_VisibleLeaves.begin(), m_VisibleLeaves.end());
    // Marks the leaves drawn last frame. PrepareLeafMesh sets those met again back to in use, and
    // the loop after the culling destroys the meshes of the rest. So only leaves in
    // m_VisibleLeaves own a mesh between frames, which DropBillboardMeshes relies on.
    for (TreeClusterNode* leaf : previous)
        if (leaf->meshState == kLeafMeshInUse)
            leaf->meshState = kLeafMeshUsedLastFrame;
    m_VisibleLeaves.clear();
    m_FullDetailTrees.clear();
    std::vector<int>& looseTrees = m_LooseTrees;
    looseTrees.clear();
    CullNode(m_ClusterTree, planes, looseTrees);
    for (TreeClusterNode* leaf : previous)
        if (leaf->meshState == kLeafMeshUsedLastFrame)
        {
            leaf->DestroyMesh();
            leaf->meshState = kLeafNoMesh;
        }
    // Far to near, trees at equal distances in the order culling found them (a stable sort,
    // without the temporary buffer one takes).
    const std::vector<TreeInstance>& instances = m_TreeDatabase->GetInstances();
    m_LooseOrder.clear();
    // The negated distance sorts far trees first, and the list position settles ties. Trees 7, 3
    // and 9 at squared distances 100, 400 and 100 come out as 3, 7, 9.
    for (size_t i = 0; i < looseTrees.size(); ++i)
        m_LooseOrder.push_back(std::make_pair(-instances[size_t(looseTrees[i])].temporaryDistance, int(i)));
    std::sort(m_LooseOrder.begin(), m_LooseOrder.end());
    // Positions are turned into tree numbers in a pass of their own; writing looseTrees in the
    // same loop would overwrite entries still to be read.
    for (size_t i = 0; i < m_LooseOrder.size(); ++i)
        m_LooseOrder[i].second = looseTrees[size_t(m_LooseOrder[i].second)];
    for (size_t i = 0; i < m_LooseOrder.size(); ++i)
        looseTrees[i] = m_LooseOrder[i].second;

    static const FastPropertyName kDirections[4] = {TreePropertyID("_TerrainTreeLightDirections0"), TreePropertyID("_TerrainTreeLightDirections1"),
                                                    TreePropertyID("_TerrainTreeLightDirections2"), TreePropertyID("_TerrainTreeLightDirections3")};
    static const FastPropertyName kColors[4] = {TreePropertyID("_TerrainTreeLightColors0"), TreePropertyID("_TerrainTreeLightColors1"),
                                                TreePropertyID("_TerrainTreeLightColors2"), TreePropertyID("_TerrainTreeLightColors3")};
    Tintforge::PropertySheet& globals = Tintforge::GetGlobalProperties();
    const size_t lightCount = std::min<size_t>(lights.size(), 4);
    for (size_t i = 0; i < 4; ++i)
    {
        if (i < lightCount)
        {
            // The shader gets the direction towards the light, the reverse of the light's forward
            // vector.
            const Vector3f toLight = -lights[i]->forward;
            globals.SetVectorXYZW(kDirections[i], toLight.x, toLight.y, toLight.z, 0.0f);
            const ColorRGBA& color = lights[i]->finalColor;
            globals.SetVectorXYZW(kColors[i], color.r, color.g, color.b, color.a);
        }
        else
            globals.SetVectorXYZW(kColors[i], 0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient();
    // The atlas is updated before the camera properties are set, because these read the matrix and
    // blend factors of the view it has just drawn.
    if (supported && m_ImposterAtlas->Update(camera))
        SetBillboardTexture();
    SetBillboardCameraProperties(camera);
    for (TreeClusterNode* leaf : m_VisibleLeaves)
        if (leaf->billboardMesh != nullptr)
            DrawBillboardMesh(*leaf->billboardMesh);
    // The loose mesh is made once and refilled each frame, as both its trees and their order
    // depend on the camera.
    if (supported && !looseTrees.empty())
    {
        if (m_LooseBillboardMesh == nullptr)
        {
            m_LooseBillboardMesh = CreateMeshObject();
            m_LooseBillboardMesh->SetHideFlags(kTerrainDontSave);
        }
        FillBillboardMesh(*m_LooseBillboardMesh, looseTrees, true);
        DrawBillboardMesh(*m_LooseBillboardMesh);
    }
    RenderFullDetailTrees(camera);
}

void TreeRenderer::CullNode(TreeClusterNode* node, const Plane* planes, std::vector<int>& looseTrees)
{
    if (node == nullptr)
        return;
    // The distance goes to the nearest edge of the box, so a node is dropped only when all of it
    // lies beyond the tree distance.
    const float distance = TreeHorizontalDistanceSquared(m_CameraPosition, node->bounds);
    if (distance > m_TreeDistanceSquared)
        return;
    if (!node->IsLeaf())
    {
        // The child on the far side of the splitting plane is visited first, so leaves enter
        // m_VisibleLeaves from far to near, the order in which they are queued for blending.
        const bool cameraOnLeft = Dot(node->splitNormal, m_CameraPosition) + node->splitD > 0.0f;
        CullNode(cameraOnLeft ? node->right : node->left, planes, looseTrees);
        CullNode(cameraOnLeft ? node->left : node->right, planes, looseTrees);
        return;
    }
    std::vector<TreeInstance>& instances = m_TreeDatabase->GetInstances();
    // Part of this leaf may lie within mesh range, so each tree is placed on its own. A leaf that
    // gets past this test is drawn whole from its cached mesh.
    if (distance <= m_FullDetailLimitSquared)
    {
        for (int tree : node->trees)
        {
            const Vector3f world = TreeWorldPosition(*m_TreeDatabase, tree, m_Position, m_TerrainSize);
            const float dx = world.x - m_CameraPosition.x;
            const float dz = world.z - m_CameraPosition.z;
            TreeInstance& instance = instances[size_t(tree)];
            // Written only here, for trees of near leaves. The sort in Render and the fade in
            // RenderFullDetailTrees depend on it, and they handle no other trees.
            instance.temporaryDistance = dx * dx + dz * dz;
            if (instance.temporaryDistance >= m_TreeDistanceSquared)
                continue;
            // Full-detail trees skip the frustum test, since their renderers are passed to culling
            // later by CollectCullingEntries. Loose billboards get their only test per tree here.
            if (instance.temporaryDistance < m_FullDetailLimitSquared)
                m_FullDetailTrees.push_back(tree);
            else if (IntersectAABBFrustum(TreeWorldBox(*m_TreeDatabase, tree, m_Position, m_TerrainSize), planes))
                looseTrees.push_back(tree);
        }
        return;
    }
    if (!IntersectAABBFrustum(node->bounds, planes))
        return;
    const Vector3f& centre = node->bounds.center;
    const Vector3f& extent = node->bounds.extents;
    // Places the camera in a 3 by 3 grid around the leaf. For a box from 0 to 10 in x and z and a
    // camera at x = 15, z = 5, xr is 2 and zr is 1, so the key is 5 and the direction is (1, 0,
    // 0).
    const int xr = m_CameraPosition.x > centre.x + extent.x ? 2 : (m_CameraPosition.x > centre.x - extent.x ? 1 : 0);
    const int zr = m_CameraPosition.z > centre.z + extent.z ? 0 : (m_CameraPosition.z > centre.z - extent.z ? 1 : 2);
    const int sortKey = xr + 3 * zr;
    // Comes before the key comparison, because a newly made mesh resets lastSortKey to -1 and so
    // always gets its indices below.
    PrepareLeafMesh(*node);
    if (sortKey != node->lastSortKey)
    {
        node->lastSortKey = sortKey;
        BuildLeafIndices(*node, sortKey);
    }
}

void TreeRenderer::PrepareLeafMesh(TreeClusterNode& leaf)
{
    if (leaf.meshState == kLeafNoMesh)
    {
        // Vertices do not depend on the camera, so they are filled once and kept while the leaf
        // stays visible; only the indices change with the sort key.
        leaf.DestroyMesh();
        leaf.billboardMesh = CreateMeshObject();
        leaf.billboardMesh->SetHideFlags(kTerrainDontSave);
        leaf.billboardMesh->SetName("tree billboard");
        FillBillboardMesh(*leaf.billboardMesh, leaf.trees, false);
        leaf.lastSortKey = -1;
    }
    leaf.meshState = kLeafMeshInUse;
    m_VisibleLeaves.push_back(&leaf);
}

void TreeRenderer::BuildLeafIndices(TreeClusterNode& leaf, int sortKey)
{
    if (leaf.billboardMesh == nullptr)
        return;
    std::vector<int> order(leaf.trees.size());
    for (size_t q = 0; q < order.size(); ++q)
        order[q] = int(q);
    if (sortKey != 4)
    {
        const Vector3f& direction = kSortDirections[sortKey];
        const std::vector<TreeInstance>& instances = m_TreeDatabase->GetInstances();
        // The normalised positions are enough here, as only the order counts. The stable sort
        // keeps trees with equal products in leaf order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return Dot(direction, instances[size_t(leaf.trees[size_t(a)])].position) <
                   Dot(direction, instances[size_t(leaf.trees[size_t(b)])].position);
        });
    }
    std::vector<uint16_t> indices;
    indices.reserve(order.size() * 6);
    for (int q : order)
    {
        // Quad q owns vertices 4q to 4q + 3; quad 2 gives the triangles 8, 9, 10 and 10, 9, 11,
        // which share an edge.
        const uint16_t a = uint16_t(4 * q);
        for (uint16_t offset : {0, 1, 2, 2, 1, 3})
            indices.push_back(uint16_t(a + offset));
    }
    // Reordering triangles moves no vertex, so the bounds set by FillBillboardMesh still hold and
    // are not computed again.
    leaf.billboardMesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, 0,
                                     kSetTriangles16BitIndices | kSetTrianglesSkipBounds);
}

void TreeRenderer::FillBillboardMesh(Mesh& mesh, const std::vector<int>& trees, bool withIndices)
{
    // 16-bit indices reach 65535: at most 16383 quads in one mesh.
    const size_t count = std::min<size_t>(trees.size(), Mesh::kMaxVertexCount / 4);
    mesh.Clear(false);
    mesh.FormatVertices(uint32_t(count * 4), kBillboardChannels);
    VertexData& data = mesh.GetVertexDataForEditing();
    const StrideIterator positions = data.MakeChannelIterator(kVertexChannelVertex);
    const StrideIterator colors = data.MakeChannelIterator(kVertexChannelColor);
    const StrideIterator uv0 = data.MakeChannelIterator(kVertexChannelTexCoord0);
    const StrideIterator uv1 = data.MakeChannelIterator(kVertexChannelTexCoord1);
    const std::vector<TreeInstance>& instances = m_TreeDatabase->GetInstances();
    const std::vector<RuntimeTreePrototype>& prototypes = m_TreeDatabase->GetRuntimePrototypes();
    // Without an atlas, or for a prototype it has no rectangle for, a default rectangle stands in
    // below.
    const std::vector<Rectf>* rects = m_ImposterAtlas != nullptr ? &m_ImposterAtlas->GetRects() : nullptr;
    AABB bounds;
    for (size_t i = 0; i < count; ++i)
    {
        const int tree = trees[i];
        const TreeInstance& instance = instances[size_t(tree)];
        // The index is used unchecked, so this depends on the database's rule that every instance
        // names an existing prototype.
        const RuntimeTreePrototype& prototype = prototypes[size_t(instance.index)];
        const Vector3f pos = TreeWorldPosition(*m_TreeDatabase, tree, m_Position, m_TerrainSize);
        ColorRGBA c(instance.color.r / 255.0f * (instance.lightmapColor.r / 255.0f),
                    instance.color.g / 255.0f * (instance.lightmapColor.g / 255.0f),
                    instance.color.b / 255.0f * (instance.lightmapColor.b / 255.0f),
                    instance.color.a / 255.0f * (instance.lightmapColor.a / 255.0f));
        // Vertex colours reach the shader as stored, so in colour space 1 the conversion to linear
        // happens here. Alpha is no colour and stays as it is.
        if (m_ColorSpace == 1)
            c = ColorRGBA(SRGBToLinear(c.r), SRGBToLinear(c.g), SRGBToLinear(c.b), c.a);
        const ColorRGBA32 packed = ColorRGBA32::FromColorRGBA(c);
        const float h = prototype.treeVisibleHeight;
        const float o = prototype.treeHeight;
        const float w = prototype.treeWidth;
        const float sw = instance.widthScale;
        const float sh = instance.heightScale;
        // The atlas cell is s units high, while the tree fills only h of it; pad is the empty
        // strip above and below when the tree is wider than high.
        const float s = std::max(h, w);
        const float pad = (s - h) / 2.0f;
        const Rectf r = rects != nullptr && size_t(instance.index) < rects->size() ? (*rects)[size_t(instance.index)]
                                                                                 : Rectf();
        const float texcoord0[4][2] = {{r.x, -sw * s / 2}, {r.x + r.width, -sw * s / 2}, {r.x, sw * s / 2},
                                       {r.x + r.width, sw * s / 2}};
        // Corner offsets from the tree's position, which all four vertices share. With h = 8, o =
        // 10, w = 4 and scales of 1, the quad reaches from height 2 to 10. With h = 4, o = 5 and w
        // = 10, pad is 3 and it reaches from -2 to 8, still centred on the visible part.
        const float texcoord1[4][2] = {{-w * sw / 2, -sh * (h - o + pad)},
                                       {w * sw / 2, -sh * (h - o + pad)},
                                       {-w * sw / 2, sh * (o + pad)},
                                       {w * sw / 2, sh * (o + pad)}};
        for (int v = 0; v < 4; ++v)
        {
            const size_t vertex = 4 * i + size_t(v);
            *reinterpret_cast<Vector3f*>(positions.pointer + vertex * size_t(positions.stride)) = pos;
            *reinterpret_cast<ColorRGBA32*>(colors.pointer + vertex * size_t(colors.stride)) = packed;
            std::memcpy(uv0.pointer + vertex * size_t(uv0.stride), texcoord0[v], 8);
            std::memcpy(uv1.pointer + vertex * size_t(uv1.stride), texcoord1[v], 8);
        }
        const AABB box(Vector3f(pos.x, pos.y + sh * (o - h / 2), pos.z), Vector3f(w * sw / 2, h * sh / 2, w * sw / 2));
        // The first box is taken as it is, so the default box never enters the union.
        if (i == 0)
            bounds = box;
        else
            bounds.SetMinMax(Min(bounds.GetMin(), box.GetMin()), Max(bounds.GetMax(), box.GetMax()));
    }
    // Set by hand because all vertices of a quad sit at one point, and bounds computed from them
    // would miss the tree's size.
    mesh.SetBounds(bounds);
    mesh.SetChannelsDirty(kBillboardChannels, false);
    if (withIndices)
    {
        std::vector<uint16_t> indices;
        indices.reserve(count * 6);
        // Loose trees arrive already sorted from far to near, so the quads are indexed in list
        // order. Leaf meshes get theirs from BuildLeafIndices instead.
        for (size_t q = 0; q < count; ++q)
            for (uint16_t offset : {0, 1, 2, 2, 1, 3})
                indices.push_back(uint16_t(4 * q + offset));
        mesh.SetTriangles(indices.data(), uint32_t(indices.size()), 0, 0,
                          kSetTriangles16BitIndices | kSetTrianglesSkipBounds);
    }
}

void TreeRenderer::DropBillboardMeshes()
{
    // The state is reset along with the mesh, so that PrepareLeafMesh builds a new one when the
    // leaf is next seen.
    for (TreeClusterNode* leaf : m_VisibleLeaves)
        if (leaf->meshState != kLeafNoMesh)
        {
            leaf->DestroyMesh();
            leaf->meshState = kLeafNoMesh;
        }
    m_VisibleLeaves.clear();
    DestroySingleObject(m_LooseBillboardMesh);
    m_LooseBillboardMesh = nullptr;
}

void TreeRenderer::SetBillboardCameraProperties(Camera&)
{
    if (m_ImposterAtlas == nullptr || !m_ImposterAtlas->IsSupported())
        return;
    const float* m = m_ImposterAtlas->GetCameraMatrix().GetPtr();
    float f1 = 0.0f, f2 = 0.0f;
    m_ImposterAtlas->GetBlendFactors(f1, f2);
    m_BillboardProperties = CustomPropertyBlock();
    // Elements 0 to 2, 4 to 6 and 8 to 10 hold just the rotation of the atlas camera, so where
    // RenderPrototype placed it does not matter. The spare fourth components carry the two blend
    // factors.
    const float right[4] = {m[0], m[1], m[2], 0.0f};
    const float up[4] = {m[4], m[5], m[6], f2};
    const float front[4] = {m[8], m[9], m[10], 0.0f};
    const float position[4] = {m_CameraPosition.x, m_CameraPosition.y, m_CameraPosition.z, f1};
    // The same squared limit that CullNode uses, so shader and culling agree on where trees end.
    const float distances[4] = {m_TreeDistanceSquared, 0.0f, 0.0f, 0.0f};
    m_BillboardProperties.AddVector(TreePropertyID("_TreeBillboardCameraRight"), right);
    m_BillboardProperties.AddVector(TreePropertyID("_TreeBillboardCameraUp"), up);
    m_BillboardProperties.AddVector(TreePropertyID("_TreeBillboardCameraFront"), front);
    m_BillboardProperties.AddVector(TreePropertyID("_TreeBillboardCameraPos"), position);
    m_BillboardProperties.AddVector(TreePropertyID("_TreeBillboardDistances"), distances);
}

void TreeRenderer::DrawBillboardMesh(Mesh& mesh)
{
    if (m_BillboardMaterial == nullptr)
        return;
    Matrix4x4f identity;
    MeshIntermediateRenderer* renderer =
        CreateMeshIntermediateRendererWithMeshBounds(identity, &mesh, m_BillboardMaterial->GetInstanceID(), m_Layer,
                                                     true, true, 0, m_Camera);
    if (renderer == nullptr)
        return;
    // The renderer gets its own copy, so SetBillboardCameraProperties must have run earlier in the
    // frame.
    renderer->GetEmbeddedProperties() = m_BillboardProperties;
    renderer->UpdateCustomPropertiesHash();
}

// ---- changes ----

void TreeRenderer::InjectTree()
{
    if (m_TreeDatabase == nullptr)
        return;
    // The new tree must already be the last instance. One call per appended tree keeps the range
    // pushed at the end equal to its index.
    const int last = int(m_TreeDatabase->GetInstances().size()) - 1;
    if (last < 0)
        return;
    if (m_ClusterTree == nullptr || !InsertLastTree(*m_ClusterTree, m_Position, m_TerrainSize))
    {
        // The leaves lose their meshes with the old tree.
        m_VisibleLeaves.clear();
        RebuildClusters();
    }
    CreateTreeRenderers(last);
}

void TreeRenderer::ReloadTrees()
{
    if (m_TreeDatabase == nullptr)
        return;
    // Emptied before the rebuild deletes the leaves it points to, so the next Render does not
    // touch freed nodes.
    m_VisibleLeaves.clear();
    RebuildClusters();
    DeleteTreeRenderers();
    m_RendererBounds.clear();
    m_Ranges.clear();
    // These are indices into the old instance list; CollectCullingEntries would otherwise return
    // renderers of unrelated trees before the next Render.
    m_FullDetailTrees.clear();
    for (int i = 0; i < int(m_TreeDatabase->GetInstances().size()); ++i)
        CreateTreeRenderers(i);
}
