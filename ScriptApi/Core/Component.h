#pragma once
// ZelvoEngine.Component and ZelvoEngine.Behaviour: proxies of engine components; the engine
// scripting API adds their members.
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class Component : public Object
{
    MANAGED_CLASS(Component, Object)
};

class Behaviour : public Component
{
    MANAGED_CLASS(Behaviour, Component)
};
}  // namespace ZelvoEngine
