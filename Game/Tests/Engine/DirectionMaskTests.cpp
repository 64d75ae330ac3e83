// The edge-mask conversions between part directions and edge bits.
#include <gtest/gtest.h>

#include "Game/Contraption/DirectionMask.h"
#include "Platform/Managed/StandardExceptions.h"
#include "TestSupport/ManagedExceptions.h"

using Game::DirectionMask;

TEST(DirectionMaskTest, EachDirectionMeetsThePartThroughTheEdgeFacingBackAlongIt)
{
    struct Case
    {
        int32_t direction;
        int32_t side;
        int32_t opposite;
        int32_t outward;
    };
    // A neighbour joined along +x meets the left edge, whose opposite is the right edge, leading out along -x.
    const Case cases[] = {{0, 1, 2, 2}, {1, 8, 4, 3}, {2, 2, 1, 0}, {3, 4, 8, 1}, {-1, 4, 8, 1}, {7, 4, 8, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(DirectionMask::MaskOfSide(c.direction), c.side);
        EXPECT_EQ(DirectionMask::OppositeMask(c.side), c.opposite);
        EXPECT_EQ(DirectionMask::EdgeDirection(c.side), c.outward);
    }
    // For the four real directions the edge a neighbour meets leads out the opposite way.
    for (int32_t d = 0; d < 4; ++d)
        EXPECT_EQ(DirectionMask::EdgeDirection(DirectionMask::MaskOfSide(d)), (d + 2) % 4);
}

TEST(DirectionMaskTest, BitsThatAreNotEdgesGiveDirectionZeroAndBitsPastTheTableThrow)
{
    for (int32_t bit : {0, 3, 5, 6, 7})
        EXPECT_EQ(DirectionMask::EdgeDirection(bit), 0) << bit;
    EXPECT_EQ(DirectionMask::OppositeMask(0), 4);
    EXPECT_EQ(DirectionMask::OppositeMask(8), 4);
    EXPECT_MANAGED_THROW(DirectionMask::EdgeDirection(9), managed::IndexOutOfRangeException);
    EXPECT_MANAGED_THROW(DirectionMask::EdgeDirection(-1), managed::IndexOutOfRangeException);
}
