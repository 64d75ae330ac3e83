#include "Game/Levels/LevelSceneBuilder.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::LevelSceneBuilder, Game::kGameImage, "", "LevelSceneBuilder")
{
    MANAGED_STATIC_FIELD(s_IsBuilding).Private();
    MANAGED_FIELD(levelSettings);
    MANAGED_FIELD(environmentPrefab);
    MANAGED_FIELD(auxiliaryObject);
    MANAGED_FIELD(prefabList);
    MANAGED_FIELD(assetList);
    MANAGED_FIELD(dataSource);
    MANAGED_FIELD(levelName);
    MANAGED_METHOD(GetDataContainerName);
    MANAGED_METHOD(IsBuilding);
}

namespace Game
{
bool LevelSceneBuilder::s_IsBuilding = false;

managed::Ref<managed::String> LevelSceneBuilder::GetDataContainerName()
{
    if (!dataSource || !dataSource->BundleName)
        return managed::String::Empty();
    return dataSource->BundleName;
}
}  // namespace Game
