#include "Game/Menus/BuildScreenController.h"

#include <algorithm>
#include <vector>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PowerUpAComponent.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"

MANAGED_REGISTER(Game::BuildScreenController, Game::kGameImage, "", "BuildScreenController")
{
    MANAGED_FIELD(stocks);
    MANAGED_FIELD(design);
    MANAGED_FIELD(collectedParts);
    MANAGED_FIELD(selectedIndex);
    MANAGED_FIELD(panelValue);
    MANAGED_FIELD(panelLayoutValue);
    MANAGED_FIELD(storedPanelValue);
    MANAGED_FIELD(gridVisible);
    MANAGED_FIELD(inputEnabled);
    MANAGED_FIELD(editCount);
    MANAGED_FIELD(moveArrowUpdates).Private();
    MANAGED_METHOD(SetUp);
    MANAGED_METHOD(SetDesign);
    MANAGED_METHOD(get_Design);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(IsDraggingPart);
    MANAGED_METHOD(FindStock);
    MANAGED_METHOD(GetStockButton);
    MANAGED_METHOD(PlacePart);
    MANAGED_METHOD(RemovePartAt);
    MANAGED_METHOD(ClearDesign);
    MANAGED_METHOD(ResetForRetry);
    MANAGED_METHOD(AddToStock);
    MANAGED_METHOD(get_CollectedParts);
    MANAGED_METHOD(GridToInterface);
    MANAGED_METHOD(CellToInterface);
    MANAGED_METHOD(UpdateMoveArrows);
    MANAGED_METHOD(ApplyPowerUp);
    MANAGED_METHOD(get_PanelValue);
    MANAGED_METHOD(GetPanelValue);
    MANAGED_METHOD(SetPanelValue);
    MANAGED_METHOD(get_SelectedIndex);
}

namespace Game
{
using managed::Ref;

void BuildScreenController::Construct()
{
    stocks = managed::New<managed::List<Ref<PartStock>>>();
    collectedParts = managed::New<managed::List<Ref<CollectedPartEntry>>>();
}

void BuildScreenController::AddAllowedKinds(const Ref<GameplayDirector>& director, std::vector<int32_t>& kinds,
                                            bool bonus)
{
    Ref<GameplayDirector::AllowanceList> list = bonus ? director->bonusPartAllowances : director->partAllowances;
    for (int32_t i = 0; list && i < list->get_Count(); ++i)
        if (Ref<PartAllowance> entry = list->get_Item(i))
            if (std::find(kinds.begin(), kinds.end(), entry->kind) == kinds.end())
                kinds.push_back(entry->kind);
}

void BuildScreenController::SetUp(Ref<GameplayDirector> director, Ref<Contraption> designToEdit)
{
    design = std::move(designToEdit);
    stocks->Clear();
    if (!director)
        return;
    std::vector<int32_t> kinds;
    AddAllowedKinds(director, kinds, false);
    AddAllowedKinds(director, kinds, true);
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    for (int32_t kind : kinds)
    {
        const int32_t allowance = director->GetPartAllowance(kind);
        Ref<ZelvoEngine::GameObject> prefab = registry ? registry->GetPartPrefab(kind) : nullptr;
        if (allowance <= 0 || !prefab)
            continue;
        Ref<PartStock> stock = managed::New<PartStock>();
        stock->prefab = prefab;
        stock->allowance = allowance;
        stocks->Add(stock);
        director->itemsTotal += allowance;
    }
}

void BuildScreenController::Show(bool grid, bool enabled)
{
    gridVisible = grid;
    inputEnabled = enabled;
}

Ref<PartStock> BuildScreenController::FindStock(int32_t kind)
{
    for (int32_t i = 0; i < stocks->get_Count(); ++i)
        if (Ref<PartStock> stock = stocks->get_Item(i); stock && stock->get_PartKind() == kind)
            return stock;
    return nullptr;
}

Ref<ZelvoEngine::Transform> BuildScreenController::GetStockButton(Ref<PartStock>) { return nullptr; }

Ref<PartBase> BuildScreenController::PlacePart(Ref<ZelvoEngine::GameObject> prefab, int32_t x, int32_t y)
{
    if (!prefab || !design)
        return nullptr;
    Ref<ZelvoEngine::GameObject> clone = managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    if (!clone)
        return nullptr;
    clone->SetActive(true);
    Ref<PartBase> part = clone->GetComponent<PartBase>();
    if (!part)
    {
        ZelvoEngine::Object::Destroy(clone.Get());
        return nullptr;
    }
    // A part the new one pushed off its cell goes back to its stock.
    if (Ref<PartBase> displaced = design->PlacePart(x, y, part); displaced && displaced != part)
    {
        if (Ref<PartStock> stock = FindStock(displaced->kind); stock && stock->used > 0 && !displaced->isFixed)
        {
            stock->used -= 1;
            AnnounceStock(stock);
        }
        ZelvoEngine::Object::Destroy(displaced->get_gameObject().Get());
    }
    ++editCount;
    return part;
}

bool BuildScreenController::RemovePartAt(int32_t x, int32_t y)
{
    if (!design)
        return false;
    Ref<PartBase> part = design->GetPartAt(x, y);
    if (!part || part->isFixed)
        return false;
    Ref<PartBase> removed = design->RemovePartAt(x, y);
    if (!removed)
        return false;
    if (Ref<PartStock> stock = FindStock(removed->kind); stock && stock->used > 0)
    {
        stock->used -= 1;
        AnnounceStock(stock);
    }
    ZelvoEngine::Object::Destroy(removed->get_gameObject().Get());
    ++editCount;
    return true;
}

void BuildScreenController::ClearDesign()
{
    if (design)
        design->ClearPlayerParts();
    for (int32_t i = 0; i < stocks->get_Count(); ++i)
    {
        Ref<PartStock> stock = stocks->get_Item(i);
        stock->used = 0;
        AnnounceStock(stock);
    }
    editCount = 0;
}

void BuildScreenController::ResetForRetry()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director)
        return;
    for (int32_t i = 0; i < stocks->get_Count(); ++i)
    {
        Ref<PartStock> stock = stocks->get_Item(i);
        stock->allowance = director->GetPartAllowance(stock->get_PartKind());
    }
}

void BuildScreenController::AddToStock(Ref<PartStock> stock, int32_t count)
{
    if (!stock)
        return;
    stock->allowance += count;
    AnnounceStock(stock);
}

ZelvoEngine::Vector3 BuildScreenController::GridToInterface(float x, float y, float z)
{
    const ZelvoEngine::Vector3 origin = get_transform()->get_position();
    return ZelvoEngine::Vector3(origin.x + x, origin.y + y, origin.z + z);
}

ZelvoEngine::Vector3 BuildScreenController::CellToInterface(int32_t x, int32_t y)
{
    return GridToInterface(static_cast<float>(x), static_cast<float>(y), 0);
}

void BuildScreenController::ApplyPowerUp(int32_t which)
{
    if (!design)
        return;
    switch (which)
    {
    case 0: design->get_gameObject()->AddComponent<PowerUpAComponent>(); break;
    case 1: design->set_PowerUpBOn(true); break;
    case 2:
        design->set_PowerUpCOn(true);
        design->set_PowerUpCAmount(2);
        break;
    case 3: design->set_PowerUpDOn(true); break;
    default: break;
    }
}

void BuildScreenController::AnnounceStock(const Ref<PartStock>& stock)
{
    TypedEventHub<PartStockChanged>::Send(PartStockChanged(stock->get_PartKind(), stock->get_Remaining()));
}
}  // namespace Game
