/*
 * Fills one record, built on the first request and shared by later ones, with the callbacks that
 * register the terrain classes and internal calls.
 */
#include "Runtime/Terrain/TerrainModule.h"

#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"

void RegisterTerrainModuleClasses()
{
    TerrainData::RegisterClasses();
    RegisterTreeClass();
    RegisterTerrainColliderClass();
}

const EngineModule& GetTerrainEngineModule()
{
    static const EngineModule s_Module{"Terrain", &RegisterTerrainModuleClasses, &RegisterTerrainInternalCalls};
    return s_Module;
}
