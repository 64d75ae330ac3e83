/*
 * Creates the one screen on first use and shares it.
 */
#include "Platform/UIKit/Screen.h"

namespace uikit
{
Screen& Screen::Main()
{
    static Screen screen;
    return screen;
}

std::vector<Screen*> Screen::GetScreens() { return {&Main()}; }
}  // namespace uikit
