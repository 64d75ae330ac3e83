#pragma once
// GameDataRegistry: the game's data asset (part prefabs and values, sounds, episodes, extra
// levels). Declared here so that the scene references can reach it through the level context; its
// members come with its own work.
#include "ScriptApi/Core/ScriptableObject.h"

namespace Game
{
class GameDataRegistry : public ZelvoEngine::ScriptableObject
{
    MANAGED_CLASS(GameDataRegistry, ZelvoEngine::ScriptableObject)
};
}  // namespace Game
