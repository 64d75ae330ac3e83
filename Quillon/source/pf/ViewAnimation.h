#pragma once
// Moves a view's alpha and frame from where they are to a target over some
// seconds, in steps of 0.05 s on the framework's event pump, then runs the
// completion. A new animate replaces a running one from wherever its last
// step left the view; cancel leaves the view there. No time: at once. The
// view must outlive the animation. The pump's thread only.

#include <functional>
#include <optional>

#include "Platform/UIKit/Geometry.h"
#include "Quillon/source/pf/PumpTimer.h"

namespace uikit
{
class View;
}

namespace pf {

class ViewAnimation
{
public:
    static constexpr float Step = 0.05f;

    ViewAnimation();

    void animate(uikit::View* view, float seconds, std::optional<double> alpha, std::optional<uikit::Rect> frame,
                 std::function<void()> completion = nullptr);
    void cancel();
    bool isRunning() const { return m_timer.isActive(); }

private:
    void step();

    PumpTimer m_timer;
    uikit::View* m_view = nullptr;
    int m_steps = 0;
    int m_done = 0;
    double m_fromAlpha = 0.0;
    uikit::Rect m_fromFrame;
    std::optional<double> m_toAlpha;
    std::optional<uikit::Rect> m_toFrame;
    std::function<void()> m_completion;
};

}
