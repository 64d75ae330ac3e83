/*
 * Maps expression numbers to animator state names, with null for numbers the pilot or the face
 * does not show.
 */
#include "Game/Contraption/FaceExpressions.h"

namespace Game
{
namespace FaceExpressions
{
namespace
{
// Indexed by expression number, so the order must match the constants; the pilot uses only the
// first eight.
constexpr const char* kNames[kCount] = {"Idle",  "Happy", "Moving", "Fear",  "Falling", "Hurt",  "Blink",
                                        "Fast",  "Extra8", "Extra9", "Extra10", "Extra11", "Extra12"};
}  // namespace

const char* PilotStateName(int32_t expression)
{
    return expression >= 0 && expression <= kFast ? kNames[expression] : nullptr;
}

const char* FaceStateName(int32_t expression)
{
    if (expression < 0 || expression >= kCount || expression == kMoving || expression == kFalling || expression == kFast)
        return nullptr;
    return kNames[expression];
}
}  // namespace FaceExpressions
}  // namespace Game
