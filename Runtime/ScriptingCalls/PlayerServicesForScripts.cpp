/*
 * Holds one process-wide set of player hooks, all null until the setter replaces them together.
 */
#include "Runtime/ScriptingCalls/PlayerServicesForScripts.h"

namespace
{
PlayerServicesForScripts g_Services;
}

void SetPlayerServicesForScripts(const PlayerServicesForScripts& services)
{
    g_Services = services;
}

const PlayerServicesForScripts& GetPlayerServicesForScripts()
{
    return g_Services;
}
