// The camera fly-over path in the player: the prepared way points, the flight through them in
// segments of equal time, early arrival, a path too short to fly, and the start snap.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Game/Framework/GameTags.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/CameraFlyPath.h"
#include "Game/Utility/FlyPathStartSnap.h"
#include "Game/Utility/InputRouter.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

namespace cameraflypathplayertests
{
using Game::CameraFlyPath;
using Game::CameraPathPoint;
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// Builds a small scene holding a scripted camera path, flies a camera along it frame by frame and
// checks where and when each segment ends. Points turns x, y, size triples into the path's JSON,
// StartWith puts that into a level and starts the player, and the tests then call Advance with a
// camera position and size of their own, which Advance changes in place. Each Advance follows one
// run frame, so a count of calls is a count of frames. StartWith has to come first, as it fills in
// `path`. The input router's static fields are shared by the whole process, so the fixture resets
// them when it goes.
std::string Points(const std::vector<std::array<float, 3>>& points)
{
    // An empty list gives "points": [], and the fragment has no trailing comma, so callers append
    // further fields starting with their own ", ".
    std::string text = R"("points": [)";
    for (size_t i = 0; i < points.size(); ++i)
        text += (i ? ", " : "") + std::string(R"({"position": {"x": )") + std::to_string(points[i][0]) + R"(, "y": )" +
                std::to_string(points[i][1]) + R"(}, "size": )" + std::to_string(points[i][2]) + "}";
    return text + "]";
}

// Fixture for the flights that need a running player; the easing and curve checks use static
// functions and do without it.
class CameraFlyPathPlayerTest : public gametest::GamePlayerTest
{
protected:
    // Both fields are static and would outlive the test: a block count left at 1 would still block
    // input for whichever test runs next, and the instance would still refer to a router of a
    // player that is gone.
    ~CameraFlyPathPlayerTest() override
    {
        Game::InputRouter::blockCount = 0;
        Game::InputRouter::instance = nullptr;
    }

    // With `router` the scene has an input router and the interface camera it picks through;
    // without, input is blocked and reads as no touch.
    void StartWith(const std::string& pathFields, const std::string& snap = "", bool router = false)
    {
        // Any text that is not empty adds the snap component to the path's own object; what the
        // text says is not used.
        const std::string components =
            snap.empty() ? "" : R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "FlyPathStartSnap.script"}}})";
        std::string level = gametest::ScriptObject("Path", "CameraFlyPath", pathFields, components);
        if (router)
            level += "," + gametest::ScriptObject("Router", "InputRouter") +
                     R"(, {"name": "Interface Camera", "fields": {"m_Tag": )" +
                     std::to_string(gametest::TagValue(Game::kInterfaceCameraTag)) +
                     R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
                        {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 5,
                         "near clip plane": 0.3, "far clip plane": 1000}}]})";
        // A fatal assertion leaves just the function it stands in, so the callers wrap StartWith
        // in ASSERT_NO_FATAL_FAILURE too; otherwise they would go on with an empty `path`.
        ASSERT_NO_FATAL_FAILURE(
            Compile(gametest::GameDescription({"CameraFlyPath", "FlyPathStartSnap", "InputRouter"}, level)));
        // Set before Start, so that the first frame already runs with input blocked or open as the
        // test wants it.
        Game::InputRouter::blockCount = router ? 0 : 1;
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // Looked up after one frame has run, because the tests read the points as start-up left
        // them.
        path = Find<CameraFlyPath>("Path");
        ASSERT_TRUE(path);
    }

    // Empty until StartWith has found the path in the running scene.
    Ref<CameraFlyPath> path;
};
}  // namespace cameraflypathplayertests

using namespace cameraflypathplayertests;

// The easings must give 0 at 0 and 1 at 1, or the camera would jump where two segments meet. The
// value 9 names no easing and stands for bad data in a level.
TEST(CameraFlyPathCurveTest, EasingsAndTheCurveMeetTheirEnds)
{
    using Game::CameraEasing;
    for (CameraEasing easing : {CameraEasing::Linear, CameraEasing::EaseIn, CameraEasing::EaseOut,
                                CameraEasing::EaseInOut, static_cast<CameraEasing>(9)})
    {
        EXPECT_FLOAT_EQ(CameraFlyPath::Ease(easing, 0), 0) << static_cast<int>(easing);
        EXPECT_FLOAT_EQ(CameraFlyPath::Ease(easing, 1), 1) << static_cast<int>(easing);
    }
    // The four values are those of a quadratic: 0.5 squared is 0.25, its mirror 1 - 0.25 is 0.75,
    // and the two-sided easing gives 2 * 0.25 * 0.25 = 0.125 and 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(CameraFlyPath::Ease(CameraEasing::EaseIn, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(CameraFlyPath::Ease(CameraEasing::EaseOut, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(CameraFlyPath::Ease(CameraEasing::EaseInOut, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(CameraFlyPath::Ease(CameraEasing::EaseInOut, 0.75f), 0.875f);
    EXPECT_FLOAT_EQ(CameraFlyPath::Ease(static_cast<CameraEasing>(9), 0.3f), 0.3f) << "unknown: linear";
    // The curve runs between the two middle values, so t = 0 gives the second argument and t = 1
    // the third; the outer two just bend it. This is why a path needs an extra point at each end.
    EXPECT_FLOAT_EQ(CameraFlyPath::CatmullRom(1, 2, 7, 3, 0), 2);
    EXPECT_FLOAT_EQ(CameraFlyPath::CatmullRom(1, 2, 7, 3, 1), 7);
    EXPECT_FLOAT_EQ(CameraFlyPath::CatmullRom(0, 1, 2, 3, 0.5f), 1.5f) << "evenly spaced points: a line";
}

// Three points make two segments, so a duration of 2 gives each one second, or about 60 calls.
// After preparation the points stand at x = 0, 0, 10, 20, 20, and segment n starts at item n:
// segment 1 flies from item 1 to item 2, segment 2 from item 2 to item 3.
TEST_F(CameraFlyPathPlayerTest, ThreePointsFlyTwoEqualSegmentsThroughEveryPoint)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(Points({{0, 0, 5}, {10, 0, 9}, {20, 0, 7}}) + R"(, "duration": 2)"));
    ASSERT_EQ(path->points->get_Count(), 5) << "the ends repeated";
    // Compares addresses, not values: the end points are repeated by reference, so a change to the
    // first point shows in both places.
    EXPECT_EQ(path->points->get_Item(0).Get(), path->points->get_Item(1).Get());
    EXPECT_EQ(path->points->get_Item(3).Get(), path->points->get_Item(4).Get()) << "the same object at both ends";

    Vector3 camera(0, 0, -15);
    float size = 5;
    int calls = 0;
    int segmentTwoAt = 0;
    // The limit of 400 is far above the 122 calls allowed below, so a flight that gets stuck fails
    // the assertion after the loop and does not hang the test.
    while (!path->IsFinished() && calls < 400)
    {
        RunFrames(1);
        // Read before Advance, because the change from 1 to 2 happens inside that call and the
        // position must be checked in the same step.
        const int32_t before = path->segment;
        path->Advance(camera, size);
        ++calls;
        if (before == 1 && path->segment == 2)
        {
            segmentTwoAt = calls;
            EXPECT_FLOAT_EQ(camera.x, 10) << "a new segment starts exactly on its point";
            EXPECT_FLOAT_EQ(size, 9);
        }
    }
    ASSERT_TRUE(path->IsFinished());
    EXPECT_EQ(camera.z, -15) << "only x and y move";
    // 60 frames a second, one second a segment; each ends a little early within 0.5 of its end.
    EXPECT_GT(segmentTwoAt, 50);
    // 61 leaves one call over the 60 frames of a second, and the 122 below is twice that.
    EXPECT_LE(segmentTwoAt, 61);
    EXPECT_GT(calls, 2 * 50);
    EXPECT_LE(calls, 122);
    // The last segment may also end up to 0.5 early, and no later segment puts the camera exactly
    // on its start, so the final place is checked with that tolerance.
    EXPECT_NEAR(camera.x, 20, 0.5f);
    const Vector3 last = camera;
    path->Advance(camera, size);
    EXPECT_EQ(camera, last) << "a finished flight moves nothing";
}

// With four points and a duration of 30 each segment lasts ten seconds, so the one frame before
// each Advance cannot end a segment by time; a change of segment here comes from nearness alone.
TEST_F(CameraFlyPathPlayerTest, ASegmentEndsAtOnceWhenTheCameraIsAlreadyAtItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(Points({{0, 0, 5}, {10, 0, 9}, {20, 0, 7}, {30, 0, 7}}) + R"(, "duration": 30)"));
    // The second point is (10, 0) with size 9. The camera is 0.3 and 0.2 away, about 0.36 in a
    // straight line, and the size is 0.4 away, so both are within 0.5.
    Vector3 camera(10.3f, 0.2f, 0);
    float size = 9.4f;
    RunFrames(1);
    path->Advance(camera, size);
    EXPECT_EQ(path->segment, 2) << "within 0.5 in place and size";
    EXPECT_FLOAT_EQ(camera.x, 10);
    // Now the place is only 0.3 from the end at (20, 0), but the size 6.4 is 0.6 from 7. Nearness
    // in place is not enough by itself, so the segment stays 2.
    camera = Vector3(20.3f, 0, 0);
    size = 6.4f;
    RunFrames(1);
    path->Advance(camera, size);
    EXPECT_EQ(path->segment, 2) << "the size is 0.6 away";
}

// Two points are too few to fly: the list keeps its two entries, the first Advance finishes the
// flight, and camera and size stay as they were passed in. The snap works on the path object's own
// transform and does not depend on the flight.
TEST_F(CameraFlyPathPlayerTest, APathOfTwoPointsIsFinishedAtOnceAndTheSnapTakesTheFirstPoint)
{
    ASSERT_NO_FATAL_FAILURE(StartWith(Points({{4, 6, 5}, {10, 0, 9}}) + R"(, "duration": 2)", "snap"));
    EXPECT_EQ(path->points->get_Count(), 2) << "not prepared";
    Vector3 camera(1, 2, 3);
    float size = 4;
    path->Advance(camera, size);
    EXPECT_TRUE(path->IsFinished());
    EXPECT_EQ(camera, Vector3(1, 2, 3));
    EXPECT_EQ(size, 4);
    const Vector3 snapped = path->get_transform()->get_position();
    EXPECT_EQ(snapped.x, 4);
    EXPECT_EQ(snapped.y, 6);
}

// Four points 100 apart over 3 seconds give one second a segment, and the equal sizes leave the
// place alone to decide an early arrival.
TEST_F(CameraFlyPathPlayerTest, ATouchMakesTheRestOfTheFlightSixTimesFasterOnce)
{
    ASSERT_NO_FATAL_FAILURE(
        StartWith(Points({{0, 0, 5}, {100, 0, 5}, {200, 0, 5}, {300, 0, 5}}) + R"(, "duration": 3)", "", true));
    Vector3 camera(0, 0, -15);
    float size = 5;
    int calls = 0;
    // Captures by reference, so position, size and count carry over from one stretch to the next.
    // It stops as soon as the flight is finished, which makes advance(400) mean "to the end" and
    // keeps `calls` exact.
    auto advance = [&](int frames) {
        for (int i = 0; i < frames && !path->IsFinished(); ++i)
        {
            RunFrames(1);
            path->Advance(camera, size);
            ++calls;
        }
    };
    advance(30);
    EXPECT_EQ(path->speedFactor, 1);
    EXPECT_EQ(path->segment, 1) << "half of the first second";
    gametest::GamePlayerTest::Inject({gametest::Contact(1, 0, 50, 50)});
    advance(1);
    EXPECT_EQ(path->speedFactor, 6) << "a press that began this frame";
    gametest::GamePlayerTest::Inject({gametest::Contact(1, 3, 50, 50)});
    advance(5);
    gametest::GamePlayerTest::Inject({gametest::Contact(2, 0, 60, 60)});
    advance(1);
    EXPECT_EQ(path->speedFactor, 6) << "a second touch changes nothing more";
    gametest::GamePlayerTest::Inject({gametest::Contact(2, 3, 60, 60)});
    advance(400);
    ASSERT_TRUE(path->IsFinished());
    // 30 frames at the normal pace, then the remaining 150 six times faster: about 55 calls.
    EXPECT_GT(calls, 45);
    // Without the speed-up the flight would take about 180 calls. If the second touch multiplied
    // the factor again, to 36, the 114 frames then left would take about 4 calls and the total
    // would be near 40, below the lower bound.
    EXPECT_LT(calls, 62);
}
