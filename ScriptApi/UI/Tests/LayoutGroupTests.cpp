// Rows, columns and grids laid out through the layout rebuilder, with sizes worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/GridLayoutGroup.h"
#include "ScriptApi/UI/HorizontalLayoutGroup.h"
#include "ScriptApi/UI/LayoutElement.h"
#include "ScriptApi/UI/LayoutRebuilder.h"
#include "ScriptApi/UI/LayoutUtility.h"
#include "ScriptApi/UI/VerticalLayoutGroup.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::RectTransform;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::GridLayoutGroup;
using ZelvoEngine::UI::HorizontalLayoutGroup;
using ZelvoEngine::UI::LayoutGroup;
using ZelvoEngine::UI::LayoutRebuilder;
using ZelvoEngine::UI::VerticalLayoutGroup;

// Where a placed child starts: its distance from the parent's left and top edges.
float LeftOf(const Ref<GameObject>& child)
{
    // Holds for a child anchored at the parent's top left corner, where anchoredPosition leads
    // from that corner to the child's pivot. With pivot 0.5, width 20 and x = 10 the left edge is
    // 10 - 0.5 x 20 = 0.
    Ref<RectTransform> rect = RectOf(child);
    return rect->get_anchoredPosition().x - rect->get_pivot().x * rect->get_sizeDelta().x;
}
float TopOf(const Ref<GameObject>& child)
{
    Ref<RectTransform> rect = RectOf(child);
    // The y axis points up, so a child below the top edge has a negative position. With pivot 0.5,
    // height 20 and y = -15 the top is 15 - 0.5 x 20 = 5.
    return -rect->get_anchoredPosition().y - (1 - rect->get_pivot().y) * rect->get_sizeDelta().y;
}

// Holds one group and its children in the order they were made, so results are compared by index.
// MakeGroup has to run before Child, which parents to m_Group, and a second MakeGroup does not
// empty m_Children.
class LayoutGroupTest : public CanvasUITest
{
protected:
    template <class G>
    Ref<G> MakeGroup(Vector2 size)
    {
        m_Group = MakeRect("group");
        RectOf(m_Group)->set_sizeDelta(size);
        return Add<G>(m_Group);
    }
    // The same three numbers answer for both axes, so a child with a preferred size of 20 prefers
    // to be 20 wide and 20 high.
    Ref<GameObject> Child(float min, float preferred, float flexible)
    {
        Ref<GameObject> child = MakeRect("child", m_Group);
        Ref<SizedElement> element = Add<SizedElement>(child);
        element->m_Min = min;
        element->m_Preferred = preferred;
        element->m_Flexible = flexible;
        m_Children.push_back(child);
        return child;
    }
    void Resize(Vector2 size) { RectOf(m_Group)->set_sizeDelta(size); }
    void Layout()
    {
        // Marks the group explicitly, so the result does not hang on whether the change before it
        // asked for a rebuild. Nothing moves until the canvas update runs.
        LayoutRebuilder::MarkLayoutForRebuild(RectOf(m_Group));
        RunCanvasUpdate();
    }
    std::vector<float> Lefts()
    {
        std::vector<float> lefts;
        for (const auto& child : m_Children) lefts.push_back(LeftOf(child));
        return lefts;
    }
    std::vector<float> Widths()
    {
        std::vector<float> widths;
        // sizeDelta equals the real width only while the child's left and right anchors coincide,
        // as they do for a child placed by a group.
        for (const auto& child : m_Children) widths.push_back(RectOf(child)->get_sizeDelta().x);
        return widths;
    }

    Ref<GameObject> m_Group;
    std::vector<Ref<GameObject>> m_Children;
};

TEST_F(LayoutGroupTest, ARowShrinksTowardItsMinimumsAndAlignsWhenWide)
{
    Ref<HorizontalLayoutGroup> row = MakeGroup<HorizontalLayoutGroup>(Vector2(40, 30));
    row->set_spacing(5);
    row->set_childForceExpandWidth(false);
    row->set_childForceExpandHeight(false);
    for (int i = 0; i < 3; ++i) Child(10, 20, 0);
    Layout();
    // Three minimums of 10 and two gaps of 5 give 40; with the preferred 20 the sum is 3 x 20 + 2
    // x 5 = 70.
    EXPECT_EQ(row->get_minWidth(), 40);
    EXPECT_EQ(row->get_preferredWidth(), 70);
    EXPECT_EQ(row->get_flexibleWidth(), 0);

    struct Case
    {
        float width;
        std::vector<float> lefts;
        float childWidth;
    };
    // A width of 55 lies halfway between 40 and 70, so each child gets 10 + 0.5 x (20 - 10) = 15
    // and the lefts step by 15 + 5 = 20. At 100 nothing is flexible, so the children stop at 20
    // and the rest stays empty.
    const Case cases[] = {{40, {0, 15, 30}, 10}, {55, {0, 20, 40}, 15}, {100, {0, 25, 50}, 20}};
    for (const Case& c : cases)
    {
        Resize(Vector2(c.width, 30));
        Layout();
        EXPECT_EQ(Lefts(), c.lefts) << "width " << c.width;
        EXPECT_EQ(Widths(), std::vector<float>(3, c.childWidth)) << "width " << c.width;
    }

    row->set_childAlignment(ZelvoEngine::TextAnchor::MiddleRight);  // the block of 70 moves right
    Layout();
    // The row is still 100 wide from the last case, so the block starts at 100 - 70 = 30 and the
    // children step by 25.
    EXPECT_EQ(Lefts(), (std::vector<float>{30, 55, 80}));
    // Across the row each child keeps its preferred height, placed by the vertical alignment.
    EXPECT_EQ(TopOf(m_Children[0]), 5);
    EXPECT_EQ(RectOf(m_Children[0])->get_sizeDelta().y, 20);
}

TEST_F(LayoutGroupTest, ForceExpandFillsTheRowAndANarrowRowRunsPastItsPadding)
{
    Ref<HorizontalLayoutGroup> row = MakeGroup<HorizontalLayoutGroup>(Vector2(100, 30));
    row->set_padding(ZelvoEngine::RectOffset::Create(4, 6, 0, 0));
    for (int i = 0; i < 2; ++i) Child(10, 20, 0);
    Layout();
    // Padding takes 4 + 6 from 100, and the two children share the remaining 90 although neither
    // is flexible itself.
    EXPECT_EQ(Widths(), (std::vector<float>{45, 45}));
    EXPECT_EQ(Lefts(), (std::vector<float>{4, 49}));
    // Force expand on the other axis: the child fills the inner height.
    EXPECT_EQ(RectOf(m_Children[0])->get_sizeDelta().y, 30);

    Resize(Vector2(15, 30));  // below the minimums: each child gets its minimum
    Layout();
    EXPECT_EQ(Widths(), (std::vector<float>{10, 10}));
    // Only 15 - 10 = 5 is left inside the padding, yet the minimums hold, so the second child ends
    // at 24, beyond the row's edge at 15.
    EXPECT_EQ(Lefts(), (std::vector<float>{4, 14}));
}

TEST_F(LayoutGroupTest, InactiveAndIgnoredChildrenAreLeftOutAndOneChildAddsNoSpacing)
{
    Ref<VerticalLayoutGroup> column = MakeGroup<VerticalLayoutGroup>(Vector2(50, 200));
    column->set_spacing(7);
    column->set_childForceExpandHeight(false);
    Ref<GameObject> counted = Child(10, 30, 0);
    Ref<GameObject> inactive = Child(10, 30, 0);
    inactive->SetActive(false);
    Ref<GameObject> ignored = Child(10, 30, 0);
    Add<ZelvoEngine::UI::LayoutElement>(ignored)->set_ignoreLayout(true);
    // An odd size that the group would overwrite if it still controlled this child.
    RectOf(ignored)->set_sizeDelta(Vector2(3, 3));
    Layout();
    EXPECT_EQ(column->get_minHeight(), 10);
    // Were a second child counted, this would be 30 + 7 + 30 = 67.
    EXPECT_EQ(column->get_preferredHeight(), 30);
    EXPECT_EQ(TopOf(counted), 0);
    EXPECT_EQ(RectOf(counted)->get_sizeDelta().y, 30);
    EXPECT_EQ(RectOf(ignored)->get_sizeDelta(), Vector2(3, 3));
}

TEST_F(LayoutGroupTest, ValuesThatAreNotNumbersPlaceNothingAtNotANumber)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Ref<HorizontalLayoutGroup> row = MakeGroup<HorizontalLayoutGroup>(Vector2(100, 30));
    row->set_spacing(nan);
    Child(nan, nan, nan);
    Child(-5, 20, -3);
    Child(10, std::numeric_limits<float>::infinity(), 1);
    Layout();
    // Only finiteness is required; which size a NaN, negative or infinite request ends up with is
    // left open.
    for (const auto& child : m_Children)
    {
        EXPECT_TRUE(std::isfinite(LeftOf(child)));
        EXPECT_TRUE(std::isfinite(RectOf(child)->get_sizeDelta().x));
        EXPECT_TRUE(std::isfinite(RectOf(child)->get_sizeDelta().y));
    }
}

// Each rebuild finds the components of its time: an element enabled, added, set to ignore or
// destroyed since the last rebuild counts (or stops counting) in the next one, and children with
// different sizes keep their own.
TEST_F(LayoutGroupTest, EachRebuildSeesTheComponentsOfItsTime)
{
    MakeGroup<VerticalLayoutGroup>(Vector2(50, 300))->set_childForceExpandHeight(false);
    Ref<GameObject> first = Child(10, 30, 0);
    Child(10, 40, 0);
    Ref<GameObject> bare = MakeRect("bare", m_Group);
    m_Children.push_back(bare);
    // A second element on the same object. With priority 2 it overrides the first one's 30 with
    // 70, but only once it is enabled.
    Ref<SizedElement> louder = Add<SizedElement>(first);
    louder->m_Preferred = 70;
    louder->m_Priority = 2;
    louder->set_enabled(false);
    auto heights = [this] {
        std::vector<float> result;
        for (const auto& child : m_Children) result.push_back(RectOf(child)->get_sizeDelta().y);
        return result;
    };
    auto tops = [this] {
        std::vector<float> result;
        for (const auto& child : m_Children) result.push_back(TopOf(child));
        return result;
    };
    Layout();
    // The bare child has no element to ask, so it gets height 0 but still takes its place after
    // the others, at 30 + 40 = 70.
    EXPECT_EQ(heights(), (std::vector<float>{30, 40, 0}));
    EXPECT_EQ(tops(), (std::vector<float>{0, 30, 70}));

    louder->set_enabled(true);
    Layout();
    EXPECT_EQ(heights(), (std::vector<float>{70, 40, 0}));

    Ref<ZelvoEngine::UI::LayoutElement> added = Add<ZelvoEngine::UI::LayoutElement>(bare);
    added->set_preferredHeight(25);
    Layout();
    EXPECT_EQ(heights(), (std::vector<float>{70, 40, 25}));
    EXPECT_EQ(tops(), (std::vector<float>{0, 70, 110}));

    added->set_ignoreLayout(true);
    // Set by hand after the ignore flag, so a rebuild that still counted this child would show by
    // replacing the size.
    RectOf(bare)->set_sizeDelta(Vector2(3, 3));
    Layout();
    EXPECT_EQ(RectOf(bare)->get_sizeDelta(), Vector2(3, 3));

    // The ignore flag goes away with its component. The child is laid out again, now with no
    // preferred height, so it drops from 3 to 0.
    ZelvoEngine::Object::DestroyImmediate(added.Get());
    Layout();
    EXPECT_EQ(heights(), (std::vector<float>{70, 40, 0}));
}

// The calculation pass asks children before their parent and each object's enabled elements in
// component order (other script components and the elements of inactive objects are left out),
// horizontally for the whole tree and then vertically; the same elements are asked again on the
// next rebuild.
TEST_F(LayoutGroupTest, CalculationsRunBottomUpInComponentOrderOverEnabledElements)
{
    MakeGroup<VerticalLayoutGroup>(Vector2(50, 300));
    Ref<GameObject> parent = Child(10, 30, 0);
    Ref<GameObject> grandchild = MakeRect("grandchild", parent);
    Ref<GameObject> inactive = MakeRect("inactive", parent);
    // Tags tell elements apart in the log. The untagged one that Child already put on the parent
    // does not appear there.
    auto tagged = [this](const Ref<GameObject>& object, int32_t tag) {
        Ref<SizedElement> element = Add<SizedElement>(object);
        element->m_Tag = tag;
        return element;
    };
    tagged(parent, 1);
    Add<RebuildRecorder>(parent);
    tagged(parent, 2)->set_enabled(false);
    tagged(parent, 3);
    tagged(grandchild, 4);
    tagged(inactive, 5);
    inactive->SetActive(false);
    Layout();
    // The grandchild's 4 comes before its parent's 1 and 3. Tag 2 is disabled and tag 5 sits on an
    // inactive object, so neither is asked.
    const std::vector<std::string> once{"4h", "1h", "3h", "4v", "1v", "3v"};
    EXPECT_EQ(SizedElement::s_Calculations, once);

    // Emptied so that the second rebuild is compared alone; an element collected twice would
    // appear twice here.
    SizedElement::s_Calculations.clear();
    Layout();
    EXPECT_EQ(SizedElement::s_Calculations, once);
}

// An element's answer may ask for the sizes of other rect transforms in the middle of a rebuild;
// the answers the rebuild has found meanwhile stay sound (the sanitizer checks that none is read
// after it moved).
TEST_F(LayoutGroupTest, SizeQueriesFromInsideAnElementsAnswerDuringARebuild)
{
    MakeGroup<VerticalLayoutGroup>(Vector2(50, 300))->set_childForceExpandHeight(false);
    Child(10, 30, 0);
    Child(10, 40, 0);
    std::vector<Ref<RectTransform>> others;
    // These rects are made without the group as parent, so the rebuild does not ask them itself;
    // their sizes are first wanted in the middle of it.
    for (int i = 0; i < 200; ++i)
    {
        Ref<GameObject> other = MakeRect("other");
        Add<SizedElement>(other)->m_Preferred = float(i);
        others.push_back(RectOf(other));
    }
    float asked = 0;
    SizedElement::s_OnPreferredHeight = [&] {
        SizedElement::s_OnPreferredHeight = nullptr;  // once, without asking itself again
        for (const auto& other : others) asked += ZelvoEngine::UI::LayoutUtility::GetPreferredHeight(other);
    };
    Layout();
    // Each rect answers its own i, so the sum of 0 to 199 is 19900, which a float holds exactly.
    // One missing or repeated query would change it.
    EXPECT_EQ(asked, 199 * 200 / 2);
    EXPECT_EQ(RectOf(m_Children[0])->get_sizeDelta().y, 30);
    EXPECT_EQ(RectOf(m_Children[1])->get_sizeDelta().y, 40);
    EXPECT_EQ(TopOf(m_Children[1]), 30);
}

class GridTest : public LayoutGroupTest
{
protected:
    // The cells carry no layout element, because a grid gives every child its own cell size.
    Ref<GridLayoutGroup> Grid(Vector2 size, int children)
    {
        Ref<GridLayoutGroup> grid = MakeGroup<GridLayoutGroup>(size);
        for (int i = 0; i < children; ++i)
        {
            m_Children.push_back(MakeRect("cell", m_Group));
        }
        return grid;
    }
    // (column, row) of each child from its placed position.
    std::vector<std::pair<int, int>> Cells(const Ref<GridLayoutGroup>& grid)
    {
        std::vector<std::pair<int, int>> cells;
        // One cell plus one gap is the distance between neighbours, so dividing a position by it
        // gives the column or row. It must not be zero on either axis.
        const Vector2 step = grid->get_cellSize() + grid->get_spacing();
        for (const auto& child : m_Children)
            cells.emplace_back(int(std::lround(LeftOf(child) / step.x)), int(std::lround(TopOf(child) / step.y)));
        return cells;
    }
};

TEST_F(GridTest, AFlexibleGridFitsItsWidthAndPrefersASquare)
{
    Ref<GridLayoutGroup> grid = Grid(Vector2(350, 1000), 10);
    grid->set_spacing(Vector2(10, 10));
    Layout();
    const std::vector<std::pair<int, int>> cells = Cells(grid);
    EXPECT_EQ(cells[2], std::make_pair(2, 0));
    // Three columns need 3 x 100 + 2 x 10 = 320, while four would need 430.
    EXPECT_EQ(cells[3], std::make_pair(0, 1));  // three columns fit in 350
    EXPECT_EQ(grid->get_minWidth(), 100);
    // Four columns are the fewest that hold 10 children in a square, as 3 x 3 is only 9. The
    // minimum width is that of a single column.
    EXPECT_EQ(grid->get_preferredWidth(), 4 * 110 - 10);
    EXPECT_EQ(grid->get_preferredHeight(), 4 * 110 - 10);  // 10 children in rows of 3
    EXPECT_EQ(grid->get_flexibleWidth(), -1);
    EXPECT_EQ(RectOf(m_Children[0])->get_sizeDelta(), Vector2(100, 100));
}

TEST_F(GridTest, FixedCountsAndALowerRightStartCorner)
{
    Ref<GridLayoutGroup> grid = Grid(Vector2(1000, 1000), 5);
    grid->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->set_startCorner(GridLayoutGroup::Corner::LowerRight);
    Layout();
    // No count is set, so the default of two columns applies: 5 children fill 3 rows of 100.
    EXPECT_EQ(grid->get_preferredHeight(), 300);
    // Filling starts at the lower right, runs left and then upward, so the fifth child ends up
    // alone in the top row, on the right.
    EXPECT_EQ(Cells(grid), (std::vector<std::pair<int, int>>{{1, 2}, {0, 2}, {1, 1}, {0, 1}, {1, 0}}));

    struct Case
    {
        int children;
        float width;
    };
    // Seven children in 3 rows need 3 columns, hence 300; six fit in 2 columns, hence 200.
    for (const Case c : {Case{7, 300}, Case{6, 200}})
    {
        // Drops only the list, so it describes the new grid alone; the first grid lives on and is
        // used again below.
        m_Children.clear();
        Ref<GridLayoutGroup> rows = Grid(Vector2(1000, 1000), c.children);
        rows->set_constraint(GridLayoutGroup::Constraint::FixedRowCount);
        rows->set_constraintCount(3);
        Layout();
        EXPECT_EQ(rows->get_preferredWidth(), c.width) << c.children << " children";
    }

    // Counts below one are raised to one, so the grid never divides its children by zero or a
    // negative number.
    for (int count : {0, -4})
    {
        grid->set_constraintCount(count);
        EXPECT_EQ(grid->get_constraintCount(), 1);
    }
}

TEST_F(GridTest, CellsThatTakeNoRoomStillPlaceEveryChildInOneRow)
{
    Ref<GridLayoutGroup> grid = Grid(Vector2(100, 100), 3);
    grid->set_cellSize(Vector2(0, 0));
    Layout();
    // Cell and gap are both zero here, so Cells() would divide by zero; the positions are read
    // directly instead.
    for (const auto& child : m_Children)
    {
        EXPECT_EQ(LeftOf(child), 0);
        EXPECT_EQ(TopOf(child), 0);
    }
}
}  // namespace
}  // namespace uitest
