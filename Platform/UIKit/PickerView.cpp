/*
 * Turns touches and program choices into a selected row. The sources are asked for count and
 * titles at each call, and both paths end in SelectRow, which clamps.
 */
#include "Platform/UIKit/PickerView.h"

#include <algorithm>
#include <cmath>

namespace uikit
{
int PickerView::GetRowCount() { return m_RowCount ? std::max(0, m_RowCount(*this)) : 0; }

std::string PickerView::GetTitle(int row)
{
    if (!m_Title || row < 0 || row >= GetRowCount())
        return "";
    return m_Title(*this, row);
}

void PickerView::SelectRow(int row, bool animated)
{
    const int count = GetRowCount();
    // std::clamp needs an upper bound no lower than 0, so an empty picker takes row 0 instead.
    m_SelectedRow = count > 0 ? std::clamp(row, 0, count - 1) : 0;
    m_Animated = animated;
}

void PickerView::PickRow(int row)
{
    SelectRow(row, true);
    if (m_Selected)
        m_Selected(*this, m_SelectedRow);
}

void PickerView::TouchesBegan(const TouchList& touches, const TouchEvent&)
{
    if (!touches.empty())
        m_TouchStart = touches.front()->LocationInView(this);
}

void PickerView::TouchesEnded(const TouchList& touches, const TouchEvent&)
{
    if (touches.empty() || GetRowCount() == 0)
        return;
    const Point end = touches.front()->LocationInView(this);
    const double dragged = end.y - m_TouchStart.y;
    int offset = 0;
    // Half a row or more is a drag: -70 points gives -70 / 32, rounded to -2, so two rows on. Less
    // is a tap, measured from the middle row's top: at height 160 that is 64, and a tap at 100
    // gives floor(1.125), the next row.
    if (std::abs(dragged) >= kRowHeight / 2.0)
        // Rows dragged up bring the next ones into the middle.
        offset = -static_cast<int>(std::lround(dragged / kRowHeight));
    else
        offset = static_cast<int>(std::floor((end.y - (GetBounds().height - kRowHeight) / 2.0) / kRowHeight));
    if (offset != 0)
        PickRow(m_SelectedRow + offset);
}
}  // namespace uikit
