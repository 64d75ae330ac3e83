#include "ScriptApi/Core/ComponentClasses.h"

MANAGED_REGISTER(ZelvoEngine::Animation, ZelvoEngine::kEngineImage, "ZelvoEngine", "Animation") {}
MANAGED_REGISTER(ZelvoEngine::Renderer, ZelvoEngine::kEngineImage, "ZelvoEngine", "Renderer") {}
MANAGED_REGISTER(ZelvoEngine::GUIElement, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIElement") {}
MANAGED_REGISTER(ZelvoEngine::GUIText, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIText") {}
MANAGED_REGISTER(ZelvoEngine::GUITexture, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUITexture") {}
