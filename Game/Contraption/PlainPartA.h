#pragma once
// PlainPartA: a part with no behaviour of its own beyond counting as structural (frames and blocks).
#include "Game/Contraption/PartBase.h"

namespace Game
{
class PlainPartA : public PartBase
{
    MANAGED_CLASS(PlainPartA, PartBase)
public:
    bool IsStructural() override { return true; }
};
}  // namespace Game
