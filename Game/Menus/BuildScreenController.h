#pragma once
// BuildScreenController: the building screen over the construction grid: the toolbar stocks that
// the level's allowances fill, and the design it edits. This holds the screen's model (stocks,
// placing, clearing, the coordinate conversions); the toolbar's views and part dragging are not
// built yet, so no part is ever being dragged.
#include "Game/Menus/PartStock.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class Contraption;
class GameplayDirector;
class PartBase;

class BuildScreenController : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(BuildScreenController, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<managed::Ref<PartStock>>> stocks;
    managed::Ref<Contraption> design;
    managed::Ref<managed::List<managed::Ref<CollectedPartEntry>>> collectedParts;
    int32_t selectedIndex = -1;
    float panelValue = 0;
    int32_t panelLayoutValue = 0;
    int32_t storedPanelValue = 0;
    bool gridVisible = false;
    bool inputEnabled = false;
    // Edits since the design was last cleared.
    int32_t editCount = 0;
    int32_t moveArrowUpdates = 0;

    void Construct();

    // Fills the toolbar from the director's allowances (one stock per allowed kind with a part
    // prefab, in list order) and takes the design to edit; counts the stocks in the level's items.
    void SetUp(managed::Ref<GameplayDirector> director, managed::Ref<Contraption> designToEdit);
    void SetDesign(managed::Ref<Contraption> designToEdit) { design = std::move(designToEdit); }
    managed::Ref<Contraption> get_Design() const { return design; }
    void Show(bool grid, bool enabled);
    bool IsDraggingPart() const { return false; }
    // The first stock whose prefab's part has the kind, or none.
    managed::Ref<PartStock> FindStock(int32_t kind);
    // The toolbar button of a stock; none while the toolbar has no views.
    managed::Ref<ZelvoEngine::Transform> GetStockButton(managed::Ref<PartStock> stock);
    // Clones the prefab, activates the clone and puts its part into the design at the cell.
    managed::Ref<PartBase> PlacePart(managed::Ref<ZelvoEngine::GameObject> prefab, int32_t x, int32_t y);
    // Takes the player's part at the cell off the design back into its stock; fixed parts stay.
    bool RemovePartAt(int32_t x, int32_t y);
    // Takes every player part back into the toolbar: used counts go to 0 and each stock is announced.
    void ClearDesign();
    // Rebuilds the allowances for a new attempt; the used counts stay with the design.
    void ResetForRetry();
    // Raises the stock's allowance and announces it.
    void AddToStock(managed::Ref<PartStock> stock, int32_t count);
    managed::Ref<managed::List<managed::Ref<CollectedPartEntry>>> get_CollectedParts() const { return collectedParts; }
    // Grid cell (x, y) and a depth to the interface's space, and a cell's position there.
    ZelvoEngine::Vector3 GridToInterface(float x, float y, float z);
    ZelvoEngine::Vector3 CellToInterface(int32_t x, int32_t y);
    void UpdateMoveArrows() { ++moveArrowUpdates; }
    // Applies power-up A, B, C or D (0 to 3) to the design.
    void ApplyPowerUp(int32_t which);
    float get_PanelValue() const { return panelValue; }
    // The part panel's layout settings: one read, another written back.
    int32_t GetPanelValue() const { return panelLayoutValue; }
    void SetPanelValue(int32_t value) { storedPanelValue = value; }
    int32_t get_SelectedIndex() const { return selectedIndex; }

private:
    void AnnounceStock(const managed::Ref<PartStock>& stock);
    void AddAllowedKinds(const managed::Ref<GameplayDirector>& director, std::vector<int32_t>& kinds, bool bonus);
};
}  // namespace Game
