/*
 * Registers the Animation component class by name, with no members listed.
 */
#include "ScriptApi/Core/ComponentClasses.h"

MANAGED_REGISTER(ZelvoEngine::Animation, ZelvoEngine::kEngineImage, "ZelvoEngine", "Animation") {}
