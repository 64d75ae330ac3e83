#pragma once
// The activity indicator: a small mark at the centre of the view it is shown
// on, drawn on the presented splash screen. A style below 0 shows none.

#include "Platform/UIKit/View.h"

class ActivityIndicator : public uikit::View
{
public:
    // Null when none exists.
    static ActivityIndicator* Instance();
    explicit ActivityIndicator(int style) : m_Style(style) {}

    void Show(uikit::View* parent);
    void LayoutSubviews() override;
    int GetStyle() const { return m_Style; }
    // Its centre in the parent, in points.
    uikit::Point GetCenter() const;

private:
    int m_Style;
    uikit::View* m_Parent = nullptr;
};

// Nothing when one exists or the style is negative.
void ShowActivityIndicator(uikit::View* view, int style);
void HideActivityIndicator();
