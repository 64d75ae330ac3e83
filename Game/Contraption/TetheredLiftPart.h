#pragma once
// TetheredLiftPart: a lift on a tether. Declared with the share limit the contraption hands out; its behaviour comes with its own work.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class TetheredLiftPart : public PartBase
{
    MANAGED_CLASS(TetheredLiftPart, PartBase)
public:
    float shareLimit = 1.0f;

    // The share 1 / H of the tether's holding when H lift parts share it.
    void SetShareLimit(float share) { shareLimit = share; }
};
}  // namespace Game
