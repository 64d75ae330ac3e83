#pragma once
// The navigation module's one manager: the agents, obstacles and off-mesh links active in the
// scene (each stores its own index; removal moves the last entry into the gap), the crowd for the
// current tile mesh, the carving scheduler and the crowd's profiling context. Its update is the
// navigation step of every frame, run by the player loop before the behaviours' Update: carving,
// off-mesh links, the crowd step (not while the frame's delta time is 0), then the agents' state
// and transforms. Main thread only.

#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"

class dtCrowdSimulation;
class dtHeightQuery;
class dtNavMesh;
class CrowdProfiler;
class NavMeshAgent;
class NavMeshCarving;
class NavMeshObstacle;
class OffMeshLink;

class NavMeshManager
{
public:
    template <class T>
    using Registry = std::vector<T*, LabelledStlAllocator<T*, kMemNavigation>>;

    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // The per-frame step.
    virtual void Update();

    void RegisterAgent(NavMeshAgent& agent, int& index);
    void UnregisterAgent(int& index);
    void RegisterObstacle(NavMeshObstacle& obstacle, int& index);
    void UnregisterObstacle(int& index);
    void RegisterOffMeshLink(OffMeshLink& link, int& index);
    void UnregisterOffMeshLink(int& index);

    // Makes the tile mesh current and (re)places every registered component on it; a mesh
    // without tiles, or without a header in slot 0, unloads instead.
    void LoadNavMesh(dtNavMesh* mesh, const dtHeightQuery* heightQuery);
    // Detaches every component and deletes the crowd; the carving scheduler stays.
    void UnloadNavMesh();
    void UnloadIfCurrent(const dtNavMesh* mesh);
    bool HasNavMesh() const;
    dtNavMesh* GetTileMesh() const;

    dtCrowdSimulation* GetCrowd() const { return m_Crowd; }
    NavMeshCarving* GetCarving() const { return m_Carving; }
    const Registry<NavMeshAgent>& GetAgents() const { return m_Agents; }
    const Registry<NavMeshObstacle>& GetObstacles() const { return m_Obstacles; }
    const Registry<OffMeshLink>& GetOffMeshLinks() const { return m_Links; }

private:
    struct OffMeshTraversal
    {
        int agentIndex;
        int tileIndex;
        // -1 for a connection added at run time.
        int tileConnectionIndex;
        // 0 when none.
        int ownerInstanceID;
    };

    void EnsureCarving();
    bool SetupCrowd(dtNavMesh& mesh, const dtHeightQuery* heightQuery);
    void SetupAvoidancePresets();
    void AttachAll();
    void DetachAll();
    void CollectOffMeshTraversals();
    void UpdateCarving();
    void RefreshOffMeshLinks();
    void UpdateOffMeshLinks();
    void RestoreOffMeshTraversals();

    Registry<NavMeshAgent> m_Agents;
    Registry<NavMeshObstacle> m_Obstacles;
    Registry<OffMeshLink> m_Links;
    NavMeshCarving* m_Carving = nullptr;
    dtCrowdSimulation* m_Crowd = nullptr;
    CrowdProfiler* m_Profiler = nullptr;
    dtNavMesh* m_TileMesh = nullptr;
    std::vector<OffMeshTraversal, LabelledStlAllocator<OffMeshTraversal, kMemNavigation>> m_Traversals;
};

// Null before CreateNavMeshManager and after DestroyNavMeshManager.
NavMeshManager* GetNavMeshManager();
// The class callbacks of NavMeshSettings: make the manager and point the player loop's
// navigation hook at its update; and take both down again.
void CreateNavMeshManager();
void DestroyNavMeshManager();
