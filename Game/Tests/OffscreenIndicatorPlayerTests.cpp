// The off-screen target indicators in the player: one indicator per target at start-up (with the
// identity for its default rotation), hidden while the target is in view, at the view's edge in
// its direction otherwise, its art and ring, and retired for good when its target goes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Framework/GameTags.h"
#include "Game/Framework/IndicatorTarget.h"
#include "Game/Menus/OffscreenIndicator.h"
#include "Game/Menus/OffscreenIndicatorManager.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/NamedListLookup.h"
#include "Runtime/Objects/TagManager.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

namespace offscreenindicatorplayertests
{
using Game::IndicatorTarget;
using Game::OffscreenIndicator;
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

// Builds a scene with an orthographic camera, three targets and a manager, and checks the
// indicator the manager makes for each target. One target is in view, one lies above the view and
// one to its right, so hidden and edge positions both occur at start-up. The tests find an
// indicator through the name of its target, then move, finish or destroy targets, run frames, and
// read the indicator's active flag, position and selected art. Expected positions follow from the
// camera size, the edge offset and the screen's aspect ratio.
managed::Ref<managed::String> S(const std::string& text) { return managed::String::FromUtf8(text); }

// The world camera: orthographic, half height 5, at (0, 0).
constexpr float kHalfHeight = 5;

// The kind and the art switch decide which art the indicator selects. The ring value is the same
// for all targets and lies above 1 on purpose: the last test expects it to come out as a fraction
// of 1.
std::string Target(const char* name, float x, float y, int kind, bool artSwitch)
{
    return std::string(R"({"name": ")") + name + R"(", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(, 0]}},
        {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "IndicatorTarget.script"}, "kind": )" + std::to_string(kind) +
           R"(, "artSwitch": )" + (artSwitch ? "true" : "false") + R"(, "ringValue": 2.5}}]})";
}

class OffscreenIndicatorPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The camera stands at z -10, so targets at z 0 are 10 units away, between the near and
        // far planes.
        const std::string camera = R"({"name": "Camera", "fields": {"m_Tag": )" + std::to_string(gametest::TagValue(Game::kWorldCameraTag)) +
                                   R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
            {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 5, "near clip plane": 0.3, "far clip plane": 100}}]})";
        // Arrow has to stay the first child, because a test reads it with GetChild(0). The lookups
        // refer to their entries by id, while the tests compare object names: "goalA" is the
        // object named "Goal_a". The edge offset of -1 pulls the indicator inwards from the edge.
        const std::string prefab = R"({"name": "Indicator", "id": "indicatorPrefab", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "NamedListLookup.script"}, "entries": [{"ref": "goalA"}, {"ref": "itemB"}]}},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "OffscreenIndicator.script"}, "edgeOffset": -1}}],
            "children": [{"name": "Arrow", "components": [{"class": "Transform"}]},
                         {"name": "Ring", "components": [{"class": "Transform"}, {"class": "LineRenderer"}]},
                         {"name": "Badge", "components": [{"class": "Transform"},
                             {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "NamedListLookup.script"}, "entries": [{"ref": "badgeA"}, {"ref": "badgeB"}]}}],
                          "children": [{"name": "BadgeA", "id": "badgeA", "components": [{"class": "Transform"}]},
                                       {"name": "BadgeB", "id": "badgeB", "components": [{"class": "Transform"}]}]},
                         {"name": "Goal_a", "id": "goalA", "components": [{"class": "Transform"}]},
                         {"name": "Item_b", "id": "itemB", "components": [{"class": "Transform"}]}]})";
        // The Leftover child is there to be removed: the manager must end up with its indicators
        // as its only children.
        const std::string manager = R"({"name": "Indicators", "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "OffscreenIndicatorManager.script"}, "indicatorPrefab": {"ref": "indicatorPrefab"}}}],
            "children": [{"name": "Leftover", "components": [{"class": "Transform"}]}]})";
        // In view, straight above the view, and to the right.
        const std::string scene = camera + "," + Target("Inside", 1, 1, 0, true) + "," + Target("Above", 0, 30, 0, true) + "," +
                                  Target("Right", 40, 0, 1, false) + "," + manager;
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"IndicatorTarget", "NamedListLookup", "OffscreenIndicator", "OffscreenIndicatorManager"}, scene, {}, "", prefab)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(2);
        manager_ = Find<Game::OffscreenIndicatorManager>("Indicators");
        ASSERT_TRUE(manager_);
        ASSERT_EQ(manager_->indicators->GetLength(), 3);
    }
    void TearDown() override
    {
        // Quitting comes before the count, so exceptions logged during shutdown fail the test too.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }
    // The indicator of the target of that name.
    Ref<OffscreenIndicator> IndicatorOf(const char* name)
    {
        // Empty slots and indicators without a target are skipped. An indicator whose target is
        // gone can no longer be found this way, so a test that removes a target has to take the
        // reference beforehand.
        for (int32_t i = 0; i < manager_->indicators->GetLength(); ++i)
            if (Ref<OffscreenIndicator> indicator = manager_->indicators->Data()[i];
                indicator && indicator->target && indicator->target->get_gameObject()->get_name()->ToUtf8() == name)
                return indicator;
        return nullptr;
    }
    Ref<IndicatorTarget> TargetNamed(const char* name) { return GameObject::Find(S(name))->GetComponent<IndicatorTarget>(); }
    // The casts make this a floating-point division; whole numbers would lose the fraction.
    float Aspect() { return float(ZelvoEngine::Screen::get_width()) / float(ZelvoEngine::Screen::get_height()); }

    Ref<Game::OffscreenIndicatorManager> manager_;
};

TEST_F(OffscreenIndicatorPlayerTest, EachTargetGetsAnIndicatorUnderTheManagerTurnedByTheIdentity)
{
    Ref<ZelvoEngine::Transform> own = manager_->get_transform();
    // One child per target; a fourth would be the leftover.
    EXPECT_EQ(own->get_childCount(), 3) << "the leftover child is gone";
    for (const char* name : {"Inside", "Above", "Right"})
    {
        Ref<OffscreenIndicator> indicator = IndicatorOf(name);
        ASSERT_TRUE(indicator) << name;
        EXPECT_EQ(indicator->get_transform()->get_parent(), own);
        // Made with a rotation of four zero components: the identity, not NaN.
        const ZelvoEngine::Quaternion rotation = indicator->get_transform()->get_rotation();
        // Compared exactly, with no tolerance. NaN is unequal to everything, so it would fail here
        // as well.
        EXPECT_EQ(rotation.w, 1.0f) << name;
        EXPECT_EQ(rotation.x + rotation.y + rotation.z, 0.0f) << name;
    }
    EXPECT_LT(IndicatorOf("Inside")->get_transform()->get_position().z, -97.0f);

    // A target made later gets none.
    GameObject::Create(S("Late"))->AddComponent<IndicatorTarget>();
    // Gives the manager a frame in which it could react to the new target; the array must keep its
    // length.
    RunFrames(1);
    EXPECT_EQ(manager_->indicators->GetLength(), 3);
}

TEST_F(OffscreenIndicatorPlayerTest, TargetsInViewHideTheirIndicatorAndTheOthersSitAtTheEdgeTowardsThem)
{
    EXPECT_FALSE(IndicatorOf("Inside")->get_gameObject()->get_activeSelf());

    // Straight above the camera: the top edge, half height 10 less the edge offset of 1; the arrow
    // turns its up axis to +y.
    Ref<OffscreenIndicator> above = IndicatorOf("Above");
    ASSERT_TRUE(above->get_gameObject()->get_activeSelf());
    // The indicators' own view is twice as high as the world camera's. A target leaves the view at
    // y 5, but its indicator is placed against an edge at y 10.
    EXPECT_FLOAT_EQ(above->halfHeight, 10.0f);
    EXPECT_FLOAT_EQ(above->halfWidth, 10.0f * Aspect());
    const Vector3 top = above->get_transform()->get_position();
    EXPECT_NEAR(top.x, 0.0f, 1e-5f);
    // The edge at 10 and the offset of -1 give 9, however far above the view the target is.
    EXPECT_NEAR(top.y, 9.0f, 1e-5f);
    EXPECT_NEAR(above->get_transform()->GetChild(0)->get_up().y, 1.0f, 1e-5f);

    // Right of it: the right edge.
    const Vector3 right = IndicatorOf("Right")->get_transform()->get_position();
    // The same rule sideways: with an aspect ratio of 1.5 the edge is at 15 and the indicator at
    // 14.
    EXPECT_NEAR(right.x, 10.0f * Aspect() - 1, 1e-4f);
    EXPECT_NEAR(right.y, 0.0f, 1e-5f);

    // The art by kind and switch: the goal's first set, the item's second.
    EXPECT_EQ(above->badge->get_Selected()->get_name()->ToUtf8(), OffscreenIndicator::kBadgeA);
    // Above has kind 0 with the switch on, Right has kind 1 with it off, so the two targets cover
    // both entries of the icon lookup.
    EXPECT_EQ(above->icon->get_Selected()->get_name()->ToUtf8(), "Goal_a");
    EXPECT_EQ(IndicatorOf("Right")->icon->get_Selected()->get_name()->ToUtf8(), "Item_b");

    // Exactly on the view's top edge counts as outside; just inside, in view.
    Ref<IndicatorTarget> inside = TargetNamed("Inside");
    // The camera is centred on y 0 with a half height of 5, so this puts the target exactly on the
    // border.
    inside->get_transform()->set_position(Vector3(0, kHalfHeight, 0));
    // The visibility test reads the target's position directly and needs no frame; the active flag
    // checked next changes only once a frame has run.
    EXPECT_FALSE(IndicatorOf("Inside")->IsTargetVisible());
    RunFrames(1);
    EXPECT_TRUE(IndicatorOf("Inside")->get_gameObject()->get_activeSelf());
    inside->get_transform()->set_position(Vector3(0, kHalfHeight - 0.01f, 0));
    RunFrames(1);
    EXPECT_FALSE(IndicatorOf("Inside")->get_gameObject()->get_activeSelf());
}

TEST_F(OffscreenIndicatorPlayerTest, GoneFinishedOrFallenTargetsRetireTheirIndicatorsForGood)
{
    // Taken before anything changes, because IndicatorOf searches by target and could not find the
    // one whose target is destroyed.
    Ref<OffscreenIndicator> above = IndicatorOf("Above"), right = IndicatorOf("Right"), inside = IndicatorOf("Inside");
    // Each target goes a different way: Above falls, Right is destroyed and Inside is marked
    // finished.
    TargetNamed("Above")->get_transform()->set_position(Vector3(0, -20.5f, 0));
    ZelvoEngine::Object::Destroy(GameObject::Find(S("Right")).Get());
    TargetNamed("Inside")->finished = true;
    // Moved out of view so that visibility cannot be the reason its indicator is hidden.
    TargetNamed("Inside")->get_transform()->set_position(Vector3(30, 0, 0));
    RunFrames(2);
    for (const Ref<OffscreenIndicator>& indicator : {above, right, inside})
    {
        // Being inactive is not enough, since an indicator is also inactive while its target is in
        // view; the flag tells the two apart.
        EXPECT_TRUE(indicator->retired);
        EXPECT_FALSE(indicator->get_gameObject()->get_activeSelf());
    }
    // Back up and unfinished, they stay retired.
    TargetNamed("Above")->get_transform()->set_position(Vector3(0, 30, 0));
    // Both targets are now outside the view, where an indicator that was not retired would be
    // shown again.
    TargetNamed("Inside")->finished = false;
    RunFrames(2);
    EXPECT_FALSE(above->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(inside->get_gameObject()->get_activeSelf());
}

TEST_F(OffscreenIndicatorPlayerTest, TheRingHasOneVertexPerFiveDegreesOfItsArcPlusOne)
{
    // A fraction of 0.3 is an arc of 108 degrees; 108 / 5 = 21.6 gives 21 whole steps, plus one is
    // 22 vertices. Anything above 1 counts as the full circle, 72 + 1 = 73, and zero, negative and
    // NaN leave a single vertex. The value 1e30 checks that the limit applies before the number
    // becomes an integer it would not fit.
    const std::pair<float, int32_t> cases[] = {
        {0.0f, 1}, {-2.0f, 1}, {NAN, 1}, {0.1f, 8}, {0.3f, 22}, {0.7f, 51}, {5.0f, 73}, {1e30f, 73},
    };
    for (const auto& [fraction, vertices] : cases)
        EXPECT_EQ(OffscreenIndicator::RingVertexCount(fraction), vertices) << fraction;
    // A ring value of 2.5 is a fraction of 1.
    EXPECT_FLOAT_EQ(TargetNamed("Above")->get_RingFraction(), 1.0f);
    // Has no expectation of its own: an exception logged while drawing is caught by the count in
    // TearDown.
    IndicatorOf("Above")->DrawRing(0.3f);
}
}  // namespace offscreenindicatorplayertests
