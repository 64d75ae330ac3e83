#include "Runtime/Terrain/TerrainModule.h"

#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"

void RegisterTerrainModuleClasses()
{
    TerrainData::RegisterClasses();
    RegisterTerrainColliderClass();
}

void RegisterTerrainInternalCalls() {}

const EngineModule& GetTerrainEngineModule()
{
    static const EngineModule s_Module{"Terrain", &RegisterTerrainModuleClasses, &RegisterTerrainInternalCalls};
    return s_Module;
}
