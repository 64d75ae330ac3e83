// The goal pointer line in the player: the clipped end and fade for a goal in and out of the main
// camera's view, and nothing without a goal.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Menus/GoalPointerLine.h"
#include "Game/Tests/GamePlayer.h"
#include "Runtime/Objects/TagManager.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

namespace goalpointerlineplayertests
{
using Game::GoalPointerLine;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

// Checks where the pointer line ends and how it fades, with a tagged goal placed inside or outside
// a perspective camera's view. SetUp builds the scene with the pointer inactive; StartPointer then
// sets the director reference, moves the goal and activates the pointer, so that it starts with
// both in place. The tests read its clipped end, gap and alpha after counted frames.
class GoalPointerLinePlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The camera sits 10 units in front of the plane z = 0 with a vertical field of view of 60
        // degrees; the view edge expected below follows from these two numbers.
        const std::string camera = R"({"name": "Main Camera", "fields": {"m_Tag": )" + std::to_string(kMainCameraTagValue) +
                                   R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
            {"class": "Camera", "fields": {"orthographic": false, "orthographic size": 5, "field of view": 60, "near clip plane": 0.3, "far clip plane": 1000}}]})";
        const std::string goal = R"({"name": "Goal", "fields": {"m_Tag": )" + std::to_string(gametest::TagValue(Game::kGoalTag)) +
                                 R"(}, "components": [{"class": "Transform"}]})";
        const std::string pointer = R"({"name": "Pointer", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "GoalPointerLine.script"}}}]})";
        const std::string scene = camera + "," + goal + R"(, {"name": "Holder", "components": [{"class": "Transform"}], "children": [)" + pointer + "]}";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"GoalPointerLine"}, scene)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    void TearDown() override
    {
        // Quitting comes before the log check, so exceptions thrown while the application shuts
        // down are counted too.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::SceneRefs::gameplayDirector = nullptr;
    }
    // The pointer starts with the goal at that point; with a director unless told otherwise.
    void StartPointer(Vector3 goalAt, bool withDirector = true)
    {
        if (withDirector)
            Game::SceneRefs::gameplayDirector = gametest::InactiveManager<Game::GameplayDirector>("Director");
        GameObject::Find(String::FromUtf8("Goal"))->get_transform()->set_position(goalAt);
        // GameObject::Find skips inactive objects, so the pointer is reached through its active
        // parent.
        Ref<GameObject> object = GameObject::Find(String::FromUtf8("Holder"))->get_transform()->Find(String::FromUtf8("Pointer"))->get_gameObject();
        pointer = object->GetComponent<GoalPointerLine>();
        object->SetActive(true);
        RunFrames(1);
    }
    Ref<GoalPointerLine> pointer;
};

TEST_F(GoalPointerLinePlayerTest, AGoalInViewGivesTheGoalMarkAsEndAndFadesTheLineWithinAFifthOfASecond)
{
    ASSERT_NO_FATAL_FAILURE(StartPointer(Vector3(2, 1, 0)));
    ASSERT_TRUE(pointer->goal);
    ASSERT_TRUE(pointer->line);
    const Vector3 d = Vector3::Normalize(Vector3(2, 1, 0));
    // The mark lies half a unit beyond the goal, seen from the origin: d is about (0.894, 0.447),
    // so the end is near (2.447, 1.224).
    const Vector3 mark = Vector3(2, 1, 0) + d * 0.5f;
    EXPECT_NEAR(pointer->clippedEnd.x, mark.x, 1e-4f);
    EXPECT_NEAR(pointer->clippedEnd.y, mark.y, 1e-4f);
    EXPECT_NEAR(pointer->gap, 0.0f, 1e-4f);
    pointer->alpha = 1;
    // Twelve frames of a sixtieth make 0.2 seconds, about 1/12 of alpha per frame. Rounding may
    // leave a tiny rest, which the next frame clamps to exactly 0.
    RunFrames(12);
    EXPECT_NEAR(pointer->alpha, 0.0f, 1e-5f);
    RunFrames(1);
    EXPECT_EQ(pointer->alpha, 0.0f);
}

TEST_F(GoalPointerLinePlayerTest, AGoalFarOutsideFadesTheLineInAtTheViewEdge)
{
    ASSERT_NO_FATAL_FAILURE(StartPointer(Vector3(40, 0, 5)));
    // Half the view height at depth 10 is 10 * tan(30°), about 5.77. The goal itself is at depth
    // 15, so the line is clipped in the plane z = 0, not at the goal's depth.
    const float halfHeight = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * ZelvoEngine::Screen::get_width() / ZelvoEngine::Screen::get_height();
    EXPECT_NEAR(pointer->clippedEnd.x, halfWidth, 1e-3f);
    EXPECT_NEAR(pointer->clippedEnd.y, 0.0f, 1e-3f);
    EXPECT_GT(pointer->gap, 1.0f);
    RunFrames(12);
    EXPECT_EQ(pointer->alpha, 1.0f);
}

TEST_F(GoalPointerLinePlayerTest, WithoutADirectorThereIsNoGoalAndNothingRuns)
{
    ASSERT_NO_FATAL_FAILURE(StartPointer(Vector3(40, 0, 0), false));
    // The tagged goal object does exist in the scene; without a director the pointer still takes
    // no goal, and alpha and gap keep their zeros.
    EXPECT_FALSE(pointer->goal);
    RunFrames(3);
    EXPECT_EQ(pointer->alpha, 0.0f);
    EXPECT_EQ(pointer->gap, 0.0f);
}
}  // namespace goalpointerlineplayertests
