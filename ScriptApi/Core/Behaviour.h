#pragma once
// ZelvoEngine.Behaviour: a component that can be switched on and off.
#include "ScriptApi/Core/Component.h"

namespace ZelvoEngine
{
class Behaviour : public Component
{
    MANAGED_CLASS(Behaviour, Component)
public:
    bool get_enabled();
    // The engine runs the behaviour's enable or disable.
    void set_enabled(bool value);
    // Enabled, and its game object active in the hierarchy.
    bool get_isActiveAndEnabled();
};
}  // namespace ZelvoEngine
