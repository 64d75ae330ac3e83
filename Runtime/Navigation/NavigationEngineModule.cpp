#include "Runtime/Navigation/NavigationEngineModule.h"

#include "Runtime/Navigation/NavMesh.h"

void RegisterNavigationClasses()
{
    RegisterNavMeshClass();
}

const EngineModule& GetNavigationEngineModule()
{
    static const EngineModule s_Module{"Navigation", &RegisterNavigationClasses, nullptr};
    return s_Module;
}
