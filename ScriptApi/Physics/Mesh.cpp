/*
 * Registers the managed Mesh class with an empty member list.
 */
#include "ScriptApi/Physics/Mesh.h"

MANAGED_REGISTER(ZelvoEngine::Mesh, ZelvoEngine::kEngineImage, "ZelvoEngine", "Mesh") {}
