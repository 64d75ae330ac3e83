#pragma once
// A plain view that runs its owner's callback on every layout pass, so that a
// view controller lays out its own controls.

#include <functional>

#include "Platform/UIKit/View.h"

namespace svc {

class SBaseView : public uikit::View
{
public:
    explicit SBaseView(std::function<void()> layoutHandler) : m_handler(std::move(layoutHandler)) {}

    void LayoutSubviews() override
    {
        uikit::View::LayoutSubviews();
        if (m_handler)
            m_handler();
    }

private:
    std::function<void()> m_handler;
};

}
