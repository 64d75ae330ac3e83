#pragma once
// The classes of the small scene behaviours and data assets (also the menus' debris toss, keyed
// silhouette, prefab child holder and special scene button, and the feeding game with its tray,
// face and coin burst), for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> SceneBehaviourClasses();
