/*
 * Ties the module's class registrations and the agent's internal calls into one record that the
 * engine can run.
 */
#include "Runtime/Navigation/NavigationEngineModule.h"

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshAgentInternalCalls.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"

void RegisterNavigationClasses()
{
    RegisterNavMeshLayersClass();
    RegisterNavMeshClass();
    RegisterNavMeshAgentClass();
    RegisterNavMeshSettingsClass();
    RegisterOffMeshLinkClass();
    RegisterNavMeshObstacleClass();
}

const EngineModule& GetNavigationEngineModule()
{
    // Holds the functions' addresses only, so fetching the record registers nothing; that happens
    // when its functions are called.
    static const EngineModule s_Module{"Navigation", &RegisterNavigationClasses, &RegisterNavMeshAgentInternalCalls};
    return s_Module;
}
