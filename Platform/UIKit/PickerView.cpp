#include "Platform/UIKit/PickerView.h"

#include <algorithm>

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
    m_SelectedRow = count > 0 ? std::clamp(row, 0, count - 1) : 0;
    m_Animated = animated;
}

void PickerView::PickRow(int row)
{
    SelectRow(row, true);
    if (m_Selected)
        m_Selected(*this, m_SelectedRow);
}
}  // namespace uikit
