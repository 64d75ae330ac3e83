// 2D queries: ray casts nearest first and once per collider, start points
// inside colliders, triggers, layers and depth ranges, infinite distances,
// point overlaps by depth, and 3D rays meeting colliders at their depths.

#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>

#include "Runtime/Geometry/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/RaycastHit2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"

namespace
{
// Places unit boxes and a few other shapes at known positions and compares what the manager's
// queries return with distances worked out by hand. Cast and CollidersOf reduce a ray cast to a
// list of colliders in hit order, so one comparison covers which were hit, their order and any
// repeats. A collider's depth is the z of its transform: it filters 2D casts, sorts point overlaps
// and sets the plane a 3D ray has to cross. No test calls Step; queries see the colliders as soon
// as they are created or awoken again.
constexpr int kAllLayers = -1;

class Query2DTest : public Physics2DTest
{
protected:
    Collider2D& Box(const char* name, const Vector3f& position)
    {
        return Get<BoxCollider2D>(Create(name, {"BoxCollider2D"}, position));
    }
    // The defaults exclude nothing: a mask of -1 has all layer bits set, and the depth range is
    // unbounded.
    std::vector<RaycastHit2D> Cast(const Vector2f& origin, const Vector2f& direction, float distance,
                                   int layerMask = kAllLayers, float minDepth = -INFINITY, float maxDepth = INFINITY)
    {
        std::vector<RaycastHit2D> hits;
        Manager().RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth, hits);
        return hits;
    }
    static std::vector<Collider2D*> CollidersOf(const std::vector<RaycastHit2D>& hits)
    {
        std::vector<Collider2D*> colliders;
        for (const RaycastHit2D& hit : hits)
            colliders.push_back(hit.collider);
        return colliders;
    }
};

TEST_F(Query2DTest, RayHitsEachColliderOnceNearestFirst)
{
    // The farther box is created first, so creation order cannot pass for nearest first.
    Collider2D& far = Box("far", Vector3f(6, 0, 0));
    Collider2D& near = Box("near", Vector3f(3, 0, 0));
    GameObject& lShape = Create("l", {"PolygonCollider2D"}, Vector3f(9, 0, 0));
    PolygonCollider2D& polygon = Get<PolygonCollider2D>(lShape);
    const std::vector<Vector2f> path = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 1.5f},
                                        {-0.5f, 1.5f}};
    polygon.GetPolygon().SetPath(0, path.data(), static_cast<int>(path.size()));
    // Waking the collider again brings the new path into its fixtures. An L is not convex and
    // Box2D polygons are, so it takes at least two fixtures, which must still give one hit.
    polygon.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_GE(polygon.GetFixtures().size(), 2u);

    // The direction has length 2 on purpose. The first box starts at 3 - 0.5 = 2.5, and that is
    // the distance reported, so the direction's length does not scale the results.
    const std::vector<RaycastHit2D> hits = Cast(Vector2f(0, 0.25f), Vector2f(2, 0), 20.0f);
    EXPECT_EQ(CollidersOf(hits), (std::vector<Collider2D*>{&near, &far, &polygon}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[0].fraction, 2.5f / 20.0f, 1e-5f);
    ExpectNear2D(Vector2f(2.5f, 0.25f), hits[0].point);
    ExpectNear2D(Vector2f(-1, 0), hits[0].normal);
    EXPECT_NEAR(hits[2].point.x, 8.5f, 1e-4f);

    RaycastHit2D first[2];
    // Three colliders lie on the ray but the array holds two, so the nearest two are kept. With
    // room for none, the count is 0.
    EXPECT_EQ(Manager().Raycast(Vector2f(0, 0.25f), Vector2f(1, 0), 20.0f, kAllLayers, -INFINITY, INFINITY, first, 2),
              2);
    EXPECT_EQ(first[1].collider, &far);
    EXPECT_EQ(Manager().Raycast(Vector2f(0, 0.25f), Vector2f(1, 0), 20.0f, kAllLayers, -INFINITY, INFINITY, first, 0),
              0);
}

TEST_F(Query2DTest, RayStartingInsideAColliderReportsItFirstAndOnlyOnce)
{
    Collider2D& inside = Box("inside", Vector3f(0, 0, 0));
    Collider2D& ahead = Box("ahead", Vector3f(3, 0, 0));
    std::vector<RaycastHit2D> hits = Cast(Vector2f(0, 0), Vector2f(1, 0), 10.0f);
    ASSERT_EQ(CollidersOf(hits), (std::vector<Collider2D*>{&inside, &ahead}));
    // Box2D's polygon ray cast gives no hit when the start lies inside, so there is no surface to
    // report. The hit takes the start as its point and the reversed ray direction as its normal.
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].distance, 0.0f);
    ExpectNear2D(Vector2f(-1, 0), hits[0].normal);
    ExpectNear2D(Vector2f(0, 0), hits[0].point);

    Settings().SetRaycastsStartInColliders(false);
    EXPECT_EQ(CollidersOf(Cast(Vector2f(0, 0), Vector2f(1, 0), 10.0f)), std::vector<Collider2D*>{&ahead});
    // A direction of no length casts nothing but the start point.
    Settings().SetRaycastsStartInColliders(true);
    EXPECT_EQ(CollidersOf(Cast(Vector2f(0, 0), Vector2f(0, 0), 10.0f)), std::vector<Collider2D*>{&inside});
}

TEST_F(Query2DTest, TriggersAreHitOnlyWhenTheSettingsSaySo)
{
    Collider2D& trigger = Box("trigger", Vector3f(3, 0, 0));
    trigger.SetIsTrigger(true);
    trigger.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(CollidersOf(Cast(Vector2f(0, 0), Vector2f(1, 0), 10.0f)), std::vector<Collider2D*>{&trigger});
    std::vector<Collider2D*> containing;
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(3, 0), kAllLayers, -INFINITY, INFINITY, containing), 1);
    // One setting governs both kinds of query: the ray and the point overlap each lose the
    // trigger.
    Settings().SetRaycastsHitTriggers(false);
    EXPECT_TRUE(Cast(Vector2f(0, 0), Vector2f(1, 0), 10.0f).empty());
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(3, 0), kAllLayers, -INFINITY, INFINITY, containing), 0);
}

TEST_F(Query2DTest, LayersAndDepthRangeSelectTheColliders)
{
    Collider2D& shallow = Box("shallow", Vector3f(3, 0, 1));
    Collider2D& deep = Box("deep", Vector3f(5, 0, 5));
    Collider2D& other = Box("other", Vector3f(7, 0, 0));
    other.GetGameObject().SetLayer(4);
    struct Case
    {
        const char* what;
        int layerMask;
        float minDepth;
        float maxDepth;
        std::vector<Collider2D*> expected;
    };
    // Expected lists follow the ray, by x 3, 5, 7, not by depth. In the inverted case 5 to 1 is
    // read as 1 to 5, ends included, which takes z 1 and z 5 and leaves out z 0.
    const Case cases[] = {
        {"everything", kAllLayers, -INFINITY, INFINITY, {&shallow, &deep, &other}},
        {"layer 4 only", 1 << 4, -INFINITY, INFINITY, {&other}},
        {"without layer 4", ~(1 << 4), -INFINITY, INFINITY, {&shallow, &deep}},
        {"depths 0 to 2", kAllLayers, 0.0f, 2.0f, {&shallow, &other}},
        {"inverted range", kAllLayers, 5.0f, 1.0f, {&shallow, &deep}},
        {"ends included", kAllLayers, 5.0f, 5.0f, {&deep}},
        {"from depth 2 on", kAllLayers, 2.0f, INFINITY, {&deep}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollidersOf(Cast(Vector2f(0, 0), Vector2f(1, 0), 20.0f, c.layerMask, c.minDepth, c.maxDepth)),
                  c.expected)
            << c.what;
}

TEST_F(Query2DTest, InfiniteDistanceCastsFarAndGivesFractionsInWorldUnits)
{
    Box("near", Vector3f(3, 0, 0));
    Box("far", Vector3f(90000, 0, 0));
    // With no finite length to divide by, the fraction equals the distance: 2.5 for the near box
    // despite a direction of length 4. Tolerances are wide because floats near 90000 are about
    // 0.008 apart.
    const std::vector<RaycastHit2D> hits = Cast(Vector2f(0, 0), Vector2f(4, 0), INFINITY);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].fraction, 2.5f, 1e-2f);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-2f);
    EXPECT_NEAR(hits[1].fraction, 89999.5f, 1.0f);
    // A huge but finite distance is cast 100000 units too.
    EXPECT_EQ(Cast(Vector2f(0, 0), Vector2f(1, 0), FLT_MAX).size(), 2u);
}

TEST_F(Query2DTest, PointOverlapsComeSmallestDepthFirst)
{
    Collider2D& back = Box("back", Vector3f(0, 0, 3));
    Collider2D& front = Box("front", Vector3f(0.2f, 0, -1));
    Collider2D& middle = Get<CircleCollider2D>(Create("middle", {"CircleCollider2D"}, Vector3f(0, 0.2f, 1)));
    Box("elsewhere", Vector3f(5, 0, 0));
    std::vector<Collider2D*> colliders;
    // The point lies in three shapes at z 3, -1 and 1 in order of creation, so the expected order
    // needs a sort. A NaN point, tried below, lies in none.
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(0.1f, 0.1f), kAllLayers, -INFINITY, INFINITY, colliders), 3);
    EXPECT_EQ(colliders, (std::vector<Collider2D*>{&front, &middle, &back}));
    EXPECT_EQ(Manager().OverlapPointAll(Vector2f(NAN, 0), kAllLayers, -INFINITY, INFINITY, colliders), 0);
}

TEST_F(Query2DTest, CameraRayMeetsTheNearestPlaneFirstAndAParallelRayNothing)
{
    Collider2D& one = Box("one", Vector3f(0, 0, 1));
    Collider2D& two = Box("two", Vector3f(0.1f, 0, 2));
    Collider2D& three = Box("three", Vector3f(0, 0.1f, 3));
    std::vector<RaycastHit2D> hits;

    Manager().GetRayIntersectionAll(Ray(Vector3f(0, 0, -10), Vector3f(0, 0, 1)), INFINITY, kAllLayers, hits);
    EXPECT_EQ(CollidersOf(hits), (std::vector<Collider2D*>{&one, &two, &three}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].distance, 11.0f, 1e-4f);
    EXPECT_NEAR(hits[0].fraction, 11.0f, 1e-4f);

    // From z 10 downwards the plane at z 3 comes first, 7 units away. The direction's length of 2
    // does not count, so the fraction is 7 / 20.
    Manager().GetRayIntersectionAll(Ray(Vector3f(0, 0, 10), Vector3f(0, 0, -2)), 20.0f, kAllLayers, hits);
    EXPECT_EQ(CollidersOf(hits), (std::vector<Collider2D*>{&three, &two, &one}));
    EXPECT_NEAR(hits[0].fraction, 7.0f / 20.0f, 1e-5f);

    // A slanted ray meets each plane at its own point: only "two" holds it at z 2.
    Manager().GetRayIntersectionAll(Ray(Vector3f(-0.9f, 0, 0), Vector3f(0.5f, 0, 1)), 10.0f, kAllLayers, hits);
    // At z 1 the ray is at x -0.4, inside "one" (-0.5 to 0.5); at z 2 it is at 0.1, inside "two";
    // at z 3 it is at 0.6, past the edge of "three". That last plane is well within the length of
    // 10, so the miss is sideways.
    EXPECT_EQ(CollidersOf(hits), (std::vector<Collider2D*>{&one, &two}));

    // This ray runs within the plane of "one" and straight through its box, yet it crosses no
    // plane and so hits nothing.
    Manager().GetRayIntersectionAll(Ray(Vector3f(-5, 0, 1), Vector3f(1, 0, 0)), INFINITY, kAllLayers, hits);
    EXPECT_TRUE(hits.empty());

    RaycastHit2D nearest;
    EXPECT_EQ(Manager().GetRayIntersection(Ray(Vector3f(0, 0, -10), Vector3f(0, 0, 1)), INFINITY, kAllLayers,
                                           &nearest, 1),
              1);
    EXPECT_EQ(nearest.collider, &one);
}
}
