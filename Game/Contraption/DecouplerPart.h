#pragma once
// DecouplerPart: a part that lets go of its joints when activated. Declared here; its behaviour comes with its own work.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class DecouplerPart : public PartBase
{
    MANAGED_CLASS(DecouplerPart, PartBase)
public:
};
}  // namespace Game
