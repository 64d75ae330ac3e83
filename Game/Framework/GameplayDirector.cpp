#include "Game/Framework/GameplayDirector.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::GameplayDirector, Game::kGameImage, "", "GameplayDirector")
{
    MANAGED_FIELD(isSandbox);
    MANAGED_FIELD(gameState);
    MANAGED_FIELD(gridMinX);
    MANAGED_FIELD(gridMaxX);
    MANAGED_FIELD(gridRowCount);
    MANAGED_FIELD(partRuleFlag);
    MANAGED_FIELD(goalItemA);
    MANAGED_FIELD(goalItemB);
    MANAGED_FIELD(specialLayerInUse);
    MANAGED_FIELD(heldCoreOnOwnLayer);
    MANAGED_FIELD(contraptionName);
    MANAGED_FIELD(contraptionSlotKey);
    MANAGED_FIELD(levelBounds);
    MANAGED_FIELD(runSpawnedObjects).Private();
    MANAGED_METHOD(get_GameState);
    MANAGED_METHOD(get_GridMinX);
    MANAGED_METHOD(get_GridMaxX);
    MANAGED_METHOD(get_GridRowCount);
    MANAGED_METHOD(get_PartRuleFlag);
    MANAGED_METHOD(HasGoalItemA);
    MANAGED_METHOD(HasGoalItemB);
    MANAGED_METHOD(get_SpecialLayerInUse);
    MANAGED_METHOD(get_HeldCoreOnOwnLayer);
    MANAGED_METHOD(get_ContraptionName);
    MANAGED_METHOD(get_ContraptionSlotKey);
    MANAGED_METHOD(get_LevelBounds);
    MANAGED_METHOD(RegisterRunSpawnedObject);
}

namespace Game
{
void GameplayDirector::Construct()
{
    BaseBehaviour::Construct();
    runSpawnedObjects = managed::New<managed::List<managed::Ref<ZelvoEngine::GameObject>>>();
}

void GameplayDirector::RegisterRunSpawnedObject(managed::Ref<ZelvoEngine::GameObject> spawned)
{
    if (spawned)
        runSpawnedObjects->Add(spawned);
}
}  // namespace Game
