/*
 * Keeps a list of game objects and walks it row by row, left to right and downwards. Adding an
 * item does not move it, so Layout has to be called after the list changes. The same walk draws
 * the gizmo preview, which does not touch the items.
 */
#include "Game/Utility/GridLayout.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/AtlasSprite.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Gizmos.h"

MANAGED_REGISTER(Game::GridLayout, Game::kGameImage, "", "GridLayout")
{
    MANAGED_FIELD(gridCellTemplate);
    MANAGED_FIELD(columns);
    MANAGED_FIELD(spacing);
    MANAGED_FIELD(gizmoCells);
    MANAGED_FIELD(items);
    MANAGED_METHOD(AddItem);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(Layout);
    MANAGED_METHOD(OnDrawGizmos);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void GridLayout::Construct()
{
    MonoBehaviour::Construct();
    items = managed::New<ItemList>();
}

void GridLayout::AddItem(Ref<ZelvoEngine::Component> item) { items->Add(item->get_gameObject()); }

void GridLayout::Clear()
{
    for (const Ref<ZelvoEngine::GameObject>& item : *items)
        ZelvoEngine::Object::Destroy(item.Get());
    // The list must not keep references to destroyed objects, which a later Layout would try to
    // move.
    items->Clear();
}

void GridLayout::Layout(bool gizmo)
{
    const Vector3 p = get_transform()->get_position();
    // Needs a template with an AtlasSprite; the cell size sets only the first row's offset and the
    // gizmo boxes, while spacing sets the distance between cells.
    const ZelvoEngine::Vector2 cell = gridCellTemplate->GetComponent<AtlasSprite>()->WorldSize();
    // Centres a full row on the object: 5 columns with spacing 10 around x = 0 run from -20 to 20.
    // A shorter last row still starts at the left.
    const float x0 = p.x - spacing.x * static_cast<float>(columns - 1) * 0.5f;
    float x = x0;
    float y = p.y - cell.y * 0.5f;
    const int32_t n = gizmo ? gizmoCells : items->get_Count();
    int32_t column = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        if (gizmo)
            ZelvoEngine::Gizmos::DrawWireCube(Vector3(x, y, p.z), Vector3(cell.x, cell.y, 0));
        else
            items->get_Item(i)->get_transform()->set_position(Vector3(x, y, p.z));
        x += spacing.x;
        if (++column == columns)
        {
            column = 0;
            x = x0;
            y -= spacing.y;
        }
    }
}

void GridLayout::OnDrawGizmos()
{
    if (gridCellTemplate)
        Layout(true);
}
}  // namespace Game
