#pragma once
// PlainPartB: a part of its own type that answers everything as the part base does.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class PlainPartB : public PartBase
{
    MANAGED_CLASS(PlainPartB, PartBase)
};
}  // namespace Game
