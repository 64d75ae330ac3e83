#pragma once
// IButtonListener: what a containing grid of buttons is to its receivers. Its operations come with
// the button grid.
#include "Platform/Managed/Registration.h"

namespace Game
{
class IButtonListener
{
    MANAGED_INTERFACE(IButtonListener)
};
}  // namespace Game
