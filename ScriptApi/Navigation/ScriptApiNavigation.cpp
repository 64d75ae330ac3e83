/*
 * Builds the list of navigation classes on the first call and returns that same list afterwards.
 */
#include "ScriptApi/Navigation/ScriptApiNavigation.h"

#include "ScriptApi/Navigation/NavMeshAgent.h"

const std::vector<managed::Class*>& RegisterScriptApiNavigationClasses()
{
    static const std::vector<managed::Class*> s_Classes = {ZelvoEngine::NavMeshAgent::StaticClass()};
    return s_Classes;
}
