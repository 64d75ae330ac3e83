/*
 * Draws the detail patches of one terrain, keeping a map of patch records per render mode between
 * calls. A Render call first brings prototypes, atlas and terrain size up to date, then marks the
 * patches near the camera, which builds absent meshes through DetailDatabase, and after that
 * queues renderers from the marked records. A frame counter stamps the records a call touches, and
 * a collecting call ends by removing those with an older stamp. Records own their meshes, so a
 * mesh is destroyed before its record goes. Patch meshes lie in terrain space; the terrain's
 * position is added for the view test and for drawing.
 */
#include "Runtime/Terrain/DetailObjectRenderer.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderLoop/IntermediateRenderer.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHideFlags.h"
#include "Runtime/Terrain/TerrainMessages.h"

namespace detailobjectrenderer_detail
{
// Indexed by render mode, so the order has to match the kDetail mode values.
const char* const kShaderNames[kDetailRenderModeCount] = {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                                          "Hidden/TerrainEngine/Details/Vertexlit",
                                                          "Hidden/TerrainEngine/Details/WavingDoublePass"};

FastPropertyName DetailPropertyID(const char* name)
{
    return Tintforge::GetPropertyID(name);
}

// Sums the squared excess beyond the box's half size on each axis, so a point inside gives 0. With
// extents of 1 and a point 4 and 5 away from the centre on two axes, the excesses 3 and 4 give 25.
float DetailSquaredDistance(const Vector3f& point, const AABB& box)
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float excess = std::fabs(point[axis] - box.center[axis]) - box.extents[axis];
        if (excess > 0.0f)
            sum += excess * excess;
    }
    return sum;
}

// In double, so that a terrain of almost no size (a huge ratio) or none (NaN) clamps instead of
// overflowing the conversion.
int ClampDetailPatch(double value, int last)
{
    // Written as a negated comparison because NaN fails it and so lands on patch 0, along with
    // negative values.
    if (!(value > 0.0))
        return 0;
    // The conversion runs only for values below last: with last at 15, 3.7 gives 3 and infinity
    // gives 15.
    return value < double(last) ? int(value) : last;
}
}  // namespace detailobjectrenderer_detail

using namespace detailobjectrenderer_detail;

// Makes one material per render mode, falling back to the Diffuse shader. A mode for which neither
// shader is found keeps a null material, which Render skips when drawing.
DetailObjectRenderer::DetailObjectRenderer(int terrainDataInstanceID, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainDataInstanceID), m_Position(position)
{
    SetLightmapIndex(lightmapIndex);
    ScriptMapper* mapper = GetScriptMapper();
    bool missing = false;
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        Shader* shader = mapper != nullptr ? mapper->FindShader(kShaderNames[mode]) : nullptr;
        if (shader == nullptr)
        {
            missing = true;
            shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
        }
        if (shader == nullptr)
            continue;
        m_Materials[mode] = Material::CreateMaterial(*shader, kTerrainHideAndDontSave);
        m_Materials[mode]->SetFloat(DetailPropertyID("_Cutoff"), 0.375f);
    }
    if (missing)
        ErrorString(kMissingTerrainShadersMessage);
}

DetailObjectRenderer::~DetailObjectRenderer()
{
    ReleaseMaterialsAndMeshes();
    for (PatchMap& map : m_Patches)
        map.clear();
}

void DetailObjectRenderer::SetLightmapIndex(int lightmapIndex)
{
    // 255 stands for no lightmap and reaches the renderers as -1, so -1 and 300 both end up as 255
    // here.
    m_LightmapIndex = lightmapIndex < 0 || lightmapIndex > 255 ? 255 : uint8_t(lightmapIndex);
}

// Finds the record by its grid cell and builds the mesh on first use. A mesh keeps the density it
// was built with until its record is removed or reset. m_TerrainSize must be current, which Render
// sees to before it marks patches.
DetailPatchRecord& DetailObjectRenderer::GetOrCreatePatch(int x, int z, int mode, float density)
{
    TerrainData* terrainData = m_TerrainData.Get();
    const int patchCount = terrainData != nullptr ? terrainData->GetDetailDatabase().GetPatchCount() : 0;
    DetailPatchRecord& record = m_Patches[mode][x + z * patchCount];
    if (!record.initialized && terrainData != nullptr)
    {
        record.mesh = terrainData->GetDetailDatabase().BuildPatchMesh(x, z, mode, m_TerrainSize, density);
        // A null result is remembered too, so a patch without objects of this mode is not counted
        // again on each frame.
        record.empty = record.mesh == nullptr;
        record.x = x;
        record.z = z;
        record.initialized = true;
    }
    record.lastUsedFrame = m_FrameCount;
    return record;
}

// The iterator is taken by value, so callers may pass the same one as next and go on from the
// element after the erased one.
void DetailObjectRenderer::Remove(PatchMap& map, PatchMap::iterator it, PatchMap::iterator& next)
{
    DestroySingleObject(it->second.mesh);
    next = map.erase(it);
}

void DetailObjectRenderer::ClearPatches()
{
    for (PatchMap& map : m_Patches)
    {
        for (auto& entry : map)
            DestroySingleObject(entry.second.mesh);
        map.clear();
    }
}

void DetailObjectRenderer::DropDirtyPatches()
{
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr)
        return;
    const DetailDatabase& database = terrainData->GetDetailDatabase();
    for (PatchMap& map : m_Patches)
        for (auto it = map.begin(); it != map.end();)
        {
            if (database.IsPatchDirty(it->second.x, it->second.z))
                Remove(map, it, it);
            else
                ++it;
        }
}

// Leaves the records in their maps but marks them uninitialized, so GetOrCreatePatch would build
// their meshes again. The materials are made only in the constructor.
void DetailObjectRenderer::ReleaseMaterialsAndMeshes()
{
    for (Material*& material : m_Materials)
    {
        DestroySingleObject(material);
        material = nullptr;
    }
    for (PatchMap& map : m_Patches)
        for (auto& entry : map)
        {
            DestroySingleObject(entry.second.mesh);
            entry.second.mesh = nullptr;
            entry.second.initialized = false;
        }
}

void DetailObjectRenderer::MarkVisibility(Camera&, const Plane* planes, int x, int z, int mode, float density,
                                          float detailDistance, const Vector3f& cameraPosition, bool inRange, bool test)
{
    // Fetched before the range test, so patches out of range are built and stamped as well when
    // Render visits the whole grid.
    DetailPatchRecord& record = GetOrCreatePatch(x, z, mode, density);
    if (record.mesh == nullptr)
        return;
    if (!test || !inRange)
    {
        record.visible = false;
        return;
    }
    AABB world = record.mesh->GetBounds();
    // Measured before the box is moved, because cameraPosition is relative to the terrain, as the
    // mesh bounds are. The frustum test after it needs the box in world space.
    const bool near = DetailSquaredDistance(cameraPosition, world) <= detailDistance * detailDistance;
    world.center += m_Position;
    record.visible = near && IntersectAABBFrustum(world, planes);
}

void DetailObjectRenderer::Render(Camera& camera, int layer, bool collectDetailPatches, float detailDistance,
                                  float density)
{
    density = std::clamp(density, 0.0f, 1.0f);
    TimeManager* time = GetTimeManager();
    TerrainData* terrainData = m_TerrainData.Get();
    // The wind stands still outside play mode. With a strength of 0.5, one second adds 0.025.
    if (IsPlayMode() && time != nullptr && terrainData != nullptr)
        m_WindTime += time->GetDeltaTime() * terrainData->GetDetailDatabase().GetWavingGrassStrength() * 0.05f;
    ++m_FrameCount;
    if (terrainData == nullptr || !terrainData->IsUsable())
        return;
    DetailDatabase& database = terrainData->GetDetailDatabase();
    m_TerrainSize = terrainData->GetHeightmap().GetSize();
    const int P = database.GetPatchCount();
    if (P == 0)
        return;
    // Comes before the atlas is bound and patches are built, since both depend on the prototypes.
    database.RefreshPrototypesIfDirty();
    static const FastPropertyName kMainTex = DetailPropertyID("_MainTex");
    for (Material* material : m_Materials)
        if (material != nullptr && material->HasProperty(kMainTex))
            material->SetTexture(kMainTex, database.GetAtlas());

    Transform* transform = static_cast<Transform*>(camera.GetGameObject().QueryTransform());
    const Vector3f cameraPosition = transform->GetPosition() - m_Position;
    // The camera's place is rounded to the nearest patch border, and the radius gets one extra
    // patch to cover the rounding. With 16 patches over 200 units, a camera at 100 and a distance
    // of 80, cx is 8 and rx is 7 + 1, which gives patches 0 to 15 after clamping.
    const double cx = std::floor(float(P) * cameraPosition.x / m_TerrainSize.x + 0.5f);
    const double cz = std::floor(float(P) * cameraPosition.z / m_TerrainSize.z + 0.5f);
    const double rx = std::ceil(float(P) * detailDistance / m_TerrainSize.x) + 1.0;
    const double rz = std::ceil(float(P) * detailDistance / m_TerrainSize.z) + 1.0;
    const int x0 = ClampDetailPatch(cx - rx, P - 1), x1 = ClampDetailPatch(cx + rx, P - 1);
    const int z0 = ClampDetailPatch(cz - rz, P - 1), z1 = ClampDetailPatch(cz + rz, P - 1);
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    bool usable[kDetailRenderModeCount] = {true, true, true};
    usable[kDetailBillboard] = m_Materials[kDetailBillboard] != nullptr &&
                               m_Materials[kDetailBillboard]->GetShader() != nullptr &&
                               m_Materials[kDetailBillboard]->GetShader()->IsSupported();
    // A collecting call visits just the window around the camera, so records outside it go stale
    // and are swept. Otherwise the whole grid is visited and kept.
    const int fromX = collectDetailPatches ? x0 : 0, toX = collectDetailPatches ? x1 : P - 1;
    const int fromZ = collectDetailPatches ? z0 : 0, toZ = collectDetailPatches ? z1 : P - 1;
    for (int z = fromZ; z <= toZ; ++z)
        for (int x = fromX; x <= toX; ++x)
        {
            if (database.IsPatchEmpty(x, z))
                continue;
            const bool inRange = x >= x0 && x <= x1 && z >= z0 && z <= z1;
            for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
                if (usable[mode])
                    MarkVisibility(camera, planes, x, z, mode, density, detailDistance, cameraPosition, inRange, true);
        }

    const Quaternionf rotation = transform->GetRotation();
    // World up is taken into camera space, loses its part along the view axis and is turned back,
    // which leaves the upright direction within the screen plane. Looking straight down leaves
    // almost nothing, and the length test then gives a zero vector instead of dividing by that
    // length.
    Vector3f up = RotateVectorByQuat(Inverse(rotation), Vector3f(0, 1, 0));
    up.z = 0.0f;
    up = RotateVectorByQuat(rotation, up);
    up = Magnitude(up) > 1e-5f ? Normalize(up) : Vector3f(0, 0, 0);
    const Vector3f back = RotateVectorByQuat(rotation, Vector3f(0, 0, -1));
    Vector3f right = Cross(back, up);
    right = Magnitude(right) > 1e-5f ? Normalize(right) : Vector3f(0, 0, 0);
    const ColorRGBA& tint = database.GetWavingGrassTint();
    const float distanceSquared = detailDistance * detailDistance;
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        if (m_Materials[mode] == nullptr)
            continue;
        // Filled again each frame in storage kept from the last one.
        CustomPropertyBlock& properties = m_ModeProperties[mode];
        properties = CustomPropertyBlock();
        properties.AddFloat(DetailPropertyID("_maxDistanceSqr"), distanceSquared);
        const float position[4] = {cameraPosition.x, cameraPosition.y, cameraPosition.z, 1.0f / distanceSquared};
        properties.AddVector(DetailPropertyID("_CameraPosition"), position);
        // Lit meshes get a wave amount of 0; for the other modes an amount of 0.5 becomes 3.
        const float wave[4] = {m_WindTime, database.GetWavingGrassSpeed() * 0.4f,
                               mode == kDetailMeshLit ? 0.0f : database.GetWavingGrassAmount() * 6.0f,
                               distanceSquared};
        properties.AddVector(DetailPropertyID("_WaveAndDistance"), wave);
        const float tintValues[4] = {tint.r, tint.g, tint.b, tint.a};
        properties.AddColor(DetailPropertyID("_WavingTint"), tintValues);
        const float rightValues[4] = {right.x, right.y, right.z, 0.0f};
        properties.AddVector(DetailPropertyID("_CameraRight"), rightValues);
        const float upValues[4] = {up.x, up.y, up.z, 0.0f};
        properties.AddVector(DetailPropertyID("_CameraUp"), upValues);
        for (auto& entry : m_Patches[mode])
        {
            const DetailPatchRecord& record = entry.second;
            if (!record.visible || record.mesh == nullptr)
                continue;
            MeshIntermediateRenderer* renderer = CreateMeshIntermediateRendererWithMeshBounds(
                matrix, record.mesh, m_Materials[mode]->GetInstanceID(), layer, false, true, 0, &camera);
            if (renderer == nullptr)
                continue;
            renderer->GetEmbeddedProperties() = properties;
            renderer->UpdateCustomPropertiesHash();
            renderer->SetLightmapIndexInt(m_LightmapIndex == 255 ? -1 : m_LightmapIndex);
        }
    }
    // Records this call did not stamp are dropped with their meshes. Without collecting, the cache
    // keeps its patches.
    if (collectDetailPatches)
        for (PatchMap& map : m_Patches)
            for (auto it = map.begin(); it != map.end();)
            {
                if (it->second.lastUsedFrame < m_FrameCount)
                    Remove(map, it, it);
                else
                    ++it;
            }
}
