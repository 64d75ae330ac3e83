#include "ScriptApi/Core/Component.h"

MANAGED_REGISTER(ZelvoEngine::Component, ZelvoEngine::kEngineImage, "ZelvoEngine", "Component") {}
