#pragma once
// GridLayout: places menu items in rows of a fixed number of columns below its own position, the
// cell size taken from a template object's sprite. The editor previews the walk as gizmo cells.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class GridLayout : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(GridLayout, ZelvoEngine::MonoBehaviour)
public:
    using ItemList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;

    void Construct();

    // Appends the component's object (no layout).
    void AddItem(managed::Ref<ZelvoEngine::Component> item);
    // Destroys every item's object.
    void Clear();
    // Moves the items into their cells, or (gizmo) draws `gizmoCells` cells instead.
    void Layout(bool gizmo);
    void OnDrawGizmos();

    managed::Ref<ZelvoEngine::GameObject> gridCellTemplate;
    int32_t columns = 5;
    ZelvoEngine::Vector2 spacing = ZelvoEngine::Vector2(10, 10);
    int32_t gizmoCells = 20;
    managed::Ref<ItemList> items;
};
}  // namespace Game
