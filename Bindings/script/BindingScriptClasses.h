#pragma once
// RegisterBindingScriptClasses registers every script-level class of the bindings (a class that
// nothing in C++ names would otherwise be left out of the link) and returns them. A new proxy
// class is added to its list.
#include <vector>

namespace managed {
class Class;
}

const std::vector<managed::Class*>& RegisterBindingScriptClasses();
