#pragma once
// ZelvoEngine.Component: the proxy of an engine component; the engine scripting API adds its
// members.
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class Component : public Object
{
    MANAGED_CLASS(Component, Object)
};
}  // namespace ZelvoEngine
