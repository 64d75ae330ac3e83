// The menus' gestures in the player with scripted touches: the swipe pager's sixteenth-of-a-screen
// rule, its ends and page count; the toggle switch's taps by side, its long press, knob ends, busy
// target and click spacing; the drag scroller with its list builder; the drag cancel's signed axis;
// tap to continue's one-second wait.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Game/Framework/LevelContext.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Menus/SwitchablePanel.h"
#include "Game/MenusTwo/DragCancel.h"
#include "Game/MenusTwo/DragScroller.h"
#include "Game/MenusTwo/EventAnimator.h"
#include "Game/MenusTwo/FloatingFadeText.h"
#include "Game/MenusTwo/PressAnimator.h"
#include "Game/MenusTwo/ScrollListBuilder.h"
#include "Game/MenusTwo/SwipePager.h"
#include "Game/MenusTwo/TapToContinue.h"
#include "Game/MenusTwo/ToggleSwitch.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/MenuPanelTestSupport.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "ScriptApi/Rendering/Screen.h"

namespace menugesturesplayertests
{
using managed::Ref;
using managed::String;
using panelstest::Child;
using panelstest::Script;
using ZelvoEngine::Screen;
using ZelvoEngine::Vector3;

// World units per screen pixel of the test camera, which shows 20 units of height.
float UnitsPerPixel() { return 20.0f / static_cast<float>(Screen::get_height()); }

// Stands in for the scene loader in the tap to continue test, which puts it into
// SceneLoader::instance. It writes down what was asked for and loads nothing, so the test scene
// stays as it is.
class StageLoader final : public Game::SceneLoader
{
    MANAGED_CLASS(StageLoader, Game::SceneLoader)
public:
    // Name and kind of each request in the order of the calls; a null name is kept as an empty
    // string.
    std::vector<std::pair<std::string, int32_t>> loads;
    Ref<ZelvoEngine::Coroutine> LoadScene(Ref<String> name, int32_t kind, bool) override
    {
        loads.emplace_back(name ? name->ToUtf8() : "", kind);
        // An empty reference: there is no load to wait for.
        return {};
    }
};
}  // namespace menugesturesplayertests

MANAGED_REGISTER(menugesturesplayertests::StageLoader, Game::kGameImage, "", "StageLoader")
{
    builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(loads);
}

namespace menugesturesplayertests
{
// A pager of three pages whose content object starts on page 0. The handler is a plain static
// function, so what it records has to be static too.
class PagerTest : public panelstest::PanelSceneTest
{
protected:
    void SetUp() override
    {
        // The pager finds its content through the id contentTransform; the two strings have to
        // agree.
        ASSERT_NO_FATAL_FAILURE(Build(Child("Pager", Script("SwipePager", R"("Content": {"ref": "contentTransform"})"),
                                            R"({"name": "Content", "components": [{"class": "Transform", "id": "contentTransform"}]})"),
                                      {"SwipePager"}));
        pager = Begin<Game::SwipePager>("Pager");
        ASSERT_TRUE(pager);
        pager->set_PageCount(3);
        // The vector is static and outlives a test, so entries of an earlier one are dropped here,
        // before the handler is attached. The page count is set before that as well and so leaves
        // no entry.
        changes.clear();
        pager->add_PageChanged(Game::SwipePager::PageChangedHandler::FromFunction(&Record));
    }
    static void Record(int32_t from, int32_t to) { changes.push_back({from, to}); }
    // A swipe of that many pixels to the right (negative: left), then time to settle.
    void Swipe(float pixels)
    {
        // Touches are given in world units while the pager's rule is in pixels. On a screen 1000
        // pixels high a pixel is 0.02 units, so a swipe of 100 pixels is 2 units.
        const float units = pixels * UnitsPerPixel();
        Press(Vector3(0, 0, 0));
        Move(Vector3(units * 0.5f, 0, 0));
        Move(Vector3(units, 0, 0));
        Release(Vector3(units, 0, 0));
        // 150 frames at 60 a second are 2.5 s, time for the glide to end before a position is
        // read.
        RunFrames(150);
    }
    float ContentX() { return pager->Content->get_localPosition().x; }
    // The position the pager itself computes for a page, so that the glide can be compared with
    // its goal.
    float PageX(int page) { return pager->PagePosition(page).x; }
    static std::vector<std::pair<int, int>> changes;
    Ref<Game::SwipePager> pager;
};
std::vector<std::pair<int, int>> PagerTest::changes;

TEST_F(PagerTest, AReleaseWithinASixteenthOfTheWidthStaysAndAPixelMoreTurnsOnePage)
{
    // The division is done in whole numbers before the cast, so a fraction is dropped: a width of
    // 1000 gives 62, not 62.5.
    const float sixteenth = static_cast<float>(Screen::get_width() / 16);
    // Half a pixel short of the limit. The sign is negative because a swipe to the left leads to
    // the next page.
    Swipe(-(sixteenth - 0.5f));
    EXPECT_EQ(pager->get_CurrentPage(), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_NEAR(ContentX(), PageX(0), 0.05f) << "glides back";
    Swipe(-(sixteenth + 1));
    EXPECT_EQ(pager->get_CurrentPage(), 1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(0, 1));
    EXPECT_NEAR(ContentX(), PageX(1), 0.05f);
    // The view is 20 units high, so its width is 20 times the aspect ratio. This checks the
    // distance apart from PagePosition, which the line above relies on.
    EXPECT_NEAR(ContentX(), -20.0f * Screen::get_width() / Screen::get_height(), 0.06f) << "one screen width to the left";
}

TEST_F(PagerTest, SwipingPastTheLastPageGlidesBackWithoutAnEventAndFewerPagesSelectTheNewLastOnce)
{
    pager->GoToPage(2);
    // Drops whatever the jump to page 2 recorded, so that only the swipe can add an entry.
    changes.clear();
    // On a screen narrower than 3200 pixels, 200 pixels are more than a sixteenth, so it is the
    // end of the pages that holds the pager back and not a swipe that is too short.
    Swipe(-200);
    EXPECT_EQ(pager->get_CurrentPage(), 2);
    EXPECT_TRUE(changes.empty());
    EXPECT_NEAR(ContentX(), PageX(2), 0.05f);

    // Page 2 is selected and no longer exists with two pages, so the selection falls to the new
    // last index, 1, with one event from 2 to 1.
    pager->set_PageCount(2);
    EXPECT_EQ(pager->get_CurrentPage(), 1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(2, 1));
    EXPECT_THROW(pager->set_PageCount(0), managed::ManagedException);
    EXPECT_EQ(pager->get_PageCount(), 2) << "a bad count changes nothing";
    // Index 5 of two pages: neither an exception nor an event, unlike the count of 0 above, which
    // throws.
    pager->SelectPage(5);
    EXPECT_EQ(changes.size(), 1u) << "a page outside the pager is ignored";
}

// A toggle switch with a knob, tied to a switchable panel that holds the state and stores it under
// test_switch. The knob starts at x = -1, the off end; the on end is x = 1.
class SwitchTest : public panelstest::PanelSceneTest
{
protected:
    void SetUp() override
    {
        // The panel's component is written out in full because the switch's Target needs its id,
        // and Script writes none. The panel starts off, with defaultOn false.
        const std::string objects =
            Child("Switch", Script("ToggleSwitch", R"("Target": {"ref": "panel"}, "ClickSound": {"ref": "Chime.source"})") + "," + gametest::BoxCollider(6, 2),
                  R"({"name": "Knob", "components": [)" + gametest::Placed(-1, 0) + "]}," + Child("OffLabel") + "," + Child("OnLabel")) +
            "," + Child("Panel", R"({"class": "MonoBehaviour", "id": "panel", "fields": {"m_Script": {"ref": "SwitchablePanel.script"}, "m_Enabled": 0, "defaultOn": false, "settingKey": "test_switch"}})");
        // A sound of its own: the router's click of the same press would hold back the first one.
        ASSERT_NO_FATAL_FAILURE(Build(objects, {"ToggleSwitch", "SwitchablePanel"}, "",
                                      R"({"name": "Chime", "components": [{"class": "AudioSource", "id": "Chime.source",
                                          "fields": {"m_audioClip": {"ref": "Click.clip"}, "m_PlayOnAwake": false}}]})"));
        panel = Begin<Game::SwitchablePanel>("Panel");
        toggle = Begin<Game::ToggleSwitch>("Switch");
        ASSERT_TRUE(toggle && panel);
        ASSERT_FALSE(toggle->IsOn());
    }
    // Presses at x, holds still for that many frames and lets go at the same place, so only the
    // side and the length of the press can matter.
    void Tap(float x, int frames)
    {
        Press(Vector3(x, 0, 0));
        RunFrames(frames);
        Release(Vector3(x, 0, 0));
    }
    float KnobX() { return toggle->Knob->get_localPosition().x; }
    Ref<Game::ToggleSwitch> toggle;
    Ref<Game::SwitchablePanel> panel;
};

TEST_F(SwitchTest, AShortPressOnEitherHalfFlipsItAndALongStillPressDoesNot)
{
    // 71 frames at 60 a second are nearly 1.2 s. The knob is at -1 and the press is on the other
    // side, so only its length keeps it from flipping the switch.
    Tap(1.2f, 71);
    EXPECT_FALSE(toggle->IsOn()) << "1.2 s is no tap";
    RunFrames(30);
    // The same place with 29 frames, just under half a second, does count as a tap.
    Tap(1.2f, 29);
    EXPECT_TRUE(toggle->IsOn()) << "the half that points to the other state";
    // The fallback of -1 tells a setting that was never stored from a stored 0.
    EXPECT_EQ(Game::SaveFileStoreHost::GetInt(String::FromUtf8("test_switch"), -1), 1) << "the panel stores its setting";
    // Read right after the release, before further frames can use up the delay; a later check
    // would find less of it left.
    EXPECT_GE(toggle->SettleDelay, 3) << "the knob waits four frames";
    RunFrames(60);
    EXPECT_NEAR(KnobX(), 1.0f, 1e-3f) << "the knob glides to the on end";
    // The knob now rests at 1, so the same x is on its own side, and the tap still flips the
    // switch, back to off.
    Tap(1.2f, 29);
    EXPECT_FALSE(toggle->IsOn()) << "a press on the knob's own half, as a click on the knob";
}

TEST_F(SwitchTest, TheKnobStopsAtItsEndsABusyTargetIgnoresInputAndTheClickDoesNotRepeatWithinAThirdOfItsClip)
{
    RunFrames(30);
    Press(Vector3(0, 0, 0));
    // Counted after the press, so a sound that the press itself started is not taken for one of
    // the drag's.
    const int clicksAtPress = CountObjectsNamed("OneShot_Chime");
    // From the press at 0 this would carry the knob from -1 to 1.5; it is held at 1.
    Move(Vector3(2.5f, 0, 0));
    EXPECT_NEAR(KnobX(), 1.0f, 1e-4f) << "held at the on end";
    EXPECT_TRUE(toggle->IsOn()) << "the target follows the drag";
    // Moving back by 1.1 is enough to turn the target off, although the finger is still to the
    // right of where it was pressed.
    Move(Vector3(1.4f, 0, 0));
    EXPECT_FALSE(toggle->IsOn());
    Move(Vector3(2.5f, 0, 0));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_NEAR(KnobX(), 1.0f, 1e-4f);
    // The target went on, off and on again in three moves that follow each other directly, so the
    // second and third change fall within the spacing of the first click.
    EXPECT_EQ(CountObjectsNamed("OneShot_Chime") - clicksAtPress, 1) << "three changes within 0.3 s click once";
    Move(Vector3(-2.9f, 0, 0));
    EXPECT_NEAR(KnobX(), -1.0f, 1e-4f) << "held at the off end";
    Release(Vector3(-2.9f, 0, 0));
    EXPECT_FALSE(toggle->IsOn());

    panel->EndDrag(true);
    ASSERT_TRUE(panel->get_IsBusy());
    // Read after EndDrag, which may itself change the state; the comparison below is then about
    // the tap alone.
    const bool state = toggle->IsOn();
    // Five frames would be a valid tap on a target that is not busy, so the length of the press is
    // not what makes it fail.
    Tap(1.2f, 5);
    EXPECT_FALSE(toggle->Dragging);
    EXPECT_EQ(toggle->IsOn(), state) << "ignored while the target settles";
}

// A drag scroller and a list builder on one object, with four loose items to add. Each test calls
// Make first, since the axis differs by scene and the references are empty until then.
class ScrollerTest : public panelstest::PanelSceneTest
{
protected:
    void Make(int axis)
    {
        // The steps differ on purpose between the axes: four items make 4 x 2 - 7 = 1 along y,
        // while the x step would give 4 x 3 - 7 = 5, so a mixed-up axis shows in the maximum.
        const std::string list = Child("List", Script("DragScroller", R"("Axis": )" + std::to_string(axis)) + "," +
                                                   Script("ScrollListBuilder", R"("StepY": 2, "StepX": 3, "ViewLength": 7)") + "," +
                                                   gametest::BoxCollider(10, 10));
        const std::string items = Child("Item0") + "," + Child("Item1") + "," + Child("Item2") + "," + Child("Item3");
        ASSERT_NO_FATAL_FAILURE(Build(list + "," + items, {"DragScroller", "ScrollListBuilder"}));
        scroller = Find<Game::DragScroller>("List");
        builder = Find<Game::ScrollListBuilder>("List");
        ASSERT_TRUE(scroller && builder);
        // Script writes its components disabled, so both are switched on here, and the builder's
        // Awake is called by hand before the first item is added.
        scroller->set_enabled(true);
        builder->set_enabled(true);
        builder->Awake();
        RunFrames(1);
    }
    // The number is the one in the object's name, from 0 to 3.
    Ref<ZelvoEngine::GameObject> Item(int i)
    {
        return ZelvoEngine::GameObject::Find(String::FromUtf8("Item" + std::to_string(i)));
    }
    Ref<Game::DragScroller> scroller;
    Ref<Game::ScrollListBuilder> builder;
};

TEST_F(ScrollerTest, AVerticalListOfStepTwoInAViewOfSevenGrowsItsMaximumFromTheFourthItemAndClearStartsAgain)
{
    ASSERT_NO_FATAL_FAILURE(Make(2));
    for (int i = 0; i < 3; ++i)
        builder->AddItem(Item(i));
    // Three items take 3 x 2 = 6 of the view's 7 units, so there is nothing to scroll and the
    // maximum stays at 0 instead of turning negative.
    EXPECT_FLOAT_EQ(scroller->MaxPos.y, 0.0f) << "three items fit";
    builder->AddItem(Item(3));
    EXPECT_FLOAT_EQ(scroller->MaxPos.y, 1.0f) << "count x step - view";
    // Items run downwards from the origin, one step each: the item at index 3 is at -3 x 2.
    EXPECT_FLOAT_EQ(Item(3)->get_transform()->get_localPosition().y, -6.0f);
    EXPECT_EQ(scroller->SnapPoints->get_Count(), 4);
    EXPECT_FLOAT_EQ(scroller->SnapPoints->get_Item(0).y, -1.0f);

    builder->Clear();
    RunFrames(1);
    EXPECT_EQ(builder->Items->get_Count(), 0);
    EXPECT_FLOAT_EQ(builder->NextPos.y, 0.0f) << "the next item goes to the origin";
}

TEST_F(ScrollerTest, DraggingAVerticalScrollerSidewaysMovesItOnlyWithinItsBoundsAndNeverAcross)
{
    ASSERT_NO_FATAL_FAILURE(Make(2));
    // Four items are needed: with three the maximum is 0 and the list could not move at all.
    for (int i = 0; i < 4; ++i)
        builder->AddItem(Item(i));
    Press(Vector3(0, 0, 0));
    Move(Vector3(3, 0.5f, 0));
    // The finger has gone up by 5 in all, far past the maximum of 1, and sideways by 4.5, which
    // must not show in x.
    Move(Vector3(4.5f, 5, 0));
    RunFrames(30);
    const Vector3 p = scroller->get_transform()->get_localPosition();
    EXPECT_FLOAT_EQ(p.x, 0.0f) << "no sideways movement";
    EXPECT_NEAR(p.y, 1.0f, 1e-3f) << "stopped at the maximum";
    Move(Vector3(1, 0.5f, 0));
    Release(Vector3(1, 0.5f, 0));
    EXPECT_FALSE(scroller->Dragging);
}

// Has no scene of its own; each test builds the one it needs, with only the scripts it lists.
class WidgetTest : public panelstest::PanelSceneTest
{
};

TEST_F(WidgetTest, DragCancelCountsOnlyDragsAlongItsAxisAndCancelsPastThreeTenthsOfTheScreenHeight)
{
    ASSERT_NO_FATAL_FAILURE(Build(Child("Button", R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}}},)" +
                                                      Script("DragCancel", R"("Axis": {"x": 0, "y": 1, "z": 0})") + "," + gametest::BoxCollider(2, 2)),
                                  {"UiWidget", "DragCancel"}));
    Ref<Game::DragCancel> cancel = Begin<Game::DragCancel>("Button");
    ASSERT_TRUE(cancel && cancel->Widget);
    const float h = static_cast<float>(Screen::get_height());
    // With a height of 1000 the limit is 300 pixels: 290 stays, 310 cancels. The third drag is
    // three times as long but runs against the axis, so it does not cancel.
    struct Case
    {
        float dy;
        bool cancels;
    } cases[] = {{0.3f * h - 10, false}, {0.3f * h + 10, true}, {-0.9f * h, false}};
    for (const Case& c : cases)
    {
        // The events go straight to the widget in pixels, without camera or collider. Each press
        // has to clear the cancelled state of the case before it, as the third case follows one
        // that was cancelled.
        cancel->Widget->OnInputEvent(Game::InputEvent(Game::InputEvent::kPress, 100, 100, 0));
        cancel->Widget->OnInputEvent(Game::InputEvent(Game::InputEvent::kHold, 100, 100 + c.dy, 0));
        EXPECT_EQ(cancel->Widget->pressCancelled, c.cancels) << c.dy;
        EXPECT_EQ(cancel->Widget->pressedInside, !c.cancels) << c.dy;
    }
}

TEST_F(WidgetTest, TapToContinueIgnoresAReleaseBeforeOneSecondAndLoadsOnceAfter)
{
    ASSERT_NO_FATAL_FAILURE(Build(gametest::ScriptObject("Context", "LevelContext") + "," + Child("Story", Script("TapToContinue")),
                                  {"LevelContext", "TapToContinue"}));
    // The loader is in place before the story script begins, so a load at any time after that is
    // recorded here.
    Ref<StageLoader> loader = ZelvoEngine::GameObject::Create(String::FromUtf8("Loader"))->AddComponent<StageLoader>();
    Game::SceneLoader::instance = loader;
    Ref<Game::TapToContinue> tap = Begin<Game::TapToContinue>("Story");
    ASSERT_TRUE(tap);
    // 50 frames are 0.83 s, and the few frames around the tap still leave the release short of one
    // second. The ten frames further down carry the next tap past it.
    RunFrames(50);
    Press(Vector3(0, 0, 0));
    Release(Vector3(0, 0, 0));
    EXPECT_FALSE(tap->Continued) << "a release at 0.9 s";
    RunFrames(10);
    Press(Vector3(0, 0, 0));
    Release(Vector3(0, 0, 0));
    EXPECT_TRUE(tap->Continued);
    // A third tap after the one that counted; it must not ask for the scene again.
    Press(Vector3(0, 0, 0));
    Release(Vector3(0, 0, 0));
    ASSERT_EQ(loader->loads.size(), 1u) << "once";
    EXPECT_EQ(loader->loads[0].second, 4) << "the level scene";
    // Both instances are static and would otherwise point into this test's scene when the next
    // test runs.
    Game::SceneLoader::instance = nullptr;
    Game::LevelContext::instance = nullptr;
}
TEST_F(WidgetTest, PressAnimatorStopsAtOnceWithoutWaitingAndOtherwiseHoldsTheReleaseUntilTheClipHasRun)
{
    // Without the widget's own press growth, the size is the animator's alone.
    const std::string widget = R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}, "feedback": false}})";
    // Quick turns WaitForClip off, Patient leaves it at its default; the rest of the two objects
    // is the same, down to the one-second clip.
    ASSERT_NO_FATAL_FAILURE(Build(Child("Quick", widget + "," + Script("PressAnimator", R"("WaitForClip": false, "ClipName": "Press")") + "," +
                                                     menutest::AnimationOf("Press")) +
                                      "," + Child("Patient", widget + "," + Script("PressAnimator", R"("ClipName": "Press")") + "," + menutest::AnimationOf("Press")),
                                  {"UiWidget", "PressAnimator"}, menutest::MoveClip("Press", 1.0f)));
    Ref<Game::PressAnimator> quick = Begin<Game::PressAnimator>("Quick");
    Ref<Game::PressAnimator> patient = Begin<Game::PressAnimator>("Patient");
    ASSERT_TRUE(quick && patient && quick->Widget && patient->Widget);
    for (const Ref<Game::PressAnimator>& animator : {quick, patient})
        animator->Widget->OnInputEvent(Game::InputEvent(Game::InputEvent::kPress, 0, 0, 0));
    // 0.2 s into the clip, so both are surely still playing when the press ends.
    RunFrames(12);
    for (const Ref<Game::PressAnimator>& animator : {quick, patient})
        animator->Widget->OnInputEvent(Game::InputEvent(Game::InputEvent::kClick, 0, 0, 0));
    RunFrames(2);
    EXPECT_FALSE(quick->Anim->get_isPlaying()) << "stopped as soon as the press ended";
    EXPECT_TRUE(patient->Anim->get_isPlaying());
    EXPECT_FALSE(patient->Pressed);
    // 12 + 2 + 40 frames are 0.9 s, still short of the clip's one second, so the patient one must
    // be playing.
    RunFrames(40);
    EXPECT_TRUE(patient->Anim->get_isPlaying()) << "the clip runs on to its end";
}

TEST_F(WidgetTest, EventAnimatorsAnswerOnlyTheirCodeAndAFloatingTextEnabledAgainStartsOverOpaque)
{
    ASSERT_NO_FATAL_FAILURE(Build(Child("Badge", Script("EventAnimator", R"("EventCode": 26, "ClipName": "Pulse")") + "," + menutest::AnimationOf("Pulse")) +
                                      "," + R"({"name": "Score", "components": [)" + gametest::Placed(1, 2) + "," +
                                      menutest::TextMeshComponents("+5", "font") + "," + Script("FloatingFadeText") + "]}",
                                  {"EventAnimator", "FloatingFadeText"}, menutest::MoveClip("Pulse", 1.0f) + "," + menutest::FontAsset("font", 16)));
    Ref<Game::EventAnimator> badge = Begin<Game::EventAnimator>("Badge");
    ASSERT_TRUE(badge && badge->Anim);
    // One below the badge's own code 26, otherwise the same notice.
    Game::TypedEventHub<Game::ButtonAnimatorNotice>::Send(Game::ButtonAnimatorNotice(25, true));
    EXPECT_FALSE(badge->Anim->get_isPlaying());
    Game::TypedEventHub<Game::ButtonAnimatorNotice>::Send(Game::ButtonAnimatorNotice(26, true));
    EXPECT_TRUE(badge->Anim->get_isPlaying());
    badge->SendStop();
    EXPECT_FALSE(badge->Anim->get_isPlaying());

    Ref<Game::FloatingFadeText> text = Begin<Game::FloatingFadeText>("Score");
    ASSERT_TRUE(text && text->Mesh);
    RunFrames(20);
    // 21 frames are 0.35 s, which leaves 1.2 - 0.35 = 0.85. The value counts down from 1.2, and
    // the part above one is what keeps the text opaque for the first 0.2 s.
    EXPECT_NEAR(text->Mesh->get_color().a, 1.2f - 21.0f / 60, 0.02f) << "opaque for 0.2 s, then fading by one a second";
    EXPECT_GT(text->get_transform()->get_position().y, 2.1f) << "rising";
    // Counting down from 1.2 takes 72 frames; 20 + 60 are past that, so the text has switched
    // itself off.
    RunFrames(60);
    EXPECT_FALSE(text->get_gameObject()->get_activeSelf());
    EXPECT_NEAR(text->get_transform()->get_position().y, 2.0f, 1e-5f) << "back where it started";
    text->get_gameObject()->SetActive(true);
    // The colour is capped at one while the counter behind it starts again at 1.2.
    EXPECT_NEAR(text->Mesh->get_color().a, 1.0f, 1e-6f);
    EXPECT_NEAR(text->Alpha, 1.2f, 1e-6f);
    EXPECT_TRUE(text->Active);
    // The hub's handlers are static and would keep the badge's subscription for the tests that
    // follow.
    Game::TypedEventHub<Game::ButtonAnimatorNotice>::handlers = nullptr;
}
TEST_F(WidgetTest, ASoundSwitchTurnedOffMutesTheSoundPlayerAndKeepsTheSettingForTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(Build(Child("Sound", Script("SwitchablePanel", R"("controlsSound": true, "settingKey": "sound_on")")), {"SwitchablePanel"}));
    Ref<Game::SwitchablePanel> sound = Begin<Game::SwitchablePanel>("Sound");
    Ref<Game::SoundPlayer> player = Game::SoundPlayer::get_Instance();
    ASSERT_TRUE(sound && player);
    EXPECT_TRUE(sound->get_IsOn());
    EXPECT_FALSE(player->get_IsMuted());
    // EndDrag(true) flips the state here: on to off now, and off to on at the end of the test.
    sound->EndDrag(true);
    EXPECT_FALSE(sound->get_IsOn());
    EXPECT_TRUE(player->get_IsMuted());
    EXPECT_EQ(Game::SaveFileStoreHost::GetInt(String::FromUtf8("sound_on"), -1), 0);
    RunFrames(20);
    // Set against the stored 0 on purpose: if Start did not read the setting, the panel would stay
    // on.
    sound->isOn = true;
    sound->Start();
    EXPECT_FALSE(sound->get_IsOn()) << "the stored setting wins over the default";
    EXPECT_TRUE(player->get_IsMuted());
    sound->EndDrag(true);
    EXPECT_FALSE(player->get_IsMuted());
}
}  // namespace menugesturesplayertests
