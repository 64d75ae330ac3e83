#pragma once
// How keyboard and controller navigation leaves a selectable: not at all, by a search along one
// or both axes, or to four chosen neighbours. A value record, copied on assignment.
#include <cstdint>

#include "Platform/Managed/Ref.h"
#include "Platform/Managed/Registration.h"

namespace ZelvoEngine::UI
{
class Selectable;

// Bits: left and right are searched with Horizontal, up and down with Vertical.
enum class SelectableNavigationMode : int32_t
{
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    Automatic = 3,
    Explicit = 4,
};
MANAGED_ENUM_DECL(SelectableNavigationMode)

struct SelectableNavigation
{
    MANAGED_VALUE_TYPE(SelectableNavigation)
    using Mode = SelectableNavigationMode;

    Mode m_Mode = Mode::None;
    managed::Ref<Selectable> m_SelectOnUp;
    managed::Ref<Selectable> m_SelectOnDown;
    managed::Ref<Selectable> m_SelectOnLeft;
    managed::Ref<Selectable> m_SelectOnRight;

    Mode get_mode() const { return m_Mode; }
    void set_mode(Mode value) { m_Mode = value; }
    managed::Ref<Selectable> get_selectOnUp() const { return m_SelectOnUp; }
    void set_selectOnUp(managed::Ref<Selectable> value) { m_SelectOnUp = std::move(value); }
    managed::Ref<Selectable> get_selectOnDown() const { return m_SelectOnDown; }
    void set_selectOnDown(managed::Ref<Selectable> value) { m_SelectOnDown = std::move(value); }
    managed::Ref<Selectable> get_selectOnLeft() const { return m_SelectOnLeft; }
    void set_selectOnLeft(managed::Ref<Selectable> value) { m_SelectOnLeft = std::move(value); }
    managed::Ref<Selectable> get_selectOnRight() const { return m_SelectOnRight; }
    void set_selectOnRight(managed::Ref<Selectable> value) { m_SelectOnRight = std::move(value); }

    // Automatic, no neighbours.
    static SelectableNavigation get_defaultNavigation();
};
}  // namespace ZelvoEngine::UI
