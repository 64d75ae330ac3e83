#pragma once
// A one-column picker: rows come from a row-count and a title source, one row
// is selected, and a row the player picks is reported to the selection handler.
// The player picks by tapping a row above or below the selected one, or by
// dragging the rows up or down (a row a row's height); the picker keeps its touches.

#include <functional>
#include <string>

#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/View.h"

namespace uikit
{
class PickerView : public View
{
public:
    // The height of a row as the presenter lays them, the selected one in the middle.
    static constexpr double kRowHeight = 32.0;

    explicit PickerView(Rect frame = Rect()) : View(frame) {}

    void SetRowCountSource(std::function<int(PickerView&)> source) { m_RowCount = std::move(source); }
    void SetTitleSource(std::function<std::string(PickerView&, int row)> source) { m_Title = std::move(source); }
    void SetSelectionHandler(std::function<void(PickerView&, int row)> handler) { m_Selected = std::move(handler); }

    int GetRowCount();
    // "" outside the rows.
    std::string GetTitle(int row);
    int GetSelectedRow() const { return m_SelectedRow; }
    // A program's choice: no handler is told. Rows outside the picker are clamped.
    void SelectRow(int row, bool animated);
    bool WasLastSelectionAnimated() const { return m_Animated; }
    // The player turned the picker to a row: selects it and tells the handler.
    void PickRow(int row);

    void TouchesBegan(const TouchList& touches, const TouchEvent& event) override;
    void TouchesMoved(const TouchList&, const TouchEvent&) override {}
    void TouchesEnded(const TouchList& touches, const TouchEvent& event) override;
    void TouchesCancelled(const TouchList&, const TouchEvent&) override {}

    bool GetShowsSelectionIndicator() const { return m_ShowsIndicator; }
    void SetShowsSelectionIndicator(bool shows) { m_ShowsIndicator = shows; }

private:
    std::function<int(PickerView&)> m_RowCount;
    std::function<std::string(PickerView&, int)> m_Title;
    std::function<void(PickerView&, int)> m_Selected;
    int m_SelectedRow = 0;
    // Where the finger came down, in the picker's points.
    Point m_TouchStart;
    bool m_Animated = false;
    bool m_ShowsIndicator = false;
};
}  // namespace uikit
