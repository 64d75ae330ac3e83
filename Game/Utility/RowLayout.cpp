/*
 * Places the shown items of a list side by side, centred on the object, and narrows the row when
 * it would run past the screen's edges. Layout does the placing from the cell width, the spacing
 * and a screen size; Start, Update and Sort call it. The cell width must be known before Layout
 * runs, so Start measures first.
 */
#include "Game/Utility/RowLayout.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/AtlasSprite.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::RowLayout, Game::kGameImage, "", "RowLayout")
{
    MANAGED_FIELD(spacing);
    MANAGED_FIELD(items);
    MANAGED_FIELD(layoutOnStart);
    MANAGED_FIELD(cellWidth);
    MANAGED_FIELD(cellHeight);
    MANAGED_FIELD(lastScreenWidth).Private();
    MANAGED_FIELD(lastScreenHeight).Private();
    MANAGED_METHOD(get_Items);
    MANAGED_METHOD(MeasureFirstItem);
    MANAGED_METHOD(Sort);
    MANAGED_METHOD(Layout);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
bool IsShown(const Ref<GameObject>& item)
{
    if (!item)
        return false;
    Ref<ZelvoEngine::Renderer> renderer = item->get_renderer();
    return item->get_activeSelf() && renderer && renderer->get_enabled();
}
}  // namespace

void RowLayout::Construct()
{
    MonoBehaviour::Construct();
    items = managed::New<ItemList>();
}

void RowLayout::MeasureFirstItem()
{
    // With no items the cell size stays as it was authored.
    if (!items || items->get_Count() == 0)
        return;
    const ZelvoEngine::Vector2 size = items->get_Item(0)->GetComponent<AtlasSprite>()->WorldSize();
    cellWidth = size.x;
    cellHeight = size.y;
}

void RowLayout::Sort(Ref<managed::IComparer<Ref<GameObject>>> comparer)
{
    items->Sort(comparer);
    Layout(static_cast<float>(ZelvoEngine::Screen::get_width()), static_cast<float>(ZelvoEngine::Screen::get_height()));
}

void RowLayout::Layout(float screenWidth, float screenHeight)
{
    int32_t shown = 0;
    for (const Ref<GameObject>& item : *items)
        shown += IsShown(item) ? 1 : 0;
    const Vector3 p = get_transform()->get_position();
    const float halfSpan = static_cast<float>(shown - 1) * 0.5f;
    // Half the visible width, less half a cell: how far the outermost centres may reach.
    float g = cellWidth + spacing;
    float t = -halfSpan * g;
    float u = screenWidth * 10.0f / screenHeight - g * 0.5f;
    // At 1024 by 768 with a cell of 2 and a spacing of 1, g is 3 and u is 13.33 - 1.5 = 11.83.
    // Eleven items give t = -15, so g tightens to 2.25 and t = -11.25 fits within 12.21. Thirteen
    // still give -13.5, so c becomes 12.21 / 13.5 = 0.90.
    if (t < -u)
    {
        g = cellWidth + spacing * 0.25f;
        t = -halfSpan * g;
        u = screenWidth * 10.0f / screenHeight - g * 0.5f;
    }
    float c = 1.0f;
    if (t < -u)
        c = -u / t;
    get_transform()->set_localScale(Vector3(c, 1, 1));
    // Positions are set in world space, where the scale set above does not shrink them, so the
    // step carries c itself.
    float x = p.x - halfSpan * g * c;
    for (const Ref<GameObject>& item : *items)
    {
        if (!IsShown(item))
            continue;
        item->get_transform()->set_position(Vector3(x, p.y, p.z));
        x += g * c;
    }
}

void RowLayout::Start()
{
    if (!layoutOnStart)
        return;
    MeasureFirstItem();
    // The last screen size is not stored here, so the first Update lays out again for the real
    // screen.
    Layout(1024, 768);
    layoutOnStart = false;
}

void RowLayout::Update()
{
    const float width = static_cast<float>(ZelvoEngine::Screen::get_width());
    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
    if (width != lastScreenWidth || height != lastScreenHeight)
    {
        Layout(width, height);
        lastScreenWidth = width;
        lastScreenHeight = height;
    }
    if (ZelvoEngine::Input::GetKeyDown(kRelayoutKey))
        Layout(width, height);
}
}  // namespace Game
