#pragma once
// The axis along which a slider or a scrollbar moves its value, read from the control's direction
// (both controls number their directions LeftToRight, RightToLeft, BottomToTop, TopToBottom), and
// what such controls do alike: a navigation move along the axis steps the value instead of leaving
// the control, and a change of direction may flip the control's own layout to match.
#include <cstdint>
#include <optional>

#include "Platform/Managed/Ref.h"
#include "ScriptApi/UI/AxisEventData.h"

namespace ZelvoEngine
{
class RectTransform;
}

namespace ZelvoEngine::UI
{
class Selectable;
struct SelectableNavigation;

class SteppedAxis
{
public:
    template <class Direction>
    explicit SteppedAxis(Direction direction)
        : m_Horizontal(direction == Direction::LeftToRight || direction == Direction::RightToLeft),
          m_Reversed(direction == Direction::RightToLeft || direction == Direction::TopToBottom)
    {
    }

    bool IsHorizontal() const { return m_Horizontal; }
    // The value grows right to left or top to bottom.
    bool IsReversed() const { return m_Reversed; }
    // The axis's index into a vector: 0 across, 1 up.
    int32_t Index() const { return m_Horizontal ? 0 : 1; }

    // The value a navigation move leaves the control at: one step along the axis when the move
    // runs along it and the control finds no selectable that way; none when the move navigates.
    std::optional<float> SteppedValue(Selectable& control, MoveDirection move, float value, float step) const;
    // Automatic navigation finds no neighbour along the axis: moves that way step the value.
    bool KeepsMovesAlong(const SelectableNavigation& navigation, bool horizontalMove) const;
    // Swaps and mirrors the rect's layout so that what was laid out for `before` fits this axis.
    void FlipLayoutFrom(const SteppedAxis& before, const managed::Ref<RectTransform>& rect) const;

private:
    bool m_Horizontal;
    bool m_Reversed;
};
}  // namespace ZelvoEngine::UI
