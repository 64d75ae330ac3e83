#pragma once
// LevelSettings: the level's two prefabs: the start-up prefab that a level scene opened by itself
// instantiates first, and the level prefab that the level build instantiates.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelSettings : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelSettings, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::GameObject> startupPrefab;
    managed::Ref<ZelvoEngine::GameObject> levelPrefab;
};
}  // namespace Game
