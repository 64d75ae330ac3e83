#pragma once
// The classes of the cross-promotion panel's content (bitmap fonts, sprite atlases, the download
// cache and the app links), the renderer swap, the services' bootstrap and the demo's buttons for the
// client's screens, for the game's registration.
#include <vector>

namespace managed
{
class Class;
}

std::vector<managed::Class*> CrossPromoClasses();
