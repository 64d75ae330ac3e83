/*
 * Lays out the listed objects in a line, in list order, at start and whenever Arrange is called.
 * Nothing watches the list, so a change shows only after the next Arrange.
 */
#include "Game/Menus/ChildStacker.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ChildStacker, Game::kGameImage, "", "ChildStacker")
{
    MANAGED_FIELD(direction);
    MANAGED_FIELD(spacing);
    MANAGED_FIELD(items);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Arrange);
    MANAGED_METHOD(RemoveItem);
}

namespace Game
{
using ZelvoEngine::Vector3;

void ChildStacker::Arrange()
{
    if (!items)
        return;
    Vector3 step;
    switch (direction)
    {
    case 0:
    case 4: step = Vector3::get_right(); break;
    case 1: step = Vector3::get_left(); break;
    case 2:
    case 5: step = Vector3::get_down(); break;
    default: step = Vector3::get_up(); break;
    }
    step = step * spacing;
    int32_t active = 0;
    // The count is needed first, because the centred directions derive their starting point from
    // it.
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (items->get_Item(i) && items->get_Item(i)->get_activeSelf())
            ++active;
    Vector3 point = Vector3::get_zero();
    // Three active items with spacing 2 start at 2 * (1 - 3) * 0.5 = -2 and land on -2, 0 and 2.
    if (direction == 4)
        point.x = spacing * static_cast<float>(1 - active) * 0.5f;
    else if (direction == 5)
        point.y = spacing * static_cast<float>(active - 1) * 0.5f;
    for (int32_t i = 0; i < items->get_Count(); ++i)
    {
        const managed::Ref<ZelvoEngine::GameObject>& item = items->get_Item(i);
        // Skipped before the point advances, so a hidden item leaves no gap.
        if (!item || !item->get_activeSelf())
            continue;
        item->get_transform()->set_localPosition(point);
        point = point + step;
    }
}

void ChildStacker::RemoveItem(managed::Ref<ZelvoEngine::GameObject> item)
{
    // Leaves the list first, so that it holds no destroyed object.
    items->Remove(item);
    ZelvoEngine::Object::Destroy(item.Get());
}
}  // namespace Game
