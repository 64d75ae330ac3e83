#pragma once
// A plain view whose owner lays out its subviews: every layout pass calls
// back. Main thread.

#include <functional>

#include "Platform/UIKit/View.h"

namespace svc {
namespace ads {

class LayoutView : public uikit::View
{
public:
    explicit LayoutView(std::function<void()> layout) : m_layout(std::move(layout)) {}

    void LayoutSubviews() override
    {
        if (m_layout)
            m_layout();
    }

private:
    std::function<void()> m_layout;
};

}
}
