/*
 * Registers the Bezier point with the managed runtime, along with the ShapePlane enum, and holds
 * the point's two setters that do more than store one value.
 */
#include "Game/Utility/ShapePoint.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ShapePlane.h"
#include "Platform/Managed/Text/Enum.h"

namespace Game
{
MANAGED_ENUM(ShapePlane, kGameImage, "", "ShapePlane")
MANAGED_ENUM_NAMES(ShapePlane, {"XY", ShapePlane::XY}, {"XZ", ShapePlane::XZ}, {"YZ", ShapePlane::YZ})
}  // namespace Game

MANAGED_REGISTER(Game::ShapePoint, Game::kGameImage, "", "ShapePoint")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(position);
    MANAGED_FIELD(outHandle);
    MANAGED_FIELD(inHandle);
    MANAGED_FIELD(outHandleMode);
    MANAGED_FIELD(inHandleMode);
    MANAGED_METHOD(get_position);
    MANAGED_METHOD(set_position);
    MANAGED_METHOD(get_outHandle);
    MANAGED_METHOD(set_outHandle);
    MANAGED_METHOD(get_inHandle);
    MANAGED_METHOD(set_inHandle);
    MANAGED_METHOD(get_outHandleMode);
    MANAGED_METHOD(set_outHandleMode);
    MANAGED_METHOD(get_inHandleMode);
    MANAGED_METHOD(set_inHandleMode);
    MANAGED_METHOD(Set);
    MANAGED_METHOD(SetHandleMode);
}

namespace Game
{
// Handles are stored as given, relative to the position. For a point at (2, 0, 0) whose curve
// should leave towards (3, 0, 0), the forward handle is (1, 0, 0). Moving the position alone later
// carries both control points along.
void ShapePoint::Set(Vector3 position_, Vector3 outHandle_, Vector3 inHandle_)
{
    position = position_;
    outHandle = outHandle_;
    inHandle = inHandle_;
}

void ShapePoint::SetHandleMode(int32_t side, int32_t mode)
{
    if (side == 0)
        outHandleMode = mode;
    else if (side == 1)
        inHandleMode = mode;
}
}  // namespace Game
