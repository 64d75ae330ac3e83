#include "ScriptApi/Core/ComponentClasses.h"

MANAGED_REGISTER(ZelvoEngine::Animation, ZelvoEngine::kEngineImage, "ZelvoEngine", "Animation") {}
MANAGED_REGISTER(ZelvoEngine::ParticleSystem, ZelvoEngine::kEngineImage, "ZelvoEngine", "ParticleSystem") {}
