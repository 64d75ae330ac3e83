#pragma once
// LevelSceneBuilder: the root of a level prefab, which builds the level's static scenery from its
// level scene file. Declared here with its data; the reader of the file comes with its own work.
// IsBuilding is true exactly while a builder reads its file.
#include "Game/Framework/FallbackValueSelector.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelSceneBuilder : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelSceneBuilder, ZelvoEngine::MonoBehaviour)
public:
    static bool s_IsBuilding;

    managed::Ref<managed::Object> levelSettings;
    managed::Ref<ZelvoEngine::Object> environmentPrefab;
    managed::Ref<managed::Object> auxiliaryObject;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> prefabList =
        managed::New<managed::List<managed::Ref<ZelvoEngine::GameObject>>>();
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Object>>> assetList =
        managed::New<managed::List<managed::Ref<ZelvoEngine::Object>>>();
    // Names the text asset of the level scene file, and the content container that holds it.
    managed::Ref<FallbackValueSelector> dataSource;
    // The level's name, under which its progress is stored.
    managed::Ref<managed::String> levelName;

    // The content container (bundle) of the level's data; empty for built-in data.
    managed::Ref<managed::String> GetDataContainerName();
    static bool IsBuilding() { return s_IsBuilding; }
};
}  // namespace Game
