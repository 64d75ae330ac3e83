#pragma once
// The scrolling area inside a web view; scrolling can be switched off.

#include "Platform/UIKit/View.h"

namespace webview
{
class ScrollView : public uikit::View
{
public:
    using uikit::View::View;

    bool IsScrollEnabled() const { return m_ScrollEnabled; }
    void SetScrollEnabled(bool enabled) { m_ScrollEnabled = enabled; }

private:
    bool m_ScrollEnabled = true;
};
}  // namespace webview
