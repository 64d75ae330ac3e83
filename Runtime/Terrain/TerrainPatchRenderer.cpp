/*
 * Draws a terrain as a quad-tree of patches whose level 0 is the finest and whose root sits at
 * m_Levels. SelectLOD chooses which patches are drawn or split for a camera, EnforceLevelRule then
 * splits patches that are too coarse beside a finer one, across linked neighbours too, and Submit
 * queues the result; they must run in that order. Submit compares each patch's state with its
 * previousState to see which vertex buffers to give back. Buffers move between the patches and
 * m_FreeBuffers, and are deleted only from that list.
 */
#include "Runtime/Terrain/TerrainPatchRenderer.h"

#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/TerrainData.h"

namespace terrainpatchrenderer_detail
{
constexpr float kPatchPi = 3.14159265358979f;
// Directions 0 to 3: -x, +x, +z, -z; stitch-mask bits 1, 2, 4, 8.
constexpr int kDirectionX[4] = {-1, 1, 0, 0};
constexpr int kDirectionY[4] = {0, 0, 1, -1};

// Sums the squared distance beyond the box on each axis; a point inside gives 0. With centre 10
// and extent 4, a point at 17 lies 3 outside and adds 9.
float PatchSquaredDistance(const Vector3f& point, const AABB& box)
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
}  // namespace terrainpatchrenderer_detail

using namespace terrainpatchrenderer_detail;

TerrainPatchRenderer::TerrainPatchRenderer(int terrainDataInstanceID, const Vector3f& position, int lightmapIndex)
    : m_Position(position), m_TerrainData(terrainDataInstanceID), m_LightmapIndex(lightmapIndex)
{
    if (TerrainData* terrainData = m_TerrainData.Get())
    {
        m_Scale = terrainData->GetHeightmap().GetScale();
        m_Levels = terrainData->GetHeightmap().GetLevels();
    }
    // The scale and level count are read first because BuildPatches sizes and indexes the array by
    // m_Levels.
    m_MaterialSet = new SplatMaterialSet(terrainDataInstanceID);
    BuildPatches();
}

TerrainPatchRenderer::~TerrainPatchRenderer()
{
    delete m_MaterialSet;
    // This only moves the buffers to the free list, so DeleteFreeBuffers has to come after it.
    for (TerrainPatch& patch : m_Patches)
        ReleasePatchBuffer(patch);
    DeleteFreeBuffers();
}

// Levels lie one after another, finest first, each row by row. With m_Levels = 2, level 0 takes
// indices 0 to 15, level 1 takes 16 to 19 and the root is 20; patch (1, 0) of level 1 is 17.
int TerrainPatchRenderer::PatchIndex(int x, int y, int level) const
{
    int index = 0;
    for (int i = 0; i < level; ++i)
        index += 1 << (2 * (m_Levels - i));
    return index + x + y * (1 << (m_Levels - level));
}

// Bit 0 of child picks the x half and bit 1 the y half: child 3 of (1, 0) at level 1 is (3, 1) at
// level 0. The patch must be above level 0.
TerrainPatch& TerrainPatchRenderer::Child(const TerrainPatch& patch, int child)
{
    return m_Patches[size_t(PatchIndex(2 * patch.x + (child & 1), 2 * patch.y + (child >> 1), patch.level - 1))];
}

void TerrainPatchRenderer::BuildPatches()
{
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr || !terrainData->IsUsable())
    {
        // Cleared first so that the resize makes a fresh default patch instead of keeping an old
        // one. The tree then still has a root to walk, though Submit draws nothing for unusable
        // data.
        m_Patches.clear();
        m_Levels = 0;
        m_Patches.resize(1);
        return;
    }
    const Heightmap& heightmap = terrainData->GetHeightmap();
    // The root comes last, so its index plus one is the patch count: 21 for m_Levels = 2. Entries
    // that already exist keep their other fields, which is why Rebuild resets them beforehand.
    m_Patches.resize(size_t(PatchIndex(0, 0, m_Levels)) + 1);
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int count = 1 << (m_Levels - level);
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < count; ++x)
            {
                TerrainPatch& patch = m_Patches[size_t(PatchIndex(x, y, level))];
                patch.x = x;
                patch.y = y;
                patch.level = level;
                patch.error = heightmap.GetPatchError(x, y, level);
                patch.worldBounds = heightmap.GetPatchBounds(x, y, level);
                patch.worldBounds.center += m_Position;
            }
    }
}

// ---- level of detail ----

float TerrainPatchRenderer::SquaredDistanceToCamera(const TerrainPatch& patch) const
{
    return PatchSquaredDistance(m_CameraPosition, patch.worldBounds);
}

void TerrainPatchRenderer::SelectLOD(Camera& camera, int maximumLOD, float pixelError, float basemapDistance)
{
    // Must lie between 0 and the root's level. MarkPatch stops on equality while going down, so a
    // larger value would never match and the recursion would run past level 0.
    m_MaximumLODLevel = maximumLOD < 0 ? 0 : std::min(maximumLOD, m_Levels);
    const float nearPlane = camera.GetNear();
    const float height = camera.GetPixelRect(false).height;
    // Reduces to height / (2 * pixelError * tan(fov / 2)), the distance at which an error of one
    // unit reaches the allowed pixel error. A 90 degree view 1000 pixels high with a pixel error
    // of 5 gives 100.
    m_ErrorScale = (nearPlane / std::fabs(nearPlane * std::tan(camera.GetFov() * kPatchPi / 360.0f))) /
                   (2.0f * pixelError / height);
    m_CameraPosition = camera.GetPosition();
    m_BasemapDistanceSquared = basemapDistance * basemapDistance;
    MarkPatch(GetRoot());
}

// Stops at a child that is already not drawn, relying on the rule that nothing beneath such a
// patch is drawn or split.
void TerrainPatchRenderer::MarkDescendantsNotDrawn(TerrainPatch& patch)
{
    if (patch.level == 0)
        return;
    for (int child = 0; child < 4; ++child)
    {
        TerrainPatch& c = Child(patch, child);
        if (c.state == kPatchNotDrawn)
            continue;
        c.state = kPatchNotDrawn;
        MarkDescendantsNotDrawn(c);
    }
}

// The state and the near flag are set together, and the descendants cleared, so that no area is
// covered by two drawn patches.
void TerrainPatchRenderer::SetDrawnAt(TerrainPatch& patch)
{
    patch.state = kPatchDrawn;
    if (SquaredDistanceToCamera(patch) < m_BasemapDistanceSquared)
        patch.flags |= kPatchNear;
    else
        patch.flags &= uint8_t(~kPatchNear);
    MarkDescendantsNotDrawn(patch);
}

// With an error scale of 100, a patch of error 2 is drawn as a whole beyond distance 200 and split
// when nearer. An infinite error never passes the distance test, so such a patch splits down to
// the maximum LOD level.
void TerrainPatchRenderer::MarkPatch(TerrainPatch& patch)
{
    const float distanceSquared = SquaredDistanceToCamera(patch);
    const float allowed = m_ErrorScale * patch.error;
    if (distanceSquared > allowed * allowed || patch.level == m_MaximumLODLevel)
    {
        SetDrawnAt(patch);
        return;
    }
    patch.state = kPatchSplit;
    for (int child = 0; child < 4; ++child)
        MarkPatch(Child(patch, child));
}

// Finds the patch at these coordinates, which may lie one step outside this terrain. On a level 4
// patches wide, x = 4 becomes x = 0 in the +x neighbour, and x = -1 becomes the last column of the
// -x neighbour. Returns null at an edge with no linked terrain; owner is set only when a patch is
// found.
TerrainPatch* TerrainPatchRenderer::FindPatch(int x, int y, int level, TerrainPatchRenderer*& owner)
{
    TerrainPatchRenderer* renderer = this;
    // Each step moves into a neighbour; a ring of neighbours can only be walked around once.
    for (int steps = 0; steps < 8 && renderer != nullptr; ++steps)
    {
        if (renderer->m_Levels < level)
            return nullptr;
        const int d = 1 << (renderer->m_Levels - level);
        if (x >= 0 && x < d && y >= 0 && y < d)
        {
            owner = renderer;
            return &renderer->m_Patches[size_t(renderer->PatchIndex(x, y, level))];
        }
        if (x == -1 && renderer->m_Neighbors[kNeighborMinusX] != nullptr)
        {
            renderer = renderer->m_Neighbors[kNeighborMinusX];
            x = (1 << (renderer->m_Levels - level)) - 1;
        }
        else if (x == d && renderer->m_Neighbors[kNeighborPlusX] != nullptr)
        {
            renderer = renderer->m_Neighbors[kNeighborPlusX];
            x = 0;
        }
        else if (y == d && renderer->m_Neighbors[kNeighborPlusZ] != nullptr)
        {
            renderer = renderer->m_Neighbors[kNeighborPlusZ];
            y = 0;
        }
        else if (y == -1 && renderer->m_Neighbors[kNeighborMinusZ] != nullptr)
        {
            renderer = renderer->m_Neighbors[kNeighborMinusZ];
            y = (1 << (renderer->m_Levels - level)) - 1;
        }
        else
            return nullptr;
    }
    return nullptr;
}

void TerrainPatchRenderer::EnforceLevelRule()
{
    EnforceLevelRuleAt(GetRoot());
}

void TerrainPatchRenderer::EnforceLevelRuleAt(TerrainPatch& patch)
{
    if (patch.state == kPatchNotDrawn)
        return;
    if (patch.state == kPatchSplit)
    {
        for (int child = 0; child < 4; ++child)
            EnforceLevelRuleAt(Child(patch, child));
        return;
    }
    EnforceStep(patch);
}

// Looks at the same-sized patch on each side. If neither it nor its parent is drawn or split, the
// ground there is covered by a patch at least two levels coarser, which has to be split. Beside a
// drawn level 0 patch, a level 2 patch becomes four of level 1.
void TerrainPatchRenderer::EnforceStep(TerrainPatch& patch)
{
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainPatchRenderer* owner = nullptr;
        TerrainPatch* neighbor =
            FindPatch(patch.x + kDirectionX[direction], patch.y + kDirectionY[direction], patch.level, owner);
        // The null test comes first because owner is null too when nothing was found. A neighbour
        // that is its terrain's root has no parent to check.
        if (neighbor == nullptr || neighbor->state != kPatchNotDrawn || neighbor->level == owner->m_Levels)
            continue;
        TerrainPatch& parent =
            owner->m_Patches[size_t(owner->PatchIndex(neighbor->x / 2, neighbor->y / 2, neighbor->level + 1))];
        if (parent.state == kPatchNotDrawn)
            owner->ForceSplit(parent);
    }
}

// Makes this patch drawn by splitting its parent; the patch itself is not split. Parents that are
// not drawn are handled first, from the coarsest needed downwards.
void TerrainPatchRenderer::ForceSplit(TerrainPatch& patch)
{
    if (patch.level >= m_Levels)
        return;
    TerrainPatch& parent = m_Patches[size_t(PatchIndex(patch.x / 2, patch.y / 2, patch.level + 1))];
    if (parent.state == kPatchNotDrawn)
        ForceSplit(parent);
    // Still not drawn when nothing was selected higher up, in which case there is no drawn patch
    // to replace.
    if (parent.state != kPatchDrawn)
        return;
    for (int child = 0; child < 4; ++child)
        SetDrawnAt(Child(parent, child));
    // Splitting may now leave the children's other neighbours too coarse.
    parent.state = kPatchSplit;
    // Patches forced by this lie a level above the children, so the chain climbs towards the root
    // and ends there.
    for (int child = 0; child < 4; ++child)
        EnforceStep(Child(parent, child));
}

// Sets a bit for each side whose neighbour is the same size, finer or absent, and leaves it clear
// where a coarser patch covers that side. A coarser patch on +x alone gives 15 - 2 = 13. One bit
// per side is enough only because EnforceLevelRule has limited the difference to one level.
int TerrainPatchRenderer::StitchMask(const TerrainPatch& patch)
{
    int mask = 0;
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainPatchRenderer* owner = nullptr;
        const TerrainPatch* neighbor =
            FindPatch(patch.x + kDirectionX[direction], patch.y + kDirectionY[direction], patch.level, owner);
        if (neighbor == nullptr || neighbor->state != kPatchNotDrawn)
            mask |= 1 << direction;
    }
    return mask;
}

// ---- submission ----

void TerrainPatchRenderer::Submit(Camera& camera, int layer, bool castShadows, Material* materialTemplate)
{
    // These members hold the arguments for QueuePatchRenderers, which the recursion reaches
    // without passing them along.
    m_Layer = layer;
    m_Camera = &camera;
    m_CastShadows = castShadows;
    m_SplatMaterials = m_MaterialSet->GetSplatMaterials(materialTemplate, m_SplatMaterialCount);
    m_BasemapMaterial = m_MaterialSet->GetBasemapMaterial(materialTemplate);
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr || !terrainData->IsUsable())
        return;
    SubmitPatch(GetRoot());
}

void TerrainPatchRenderer::SubmitPatch(TerrainPatch& patch)
{
    if (patch.state == kPatchDrawn)
    {
        const int mask = StitchMask(patch);
        TerrainData* terrainData = m_TerrainData.Get();
        if (patch.previousState != kPatchDrawn)
        {
            // Has to precede the flag changes below, since releasing a buffer clears both dirty
            // flags.
            ReleasePatchBuffer(patch);
            patch.draw.localBounds = terrainData->GetHeightmap().GetPatchBounds(patch.x, patch.y, patch.level);
            patch.flags |= kPatchVerticesDirty | kPatchIndicesDirty;
            patch.stitchMask = mask;
        }
        else if (patch.error == std::numeric_limits<float>::infinity())
        {
            // An infinite error marks the vertices dirty on each submission until ReloadErrors
            // stores a finite one; the indices are rebuilt only if the mask changed.
            patch.flags |= kPatchVerticesDirty;
            if (mask != patch.stitchMask)
            {
                patch.flags |= kPatchIndicesDirty;
                patch.stitchMask = mask;
            }
        }
        else if (mask != patch.stitchMask)
        {
            patch.flags |= kPatchIndicesDirty;
            patch.stitchMask = mask;
        }
        QueuePatchRenderers(patch);
        // The children were split or drawn last time and their buffers are now unused. The walk
        // goes by previousState, because state already holds the new selection.
        if (patch.previousState == kPatchSplit)
            for (int child = 0; child < 4; ++child)
                ReleaseSubtree(Child(patch, child));
    }
    else if (patch.state == kPatchSplit)
    {
        if (patch.previousState == kPatchDrawn)
            ReleasePatchBuffer(patch);
        for (int child = 0; child < 4; ++child)
            SubmitPatch(Child(patch, child));
    }
    else
    {
        if (patch.previousState == kPatchDrawn)
            ReleasePatchBuffer(patch);
        else if (patch.previousState == kPatchSplit)
            for (int child = 0; child < 4; ++child)
                ReleaseSubtree(Child(patch, child));
    }
    // Updated last, since the branches above compare it with the new state.
    patch.previousState = patch.state;
}

// Follows only patches that were split, as a drawn one had no buffers in use beneath it. Resetting
// previousState makes a later draw count as new and refill its buffer.
void TerrainPatchRenderer::ReleaseSubtree(TerrainPatch& patch)
{
    if (patch.previousState == kPatchSplit)
        for (int child = 0; child < 4; ++child)
            ReleaseSubtree(Child(patch, child));
    else if (patch.previousState == kPatchDrawn)
        ReleasePatchBuffer(patch);
    patch.previousState = kPatchNotDrawn;
}

// A near patch queues one renderer per splat material, so with no splat materials it queues
// nothing; a far patch queues a single one with the basemap material.
void TerrainPatchRenderer::QueuePatchRenderers(TerrainPatch& patch)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    auto queue = [&](Material* material)
    {
        QuadTreeNodeRenderer* renderer =
            QuadTreeNodeRenderer::Create(matrix, patch.draw.localBounds, material != nullptr ? material->GetInstanceID() : 0,
                                         m_Layer, m_CastShadows, true, m_Camera);
        if (renderer == nullptr)
            return;
        renderer->Setup(this, &patch);
        renderer->SetLightmapIndexInt(m_LightmapIndex);
    };
    if ((patch.flags & kPatchNear) != 0)
        for (int i = 0; i < m_SplatMaterialCount; ++i)
            queue(m_SplatMaterials[i]);
    else
        queue(m_BasemapMaterial);
}

// ---- vertex buffers ----

void TerrainPatchRenderer::ReleasePatchBuffer(TerrainPatch& patch)
{
    if (patch.vertexBuffer == nullptr)
        return;
    // Kept for reuse by another patch rather than deleted. The dirty flags go with it, so a caller
    // that wants a refill must set them afterwards.
    m_FreeBuffers.push_back(patch.vertexBuffer);
    patch.vertexBuffer = nullptr;
    patch.flags &= uint8_t(~(kPatchVerticesDirty | kPatchIndicesDirty));
}

// Returns null without a device. A reused buffer still holds what its last patch wrote.
VBO* TerrainPatchRenderer::AcquireVertexBuffer()
{
    if (m_FreeBuffers.empty())
    {
        GfxDevice* device = GetGfxDevice();
        return device != nullptr ? device->CreateVBO() : nullptr;
    }
    VBO* buffer = m_FreeBuffers.back();
    m_FreeBuffers.pop_back();
    return buffer;
}

void TerrainPatchRenderer::DeleteFreeBuffers()
{
    GfxDevice* device = GetGfxDevice();
    for (VBO* buffer : m_FreeBuffers)
        if (device != nullptr)
            device->DeleteVBO(buffer);
    m_FreeBuffers.clear();
}

void TerrainPatchRenderer::ReleaseAllBuffers()
{
    for (TerrainPatch& patch : m_Patches)
    {
        ReleasePatchBuffer(patch);
        // The patches keep their states, so the next Submit may see no change; these flags are
        // what ask for a refill.
        patch.flags |= kPatchVerticesDirty | kPatchIndicesDirty;
    }
    DeleteFreeBuffers();
}

// ---- changes ----

void TerrainPatchRenderer::ReloadErrors()
{
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr || !terrainData->IsUsable())
        return;
    // Replaces infinite errors too. The patch coordinates must still fit the heightmap's level
    // count; after a change of levels, Rebuild is needed.
    for (TerrainPatch& patch : m_Patches)
        patch.error = terrainData->GetHeightmap().GetPatchError(patch.x, patch.y, patch.level);
}

void TerrainPatchRenderer::ReloadBounds()
{
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr || !terrainData->IsUsable())
        return;
    for (TerrainPatch& patch : m_Patches)
    {
        patch.worldBounds = terrainData->GetHeightmap().GetPatchBounds(patch.x, patch.y, patch.level);
        // The heightmap's bounds are relative to the terrain, so they are fetched anew before the
        // position is added, and repeated calls do not accumulate it.
        patch.worldBounds.center += m_Position;
    }
}

void TerrainPatchRenderer::Rebuild()
{
    // Every patch gives its buffer back: the array may shrink.
    for (TerrainPatch& patch : m_Patches)
    {
        ReleasePatchBuffer(patch);
        // With both states reset, the next Submit treats the patches it draws as new and refills
        // them. The released buffers wait in the free list for that.
        patch.state = patch.previousState = kPatchNotDrawn;
    }
    m_MaterialSet->Cleanup();
    if (TerrainData* terrainData = m_TerrainData.Get())
    {
        m_Scale = terrainData->GetHeightmap().GetScale();
        m_Levels = terrainData->GetHeightmap().GetLevels();
    }
    delete m_MaterialSet;
    m_MaterialSet = new SplatMaterialSet(m_TerrainData.GetInstanceID());
    // Runs after the new level count is stored, because the array layout depends on it.
    BuildPatches();
}
