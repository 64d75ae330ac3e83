#pragma once
// MotorWheel: a driven wheel. Declared with the query the contraption makes of it; its driving comes with its own work.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class MotorWheel : public PartBase
{
    MANAGED_CLASS(MotorWheel, PartBase)
public:
    bool grounded = false;

    bool IsGrounded() const { return grounded; }
};
}  // namespace Game
