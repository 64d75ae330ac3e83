/*
 * Decides what a navigation move does to a value laid along one axis, and adapts a rect's layout
 * when the axis changes. SteppedValue asks the control for a neighbour, and a control that
 * consults KeepsMovesAlong in that search can answer with none, which turns the move into a step.
 */
#include "ScriptApi/UI/SteppedAxis.h"

#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/UI/Selectable.h"

namespace ZelvoEngine::UI
{
// A value of 0.5 with a step of 0.1 goes to 0.4 on a left move, or to 0.6 when reversed. The
// result is not clamped here.
std::optional<float> SteppedAxis::SteppedValue(Selectable& control, MoveDirection move, float value, float step) const
{
    // A move to the left or down lowers the value unless the axis is reversed.
    switch (move)
    {
    case MoveDirection::Left:
        if (m_Horizontal && control.FindSelectableOnLeft().IsNull())
            return m_Reversed ? value + step : value - step;
        break;
    case MoveDirection::Right:
        if (m_Horizontal && control.FindSelectableOnRight().IsNull())
            return m_Reversed ? value - step : value + step;
        break;
    case MoveDirection::Up:
        if (!m_Horizontal && control.FindSelectableOnUp().IsNull())
            return m_Reversed ? value - step : value + step;
        break;
    case MoveDirection::Down:
        if (!m_Horizontal && control.FindSelectableOnDown().IsNull())
            return m_Reversed ? value + step : value - step;
        break;
    default:
        break;
    }
    return std::nullopt;
}

bool SteppedAxis::KeepsMovesAlong(const SelectableNavigation& navigation, bool horizontalMove) const
{
    return navigation.get_mode() == SelectableNavigationMode::Automatic && horizontalMove == m_Horizontal;
}

void SteppedAxis::FlipLayoutFrom(const SteppedAxis& before, const managed::Ref<RectTransform>& rect) const
{
    if (m_Horizontal != before.m_Horizontal)
        RectTransformUtility::SwapLayoutAxes(rect, true, true);
    // Mirrors along this axis, not the old one, so it follows the swap: left to right becoming top
    // to bottom swaps first, then mirrors on index 1.
    if (m_Reversed != before.m_Reversed)
        RectTransformUtility::MirrorLayoutOnAxis(rect, Index(), true, true);
}
}  // namespace ZelvoEngine::UI
