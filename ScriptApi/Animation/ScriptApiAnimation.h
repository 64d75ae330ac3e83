#pragma once
// The engine assembly's animation and audio classes (keys, curves, wrap and play modes, clips,
// states, events and the members of Animation, and the audio listener): RegisterScriptApiAnimationClasses registers them all (a class that nothing in C++
// names would otherwise be left out of the link) and returns them.
#include <vector>

namespace managed
{
class Class;
}

const std::vector<managed::Class*>& RegisterScriptApiAnimationClasses();
