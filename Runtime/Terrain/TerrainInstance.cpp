/*
 * Keeps, for each camera that draws a terrain, a set of three heap-allocated renderers, and keeps
 * those sets in step with the terrain's data, position and settings. GetOrCreateRenderers makes a
 * set on demand, while PrepareForCulling drops outdated sets and then applies the changes that
 * OnTerrainChanged gathered. Tree and height edits made through the instance reach the existing
 * sets at once. The sets hold owning raw pointers, so DestroySet has to run before an entry leaves
 * m_Renderers.
 */
#include "Runtime/Terrain/TerrainInstance.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Modules/ITerrainManager.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Terrain/DetailObjectRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace terraininstance_detail
{
// The limit itself still counts as in use: a set last used in frame 500 is kept in frame 600 and
// goes in frame 601.
constexpr uint32_t kFramesBeforePruning = 100;

int32_t CurrentFrame()
{
    TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetRenderFrameCount() : 0;
}
}  // namespace terraininstance_detail

using namespace terraininstance_detail;

TerrainInstance::~TerrainInstance()
{
    Flush();
}

Vector3f TerrainInstance::GetPosition() const
{
    Transform* transform = m_GameObject != nullptr ? static_cast<Transform*>(m_GameObject->QueryTransform()) : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

int TerrainInstance::GetLayer() const
{
    return m_GameObject != nullptr ? int(m_GameObject->GetLayer()) : 0;
}

Material* TerrainInstance::GetMaterialTemplate() const
{
    // Looked up from the stored instance ID on every call, so no material pointer is held between
    // calls.
    return CastResolvedObject<Material>(ResolveInstanceID(m_MaterialTemplate));
}

void TerrainInstance::SetLightmapIndex(int value)
{
    // Stored as well as passed on, because sets made later take the index from the member.
    m_LightmapIndex = value;
    for (PerCameraTerrainRenderers& set : m_Renderers)
    {
        set.patches->SetLightmapIndex(value);
        set.trees->SetLightmapIndex(value);
        set.details->SetLightmapIndex(value);
    }
}

void TerrainInstance::SetDetailObjectDensity(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping: setting 1.5 while the density is 1 clamps to 1 and leaves the
    // patches alone.
    if (clamped == m_DetailObjectDensity)
        return;
    m_DetailObjectDensity = clamped;
    ClearDetailPatches();
}

void TerrainInstance::ClearDetailPatches()
{
    for (PerCameraTerrainRenderers& set : m_Renderers)
        set.details->ClearPatches();
}

void TerrainInstance::SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right,
                                   TerrainInstance* bottom)
{
    // The parameters run left, top, right, bottom while the enum numbers left, right, bottom, top,
    // so the slots are filled by name. Only this instance's side of the link is set.
    m_Neighbors[kTerrainLeft] = left;
    m_Neighbors[kTerrainTop] = top;
    m_Neighbors[kTerrainRight] = right;
    m_Neighbors[kTerrainBottom] = bottom;
}

void TerrainInstance::ForgetNeighbor(const TerrainInstance* instance)
{
    // Taken by reference so that the slot itself is cleared; the loop goes on because one instance
    // may fill several slots.
    for (TerrainInstance*& neighbor : m_Neighbors)
        if (neighbor == instance)
            neighbor = nullptr;
}

float TerrainInstance::SampleHeight(const Vector3f& worldPosition) const
{
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr || !terrainData->IsUsable())
        return 0.0f;
    const Heightmap& heightmap = terrainData->GetHeightmap();
    const Vector3f position = GetPosition();
    const Vector3f size = heightmap.GetSize();
    // Turns world x and z into fractions of the terrain's size: with the terrain at x = 100 and
    // 500 wide, world x = 350 gives 0.5. The y of the argument plays no part, and the terrain's
    // own y is not added.
    return heightmap.GetInterpolatedHeight((worldPosition.x - position.x) / size.x,
                                           (worldPosition.z - position.z) / size.z);
}

void TerrainInstance::ApplyDelayedHeightmapModification()
{
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr || !terrainData->IsUsable())
        return;
    std::vector<int> recomputed;
    terrainData->GetHeightmap().RecomputeInvalidPatches(recomputed);
    // An empty list means no patch was out of date, so trees and renderers keep what they have.
    if (recomputed.empty())
        return;
    terrainData->GetTreeDatabase().SnapTreesToHeights();
    for (PerCameraTerrainRenderers& set : m_Renderers)
    {
        set.patches->ReloadErrors();
        set.patches->ReloadBounds();
        set.details->ClearPatches();
    }
}

void TerrainInstance::AddTreeInstance(const TreeInstance& tree)
{
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr)
        return;
    TreeDatabase& trees = terrainData->GetTreeDatabase();
    // Has to be read before the tree is added, since afterwards the list would no longer be empty.
    const bool wasEmpty = trees.GetInstances().empty();
    if (!trees.AddTreeInstance(tree) || m_Renderers.empty())
        return;
    for (PerCameraTerrainRenderers& set : m_Renderers)
    {
        if (!wasEmpty)
            set.trees->InjectTree();
        else
        {
            // The first tree replaces the whole tree renderer instead of being injected. The loop
            // variable is a reference, so the new pointer lands in m_Renderers.
            delete set.trees;
            set.trees = new TreeRenderer(trees, GetPosition(), m_LightmapIndex);
        }
    }
}

void TerrainInstance::RemoveTrees(const Vector2f& position, float radius, int prototypeIndex)
{
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr)
        return;
    if (terrainData->GetTreeDatabase().RemoveTreesInRadius(position, radius, prototypeIndex) == 0)
        return;
    for (PerCameraTerrainRenderers& set : m_Renderers)
        set.trees->ReloadTrees();
}

void TerrainInstance::DestroySet(PerCameraTerrainRenderers& set)
{
    delete set.trees;
    delete set.patches;
    delete set.details;
    // Resets the pointers to null, so that destroying the same entry twice does no harm.
    set = PerCameraTerrainRenderers();
}

void TerrainInstance::Flush()
{
    for (PerCameraTerrainRenderers& set : m_Renderers)
        DestroySet(set);
    m_Renderers.clear();
}

void TerrainInstance::OnTerrainChanged(int flags)
{
    // Runs before the flush test and without waiting for the next culling.
    if ((flags & kTerrainRemoveDirtyDetailsImmediately) != 0)
        for (PerCameraTerrainRenderers& set : m_Renderers)
            set.details->DropDirtyPatches();
    if ((flags & kTerrainFlushEverything) != 0)
    {
        Flush();
        return;
    }
    // Or-ed in, so that several changes between two cullings all survive until
    // ApplyPendingChanges.
    m_PendingChanges |= flags;
}

void TerrainInstance::OnEnable()
{
    if (TerrainData* terrainData = m_TerrainData.Get())
        terrainData->AddUser(m_GameObject);
    if (ITerrainManager* manager = GetITerrainManager())
        manager->EnableTerrain(*this);
}

void TerrainInstance::OnDisable()
{
    if (ITerrainManager* manager = GetITerrainManager())
        manager->DisableTerrain(*this);
    if (TerrainData* terrainData = m_TerrainData.Get())
        terrainData->RemoveUser(m_GameObject);
    Flush();
}

// ---- culling ----

void TerrainInstance::PrepareForCulling()
{
    const Vector3f position = GetPosition();
    // The renderers receive the position when they are constructed, so a move is handled by
    // discarding them all.
    if (position != m_CachedPosition)
    {
        m_CachedPosition = position;
        Flush();
    }
    PruneRendererSets();
    ApplyPendingChanges();
}

void TerrainInstance::PruneRendererSets()
{
    const int32_t frame = CurrentFrame();
    // Compacts in place: with sets A, B, C and B stale, C is copied to index 1 and the resize to 2
    // drops the leftover copy of C without freeing its renderers, which index 1 now owns.
    size_t kept = 0;
    for (size_t i = 0; i < m_Renderers.size(); ++i)
    {
        PerCameraTerrainRenderers& set = m_Renderers[i];
        // The unsigned cast also catches a frame count that went back: frame 3 against a last use
        // in frame 10 gives -7, which becomes a huge age and prunes the set.
        if (set.camera == nullptr || uint32_t(frame - set.lastUsedFrame) > kFramesBeforePruning)
            DestroySet(set);
        else
            m_Renderers[kept++] = set;
    }
    m_Renderers.resize(kept);
}

void TerrainInstance::ApplyPendingChanges()
{
    const int pending = m_PendingChanges;
    // Cleared even when there are no sets, because sets made later are built from the current
    // data.
    m_PendingChanges = 0;
    for (PerCameraTerrainRenderers& set : m_Renderers)
    {
        if ((pending & kTerrainDelayedHeightmapUpdate) != 0)
            set.patches->ReloadErrors();
        if ((pending & (kTerrainHeightmapResolution | kTerrainTreeInstances)) != 0)
            set.trees->ReloadTrees();
        if ((pending & kTerrainHeightmapResolution) != 0)
        {
            set.details->ClearPatches();
            set.patches->Rebuild();
        }
    }
}

PerCameraTerrainRenderers* TerrainInstance::FindRenderers(const Camera& camera)
{
    for (PerCameraTerrainRenderers& set : m_Renderers)
        if (set.camera == &camera)
            return &set;
    return nullptr;
}

PerCameraTerrainRenderers* TerrainInstance::GetOrCreateRenderers(Camera& camera)
{
    // Layer 8 tests bit 256 of the culling mask; a camera without that bit gets no set.
    if ((camera.GetCullingMask() & (1u << GetLayer())) == 0)
        return nullptr;
    if (PerCameraTerrainRenderers* set = FindRenderers(camera))
    {
        // A set whose patches no longer find their terrain data is outdated. All cameras' sets are
        // then dropped, and a fresh one is made below if usable data is there.
        if (set->patches->GetTerrainData() != nullptr)
        {
            set->lastUsedFrame = CurrentFrame();
            return set;
        }
        Flush();
    }
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr || !terrainData->IsUsable())
        return nullptr;
    const Vector3f position = GetPosition();
    PerCameraTerrainRenderers set;
    set.camera = &camera;
    set.patches = new TerrainPatchRenderer(terrainData->GetInstanceID(), position, m_LightmapIndex);
    set.trees = new TreeRenderer(terrainData->GetTreeDatabase(), position, m_LightmapIndex);
    set.details = new DetailObjectRenderer(terrainData->GetInstanceID(), position, m_LightmapIndex);
    set.lastUsedFrame = CurrentFrame();
    // May move the vector's storage, so set pointers returned earlier must not be kept across this
    // call.
    m_Renderers.push_back(set);
    return &m_Renderers.back();
}
