/*
 * Runs a linear change of alpha and frame as a counted series of timer ticks. The start, target
 * and step count recorded by animate are what step works from on each tick, until the last one
 * stops the timer. One object therefore holds one animation at a time.
 */
#include "Quillon/source/pf/ViewAnimation.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/View.h"

namespace pf {

ViewAnimation::ViewAnimation()
{
    m_timer.setCallback([this]() { step(); });
}

void ViewAnimation::animate(uikit::View* view, float seconds, std::optional<double> alpha,
                            std::optional<uikit::Rect> frame, std::function<void()> completion)
{
    m_timer.stop();
    m_view = view;
    m_fromAlpha = view->GetAlpha();
    m_fromFrame = view->GetFrame();
    m_toAlpha = alpha;
    m_toFrame = frame;
    m_completion = std::move(completion);
    m_done = 0;
    // 0.5 s gives 10 steps; 0.01 s rounds to 0 and is raised to 1. With zero or less the single
    // step is made below, so the completion runs before animate returns.
    m_steps = seconds > 0.0f ? std::max(1, static_cast<int>(std::lround(seconds / Step))) : 0;
    if (m_steps == 0)
    {
        m_steps = 1;
        step();
        return;
    }
    m_timer.start(Step, true);
}

// The completion is not run.
void ViewAnimation::cancel()
{
    m_timer.stop();
}

void ViewAnimation::step()
{
    ++m_done;
    const double t = static_cast<double>(m_done) / m_steps;
    const bool last = m_done >= m_steps;
    // Step 3 of 10 from alpha 1 to 0 gives 0.7. The last step sets the target itself, free of
    // rounding error.
    if (m_toAlpha)
        m_view->SetAlpha(last ? *m_toAlpha : m_fromAlpha + (*m_toAlpha - m_fromAlpha) * t);
    if (m_toFrame)
    {
        const uikit::Rect& a = m_fromFrame;
        const uikit::Rect& b = *m_toFrame;
        m_view->SetFrame(last ? b
                              : uikit::Rect{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                            a.width + (b.width - a.width) * t, a.height + (b.height - a.height) * t});
    }
    if (!last)
        return;
    m_timer.stop();
    // Taken out and cleared first, with the timer already stopped, so the completion may call
    // animate again without its new state being undone.
    const std::function<void()> completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion)
        completion();
}

}
