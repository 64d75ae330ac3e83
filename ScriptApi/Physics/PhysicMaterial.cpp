/*
 * Registers the managed PhysicMaterial class with an empty member list.
 */
#include "ScriptApi/Physics/PhysicMaterial.h"

MANAGED_REGISTER(ZelvoEngine::PhysicMaterial, ZelvoEngine::kEngineImage, "ZelvoEngine", "PhysicMaterial") {}
