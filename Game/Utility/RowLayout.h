#pragma once
// RowLayout: centres one row of menu items (objects with an atlas sprite) on its own position and
// shrinks the row to the screen: first the gaps tighten to a quarter, then the row scales in x.
// Items that are switched off or whose renderer is off keep their place and leave no gap. It lays
// out again when the screen's size changes.
#include "Platform/Managed/IComparer.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class RowLayout : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RowLayout, ZelvoEngine::MonoBehaviour)
public:
    using ItemList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;
    // Lays out again when this key went down (the R key).
    static constexpr int32_t kRelayoutKey = 114;

    void Construct();

    managed::Ref<ItemList> get_Items() { return items; }
    // The first item's sprite size becomes the cell size.
    void MeasureFirstItem();
    void Sort(managed::Ref<managed::IComparer<managed::Ref<ZelvoEngine::GameObject>>> comparer);
    // For a screen of that size in pixels.
    void Layout(float screenWidth, float screenHeight);

    void Start();
    void Update();

    float spacing = 1.0f;
    managed::Ref<ItemList> items;
    bool layoutOnStart = false;
    // The first item's sprite size: measured at start with layoutOnStart, else authored.
    float cellWidth = 0;
    float cellHeight = 0;
    float lastScreenWidth = 0;
    float lastScreenHeight = 0;
};
}  // namespace Game
