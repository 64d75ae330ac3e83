/*
 * Places the visible children by their rank among the visible ones, so a hidden child leaves no
 * gap. Layout takes the grid's width from GetColumns, turns each rank into a row and a column and
 * writes the child's local position for the current mode. The counts are taken afresh from the
 * children at each call. The class itself runs Layout only from Start and OnEnable, so a child
 * shown or hidden later moves the others only after another Layout.
 */
#include "Game/MenusTwo/ActiveChildGrid.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::ActiveChildGrid, Game::kGameImage, "", "ActiveChildGrid")
{
    MANAGED_FIELD(mode);
    MANAGED_FIELD(cellWidth);
    MANAGED_FIELD(cellHeight);
    MANAGED_FIELD(columns);
    MANAGED_FIELD(twoRows);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(CountVisible);
    MANAGED_METHOD(GetColumns);
    MANAGED_METHOD(GetRows);
    MANAGED_METHOD(ItemsInRow);
    MANAGED_METHOD(ColumnOf);
    MANAGED_METHOD(Layout);
    MANAGED_METHOD(CountsAsVisible);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

bool ActiveChildGrid::CountsAsVisible(const Ref<ZelvoEngine::GameObject>& child)
{
    if (!child->get_activeSelf())
        return false;
    // An active child whose renderers are all disabled, or that has none, takes no cell.
    Ref<managed::Array<Ref<ZelvoEngine::Renderer>>> renderers = child->GetComponentsInChildren<ZelvoEngine::Renderer>();
    for (int32_t i = 0; i < renderers->GetLength(); ++i)
        if ((*renderers)[i]->get_enabled())
            return true;
    return false;
}

int32_t ActiveChildGrid::CountVisible()
{
    Ref<Transform> own = get_transform();
    int32_t count = 0;
    for (int32_t i = 0; i < own->get_childCount(); ++i)
        if (CountsAsVisible(own->GetChild(i)->get_gameObject()))
            ++count;
    return count;
}

int32_t ActiveChildGrid::GetColumns()
{
    if (!twoRows)
        return columns;
    const int32_t n = CountVisible();
    // With columns at 4 the limit is 6: five children get (5 + 1) / 2 = 3 columns and split 3 and
    // 2, while six keep all 4 columns and split 4 and 2. No visible child gives 0 columns, which
    // callers that divide by the result must guard against.
    return n < 2 * columns - 2 ? (n + 1) / 2 : columns;
}

int32_t ActiveChildGrid::GetRows() { return CountVisible() / (GetColumns() + 1) + 1; }

int32_t ActiveChildGrid::ItemsInRow(int32_t row)
{
    const int32_t c = GetColumns();
    // Six children in 4 columns give 4 for row 0 and 2 for row 1; for row 2 the difference is -2,
    // which the clamp turns into 0.
    return ZelvoEngine::Mathf::Clamp(CountVisible() - row * c, 0, c);
}

int32_t ActiveChildGrid::ColumnOf(int32_t i)
{
    const int32_t c = GetColumns();
    return c == 0 ? i : i % c;
}

void ActiveChildGrid::Layout()
{
    Ref<Transform> own = get_transform();
    const int32_t c = GetColumns();
    const int32_t rows = GetRows();
    int32_t k = 0;
    for (int32_t i = 0; i < own->get_childCount(); ++i)
    {
        Ref<Transform> child = own->GetChild(i);
        if (!CountsAsVisible(child->get_gameObject()))
            continue;
        const int32_t row = c == 0 ? 0 : k / c;
        const int32_t col = c == 0 ? k : k % c;
        ++k;
        Vector3 place(cellWidth, cellHeight, 0);
        if (mode == kFromLeft)
            place = Vector3(static_cast<float>(col) * cellWidth, static_cast<float>(row) * cellHeight, 0);
        else if (mode == kFromRight)
            place = Vector3(-(static_cast<float>(col) * cellWidth), static_cast<float>(row) * cellHeight, 0);
        else if (mode == kCentred)
        {
            // Each row is centred by its own item count. With cells 100 wide, a row of two puts
            // its children at x = 100 * (0 - 1) + 50 = -50 and at 50. Rows run downwards here: two
            // rows of height 100 lie at y = 50 and -50.
            const float inRow = static_cast<float>(ItemsInRow(row));
            place = Vector3(cellWidth * (static_cast<float>(col) - inRow * 0.5f) + cellWidth * 0.5f,
                            -(cellHeight * (static_cast<float>(row) - static_cast<float>(rows) * 0.5f)) - cellHeight * 0.5f, 0);
        }
        child->set_localPosition(place);
    }
}
}  // namespace Game
