// The gameplay director's design slots: the names and keys of a slot's saved design, placing a
// dataset on the construction grid, and switching slots in sandbox levels.
#include <string>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PowerUpAComponent.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/DirectorText.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ContraptionDataset.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/BuildScreenController.h"

namespace Game
{
using managed::Ref;
using namespace directortext;
using managed::String;

// Maps each sandbox slot to its own saved design and rebuilds that design on the construction grid
// through the build screen. Two naming schemes run side by side: a flag key, built from a slot
// argument, tells whether a design was saved, and a document name, built from contraptionSlot,
// tells where it is. Both fall back to the plain level name for slot 0 and outside sandbox mode.
// Switching slots therefore has to save the old design first, then change contraptionSlot, then
// load.
Ref<String> GameplayDirector::GetSlotKey(int32_t slot)
{
    std::string key = Utf8(LevelName()) + kSlotKeySuffix;
    if (sandboxMode && slot > 0)
        key.append("_").append(std::to_string(slot));
    return String::FromUtf8(key);
}

// Follows the current slot, not an argument. In a sandbox level slot 2 gives the level name, the
// infix and "2", while slot 0 gives the level name alone.
Ref<String> GameplayDirector::GetContraptionName()
{
    if (sandboxMode && contraptionSlot > 0)
        return String::FromUtf8(Utf8(LevelName()) + kSlotNameInfix + std::to_string(contraptionSlot));
    return LevelName();
}

bool GameplayDirector::HasSavedContraption(int32_t slot)
{
    return ProgressStore::GetInt(GetSlotKey(slot), 0, ProgressStore::LocalStore, nullptr) != 0;
}

// The argument selects only the saved flag; the document comes from contraptionSlot, so both must
// name the same slot when this is called. The result is never null: an unsaved or unreadable slot
// gives an empty dataset.
Ref<ContraptionDataset> GameplayDirector::LoadSlotDataset(int32_t slot)
{
    if (!HasSavedContraption(slot))
        return managed::New<ContraptionDataset>();
    Ref<ContraptionDataset> dataset = DocumentStore::LoadContraption(GetContraptionName());
    return dataset ? dataset : managed::New<ContraptionDataset>();
}

Ref<PartBase> GameplayDirector::PlaceUnit(Ref<ContraptionDatasetUnit> unit, Ref<ZelvoEngine::GameObject> prefab)
{
    if (!unit || !constructionUi)
        return nullptr;
    Ref<PartBase> part = constructionUi->PlacePart(prefab, unit->x, unit->y);
    if (!part)
        return nullptr;
    // Flip and rotation exclude each other: a flipped unit's stored rotation is not applied.
    if (unit->flipped)
        part->SetFlipped(true);
    else
        part->SetRotation(unit->rot);
    return part;
}

// Places only parts the level has a stock entry for; other units are left out without notice.
void GameplayDirector::PlaceSavedContraption(Ref<ContraptionDataset> dataset)
{
    if (!dataset || !constructionUi)
        return;
    Ref<ContraptionDataset::Units> units = dataset->GetUnits();
    for (int32_t i = 0; units && i < units->get_Count(); ++i)
    {
        Ref<ContraptionDatasetUnit> unit = units->get_Item(i);
        Ref<PartCountEntry> stock = unit ? constructionUi->FindStock(unit->partType) : nullptr;
        if (!stock)
            continue;
        // Stock is counted as used only if the grid accepted the part, so a refused unit stays
        // available.
        if (PlaceUnit(unit, stock->definition->get_gameObject()))
            stock->usedCount += 1;
    }
}

// Unlike a saved design, a preset takes its prefabs from the registry and uses no stock. Its parts
// are marked fixed and counted on the design.
void GameplayDirector::PlacePresetContraption(Ref<ContraptionDataset> dataset)
{
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    if (!dataset || !registry || !designContraption)
        return;
    Ref<ContraptionDataset::Units> units = dataset->GetUnits();
    for (int32_t i = 0; units && i < units->get_Count(); ++i)
    {
        Ref<ContraptionDatasetUnit> unit = units->get_Item(i);
        Ref<ZelvoEngine::GameObject> prefab = unit ? registry->GetPartPrefab(unit->partType) : nullptr;
        if (!prefab)
            continue;
        if (Ref<PartBase> part = PlaceUnit(unit, prefab))
        {
            part->isFixed = true;
            designContraption->AddFixedPart();
        }
    }
}

void GameplayDirector::SwitchContraptionSlot(int32_t slot)
{
    if (designContraption)
    {
        // Power-ups still switched on are given back to the stock before the design goes, and each
        // event carries the new total. A is recognised by its component, the others by a flag.
        if (designContraption->get_PowerUpCOn())
        {
            ProgressStore::AddConsumable5(1);
            TypedEventHub<PowerUpCStockChanged>::Send(PowerUpCStockChanged(ProgressStore::GetConsumable5()));
        }
        if (designContraption->get_PowerUpDOn())
        {
            ProgressStore::AddConsumable2(1);
            TypedEventHub<PowerUpDStockChanged>::Send(PowerUpDStockChanged(ProgressStore::GetConsumable2()));
        }
        if (designContraption->get_gameObject()->GetComponent<PowerUpAComponent>())
        {
            ProgressStore::AddConsumable3(1);
            TypedEventHub<PowerUpAStockChanged>::Send(PowerUpAStockChanged(ProgressStore::GetConsumable3()));
        }
        if (designContraption->get_PowerUpBOn())
        {
            ProgressStore::AddConsumable4(1);
            TypedEventHub<PowerUpBStockChanged>::Send(PowerUpBStockChanged(ProgressStore::GetConsumable4()));
        }
        designContraption->PrepareForRun();
        // Saved while contraptionSlot still names the old slot and before the build screen clears
        // the parts.
        designContraption->SaveLayout();
        if (constructionUi)
            constructionUi->ClearDesign();
        ZelvoEngine::Object::Destroy(designContraption->get_gameObject().Get());
        designContraption = nullptr;
    }
    // Has to precede LoadSlotDataset, which finds its document through this field.
    contraptionSlot = slot;
    designContraption = CreateDesign();
    if (!constructionUi)
        return;
    // The build screen needs the new design before PlaceUnit can put parts on it.
    constructionUi->SetDesign(designContraption);
    PlaceSavedContraption(LoadSlotDataset(slot));
    AnnounceStocks();
    // Runs EnterBuilding, which resets the level's objects and shows the new design.
    SetGameState(GameState::Building);
}
}  // namespace Game
