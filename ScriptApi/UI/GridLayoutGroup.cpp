/*
 * Lays children out in a grid of equal cells. The two input passes turn the child count and the
 * constraint into the width and height to ask for; the layout passes then size and place the
 * children. In flexible mode the height depends on how many columns fit the current width, so the
 * width must be settled before the vertical input pass. The horizontal layout pass only sets
 * anchors and sizes: a child's column can depend on the number of rows, so both coordinates are
 * written in the vertical pass.
 */
#include "ScriptApi/UI/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/UI/SetPropertyUtility.h"

MANAGED_REGISTER(ZelvoEngine::UI::GridLayoutGroup, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "GridLayoutGroup")
{
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Layout/Grid Layout Group"), 152));
    MANAGED_FIELD(m_StartCorner).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_StartAxis).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_CellSize).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Spacing).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Constraint).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_ConstraintCount).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(get_startCorner);
    MANAGED_METHOD(set_startCorner);
    MANAGED_METHOD(get_startAxis);
    MANAGED_METHOD(set_startAxis);
    MANAGED_METHOD(get_cellSize);
    MANAGED_METHOD(set_cellSize);
    MANAGED_METHOD(get_spacing);
    MANAGED_METHOD(set_spacing);
    MANAGED_METHOD(get_constraint);
    MANAGED_METHOD(set_constraint);
    MANAGED_METHOD(get_constraintCount);
    MANAGED_METHOD(set_constraintCount);
    MANAGED_METHOD(CalculateLayoutInputHorizontal).Virtual();
    MANAGED_METHOD(CalculateLayoutInputVertical).Virtual();
    MANAGED_METHOD(SetLayoutHorizontal).Virtual();
    MANAGED_METHOD(SetLayoutVertical).Virtual();
}

namespace ZelvoEngine::UI
{
MANAGED_ENUM(GridLayoutGroup::Corner, kEngineImage, "ZelvoEngine.UI", "GridLayoutGroup/Corner")
MANAGED_ENUM_NAMES(GridLayoutGroup::Corner, {"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                   {"UpperRight", GridLayoutGroup::Corner::UpperRight}, {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                   {"LowerRight", GridLayoutGroup::Corner::LowerRight})
MANAGED_ENUM(GridLayoutGroup::Axis, kEngineImage, "ZelvoEngine.UI", "GridLayoutGroup/Axis")
MANAGED_ENUM_NAMES(GridLayoutGroup::Axis, {"Horizontal", GridLayoutGroup::Axis::Horizontal},
                   {"Vertical", GridLayoutGroup::Axis::Vertical})
MANAGED_ENUM(GridLayoutGroup::Constraint, kEngineImage, "ZelvoEngine.UI", "GridLayoutGroup/Constraint")
MANAGED_ENUM_NAMES(GridLayoutGroup::Constraint, {"Flexible", GridLayoutGroup::Constraint::Flexible},
                   {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                   {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount})

namespace
{
// A count worked out in floats, as a 32-bit integer: not-a-number or below 1 gives 1, past the
// range the largest.
int32_t ToCount(float value)
{
    // Written as a negated test so that not-a-number, which fails every comparison, also ends up
    // as 1 and is not cast.
    if (!(value >= 1.0f))
        return 1;
    // INT_MAX rounds up to 2147483648 as a float, so values from there on would not fit the cast.
    if (value >= static_cast<float>(INT_MAX))
        return INT_MAX;
    return static_cast<int32_t>(value);
}

// Rounds 2.1 up to 3; 0 becomes 1, so an empty group still counts one row or column.
int32_t CeilToCount(float value) { return ToCount(std::ceil(value)); }

// Cells and the spaces between them; not-a-number counts as 0.
float Extent(int32_t cells, float cell, float spacing)
{
    // There is one space fewer than there are cells: 3 cells of 100 with spacing 10 give 110 * 3 -
    // 10 = 320.
    const float extent = (cell + spacing) * static_cast<float>(cells) - spacing;
    // An infinite extent also becomes 0.
    return std::isfinite(extent) ? extent : 0.0f;
}
}  // namespace

void GridLayoutGroup::set_startCorner(Corner value) { SetPropertyUtility::SetLayoutProperty(*this, m_StartCorner, value); }
void GridLayoutGroup::set_startAxis(Axis value) { SetPropertyUtility::SetLayoutProperty(*this, m_StartAxis, value); }
void GridLayoutGroup::set_cellSize(Vector2 value) { SetPropertyUtility::SetLayoutProperty(*this, m_CellSize, value); }
void GridLayoutGroup::set_spacing(Vector2 value) { SetPropertyUtility::SetLayoutProperty(*this, m_Spacing, value); }
void GridLayoutGroup::set_constraint(Constraint value) { SetPropertyUtility::SetLayoutProperty(*this, m_Constraint, value); }
void GridLayoutGroup::set_constraintCount(int32_t value)
{
    // A value of 0 or below is stored as 1.
    SetPropertyUtility::SetLayoutProperty(*this, m_ConstraintCount, std::max(1, value));
}

// Stored data may hold a count below 1.
int32_t GridLayoutGroup::ConstraintCount() const { return std::max(1, m_ConstraintCount); }

// The last cell has no space after it, so one spacing is added to the room before dividing. With
// size 330, padding 10, cells of 100 and spacing 10, 330.001 / 110 gives 3. The extra 0.001 keeps
// an exact fit from dropping to 2 through float rounding.
int32_t GridLayoutGroup::CellsThatFit(int32_t axis, float size)
{
    const float step = m_CellSize.get_Item(axis) + m_Spacing.get_Item(axis);
    // Cells that do not advance always fit, and the division below needs a positive step.
    if (step <= 0)
        return INT_MAX;
    return ToCount(std::floor((size - PaddingAlong(axis) + m_Spacing.get_Item(axis) + 0.001f) / step));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int32_t n = m_RectChildren->get_Count();
    // Flexible mode keeps a minimum of one column and prefers a roughly square grid: 10 children
    // have a root of about 3.16 and so prefer 4 columns.
    int32_t minColumns = 1;
    int32_t preferredColumns = 1;
    // A fixed constraint makes minimum and preferred equal. With 3 fixed rows, 7 children need 3
    // columns and 6 need 2; subtracting 0.001 keeps a quotient slightly above a whole number from
    // adding a column.
    if (m_Constraint == Constraint::FixedColumnCount)
        minColumns = preferredColumns = ConstraintCount();
    else if (m_Constraint == Constraint::FixedRowCount)
        minColumns = preferredColumns = CeilToCount(static_cast<float>(n) / static_cast<float>(ConstraintCount()) - 0.001f);
    else
        preferredColumns = CeilToCount(std::sqrt(static_cast<float>(n)));
    const float padding = PaddingAlong(0);
    SetLayoutInputForAxis(padding + Extent(minColumns, m_CellSize.x, m_Spacing.x),
                          padding + Extent(preferredColumns, m_CellSize.x, m_Spacing.x), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int32_t n = m_RectChildren->get_Count();
    int32_t rows;
    if (m_Constraint == Constraint::FixedColumnCount)
        rows = CeilToCount(static_cast<float>(n) / static_cast<float>(ConstraintCount()) - 0.001f);
    else if (m_Constraint == Constraint::FixedRowCount)
        rows = ConstraintCount();
    else
    {
        // The same sum as CellsThatFit for the horizontal axis. If 3 columns fit, 10 children need
        // 4 rows; a step of 0 or less puts them all in one row.
        const float step = m_CellSize.x + m_Spacing.x;
        const int32_t columns = step > 0 ? std::max(1, ToCount(std::floor((RectSizeAlong(0) - PaddingAlong(0) + m_Spacing.x + 0.001f) / step)))
                                         : INT_MAX;
        rows = CeilToCount(static_cast<float>(n) / static_cast<float>(columns));
    }
    const float height = PaddingAlong(1) + Extent(rows, m_CellSize.y, m_Spacing.y);
    // Minimum and preferred height are the same because the row count is already decided here.
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal()
{
    const int32_t n = m_RectChildren->get_Count();
    for (int32_t i = 0; i < n; ++i)
    {
        const managed::Ref<RectTransform> child = m_RectChildren->get_Item(i);
        m_Tracker.Add(managed::Ref<Object>(this), child, 0);
        // Both anchors sit at the same point, so the size delta is the cell size itself and does
        // not stretch with the parent.
        child->set_anchorMin(Vector2(0, 1));
        child->set_anchorMax(Vector2(0, 1));
        child->set_sizeDelta(m_CellSize);
    }
}

void GridLayoutGroup::SetLayoutVertical()
{
    const int32_t n = m_RectChildren->get_Count();
    int32_t columns;
    int32_t rows;
    if (m_Constraint == Constraint::FixedColumnCount)
    {
        columns = ConstraintCount();
        rows = CeilToCount(static_cast<float>(n) / static_cast<float>(columns) - 0.001f);
    }
    else if (m_Constraint == Constraint::FixedRowCount)
    {
        rows = ConstraintCount();
        columns = CeilToCount(static_cast<float>(n) / static_cast<float>(rows) - 0.001f);
    }
    else
    {
        // Either count may be INT_MAX here; the clamps below cut it down to what the children use.
        columns = CellsThatFit(0, RectSizeAlong(0));
        rows = CellsThatFit(1, RectSizeAlong(1));
    }

    // Relies on the numeric values of the corners: odd ones mirror the columns, 2 and 3 mirror the
    // rows. Renumbering the enum would change the layout.
    const int32_t corner = static_cast<int32_t>(m_StartCorner);
    const bool mirrorX = corner % 2 == 1;
    const bool mirrorY = corner / 2 == 1;
    // Keeps the upper bound of the clamps at 1 or more for an empty group, since std::clamp needs
    // its bounds in order.
    const int32_t atLeastOne = std::max(1, n);
    int32_t cellsPerMainAxis;
    int32_t actualColumns;
    int32_t actualRows;
    if (m_StartAxis == Axis::Horizontal)
    {
        // Wrapping uses the full count, while the actual counts cover only occupied cells. With
        // room for 10 columns and 5 children, the wrap stays at 10 but the grid is 5 columns by 1
        // row.
        cellsPerMainAxis = columns;
        actualColumns = std::clamp(columns, 1, atLeastOne);
        actualRows = std::clamp(rows, 1, CeilToCount(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    }
    else
    {
        // The same with the axes swapped: children fill a column before starting the next.
        cellsPerMainAxis = rows;
        actualRows = std::clamp(rows, 1, atLeastOne);
        actualColumns = std::clamp(columns, 1, CeilToCount(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    }

    // Only the actual rows and columns enter the size from which the start offset is worked out,
    // so unused room does not shift the grid.
    const Vector2 required(Extent(actualColumns, m_CellSize.x, m_Spacing.x), Extent(actualRows, m_CellSize.y, m_Spacing.y));
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int32_t i = 0; i < n; ++i)
    {
        // With 3 cells along the main axis, child 5 gets 5 % 3 = 2 and 5 / 3 = 1: column 2, row 1
        // when filling horizontally. Each way of counting gives at least 1, so the divisor is not
        // 0.
        int32_t column = m_StartAxis == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int32_t row = m_StartAxis == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        // Mirroring counts back from the last actual column, so in a grid of 3 columns, column 2
        // becomes 0.
        if (mirrorX)
            column = actualColumns - 1 - column;
        if (mirrorY)
            row = actualRows - 1 - row;
        const managed::Ref<RectTransform> child = m_RectChildren->get_Item(i);
        // Column 2 with cells of 100 and spacing 10 starts 220 past the grid's start.
        SetChildAlongAxis(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(column), m_CellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(row), m_CellSize.y);
    }
}
}  // namespace ZelvoEngine::UI
