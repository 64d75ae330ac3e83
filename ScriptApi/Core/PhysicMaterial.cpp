/*
 * Registers PhysicMaterial with an empty body, as it has no members.
 */
#include "ScriptApi/Core/PhysicMaterial.h"

MANAGED_REGISTER(ZelvoEngine::PhysicMaterial, ZelvoEngine::kEngineImage, "ZelvoEngine", "PhysicMaterial") {}
