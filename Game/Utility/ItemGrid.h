#pragma once
// ItemGrid: tray items laid out in rows under the grid's object, centred on it: the row setting
// says how many rows, the item scale multiplies both the items and the cell size. It tells its
// owner what happens to its items (by their entries).
#include "Game/Utility/IItemGridOwner.h"
#include "Game/Utility/TrayItem.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector4.h"

namespace Game
{
class ItemGrid : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ItemGrid, ZelvoEngine::MonoBehaviour)
public:
    using ItemList = managed::List<managed::Ref<TrayItem>>;

    float cellWidth = 1.5f;
    float cellHeight = 1.5f;
    float itemScale = 1.0f;
    // The row setting.
    int32_t rows = 1;
    managed::Ref<ItemList> items;
    managed::Ref<IItemGridOwner> owner;

    void Construct();

    void SetOwner(managed::Ref<IItemGridOwner> value) { owner = std::move(value); }
    // Destroys every item's object.
    void Clear();
    // Scales the item, parents it to the grid and lays the grid out again.
    void AddItem(managed::Ref<TrayItem> item);
    // As AddItem for each, laid out once at the end: a rebuild moves every item only once.
    void AddItems(managed::Ref<ItemList> added);
    void SetItemScale(float scale) { itemScale = scale; }
    int32_t GetRowCount() const { return rows; }
    void SetRowCount(int32_t value) { rows = value; }
    int32_t get_Count() const { return items->get_Count(); }
    // The object of the first item showing the entry; null when none does.
    managed::Ref<ZelvoEngine::GameObject> FindItemObject(managed::Ref<managed::Object> entry);
    // Puts the item showing the entry back at its place in the grid.
    void UpdateItemFor(managed::Ref<managed::Object> entry);
    void ResetItems();
    void Layout();
    // Local position (x, y, z) and scale (w) of item `index`.
    ZelvoEngine::Vector4 PlacementOf(int32_t index);

    // From the items.
    void ItemSelected(managed::Ref<TrayItem> item);
    void ItemTaken(managed::Ref<TrayItem> item);
    void ItemReleased(managed::Ref<TrayItem> item);

private:
    void Append(const managed::Ref<TrayItem>& item);
};
}  // namespace Game
