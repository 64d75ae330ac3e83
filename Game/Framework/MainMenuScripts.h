#pragma once
// The classes of the main menu and the episode choice (the menu screen, the shared reward, episode
// buttons and carousels, the unlock progress pop-up and the small menu widgets), for the game's
// registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> MainMenuClasses();
