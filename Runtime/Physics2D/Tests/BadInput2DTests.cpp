// Bad input never reaches Box2D or the tessellator in a form they fail on:
// polygons single precision cannot hold, degenerate and wide-ranging paths,
// bodies placed near the float limits, anchors scaled out of range, and
// stored paths and points whose counts exceed the bytes that remain.

#include <box2d/box2d.h>

#include <cstring>

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/PolygonValidation2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"

namespace
{
class BadInput2DTest : public Physics2DTest
{
};

TEST_F(BadInput2DTest, PolygonTestRefusesWhatBox2DWouldLoseAndKeepsTheRest)
{
    struct Case
    {
        const char* what;
        std::vector<Vector2f> points;
        bool valid;
    };
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"eight-point circle", {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1},
                                {0.7f, -0.7f}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"nine points", {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {2, 2}, {1, 2}, {0, 2}, {-1, 1}, {-1, 0.5f}}, false},
        {"welded together", {{0, 0}, {0.04f, 0}, {0, 0.04f}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"nan", {{0, 0}, {NAN, 0}, {0, 1}}, false},
        {"infinity", {{0, 0}, {INFINITY, 0}, {0, 1}}, false},
        // Its area measured from the origin looks large; from its own corner,
        // as Box2D measures it in single precision, it is nothing.
        {"thin and far out", {{1.1569987e27f, -8.5800218e16f}, {714.21252f, 0}, {0, 0}}, false},
    };
    for (const Case& c : cases)
    {
        const bool valid = IsValidPolygon2D(c.points.data(), static_cast<int>(c.points.size()));
        EXPECT_EQ(valid, c.valid) << c.what;
        if (!valid)
            continue;
        b2Vec2 vertices[8];
        for (size_t i = 0; i < c.points.size(); ++i)
            vertices[i].Set(c.points[i].x, c.points[i].y);
        b2PolygonShape shape;
        shape.Set(vertices, static_cast<int>(c.points.size()));
        for (int i = 0; i < shape.m_count; ++i)
            EXPECT_NE(std::find(vertices, vertices + c.points.size(), shape.m_vertices[i]), vertices + c.points.size())
                << c.what;
    }
}

TEST_F(BadInput2DTest, DegenerateAndWideRangingPathsReachTheTessellatorSafely)
{
    // Three collinear paths touching at their ends.
    PolygonCollider2D& lines = PolygonWithPaths({
        {{0.00074787793f, 0.000150705338f}, {-9123.51172f, -1838.4845f}, {0, 0}},
        {{2.21848911e-21f, 4.47049116e-22f}, {13299.9453f, 2680.08032f}, {9.40576652e-18f, 1.89536174e-18f}},
        {{9.40576652e-18f, 1.89536174e-18f}, {13300.1475f, 2680.12109f}, {0, 0}},
    });
    EXPECT_TRUE(lines.GetFixtures().empty());

    // A pentagon twice over, and paths spanning forty orders of magnitude that touch themselves.
    const std::vector<Vector2f> pentagon = {{0, 1}, {0.95105654f, 0.309016973f}, {0.587785184f, -0.809017062f},
                                            {-0.587785363f, -0.809016943f}, {-0.95105648f, 0.309017122f}};
    PolygonCollider2D& wide = PolygonWithPaths({
        pentagon,
        pentagon,
        {{-137240.094f, 512.012207f}, {-102801.562f, 8.37067844e-21f}, {-411201.344f, -3.51864361e-29f},
         {5.04140484e-35f, -4.12977008e-30f}},
        {{-409808.188f, 1.0954398e-05f}, {5.98246149e-12f, -176312.688f}, {-514118.25f, -411206.25f},
         {2.52256467e-35f, -4.12979528e-30f}},
    });
    EXPECT_FALSE(wide.GetFixtures().empty());
    // A pentagon twice over is no area under the odd rule.
    PolygonCollider2D& twice = PolygonWithPaths({pentagon, pentagon});
    EXPECT_TRUE(twice.GetFixtures().empty());
}

TEST_F(BadInput2DTest, BodyPlacedNearTheFloatLimitsStandsAtTheOriginAndIgnoresSuchMoves)
{
    GameObject& floor = Create("floor", {"BoxCollider2D"});
    Get<BoxCollider2D>(floor).SetSize(Vector2f(50, 1));
    GameObject& far = Create("far", {}, Vector3f(0, -2.1e38f, 0));
    AddComponentByName(far, "Rigidbody2D", nullptr);
    AddComponentByName(far, "BoxCollider2D", nullptr);
    b2Body& body = *Get<Rigidbody2D>(far).GetBody();
    EXPECT_EQ(body.GetPosition(), b2Vec2(0, 0));

    TransformOf(far).SetPosition(Vector3f(0, 5, 0));
    EXPECT_EQ(body.GetPosition(), b2Vec2(0, 5));
    TransformOf(far).SetPosition(Vector3f(1e20f, 5, 0));
    EXPECT_EQ(body.GetPosition(), b2Vec2(0, 5));
    Step(3);
    EXPECT_TRUE(body.GetPosition().IsValid());

    // Shapes far from their body are refused as polygon paths are.
    GameObject& wideBox = Create("wide", {"BoxCollider2D"});
    TransformOf(wideBox).SetLocalScale(Vector3f(5e16f, 2e9f, 1));
    EXPECT_TRUE(Get<BoxCollider2D>(wideBox).GetFixtures().empty());
}

TEST_F(BadInput2DTest, AnchorsScaledOutOfRangeMakeNoJoint)
{
    GameObject& a = Create("a", {"Rigidbody2D", "BoxCollider2D"});
    DistanceJoint2D& joint = *static_cast<DistanceJoint2D*>(AddComponentByName(a, "DistanceJoint2D", nullptr));
    ASSERT_NE(joint.GetJoint(), nullptr);
    TransformOf(a).SetLocalScale(Vector3f(1e30f, 1, 1));
    joint.SetAnchor(Vector2f(1, 0));
    EXPECT_EQ(joint.GetJoint(), nullptr);
    joint.SetAnchor(Vector2f(NAN, 0));
    EXPECT_EQ(joint.GetAnchor(), Vector2f(0, 0));
}

TEST_F(BadInput2DTest, StoredPointCountsBeyondTheRemainingBytesSizeNothing)
{
    GameObject& gameObject = Create("stored", {"EdgeCollider2D", "PolygonCollider2D"});
    EdgeCollider2D& edge = Get<EdgeCollider2D>(gameObject);
    PolygonCollider2D& polygon = Get<PolygonCollider2D>(gameObject);
    struct Case
    {
        Collider2D* collider;
        int32_t count;
    };
    for (const Case& c : {Case{&edge, 0x7FFFFFFF}, Case{&edge, -1}, Case{&polygon, 0x10000000}, Case{&polygon, -5}})
    {
        std::vector<uint8_t> bytes = WriteObject2D(*c.collider);
        // The collider's own fields end with the material and trigger: 8 + 4 + 8 + 4 bytes.
        bytes.resize(24);
        const uint8_t* raw = reinterpret_cast<const uint8_t*>(&c.count);
        bytes.insert(bytes.end(), raw, raw + 4);
        EXPECT_FALSE(ReadObject2D(*c.collider, bytes));
        c.collider->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    EXPECT_TRUE(edge.GetPoints().empty());
    EXPECT_EQ(polygon.GetPaths().GetPathCount(), 0);
    EXPECT_TRUE(edge.GetFixtures().empty());
    EXPECT_TRUE(polygon.GetFixtures().empty());
}
}
