#include "Platform/UIKit/Control.h"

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

int Control::GetState() const
{
    if (!m_Enabled)
        return kControlStateDisabled;
    return m_Highlighted ? kControlStateHighlighted : kControlStateNormal;
}
}  // namespace uikit
