#include "Game/Contraption/DirectionMask.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/StandardExceptions.h"

MANAGED_REGISTER(Game::DirectionMask, Game::kGameImage, "", "DirectionMask")
{
    MANAGED_FIELD(mask);
    MANAGED_METHOD(MaskOfSide);
    MANAGED_METHOD(OppositeMask);
    MANAGED_METHOD(EdgeDirection);
}

namespace Game
{
namespace
{
// Indexed by edge bit: left leads out along -x, right along +x, upper along +y, lower along -y.
constexpr int32_t kDirectionOfEdge[9] = {0, 2, 0, 0, 1, 0, 0, 0, 3};
}  // namespace

int32_t DirectionMask::MaskOfSide(int32_t direction)
{
    switch (direction)
    {
    case 0: return 1;
    case 1: return 8;
    case 2: return 2;
    default: return 4;
    }
}

int32_t DirectionMask::OppositeMask(int32_t bit)
{
    switch (bit)
    {
    case 1: return 2;
    case 2: return 1;
    case 4: return 8;
    default: return 4;
    }
}

int32_t DirectionMask::EdgeDirection(int32_t bit)
{
    if (bit < 0 || bit > 8)
        managed::Throw<managed::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    return kDirectionOfEdge[bit];
}
}  // namespace Game
