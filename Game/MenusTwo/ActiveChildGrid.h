#pragma once
// ActiveChildGrid: lays the children that show (active, with an enabled renderer of their own or
// below them) out on a grid of cells, left to right and row by row, in one of three placements; in
// two-row mode a short row of children takes fewer columns so that both rows stay balanced.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ActiveChildGrid : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ActiveChildGrid, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kFromLeft = 0;
    static constexpr int32_t kFromRight = 1;
    static constexpr int32_t kCentred = 2;

    int32_t mode = 0;
    float cellWidth = 0;
    float cellHeight = 0;
    int32_t columns = 4;
    bool twoRows = false;

    void Start() { Layout(); }
    void OnEnable() { Layout(); }

    int32_t CountVisible();
    int32_t GetColumns();
    int32_t GetRows();
    int32_t ItemsInRow(int32_t row);
    int32_t ColumnOf(int32_t i);
    void Layout();
    static bool CountsAsVisible(const managed::Ref<ZelvoEngine::GameObject>& child);
};
}  // namespace Game
