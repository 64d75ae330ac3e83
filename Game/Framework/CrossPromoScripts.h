#pragma once
// The classes of the cross-promotion panel's content (bitmap fonts, sprite atlases, the download
// cache and the app links) and the renderer swap, for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> CrossPromoClasses();
