#pragma once
// ZelvoEngine.UI.GridLayoutGroup: places its children in a grid of equal cells, filled from a
// start corner along a start axis. The column or row count is fixed by the constraint, or for a
// flexible grid follows from the rect's size (preferring a square grid when measured).
#include "ScriptApi/UI/LayoutGroup.h"

namespace ZelvoEngine::UI
{
class GridLayoutGroup : public LayoutGroup
{
    MANAGED_CLASS(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner : int32_t
    {
        UpperLeft = 0,
        UpperRight = 1,
        LowerLeft = 2,
        LowerRight = 3,
    };
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };
    enum class Constraint : int32_t
    {
        Flexible = 0,
        FixedColumnCount = 1,
        FixedRowCount = 2,
    };

    Corner get_startCorner() const { return m_StartCorner; }
    void set_startCorner(Corner value);
    Axis get_startAxis() const { return m_StartAxis; }
    void set_startAxis(Axis value);
    Vector2 get_cellSize() const { return m_CellSize; }
    void set_cellSize(Vector2 value);
    Vector2 get_spacing() const { return m_Spacing; }
    void set_spacing(Vector2 value);
    Constraint get_constraint() const { return m_Constraint; }
    void set_constraint(Constraint value);
    int32_t get_constraintCount() const { return m_ConstraintCount; }
    // Values below 1 store 1.
    void set_constraintCount(int32_t value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Vector2 m_CellSize = Vector2(100, 100);
    Vector2 m_Spacing;
    Constraint m_Constraint = Constraint::Flexible;
    int32_t m_ConstraintCount = 2;

private:
    // How many cells of the axis fit in the size (at least 1; every one when a cell takes no room).
    int32_t CellsThatFit(int32_t axis, float size);
    int32_t ConstraintCount() const;
};
MANAGED_ENUM_DECL(GridLayoutGroup::Corner)
MANAGED_ENUM_DECL(GridLayoutGroup::Axis)
MANAGED_ENUM_DECL(GridLayoutGroup::Constraint)
}  // namespace ZelvoEngine::UI
