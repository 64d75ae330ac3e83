// 2D colliders: the body and frame their shapes lie in, each kind's sizes
// and refusals, polygon paths cut into convex pieces, the default shapes and
// the fit to the visual bounds, and rebuilds when transforms change.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"

namespace
{
// Builds game objects with 2D colliders and reads the resulting Box2D shapes back, comparing
// vertices, radii and areas with values worked out by hand. Shape coordinates lie in the frame of
// the body that holds the fixture: world space for a collider without a Rigidbody2D, the body's
// own space otherwise. The helpers ignore vertex order and add up areas, so the tests don't depend
// on where a hull starts or how a polygon is cut. No test here steps the simulation, so a changed
// size, transform or enabled state has to reach the fixtures within the call that changes it.
// Hooks that supply bounds, sprites and outlines are installed before the collider is added,
// because its default shape is chosen at that moment.
std::vector<Vector2f> VerticesOf(const b2Fixture& fixture)
{
    // The cast is unchecked, so the fixture must hold a polygon shape; a circle or edge would be
    // read as the wrong type.
    const b2PolygonShape& polygon = *static_cast<const b2PolygonShape*>(fixture.GetShape());
    std::vector<Vector2f> vertices;
    for (int i = 0; i < polygon.m_count; ++i)
        vertices.emplace_back(polygon.m_vertices[i].x, polygon.m_vertices[i].y);
    return vertices;
}

// Every expected point is one of the vertices, and there are as many.
void ExpectSameVertices(std::vector<Vector2f> expected, const std::vector<Vector2f>& actual, float tolerance = 1e-4f)
{
    // Equal sizes plus the erase below make this a one-to-one match: two equal expected corners
    // need two actual ones. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(expected.size(), actual.size());
    for (const Vector2f& point : actual)
    {
        // The tolerance applies to each axis separately, not to the distance between the points.
        auto match = std::find_if(expected.begin(), expected.end(), [&](const Vector2f& candidate) {
            return std::fabs(candidate.x - point.x) < tolerance && std::fabs(candidate.y - point.y) < tolerance;
        });
        ASSERT_NE(match, expected.end()) << point.x << ", " << point.y;
        // A matched point is used up, which is why the expected list is taken by value.
        expected.erase(match);
    }
}

// Sums the cross products of neighbouring vertices (the shoelace formula). The result is signed,
// positive for the counterclockwise order in which Box2D stores a hull. For (0,0), (4,0), (0,4)
// only the middle edge counts: 0.5 * (4 * 4 - 0 * 0) = 8.
float PolygonArea(const b2Fixture& fixture)
{
    const std::vector<Vector2f> v = VerticesOf(fixture);
    float area = 0.0f;
    for (size_t i = 0; i < v.size(); ++i)
    {
        const Vector2f& a = v[i];
        // The modulo joins the last vertex back to the first; without it the closing edge would
        // read past the end.
        const Vector2f& b = v[(i + 1) % v.size()];
        area += 0.5f * (a.x * b.y - a.y * b.x);
    }
    return area;
}

class Collider2DTest : public Physics2DTest
{
protected:
    // Also runs after a fatal assertion has ended a test early, so bounds or outlines installed by
    // one test can't shape the default colliders of the next.
    void TearDown() override
    {
        SetLocalAABBProvider(nullptr);
        SetSpriteOfRenderer2D(nullptr);
        SetSpriteOutlineGenerator(nullptr);
        Physics2DTest::TearDown();
    }
    // The parent is set before the local position because reparenting keeps the world position and
    // recomputes the local one, which would overwrite an offset set earlier.
    GameObject& Child(GameObject& parent, const char* name, const Vector3f& localPosition)
    {
        GameObject& child = Create(name);
        TransformOf(child).SetParent(&TransformOf(parent));
        TransformOf(child).SetLocalPosition(localPosition);
        return child;
    }
};

TEST_F(Collider2DTest, ColliderWithoutABodyLiesOnTheGroundInWorldSpace)
{
    GameObject& wall = Create("wall", {"BoxCollider2D"}, Vector3f(3, 4, 0));
    TransformOf(wall).SetRotation(Vector3f(0, 0, 90));
    BoxCollider2D& box = Get<BoxCollider2D>(wall);
    box.SetSize(Vector2f(2, 1));
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    // The fixture does have a body, the shared ground body, yet no Rigidbody2D is reported for it.
    EXPECT_EQ(box.GetFixtures()[0]->GetBody(), GetPhysics2DGroundBody());
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    // Half extents of 1 and 0.5 swap under the 90 degree turn, so around (3, 4) the box covers x
    // from 2.5 to 3.5 and y from 3 to 5.
    ExpectSameVertices({{2.5f, 3}, {3.5f, 3}, {3.5f, 5}, {2.5f, 5}}, VerticesOf(*box.GetFixtures()[0]));
}

TEST_F(Collider2DTest, ChildShapesLieInTheBodysFrameAtTheChildsOffsetTurnAndScale)
{
    GameObject& body = Create("body", {"Rigidbody2D"}, Vector3f(1, 1, 0));
    // Neither this turn nor the body's place at (1, 1) may show up in the corners below, since
    // both belong to the body and not to the shape.
    TransformOf(body).SetRotation(Vector3f(0, 0, 30));
    GameObject& child = Child(body, "child", Vector3f(2, 0, 0));
    TransformOf(child).SetLocalRotation(ZRotation(90 * kDegreesToRadians2D));
    TransformOf(child).SetLocalScale(Vector3f(2, 1, 1));
    AddComponentByName(child, "BoxCollider2D", nullptr);
    BoxCollider2D& box = Get<BoxCollider2D>(child);
    ASSERT_EQ(box.GetAttachedRigidbody(), &Get<Rigidbody2D>(body));
    // The box of 2 by 1 (scaled) turned by 90 degrees around (2, 0).
    ExpectSameVertices({{1.5f, -1}, {2.5f, -1}, {2.5f, 1}, {1.5f, 1}}, VerticesOf(*box.GetFixtures()[0]));

    TransformOf(child).SetLocalPosition(Vector3f(0, 3, 0));
    // Moving only the child has to rebuild its shape around (0, 3) in the body's frame. The
    // fixtures are fetched again, because a rebuild may have replaced the earlier ones.
    ExpectSameVertices({{-0.5f, 2}, {0.5f, 2}, {0.5f, 4}, {-0.5f, 4}}, VerticesOf(*box.GetFixtures()[0]));
}

TEST_F(Collider2DTest, BodyTakesPositionAndTwistAndTheShapeKeepsTheTilt)
{
    GameObject& tilted = Create("tilted", {"Rigidbody2D", "BoxCollider2D"}, Vector3f(5, 0, 0));
    TransformOf(tilted).SetRotation(Vector3f(60, 0, 0));
    BoxCollider2D& box = Get<BoxCollider2D>(tilted);
    box.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_NEAR(Get<Rigidbody2D>(tilted).GetBody()->GetPosition().x, 5.0f, 1e-5f);
    // A Box2D body turns only about z, so the tilt about x is flattened into the shape: the half
    // height of 0.5 times cos 60 gives 0.25, while the width is unchanged.
    ExpectSameVertices({{-0.5f, -0.25f}, {0.5f, -0.25f}, {0.5f, 0.25f}, {-0.5f, 0.25f}},
                       VerticesOf(*box.GetFixtures()[0]));
}

TEST_F(Collider2DTest, BoxesTooSmallAfterScalingGetNoFixture)
{
    struct Case
    {
        Vector2f size;
        float scale;
        size_t fixtures;
    };
    // Size times scale decides. A 1 by 1 box at scale 0.01 ends up 0.01 wide and is refused,
    // although the same size passes at scale 1. The limit for a square lies between 0.04 and 0.06.
    for (const Case& c : {Case{{0.04f, 0.04f}, 1.0f, 0}, Case{{1, 1}, 0.01f, 0}, Case{{1, 1}, 1.0f, 1},
                          Case{{0.06f, 0.06f}, 1.0f, 1}})
    {
        GameObject& gameObject = Create("box", {"BoxCollider2D"});
        TransformOf(gameObject).SetLocalScale(Vector3f(c.scale, c.scale, 1));
        Get<BoxCollider2D>(gameObject).SetSize(c.size);
        EXPECT_EQ(Get<BoxCollider2D>(gameObject).GetFixtures().size(), c.fixtures) << c.size.x << " " << c.scale;
    }
}

TEST_F(Collider2DTest, BoxTurnedOnAChildOfABodyIsADiamondInTheBodysFrame)
{
    GameObject& body = Create("body", {"Rigidbody2D"});
    GameObject& child = Child(body, "child", Vector3f(0, 0, 0));
    TransformOf(child).SetLocalRotation(ZRotation(45 * kDegreesToRadians2D));
    AddComponentByName(child, "BoxCollider2D", nullptr);
    // Half the diagonal of the unit box, about 0.707: after 45 degrees its corners lie on the
    // axes.
    const float h = std::sqrt(0.5f);
    ExpectSameVertices({{h, 0}, {0, h}, {-h, 0}, {0, -h}}, VerticesOf(*Get<BoxCollider2D>(child).GetFixtures()[0]));
}

TEST_F(Collider2DTest, CircleRadiusScalesByTheLargerOfXAndY)
{
    GameObject& gameObject = Create("circle", {"CircleCollider2D"}, Vector3f(1, 2, 0));
    TransformOf(gameObject).SetLocalScale(Vector3f(2, 3, 1));
    CircleCollider2D& circle = Get<CircleCollider2D>(gameObject);
    circle.SetCenter(Vector2f(1, 0));
    const b2CircleShape& shape = *static_cast<const b2CircleShape*>(circle.GetFixtures()[0]->GetShape());
    // The radius of 0.5 is multiplied by 3, the larger of the scales 2 and 3, because a Box2D
    // circle can't become an ellipse.
    EXPECT_FLOAT_EQ(shape.m_radius, 1.5f);
    // Unlike the radius, the centre scales per axis: 1 * 2 plus the object's x of 1 gives 3, and y
    // stays at the object's 2.
    EXPECT_NEAR(shape.m_p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(shape.m_p.y, 2.0f, 1e-5f);
}

TEST_F(Collider2DTest, EdgeKeepsItsDistinctPointsAsOneTwoSidedFixturePerSegment)
{
    struct Case
    {
        const char* what;
        std::vector<Vector2f> points;
        size_t fixtures;
    };
    // A fixture stands for one segment between kept points. In the second case (0,0), (1,0) and
    // (2,0) remain, which makes two segments; in the first only one point remains and there is
    // none. Where the bad value stands matters: infinity at the end costs just that point, while
    // nan at the start costs the whole edge.
    const Case cases[] = {
        {"all points coincide", {{1, 1}, {1, 1}, {1.001f, 1}}, 0},
        {"duplicates in between", {{0, 0}, {0, 0}, {1, 0}, {1, 0.001f}, {2, 0}}, 2},
        {"a point at infinity is dropped", {{0, 0}, {1, 0}, {INFINITY, 0}}, 1},
        {"a first point of nan", {{NAN, 0}, {1, 0}, {2, 0}}, 0},
        {"a point very far out", {{0, 0}, {2e6f, 0}}, 0},
    };
    for (const Case& c : cases)
    {
        GameObject& gameObject = Create("edge", {"EdgeCollider2D"});
        EdgeCollider2D& edge = Get<EdgeCollider2D>(gameObject);
        // Accepting the points and building fixtures are separate: the call succeeds even for the
        // cases that end with no fixture.
        ASSERT_TRUE(edge.SetPoints(c.points.data(), static_cast<int>(c.points.size())));
        ASSERT_EQ(edge.GetFixtures().size(), c.fixtures) << c.what;
        for (const b2Fixture* fixture : edge.GetFixtures())
            EXPECT_FALSE(static_cast<const b2EdgeShape*>(fixture->GetShape())->m_oneSided) << c.what;
    }
    GameObject& gameObject = Create("edge", {"EdgeCollider2D"});
    const Vector2f one[] = {{0, 0}};
    EXPECT_FALSE(Get<EdgeCollider2D>(gameObject).SetPoints(one, 1));
    // A refused call leaves the previous points in place, here the two of a new edge.
    EXPECT_EQ(Get<EdgeCollider2D>(gameObject).GetPoints().size(), 2u);
}

TEST_F(Collider2DTest, ConcavePathBecomesSeveralConvexPieces)
{
    PolygonCollider2D& lShape = PolygonWithPaths({{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}});
    // No exact number of pieces is expected, only that a concave outline can't be a single convex
    // shape.
    ASSERT_GE(lShape.GetFixtures().size(), 2u);
    float area = 0.0f;
    for (const b2Fixture* fixture : lShape.GetFixtures())
    {
        EXPECT_LE(static_cast<const b2PolygonShape*>(fixture->GetShape())->m_count, 8);
        area += PolygonArea(*fixture);
    }
    // A 2 by 1 bar plus a 1 by 1 block. A gap between pieces would lower the sum and an overlap
    // would raise it.
    EXPECT_NEAR(area, 3.0f, 1e-4f);
}

TEST_F(Collider2DTest, InnerPathCutsAHoleAndLongConvexPathsAreSplit)
{
    // Both squares run counterclockwise, so the hole comes from the odd rule and not from an
    // opposite winding.
    PolygonCollider2D& ring = PolygonWithPaths(
        {{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}});
    float area = 0.0f;
    for (const b2Fixture* fixture : ring.GetFixtures())
        area += PolygonArea(*fixture);
    // The outer 16 minus the inner 4.
    EXPECT_NEAR(area, 12.0f, 1e-4f);
    EXPECT_FALSE(ring.OverlapPoint(Vector2f(0, 0)));
    EXPECT_TRUE(ring.OverlapPoint(Vector2f(1.5f, 0)));

    // Sixteen points an eighth of pi apart on a circle of radius 3. The path is convex already,
    // but it has to be split because a Box2D polygon holds at most 8 vertices.
    std::vector<Vector2f> circle;
    for (int i = 0; i < 16; ++i)
        circle.emplace_back(std::cos(i * 0.3926991f) * 3, std::sin(i * 0.3926991f) * 3);
    PolygonCollider2D& round = PolygonWithPaths({circle});
    EXPECT_GE(round.GetFixtures().size(), 2u);
    for (const b2Fixture* fixture : round.GetFixtures())
        EXPECT_LE(static_cast<const b2PolygonShape*>(fixture->GetShape())->m_count, 8);
}

TEST_F(Collider2DTest, PolygonWhoseFirstPathIsTooShortGetsNoFixture)
{
    // The second path is a good triangle by itself; a first path of two points still rejects the
    // whole polygon.
    PolygonCollider2D& polygon = PolygonWithPaths({{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {0, 1}}});
    EXPECT_TRUE(polygon.GetFixtures().empty());
    // Here the first path has its three points, but one lies too far out. That path alone is lost,
    // and the triangle at (5, 5) still gets its fixture.
    PolygonCollider2D& far = PolygonWithPaths({{{0, 0}, {1, 0}, {0, 2e6f}}, {{5, 5}, {6, 5}, {5, 6}}});
    ASSERT_EQ(far.GetFixtures().size(), 1u);
    EXPECT_TRUE(far.OverlapPoint(Vector2f(5.2f, 5.2f)));
}

TEST_F(Collider2DTest, NewPolygonIsTheUnitPentagonFromTheTopClockwise)
{
    GameObject& gameObject = Create("pentagon", {"PolygonCollider2D"});
    const Polygon2D& polygon = Get<PolygonCollider2D>(gameObject).GetPaths();
    ASSERT_EQ(polygon.GetPathCount(), 1);
    // Corners of the unit circle in steps of 72 degrees, rounded to three digits, hence the
    // tolerance of 1e-3. They are compared by index, so the starting corner and the direction
    // count too.
    const std::vector<Vector2f> expected = {{0, 1}, {0.951f, 0.309f}, {0.588f, -0.809f}, {-0.588f, -0.809f},
                                            {-0.951f, 0.309f}};
    ASSERT_EQ(polygon.GetPath(0).size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectNear2D(expected[i], polygon.GetPath(0)[i], 1e-3f);
    EXPECT_EQ(Get<PolygonCollider2D>(gameObject).GetFixtures().size(), 1u);
}

TEST_F(Collider2DTest, CollidersAddedAtRunTimeFitTheVisualBounds)
{
    // Returning false means there are no visual bounds, and a collider then keeps its built-in
    // default size, as the object named "bare" shows.
    SetLocalAABBProvider([](const GameObject& gameObject, Vector3f& center, Vector3f& extents) {
        if (std::string(gameObject.GetName()) == "bare")
            return false;
        center = Vector3f(1, 2, 0);
        extents = Vector3f(3, 0.5f, 1);
        return true;
    });
    GameObject& box = Create("box", {"BoxCollider2D"});
    EXPECT_EQ(Get<BoxCollider2D>(box).GetSize(), Vector2f(6, 1));
    EXPECT_EQ(Get<BoxCollider2D>(box).GetCenter(), Vector2f(1, 2));
    GameObject& circle = Create("circle", {"CircleCollider2D"});
    // The circle takes the larger extent, 3, not the 0.5 along y.
    EXPECT_FLOAT_EQ(Get<CircleCollider2D>(circle).GetRadius(), 3.0f);
    EXPECT_EQ(Get<CircleCollider2D>(circle).GetCenter(), Vector2f(1, 2));
    GameObject& edge = Create("edge", {"EdgeCollider2D"});
    // The edge runs through the centre's height over the full width: from 1 - 3 = -2 to 1 + 3 = 4
    // at y = 2.
    EXPECT_EQ(Get<EdgeCollider2D>(edge).GetPoints(), (std::vector<Vector2f>{{-2, 2}, {4, 2}}));
    GameObject& polygon = Create("polygon", {"PolygonCollider2D"});
    // The pentagon's top corner (0, 1) is scaled by the larger extent and moved to the centre: y =
    // 2 + 3 * 1 = 5. The y extent alone would give 2.5.
    ExpectNear2D(Vector2f(1, 5), Get<PolygonCollider2D>(polygon).GetPaths().GetPath(0)[0]);
    GameObject& bare = Create("bare", {"BoxCollider2D", "EdgeCollider2D"});
    EXPECT_EQ(Get<BoxCollider2D>(bare).GetSize(), Vector2f(1, 1));
    EXPECT_EQ(Get<EdgeCollider2D>(bare).GetPoints(), (std::vector<Vector2f>{{-0.5f, 0}, {0.5f, 0}}));
}

TEST_F(Collider2DTest, PolygonBesideASpriteRendererTakesTheSpritesOutline)
{
    // Static, so that the outline lambda can read it without a capture.
    static Object* sSprite = nullptr;
    SetSpriteOfRenderer2D([](Component& renderer) { return static_cast<TestSpriteRenderer&>(renderer).sprite; });
    SetSpriteOutlineGenerator([](const Object& sprite, int, bool, int, float, Polygon2D::PathList& paths) {
        if (&sprite == sSprite)
            paths.assign(1, Polygon2D::Path{{0, 0}, {4, 0}, {0, 4}});
    });
    GameObject& gameObject = Create("sprite", {"SpriteRenderer"});
    // The game object itself serves as the sprite, since the generator compares nothing but the
    // address.
    sSprite = &gameObject;
    Get<TestSpriteRenderer>(gameObject).sprite = sSprite;
    // Added only after the renderer has its sprite, because the outline is taken when the collider
    // is added.
    AddComponentByName(gameObject, "PolygonCollider2D", nullptr);
    const Polygon2D& polygon = Get<PolygonCollider2D>(gameObject).GetPaths();
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0).size(), 3u);
    ASSERT_EQ(Get<PolygonCollider2D>(gameObject).GetFixtures().size(), 1u);
    EXPECT_NEAR(PolygonArea(*Get<PolygonCollider2D>(gameObject).GetFixtures()[0]), 8.0f, 1e-4f);

    // A renderer without a sprite: the pentagon.
    GameObject& empty = Create("empty", {"SpriteRenderer", "PolygonCollider2D"});
    EXPECT_EQ(Get<PolygonCollider2D>(empty).GetPaths().GetPath(0).size(), 5u);
}

TEST_F(Collider2DTest, ReparentingUnderAnotherBodyRebuildsTheColliderOntoIt)
{
    GameObject& first = Create("first", {"Rigidbody2D"});
    GameObject& second = Create("second", {"Rigidbody2D"}, Vector3f(10, 0, 0));
    GameObject& child = Child(first, "child", Vector3f(1, 0, 0));
    AddComponentByName(child, "CircleCollider2D", nullptr);
    CircleCollider2D& circle = Get<CircleCollider2D>(child);
    ASSERT_EQ(circle.GetAttachedRigidbody(), &Get<Rigidbody2D>(first));
    TransformOf(child).SetParent(&TransformOf(second));
    EXPECT_EQ(circle.GetAttachedRigidbody(), &Get<Rigidbody2D>(second));
    const b2CircleShape& shape = *static_cast<const b2CircleShape*>(circle.GetFixtures()[0]->GetShape());
    // Reparenting keeps the child's world x of 1, which seen from the second body at x = 10 is -9.
    EXPECT_NEAR(shape.m_p.x, -9.0f, 1e-4f);
}

TEST_F(Collider2DTest, DisabledCollidersAndInactiveGameObjectsHaveNoFixtures)
{
    GameObject& gameObject = Create("box", {"Rigidbody2D", "BoxCollider2D"});
    BoxCollider2D& box = Get<BoxCollider2D>(gameObject);
    box.SetEnabled(false);
    EXPECT_TRUE(box.GetFixtures().empty());
    // Disabling also clears the link to the body, although the body itself remains on the game
    // object.
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(box.GetFixtures().size(), 1u);
    gameObject.SetActive(false);
    EXPECT_TRUE(box.GetFixtures().empty());
    gameObject.SetActive(true);
    EXPECT_EQ(box.GetAttachedRigidbody(), &Get<Rigidbody2D>(gameObject));
}
}
