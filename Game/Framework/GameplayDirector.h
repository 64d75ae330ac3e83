#pragma once
// GameplayDirector: the per-level driver of the game: the game-state machine and everything a run needs.
// For now it holds the level's facts that the contraption and its parts read: the game state, the
// build area, the level's demands on a layout, and the objects a run spawns.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Rect.h"

namespace Game
{
class GameplayDirector : public BaseBehaviour
{
    MANAGED_CLASS(GameplayDirector, BaseBehaviour)
public:
    // The level is a sandbox level (set in the level's scene).
    bool isSandbox = false;
    // 1 building, 6 running, 8 level complete (the state machine comes with the director's own work).
    int32_t gameState = 0;
    int32_t gridMinX = 0;
    int32_t gridMaxX = 0;
    int32_t gridRowCount = 0;
    // The level demands a layout in one piece.
    bool partRuleFlag = false;
    // The level demands a part of kind 36 (A) or 42 (B).
    bool goalItemA = false;
    bool goalItemB = false;
    // Some object of the level is on the special-surface layer.
    bool specialLayerInUse = false;
    // A core part held inside another part goes to a layer of its own.
    bool heldCoreOnOwnLayer = false;
    managed::Ref<managed::String> contraptionName;
    managed::Ref<managed::String> contraptionSlotKey;
    ZelvoEngine::Rect levelBounds;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> runSpawnedObjects;

    void Construct();

    int32_t get_GameState() const { return gameState; }
    int32_t get_GridMinX() const { return gridMinX; }
    int32_t get_GridMaxX() const { return gridMaxX; }
    int32_t get_GridRowCount() const { return gridRowCount; }
    bool get_PartRuleFlag() const { return partRuleFlag; }
    bool HasGoalItemA() const { return goalItemA; }
    bool HasGoalItemB() const { return goalItemB; }
    bool get_SpecialLayerInUse() const { return specialLayerInUse; }
    bool get_HeldCoreOnOwnLayer() const { return heldCoreOnOwnLayer; }
    managed::Ref<managed::String> get_ContraptionName() const { return contraptionName; }
    managed::Ref<managed::String> get_ContraptionSlotKey() const { return contraptionSlotKey; }
    // x, y (top), width and height of the level rectangle.
    ZelvoEngine::Rect get_LevelBounds() const { return levelBounds; }
    // Objects a run spawned; the director destroys them when the run ends.
    void RegisterRunSpawnedObject(managed::Ref<ZelvoEngine::GameObject> spawned);
};
}  // namespace Game
