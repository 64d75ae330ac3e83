#pragma once
// The engine scripting API's navigation classes.
#include <vector>

namespace managed
{
class Class;
}  // namespace managed

const std::vector<managed::Class*>& RegisterScriptApiNavigationClasses();
