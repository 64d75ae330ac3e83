/*
 * Checks that the wind zone list is empty and that the wind force computed from it is zero in all
 * four components.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/WindZone.h"
#include "Runtime/Geometry/AABB.h"

namespace windzonetests
{
TEST(WindZones, TheListIsEmptyAndTheWindIsZeroEverywhere)
{
    EXPECT_TRUE(GetWindZones().IsEmpty());
    EXPECT_EQ(GetWindZones().Count(), 0);
    // The second box has zero extents and lies far from the origin.
    for (const AABB& bounds : {AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(1e6f, -5, 3), Vector3f(0, 0, 0))})
    {
        const Vector4f wind = ComputeWindForce(GetWindZones(), bounds);
        EXPECT_EQ(wind.x, 0.0f);
        EXPECT_EQ(wind.y, 0.0f);
        EXPECT_EQ(wind.z, 0.0f);
        EXPECT_EQ(wind.w, 0.0f);
    }
}
}  // namespace windzonetests
