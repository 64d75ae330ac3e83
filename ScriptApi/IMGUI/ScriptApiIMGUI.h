#pragma once
// The engine assembly's input and immediate-mode GUI classes (so far input and touches, the mouse
// messages, gizmos and the catcher of exceptions no script code caught):
// RegisterScriptApiIMGUIClasses registers them all (a class that nothing in C++ names would
// otherwise be left out of the link) and returns them.
#include <vector>

namespace managed
{
class Class;
}  // namespace managed

const std::vector<managed::Class*>& RegisterScriptApiIMGUIClasses();
