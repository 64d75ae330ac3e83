#include "Platform/UIKit/Control.h"

#include "Platform/UIKit/Touch.h"

namespace uikit
{
void Control::AddTarget(int events, Action action)
{
    if (action)
        m_Targets.push_back(Target{events, std::move(action)});
}

size_t Control::GetTargetCount(int event) const
{
    size_t count = 0;
    for (const Target& target : m_Targets)
        count += (target.events & event) != 0 ? 1 : 0;
    return count;
}

void Control::SendActions(int event)
{
    if (!m_Enabled)
        return;
    // An action may add targets or replace the control's page: run a copy.
    const std::vector<Target> targets = m_Targets;
    for (const Target& target : targets)
        if ((target.events & event) != 0)
            target.action();
}

void Control::TouchesBegan(const TouchList& touches, const TouchEvent& event)
{
    if (!m_Enabled)
    {
        View::TouchesBegan(touches, event);
        return;
    }
    m_Highlighted = true;
}

void Control::TouchesMoved(const TouchList& touches, const TouchEvent& event)
{
    if (!m_Enabled)
    {
        View::TouchesMoved(touches, event);
        return;
    }
    m_Highlighted = IsOver(touches);
}

void Control::TouchesEnded(const TouchList& touches, const TouchEvent& event)
{
    if (!m_Enabled)
    {
        View::TouchesEnded(touches, event);
        return;
    }
    m_Highlighted = false;
    if (IsOver(touches))
        SendActions(kControlEventTouchUpInside);
}

void Control::TouchesCancelled(const TouchList& touches, const TouchEvent& event)
{
    if (!m_Enabled)
    {
        View::TouchesCancelled(touches, event);
        return;
    }
    m_Highlighted = false;
}

bool Control::IsOver(const TouchList& touches) const
{
    for (const Touch* touch : touches)
        if (GetBounds().Contains(touch->LocationInView(this)))
            return true;
    return false;
}

int Control::GetState() const
{
    if (!m_Enabled)
        return kControlStateDisabled;
    return m_Highlighted ? kControlStateHighlighted : kControlStateNormal;
}
}  // namespace uikit
