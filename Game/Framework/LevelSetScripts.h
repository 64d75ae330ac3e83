#pragma once
// The classes of the level-set pages (the episode catalogue and its set buttons, the star-gated
// set button with its unlock offer, the message panel, speech bubbles, the new-content highlight,
// the progress labels, the star badge and the currency offers), for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> LevelSetClasses();
