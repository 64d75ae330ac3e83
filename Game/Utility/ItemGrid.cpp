/*
 * Keeps a list of tray items and derives each one's local place from its index, the item count and
 * the row setting. Adding runs through Append, which parents, scales and lists an item, and then
 * Layout, which hands each item its PlacementOf result through RefreshState. In the other
 * direction, ItemSelected, ItemTaken and ItemReleased pass an item's entry on to the owner. New
 * values for the rows, the item scale or the cell size move nothing until items are placed again.
 */
#include "Game/Utility/ItemGrid.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ItemGrid, Game::kGameImage, "", "ItemGrid")
{
    MANAGED_FIELD(cellWidth);
    MANAGED_FIELD(cellHeight);
    MANAGED_FIELD(itemScale);
    MANAGED_FIELD(rows);
    MANAGED_FIELD(items).Private();
    MANAGED_FIELD(owner).Private();
    MANAGED_METHOD(SetOwner);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(AddItem);
    MANAGED_METHOD(AddItems);
    MANAGED_METHOD(SetItemScale);
    MANAGED_METHOD(GetRowCount);
    MANAGED_METHOD(SetRowCount);
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(FindItemObject);
    MANAGED_METHOD(UpdateItemFor);
    MANAGED_METHOD(ResetItems);
    MANAGED_METHOD(Layout);
    MANAGED_METHOD(PlacementOf);
    MANAGED_METHOD(ItemSelected);
    MANAGED_METHOD(ItemTaken);
    MANAGED_METHOD(ItemReleased);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void ItemGrid::Construct()
{
    MonoBehaviour::Construct();
    items = managed::New<ItemList>();
}

void ItemGrid::Clear()
{
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (Ref<TrayItem> item = items->get_Item(i))
            ZelvoEngine::Object::Destroy(item->get_gameObject().Get());
    // Emptied in the same call, so no later layout or lookup reaches an item whose object was
    // given up for destruction.
    items->Clear();
}

void ItemGrid::AddItem(Ref<TrayItem> item)
{
    if (!item)
        return;
    Append(item);
    Layout();
}

void ItemGrid::AddItems(Ref<ItemList> added)
{
    for (int32_t i = 0; added && i < added->get_Count(); ++i)
        if (Ref<TrayItem> item = added->get_Item(i))
            Append(item);
    // Also runs when the added list is null or empty; the present items are then simply placed
    // again.
    Layout();
}

void ItemGrid::Append(const Ref<TrayItem>& item)
{
    Ref<ZelvoEngine::Transform> transform = item->get_transform();
    if (transform->get_parent().Get() != get_transform().Get())
        transform->SetParent(get_transform(), false);
    // Multiplies the scale the item arrived with, and only here: a later SetItemScale changes the
    // distances between cells, not the size of items already listed.
    if (itemScale != 1.0f)
        transform->set_localScale(transform->get_localScale() * itemScale);
    item->grid = Ref<ItemGrid>(this);
    items->Add(item);
}

Ref<ZelvoEngine::GameObject> ItemGrid::FindItemObject(Ref<managed::Object> entry)
{
    if (entry.IsNull())
        return nullptr;
    // Entries match by identity, not by value: an equal but distinct object is not found.
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (Ref<TrayItem> item = items->get_Item(i); item && item->entry.Get() == entry.Get())
            return item->get_gameObject();
    return nullptr;
}

void ItemGrid::UpdateItemFor(Ref<managed::Object> entry)
{
    if (entry.IsNull())
        return;
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (Ref<TrayItem> item = items->get_Item(i); item && item->entry.Get() == entry.Get())
        {
            item->RefreshState(PlacementOf(i));
            return;
        }
}

void ItemGrid::ResetItems()
{
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (Ref<TrayItem> item = items->get_Item(i))
        {
            item->Deselect();
            item->RefreshState(PlacementOf(i));
        }
}

// Rounds the column count up so that all items fit in the rows. With 5 items and 2 rows there are
// (5 + 1) / 2 = 3 columns; index 4 falls in column 1, row 1, which at a cell size of 1.5 and scale
// 1 is x 0, y -1.5. Columns are centred on x 0 and rows run down from y 0; a shorter last row
// keeps the same columns. Both lower bounds of 1 keep the divisions valid for an empty grid or a
// row setting of 0.
ZelvoEngine::Vector4 ItemGrid::PlacementOf(int32_t index)
{
    const int32_t count = items->get_Count();
    const int32_t rowCount = std::max(1, rows);
    const int32_t columns = std::max(1, (count + rowCount - 1) / rowCount);
    const int32_t column = index % columns;
    const int32_t row = index / columns;
    const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * cellWidth * itemScale;
    const float y = -static_cast<float>(row) * cellHeight * itemScale;
    Ref<TrayItem> item = items->get_Item(index);
    // The item's current x scale goes before the grid's factor, which serves only for a null list
    // element.
    const float scale = item ? item->get_transform()->get_localScale().x : itemScale;
    return ZelvoEngine::Vector4(x, y, 0, scale);
}

void ItemGrid::Layout()
{
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (Ref<TrayItem> item = items->get_Item(i))
            item->RefreshState(PlacementOf(i));
}

void ItemGrid::ItemSelected(Ref<TrayItem> item)
{
    if (owner && item && !item->entry.IsNull())
        owner->OnItemSelected(item->entry);
}

void ItemGrid::ItemTaken(Ref<TrayItem> item)
{
    if (owner && item && !item->entry.IsNull())
        owner->OnItemTaken(item->entry);
}

void ItemGrid::ItemReleased(Ref<TrayItem> item)
{
    if (owner && item && !item->entry.IsNull())
        owner->OnItemReleased(item->entry);
}
}  // namespace Game
