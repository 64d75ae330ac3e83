/*
 * Decides whether a capsule controller description is usable: every float must be finite before
 * the ranges are tested.
 */
#include "Platform/Physics3D/Controller.h"

#include <cmath>

namespace physics3d
{
bool CapsuleControllerDesc::isValid() const
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    if (!std::isfinite(slopeLimit) || !std::isfinite(skinWidth) || !std::isfinite(stepOffset) ||
        !std::isfinite(radius) || !std::isfinite(height))
        return false;
    // Height 0 is refused here, though CapsuleShapeDesc accepts it; a slope limit of exactly 0 or
    // 1 passes.
    return upDirection == 1 && radius > 0.0f && height > 0.0f && slopeLimit >= 0.0f && slopeLimit <= 1.0f &&
           skinWidth >= 0.0f && stepOffset >= 0.0f;
}
}
