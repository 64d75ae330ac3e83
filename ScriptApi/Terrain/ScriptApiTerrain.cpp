/*
 * Makes sure the terrain class is registered before the player's engine assembly is opened; the
 * class list is built once, on first call.
 */
#include "ScriptApi/Terrain/ScriptApiTerrain.h"

#include "ScriptApi/Terrain/Terrain.h"
#include "ScriptApi/UI/PlayerEngineAssembly.h"

const std::vector<managed::Class*>& RegisterScriptApiTerrainClasses()
{
    static const std::vector<managed::Class*> s_Classes = {ZelvoEngine::Terrain::StaticClass()};
    return s_Classes;
}

managed::Image* OpenPlayerEngineAssemblyWithTerrain()
{
    RegisterScriptApiTerrainClasses();
    return OpenPlayerEngineAssembly();
}
