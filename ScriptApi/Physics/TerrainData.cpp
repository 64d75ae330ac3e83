#include "ScriptApi/Physics/TerrainData.h"

MANAGED_REGISTER(ZelvoEngine::TerrainData, ZelvoEngine::kEngineImage, "ZelvoEngine", "TerrainData") {}
