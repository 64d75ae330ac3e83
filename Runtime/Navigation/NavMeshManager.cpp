/*
 * Ties the registered agents, obstacles and off-mesh links to a crowd on the current navigation
 * mesh, and advances them each time the player loop calls its hook. Loading a mesh prepares the
 * crowd and then attaches the components; unloading detaches them before the crowd is freed. The
 * step carves and rebuilds links before it moves the crowd, because carving replaces tiles and so
 * outdates the polygon references agents hold. Agents that are crossing a link are therefore
 * recorded first and put back on it afterwards.
 */
#include "Runtime/Navigation/NavMeshManager.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Navigation/Crowd/dtCrowdSimulation.h"
#include "Runtime/Navigation/CrowdProfiler.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshCarving.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Settings/TimeManager.h"

namespace navmeshmanager_detail
{
constexpr int kInitialAgents = 4;
constexpr int kMaxSearchIterations = 100;
// The crowd snaps points within this many agent radii of the first tile.
constexpr float kSnapRadii = 10.0f;

struct AvoidancePreset
{
    uint8_t divisions, rings, depth;
};
// Slots 1 to 4; slot 0 keeps the defaults.
constexpr AvoidancePreset kAvoidancePresets[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

// Returns the pointer by reference, so that creation and destruction can set it through the same
// function.
NavMeshManager*& Instance()
{
    static NavMeshManager* s_Manager = nullptr;
    return s_Manager;
}

void NavMeshUpdateHook()
{
    if (NavMeshManager* manager = Instance())
        manager->Update();
}

template <class Component, class Registry>
void Register(Registry& registry, Component& component, int& index)
{
    // The component's position is handed back through the index, which lets it be removed later
    // without a search.
    registry.push_back(&component);
    index = int(registry.size()) - 1;
}

template <class Registry>
void Unregister(Registry& registry, int& index)
{
    // An index of -1 means not registered, so a second removal does nothing.
    if (index < 0 || index >= int(registry.size()))
        return;
    auto* moved = registry.back();
    registry[size_t(index)] = moved;
    registry.pop_back();
    // Removing index 1 of 5 moves component 4 there, and it is told its new index. If the removed
    // component is the last one, it is its own replacement; that is why the index is set to -1
    // only after this call.
    moved->SetManagerIndex(index);
    index = -1;
}
}  // namespace navmeshmanager_detail

using namespace navmeshmanager_detail;

NavMeshManager::NavMeshManager()
{
    m_Profiler = NewObject<CrowdProfiler>(kMemNavigation);
}

NavMeshManager::~NavMeshManager()
{
    // Comes first because it detaches the components, which may still need the manager's other
    // parts while they let go.
    UnloadNavMesh();
    DeleteObject(m_Profiler, kMemNavigation);
    DeleteObject(m_Carving, kMemNavigation);
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int& index)
{
    Register(m_Agents, agent, index);
}

void NavMeshManager::UnregisterAgent(int& index)
{
    Unregister(m_Agents, index);
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle, int& index)
{
    Register(m_Obstacles, obstacle, index);
}

void NavMeshManager::UnregisterObstacle(int& index)
{
    Unregister(m_Obstacles, index);
}

void NavMeshManager::RegisterOffMeshLink(OffMeshLink& link, int& index)
{
    Register(m_Links, link, index);
}

void NavMeshManager::UnregisterOffMeshLink(int& index)
{
    Unregister(m_Links, index);
}

// ---- the current mesh ----

void NavMeshManager::EnsureCarving()
{
    if (m_Carving == nullptr)
        m_Carving = NewObject<NavMeshCarving>(kMemNavigation);
}

void NavMeshManager::LoadNavMesh(dtNavMesh* mesh, const dtHeightQuery* heightQuery)
{
    EnsureCarving();
    // The tests run in this order because each relies on the one before: a mesh, then a slot, then
    // a loaded first tile, whose header the crowd setup reads. A setup that fails halfway is
    // cleaned up by the unload.
    if (mesh == nullptr || mesh->slotCount() == 0 || mesh->tileAt(0)->header == nullptr ||
        !SetupCrowd(*mesh, heightQuery))
    {
        UnloadNavMesh();
        return;
    }
    // The presets are in place before any agent joins the crowd.
    SetupAvoidancePresets();
    AttachAll();
}

bool NavMeshManager::SetupCrowd(dtNavMesh& mesh, const dtHeightQuery* heightQuery)
{
    // Corridors keep the mesh they were made on: a crowd of another mesh goes first.
    if (m_Crowd != nullptr && m_TileMesh != &mesh)
        UnloadNavMesh();
    // Loading the same mesh again keeps the existing crowd; after a change of mesh, the unload
    // above has cleared it and a new one is made.
    if (m_Crowd == nullptr)
    {
        m_Crowd = dtAllocCrowd();
        if (m_Crowd == nullptr || !m_Crowd->init(kInitialAgents, kMaxSearchIterations))
            return false;
    }
    m_TileMesh = &mesh;
    // An agent radius of 0.5 gives a snapping distance of 5.
    if (!m_Crowd->attachNavMesh(&mesh, kSnapRadii * mesh.tileAt(0)->header->agentRadius))
        return false;
    m_Crowd->setHeightQuery(heightQuery);
    return true;
}

void NavMeshManager::SetupAvoidancePresets()
{
    // A copy of slot 0 supplies the fields the presets do not name. Slot 3, for example, takes
    // table row 2: 7 divisions, 2 rings and a depth of 3. The table needs a row for each slot
    // after the first.
    const dtAvoidanceParams base = *m_Crowd->getAvoidanceParams(0);
    for (int slot = 1; slot < kAvoidanceSlotCount; ++slot)
    {
        dtAvoidanceParams params = base;
        params.divisions = kAvoidancePresets[slot - 1].divisions;
        params.rings = kAvoidancePresets[slot - 1].rings;
        params.depth = kAvoidancePresets[slot - 1].depth;
        m_Crowd->setAvoidanceParams(slot, params);
    }
}

void NavMeshManager::AttachAll()
{
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->OnNavMeshChanged();
    for (NavMeshObstacle* obstacle : m_Obstacles)
    {
        if (!obstacle->HasCrowdHandle())
            obstacle->AddToCrowd();
        // Obstacles already in the crowd are forced too, as the cuts have to be made again in the
        // newly loaded mesh.
        obstacle->ForceRecarve();
    }
    for (OffMeshLink* link : m_Links)
        link->MarkForRebuild();
}

void NavMeshManager::DetachAll()
{
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveFromCrowd();
    for (NavMeshObstacle* obstacle : m_Obstacles)
        obstacle->RemoveFromCrowd();
    for (OffMeshLink* link : m_Links)
        link->ForgetConnection();
}

void NavMeshManager::UnloadNavMesh()
{
    // Components leave while the crowd still exists, since their handles refer to slots inside it.
    DetachAll();
    dtFreeCrowd(m_Crowd);
    m_Crowd = nullptr;
    m_TileMesh = nullptr;
}

void NavMeshManager::UnloadIfCurrent(const dtNavMesh* mesh)
{
    // Unloading a mesh that is not the one in use leaves the crowd alone.
    if (m_Crowd != nullptr && mesh != nullptr && m_TileMesh == mesh)
        UnloadNavMesh();
}

bool NavMeshManager::HasNavMesh() const
{
    // A crowd can exist without a mesh attached, so its query is checked as well.
    return m_Crowd != nullptr && m_Crowd->mainQuery() != nullptr;
}

dtNavMesh* NavMeshManager::GetTileMesh() const
{
    return m_Crowd != nullptr ? m_TileMesh : nullptr;
}

// ---- the step ----

void NavMeshManager::CollectOffMeshTraversals()
{
    m_Traversals.clear();
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        // A reference of 0 means the agent is not on a link.
        const dtPolyRef ref = m_Agents[i]->GetCurrentOffMeshLinkRef();
        if (ref == 0)
            continue;
        // A baked connection is remembered by its tile and its index there, which outlast a reload
        // of the tile, while the reference does not. A run-time connection gives -1 and is
        // remembered by the instance ID of its owner.
        const int connectionIndex = m_TileMesh->tileConnectionIndexOf(ref);
        uint32_t owner = 0;
        // A run-time connection goes with its tile: only its owner can say what it is now.
        if (connectionIndex == -1 && (dtStatusFailed(m_TileMesh->connectionUserId(ref, owner)) || owner == 0))
            continue;
        m_Traversals.push_back(
            OffMeshTraversal{int(i), int(m_TileMesh->decodeTile(ref)), connectionIndex, int(owner)});
    }
}

void NavMeshManager::UpdateCarving()
{
    if (m_Carving == nullptr || !m_Carving->Update())
        return;
    // Reached only when at least one tile was put back. Links are marked before the agents react
    // to the changed mesh.
    RefreshOffMeshLinks();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->OnNavMeshChanged();
}

void NavMeshManager::RefreshOffMeshLinks()
{
    // The mesh drops its run-time connections here, so each link has to be marked or it would stay
    // unconnected.
    if (m_TileMesh != nullptr)
        m_TileMesh->resetDynamicLinks();
    for (OffMeshLink* link : m_Links)
        link->MarkForRebuild();
}

void NavMeshManager::UpdateOffMeshLinks()
{
    const bool playing = IsPlayMode();
    for (size_t i = 0; i < m_Links.size(); ++i)
    {
        if (playing)
            m_Links[i]->UpdateLink();
        else
            m_Links[i]->RebuildConnection();
    }
}

void NavMeshManager::RestoreOffMeshTraversals()
{
    for (const OffMeshTraversal& record : m_Traversals)
    {
        // The registry may have become shorter since the record was made.
        if (record.agentIndex >= int(m_Agents.size()))
            continue;
        dtPolyRef ref = 0;
        // Looking the owner up by ID gives null if it was destroyed in the meantime. Its record
        // has no tile connection to fall back on, so the reference stays 0 and the agent is left
        // as it is.
        Object* owner = record.ownerInstanceID != 0 ? Object::IDToPointer(record.ownerInstanceID) : nullptr;
        if (owner != nullptr && owner->IsDerivedFrom(kOffMeshLinkClassID))
            ref = static_cast<OffMeshLink*>(owner)->GetConnectionRef();
        else if (record.tileConnectionIndex != -1)
            ref = m_TileMesh->tileConnectionRef(record.tileIndex, record.tileConnectionIndex);
        if (ref != 0)
            m_Agents[size_t(record.agentIndex)]->SetCurrentOffMeshLinkRef(ref);
    }
    m_Traversals.clear();
}

void NavMeshManager::Update()
{
    if (!HasNavMesh())
        return;
    CollectOffMeshTraversals();
    UpdateCarving();
    UpdateOffMeshLinks();
    RestoreOffMeshTraversals();
    const TimeManager* time = GetTimeManager();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // With no time passing, carving and links have still been brought up to date, but the crowd
    // stands still. The mesh is checked again because the calls above may have unloaded it.
    if (dt == 0.0f || !HasNavMesh())
        return;
    m_Crowd->update(dt, m_Profiler);
    // Every agent's state is settled before the first transform moves, so no agent decides on a
    // half-moved scene.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateState();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateTransform(dt);
}

NavMeshManager* GetNavMeshManager()
{
    return Instance();
}

void CreateNavMeshManager()
{
    if (Instance() != nullptr)
        return;
    // The instance exists before the hook is set, and creating it twice has no effect.
    Instance() = NewObject<NavMeshManager>(kMemNavigation);
    GetPlayerLoopHooks().navMeshUpdateHook = &NavMeshUpdateHook;
}

void DestroyNavMeshManager()
{
    // Unhooked first, so the player loop cannot step a manager that is being destroyed.
    GetPlayerLoopHooks().navMeshUpdateHook = nullptr;
    // The components detach through the manager while it goes.
    DeleteObject(Instance(), kMemNavigation);
    // Cleared only after the deletion, so GetNavMeshManager still answers while components detach.
    Instance() = nullptr;
}
