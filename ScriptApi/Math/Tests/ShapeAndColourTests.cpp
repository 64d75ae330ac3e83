/*
 * Covers the shape and colour types through their visible results: edges and containment of Rect,
 * growth and overlap of Bounds, ray and plane distances, and conversion between float and byte
 * colours. Inputs are picked so that the expected numbers can be worked out by hand. Each type is
 * also checked for how its operators and its boxed Equals differ, above all on NaN and on tiny
 * differences.
 */
#include <gtest/gtest.h>

#include "ScriptApi/Math/Tests/MathTestValues.h"

#include <bit>
#include <cmath>
#include <limits>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Plane.h"
#include "ScriptApi/Math/Rect.h"

using namespace ZelvoEngine;
using mathtest::kNaN;


TEST(RectTest, ContainsIsHalfOpen) {
    Rect r(0, 0, 10, 10);
    struct Case { Vector2 point; bool inside; };
    // The NaN row is outside because each comparison with NaN is false.
    const Case cases[] = {
        {{0, 0}, true}, {{10, 5}, false}, {{5, 10}, false}, {{9.99f, 9.99f}, true}, {{-0.01f, 5}, false}, {{kNaN, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
        // A z of 99 must not change the answer.
        EXPECT_EQ(r.Contains(Vector3(c.point.x, c.point.y, 99)), c.inside);
    }
    // The test would need x >= 10 and x < 10 - 10 = 0 at once, which no point meets.
    EXPECT_FALSE(Rect(10, 0, -10, 10).Contains(Vector2(5, 5)));  // negative width holds nothing
}

TEST(RectTest, EdgeSettersKeepTheOppositeEdge) {
    Rect r(0, 0, 10, 10);
    r.set_xMin(4);
    EXPECT_EQ(r.x, 4);
    // The right edge stays at 10, so the width is (10 + 0) - 4 = 6. The setter has to compute the
    // size before it moves x.
    EXPECT_EQ(r.width, 6);
    Rect s(0, 0, 10, 10);
    s.set_xMax(4);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.width, 4);
    Rect t(2, 2, 10, 10);
    t.set_yMin(5);
    EXPECT_EQ(t.y, 5);
    // The top edge is 2 + 10 = 12, and 12 - 5 = 7; moving that edge to 8 then leaves 8 - 5 = 3.
    EXPECT_EQ(t.height, 7);
    t.set_yMax(8);
    EXPECT_EQ(t.height, 3);
    Rect m = Rect::FromMinMax(1, 2, 4, 8);
    EXPECT_TRUE(m == Rect(1, 2, 3, 6));
    EXPECT_EQ(Rect(1, 2, 4, 6).get_center().x, 3);
    EXPECT_EQ(Rect(1, 2, 4, 6).get_center().y, 5);
}

TEST(RectTest, ComparisonIsExactAndHashOrdersTheFields) {
    EXPECT_TRUE(Rect(1, 2, 3, 4) == Rect(1, 2, 3, 4));
    EXPECT_FALSE(Rect(1, 2, 3, 4) == Rect(1, 2, 3, 4.000001f));
    EXPECT_FALSE(Rect(kNaN, 0, 0, 0) == Rect(kNaN, 0, 0, 0));
    EXPECT_TRUE(Rect(kNaN, 0, 0, 0) != Rect(kNaN, 0, 0, 0));
    // Boxed equality accepts NaN against NaN, unlike the operators above, so a value with NaN can
    // still be found by its own box.
    EXPECT_TRUE(Rect(kNaN, 0, 0, 0).Equals(managed::Box(Rect(kNaN, 0, 0, 0)).Get()));
    // x ^ (width << 2) ^ (y >> 2) ^ (height >> 1); 4 = 0x40800000, 1 = 0x3F800000.
    EXPECT_EQ(Rect(0, 4, 0, 0).GetHashCode(), 0x10200000);
    // 0x3F800000 shifted left by 2 drops its top bits and becomes 0xFE000000, a negative hash.
    EXPECT_EQ(Rect(0, 0, 1, 0).GetHashCode(), static_cast<int32_t>(0xFE000000u));
    EXPECT_EQ(Rect(0, 0, 0, 4).GetHashCode(), 0x20400000);
}

TEST(BoundsTest, EncapsulateExpandAndIntersect) {
    Bounds b(Vector3(0, 0, 0), Vector3(2, 2, 2));
    // The box reached from -1 to 1 on x and now has to reach 3: the centre moves to 1 and the
    // extent becomes 2. The other axes already hold the point.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.center.x, 1);
    EXPECT_EQ(b.center.y, 0);
    EXPECT_EQ(b.extents.x, 2);
    EXPECT_EQ(b.extents.y, 1);
    EXPECT_EQ(b.extents.z, 1);

    Bounds grown(Vector3(0, 0, 0), Vector3(2, 2, 2));
    // On y the two boxes cover -1 to 1 and 4 to 6, so the union also takes in the gap between
    // them.
    grown.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(2, 2, 2)));
    EXPECT_EQ(grown.get_min().y, -1);
    EXPECT_EQ(grown.get_max().y, 6);
    // The amount is added to the full size, so each extent grows by half of it: y goes from 3.5 to
    // 4, and the next call with 2 takes it to 5.
    grown.Expand(1);
    EXPECT_EQ(grown.extents.x, 1.5f);
    grown.Expand(Vector3(0, 2, 0));
    EXPECT_EQ(grown.extents.y, 5);

    Bounds unit(Vector3(0.5f, 0.5f, 0.5f), Vector3(1, 1, 1));
    Bounds touching(Vector3(1.5f, 0.5f, 0.5f), Vector3(1, 1, 1));
    Bounds apart(Vector3(2.5f, 0.5f, 0.5f), Vector3(1, 1, 1));
    // These boxes share only the face at x = 1, and that counts as an overlap.
    EXPECT_TRUE(unit.Intersects(touching));
    EXPECT_FALSE(unit.Intersects(apart));
    EXPECT_FALSE(unit.Intersects(Bounds(Vector3(kNaN, 0, 0), Vector3(1, 1, 1))));

    Bounds setMin(Vector3(0, 0, 0), Vector3(2, 2, 2));
    // The maximum stays at 1, so x now spans -3 to 1, with centre -1 and extent 2.
    setMin.set_min(Vector3(-3, -1, -1));
    EXPECT_EQ(setMin.center.x, -1);
    EXPECT_EQ(setMin.extents.x, 2);
}

TEST(BoundsTest, ComparisonHashAndText) {
    Bounds a(Vector3(1, 2, 3), Vector3(2, 2, 2));
    Bounds b(Vector3(1, 2, 3.000001f), Vector3(2, 2, 2));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    // The operators forgive a difference of about 1e-6 in the centre, but Equals does not.
    EXPECT_FALSE(a.Equals(managed::Box(b).Get()));
    EXPECT_TRUE(a.Equals(managed::Box(a).Get()));
    // The shift is done on an unsigned value so that the bits pushed out at the top are simply
    // dropped.
    EXPECT_EQ(a.GetHashCode(), Vector3(1, 2, 3).GetHashCode() ^ static_cast<int32_t>(static_cast<uint32_t>(Vector3(1, 1, 1).GetHashCode()) << 2));
    EXPECT_EQ(a.ToString()->ToUtf8(), "center (1.0, 2.0, 3.0), extents (1.0, 1.0, 1.0)");
    EXPECT_EQ(a.ToString(managed::String::FromUtf8("F2"))->ToUtf8(), "center (1.00, 2.00, 3.00), extents (1.00, 1.00, 1.00)");
}

TEST(RayAndPlaneTest, RaysNormaliseAndPlanesAnswerRaycasts) {
    // A zero direction cannot be given length 1 and stays zero, so GetPoint returns the origin at
    // any distance.
    ZelvoEngine::Ray still(Vector3(1, 2, 3), Vector3(0, 0, 0));
    EXPECT_EQ(still.get_direction().x, 0);
    EXPECT_EQ(still.GetPoint(100).z, 3);
    ZelvoEngine::Ray forward(Vector3(0, 0, 0), Vector3(0, 0, 4));
    EXPECT_EQ(forward.get_direction().z, 1);
    EXPECT_EQ(forward.GetPoint(2.5f).z, 2.5f);

    Plane ahead(Vector3(0, 0, -1), Vector3(0, 0, 5));
    float enter = -1;
    EXPECT_TRUE(ahead.Raycast(forward, enter));
    EXPECT_EQ(enter, 5);
    Plane parallel(Vector3(1, 0, 0), Vector3(3, 0, 0));
    // Reset to -1 so that the 0 checked below must have been written by the failed call.
    enter = -1;
    EXPECT_FALSE(parallel.Raycast(forward, enter));
    EXPECT_EQ(enter, 0);
    Plane behind(Vector3(0, 0, -1), Vector3(0, 0, -2));
    EXPECT_FALSE(behind.Raycast(forward, enter));
    // A plane behind the ray counts as a miss, yet the signed distance is still handed back.
    EXPECT_EQ(enter, -2);
    // The distance uses the normal as passed: a normal of length 2 puts the plane at half the point's depth.
    Plane longNormal(Vector3(0, 0, -2), Vector3(0, 0, 5));
    EXPECT_EQ(longNormal.get_distance(), 10);
    EXPECT_EQ(longNormal.get_normal().z, -1);
}

TEST(ColourTest, Color32ConversionsTruncateAndRoundTrip) {
    Color32 c = Color(0.5f, 1.2f, -0.1f, 0.999f);
    // 0.5 * 255 = 127.5 is cut to 127, and 0.999 * 255 = 254.7 to 254. Values outside 0 to 1 are
    // clamped first.
    EXPECT_EQ(c.r, 127);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 254);
    Color32 fromNaN = Color(kNaN, 1, 1, 1);
    EXPECT_EQ(fromNaN.r, 0);
    Color back = Color32(255, 0, 128, 255);
    EXPECT_EQ(back.r, 1);
    EXPECT_EQ(back.g, 0);
    EXPECT_EQ(back.b, 0.501960814f);
    EXPECT_EQ(back.a, 1);
    // Because the way back truncates, a product just below the whole number would lose one step.
    // All 256 byte values are tried, and the first failure ends the test.
    for (int value = 0; value < 256; ++value) {
        auto byte = static_cast<uint8_t>(value);
        Color32 roundTrip = static_cast<Color>(Color32(byte, byte, byte, byte));
        ASSERT_EQ(roundTrip.r, byte);
    }
}

TEST(ColourTest, ConstantsLerpAndHash) {
    // This yellow is not pure: green is 235 / 255 and blue is 4 / 255.
    EXPECT_EQ(Color::get_yellow().g, 0.921568632f);
    EXPECT_EQ(Color::get_yellow().b, 0.0156862754f);
    Color grey = Color::Lerp(Color::get_black(), Color::get_white(), 0.5f);
    EXPECT_EQ(grey.r, 0.5f);
    EXPECT_EQ(grey.a, 1);
    Color clamped = Color::Lerp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 3);
    // The factor 3 is clamped to 1, so Lerp stops at the second colour.
    EXPECT_EQ(clamped.a, 1);
    Color scaled = Color(0.5f, 0.5f, 0.5f, 0.5f) * 2;
    // Scaling a colour includes its alpha: 0.5 * 2 = 1.
    EXPECT_EQ(scaled.a, 1);
    EXPECT_EQ(Color(1, 2, 3, 4).GetHashCode(), Vector4(1, 2, 3, 4).GetHashCode());
    EXPECT_EQ(Color(1, 2, 3).a, 1);
    Vector4 asVector = Color(1, 2, 3, 4);
    EXPECT_EQ(asVector.w, 4);
    EXPECT_TRUE(Color(1, kNaN, 0, 0).Equals(managed::Box(Color(1, kNaN, 0, 0)).Get()));
}
