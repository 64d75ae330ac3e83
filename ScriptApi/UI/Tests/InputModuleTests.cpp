// The input modules with input scripted frame by frame: presses, clicks and click counts, drags
// and their threshold, enter and exit, navigation moves, touches, and input that makes no sense.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Input/ShellTouchHooks.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/StandaloneInputModule.h"
#include "ScriptApi/UI/TouchInputModule.h"
#include "ScriptApi/UI/Tests/InputModuleTestScripts.h"

namespace uitest {
namespace {
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::UI::BaseInputModule;
using ZelvoEngine::UI::MoveDirection;
using ZelvoEngine::UI::PointerInputModule;
using ZelvoEngine::UI::StandaloneInputModule;
using ZelvoEngine::UI::TouchInputModule;
using Log = std::vector<std::string>;

// Runs a mouse and keyboard module with two frames already behind it when a test body starts. No
// target exists during those frames, so the log is still empty.
class StandaloneModuleTest : public InputModuleTest {
protected:
    explicit StandaloneModuleTest(double step = 0.1) : InputModuleTest(step)
    {
        // Picks this class's MakeSystemWith, which hides the fixture's template of the same name;
        // the base version would run its frame without the mobile allowance.
        m_Module = MakeSystemWith<StandaloneInputModule>();
        // The mouse's data starts off every target, so the first move into one counts.
        MoveMouse(-50, 10);
        Frame();
    }
    // A mouse module is not supported on a device without a mouse unless allowed.
    template <class M>
    Ref<M> MakeSystemWith()
    {
        Ref<GameObject> gameObject = MakeObject("EventSystem");
        m_System = Add<ZelvoEngine::UI::EventSystem>(gameObject);
        Ref<M> module = Add<M>(gameObject);
        // Has to precede Frame(), since that first frame is the one that activates the module.
        module->set_allowActivationOnMobileDevice(true);
        Frame();
        return module;
    }
    // Sets the press and the release before a single frame, so the module meets both edges in one
    // update. A click therefore takes one clock step, which the multi-click timing below counts
    // on.
    void Click(float x)
    {
        MoveMouse(x, 10);
        SetButton(0, true);
        SetButton(0, false);
        Frame();
    }
    Ref<StandaloneInputModule> m_Module;
};

TEST_F(StandaloneModuleTest, APressAndReleaseInOneFrameDownsAndClicksOnceThenEnters)
{
    Ref<GameObject> button = Target("Button", 0, 100);
    Add<PointerLog>(button);
    Add<DragLog>(button);
    Click(10);
    // The press and release are handled before the hover change, so enter comes last even though
    // the pointer arrived in the same frame. The button is up again by then, so the potential drag
    // never begins.
    EXPECT_EQ(s_Log, (Log{"Button:down", "Button:potential", "Button:up", "Button:click", "Button:enter"}));
    EXPECT_EQ(PointerLog::s_ClickCounts, std::vector<int32_t>{1});
}

TEST_F(StandaloneModuleTest, PressesOnOneObjectCountAsMultiClicksWhenCloserThanThreeTenths)
{
    Add<PointerLog>(Target("Button", 0, 100));
    Click(10);
    // One idle frame and the click's own frame make 2 x 0.1 = 0.2 s, under the 0.3 s limit, so the
    // count rises to 2. The three idle frames further down make 4 x 0.1 = 0.4 s, and the count
    // starts again at 1.
    Frame();
    Click(10);  // 0.2 s later
    for (int i = 0; i < 3; ++i) Frame();
    Click(10);  // 0.4 s later
    EXPECT_EQ(PointerLog::s_ClickCounts, (std::vector<int32_t>{1, 2, 1}));
}

TEST_F(StandaloneModuleTest, ADragBeginsAtTheThresholdAndStillFramesSendNoDrag)
{
    Ref<GameObject> handle = Target("Handle", 0, 100);
    Add<DragLog>(handle);
    MoveMouse(10, 10);
    SetButton(0, true);
    Frame();
    MoveMouse(14, 10);  // 4 pixels: below the threshold of 5
    Frame();
    EXPECT_EQ(s_Log, Log{"Handle:potential"});
    MoveMouse(15, 10);  // 5 pixels: distance squared 25 reaches 25
    Frame();
    // The button is still held but the pointer rests, so these two frames must add nothing to the
    // log.
    Frame();
    Frame();
    EXPECT_EQ(s_Log, (Log{"Handle:potential", "Handle:begin", "Handle:drag"}));
    SetButton(0, false);
    Frame();
    // Only the last entry is compared, because a release over an object that also handles drops
    // logs a drop before the end.
    EXPECT_EQ(s_Log.back(), "Handle:end");
}

TEST_F(StandaloneModuleTest, APotentialDragHandlerThatClearsTheThresholdLetsAnyMoveDrag)
{
    Add<DragLog>(Target("Handle", 0, 100))->m_ClearDragThreshold = true;
    MoveMouse(10, 10);
    SetButton(0, true);
    Frame();
    // One pixel is far below the default threshold of 5, so this drag can only start because the
    // handler cleared useDragThreshold during the press.
    MoveMouse(11, 10);
    Frame();
    EXPECT_EQ(s_Log, (Log{"Handle:potential", "Handle:begin", "Handle:drag"}));
}

TEST_F(StandaloneModuleTest, WhenTheDragObjectIsNotThePressObjectThePressEndsAtTheDragStartWithoutClick)
{
    // Made first because the item needs it as parent. That also registers its band first, which
    // would make it the nearest hit, so the bands are put in the other order below.
    Ref<GameObject> list = Target("List", 0, 100);
    Add<DragLog>(list);
    Ref<GameObject> item = Target("Item", 0, 100, list.Get());
    Add<PointerLog>(item);
    // The item is hit first, so it gets the press; the drag goes up to the list.
    BandRaycaster::s_Bands = {{item, 0, 100}, {list, 0, 100}};
    MoveMouse(10, 10);
    SetButton(0, true);
    Frame();
    MoveMouse(30, 10);
    Frame();
    SetButton(0, false);
    Frame();
    // The 20 pixel move starts the list's drag, and as the press belongs to the item, the item
    // gets its up right there and the press is forgotten. The release then has nothing to click.
    // The item handles no drop, so the drop climbs to the list.
    EXPECT_EQ(s_Log, (Log{"Item:down", "List:potential", "Item:enter", "List:begin", "Item:up", "List:drag", "List:drop", "List:end"}));
    EXPECT_TRUE(PointerLog::s_ClickCounts.empty());
}

TEST_F(StandaloneModuleTest, MovingBetweenSiblingsExitsAndEntersOnlyThem)
{
    // The parent has no band of its own; it is entered and left only through its children.
    Ref<GameObject> parent = MakeObject("Parent");
    Add<PointerLog>(parent);
    Add<PointerLog>(Target("Left", 0, 50, parent.Get()));
    Add<PointerLog>(Target("Right", 50, 100, parent.Get()));
    MoveMouse(10, 10);
    Frame();
    EXPECT_EQ(s_Log, (Log{"Left:enter", "Parent:enter"}));
    s_Log.clear();
    // Crosses the shared edge at 50. The parent is an ancestor of both the old and the new target,
    // so it must see neither an exit nor an enter.
    MoveMouse(60, 10);
    Frame();
    EXPECT_EQ(s_Log, (Log{"Left:exit", "Right:enter"}));
    s_Log.clear();
    MoveMouse(200, 10);
    Frame();
    EXPECT_EQ(s_Log, (Log{"Right:exit", "Parent:exit"}));
}

TEST_F(StandaloneModuleTest, AnExitHandlerThatDestroysItsObjectStillLetsTheParentExit)
{
    Ref<GameObject> parent = MakeObject("Parent");
    Add<PointerLog>(parent);
    Add<PointerLog>(Target("Child", 0, 50, parent.Get()));
    MoveMouse(10, 10);
    Frame();
    s_Log.clear();
    s_OnEvent = [&](ZelvoEngine::UI::UIBehaviour& handler, const std::string& entry) {
        if (entry == "Child:exit") DestroyGameObjectOf(handler);
    };
    MoveMouse(200, 10);
    EXPECT_NO_THROW(Frame());
    // The parent's exit has to arrive even though the child, from which the walk up started, was
    // destroyed inside its own exit handler.
    EXPECT_EQ(s_Log, (Log{"Child:exit", "Parent:exit"}));
}

// The axis with the larger magnitude picks the direction: (-1, 0.5) goes left, while the ties (1,
// -1) and (1, 1) go down and up. The pair (0.4, -0.4) gives none, its length of about 0.57 being
// inside the dead zone of 0.6.
TEST(MoveDirectionTest, ReadsTheAxesThroughTheDeadZoneAndTiesGoVertical)
{
    struct Case {
        float x, y;
        MoveDirection expected;
    };
    for (const Case& c : {Case{1, -1, MoveDirection::Down}, Case{1, 1, MoveDirection::Up}, Case{-1, 0.5f, MoveDirection::Left},
                          Case{0.7f, 0, MoveDirection::Right}, Case{0, 0.5f, MoveDirection::None}, Case{0.4f, -0.4f, MoveDirection::None}})
        EXPECT_EQ(BaseInputModule::DetermineMoveDirection(c.x, c.y), c.expected) << c.x << "," << c.y;
}

class NavigationTest : public StandaloneModuleTest {
protected:
    // 1/64 s steps, exact in floats.
    NavigationTest() : StandaloneModuleTest(1.0 / 64)
    {
        m_Selected = MakeObject("Selected");
        Add<NavigationLog>(m_Selected);
        m_System->SetSelectedGameObject(m_Selected);
        // Selecting the object logs an entry of its own, which would spoil the exact comparisons
        // in the tests.
        s_Log.clear();
    }
    Ref<GameObject> m_Selected;
};

TEST_F(NavigationTest, AHeldAxisRepeatsMovesAtTheActionRateAndAFreshPressSendsOneAtOnce)
{
    SetKey("up", true);
    std::vector<int> moveFrames;
    // 64 steps of 1/64 s hold the key for one second. Six steps are 0.094 s and seven are 0.109 s,
    // so moves fall on frames 0, 7, 14 and so on up to 63.
    for (int frame = 0; frame < 64; ++frame) {
        Frame();
        if (!s_Log.empty()) moveFrames.push_back(frame);
        s_Log.clear();
    }
    // 0.1 s is 6.4 steps: a move on the first step past each 0.1 s after the last.
    ASSERT_GE(moveFrames.size(), 9u);
    EXPECT_EQ(moveFrames.front(), 0);
    for (size_t i = 1; i < moveFrames.size(); ++i) EXPECT_EQ(moveFrames[i] - moveFrames[i - 1], 7) << i;

    // The frame with the key up is needed to make the next press a fresh one. It comes two steps,
    // about 0.03 s, after the move on frame 63, so only the new key edge, not the repeat timer,
    // can send this move.
    SetKey("up", false);
    Frame();
    SetKey("up", true);
    Frame();
    EXPECT_EQ(s_Log, Log{"Selected:move:1"});
}

TEST_F(NavigationTest, ARawHalfAxisSendsAMoveWithoutDirection)
{
    // The inverted vertical joystick axis reads 0.38 through its dead zone: below 0.6, yet not 0.
    SetJoystickAxis(1, -0.5f);
    ASSERT_NEAR(ZelvoEngine::Input::GetAxisRaw(managed::String::FromUtf8("Vertical")), 0.38f, 0.01f);
    // Without a fresh press a move waits for the repeat time, which idle frames restart too.
    for (int i = 0; i < 7; ++i) Frame();
    // The 4 is MoveDirection::None: the handler is still called, though the axis value is too
    // small to give a direction.
    EXPECT_EQ(s_Log, Log{"Selected:move:4"});
}

TEST_F(NavigationTest, SubmitAndCancelGoToTheSelectedObjectSubmitFirst)
{
    SetKey("return", true);
    SetKey("escape", true);
    // Both key edges fall in the same update, so the order in the log is the module's own.
    Frame();
    EXPECT_EQ(s_Log, (Log{"Selected:submit", "Selected:cancel"}));
}

TEST_F(NavigationTest, APressOutsideTheSelectionDeselectsIt)
{
    Add<PointerLog>(Target("Elsewhere", 0, 100));
    Click(10);
    // The press also logs pointer events on the other object; the deselect has to come before
    // them.
    EXPECT_EQ(s_Log.front(), "Selected:deselect");
    EXPECT_TRUE(m_System->get_currentSelectedGameObject().IsNull());
}

class TouchModuleTest : public InputModuleTest {
protected:
    // Uses the fixture's own MakeSystemWith, as the touch module needs no allowance to run.
    TouchModuleTest() { m_Module = MakeSystemWith<TouchInputModule>(); }
    Ref<TouchInputModule> m_Module;
};

TEST_F(TouchModuleTest, ATouchReleasedOverAnotherObjectUpsThePressObjectDropsUnderTheFingerAndExitsOnce)
{
    Ref<GameObject> source = Target("Source", 0, 50);
    Add<PointerLog>(source);
    Add<DragLog>(source);
    Ref<GameObject> bin = Target("Bin", 50, 100);
    Add<DragLog>(bin);
    Add<PointerLog>(bin);

    SetTouches({TouchAt(3, 10, 10, kTouchBegan)});
    Frame();
    // Moves 60 pixels in one frame, which both passes the drag threshold and puts the finger over
    // the other object.
    SetTouches({TouchAt(3, 70, 10, kTouchMoved)});
    Frame();
    SetTouches({TouchAt(3, 70, 10, kTouchEnded)});
    Frame();
    // Unlike the mouse, a touch enters before it presses. The source handles both press and drag,
    // so its up waits for the release, and no click follows because the finger ended elsewhere.
    // The drop goes to the object under the finger, and the lifted finger then leaves it.
    EXPECT_EQ(s_Log, (Log{"Source:enter", "Source:down", "Source:potential", "Source:exit", "Bin:enter", "Source:begin",
                          "Source:drag", "Source:up", "Bin:drop", "Source:end", "Bin:exit"}));
    EXPECT_TRUE(m_Module->GetLastPointerEventData(3).IsNull());
}

TEST_F(TouchModuleTest, ATapClicksAndTheFingersDataGoesAtItsRelease)
{
    Add<PointerLog>(Target("Cube", 0, 100));
    SetTouches({TouchAt(0, 10, 10, kTouchBegan)});
    Frame();
    EXPECT_TRUE(m_Module->IsPointerOverGameObject(0));
    SetTouches({TouchAt(0, 10, 10, kTouchEnded)});
    Frame();
    // The exit comes without any movement: a lifted finger is over nothing, which the check below
    // confirms.
    EXPECT_EQ(s_Log, (Log{"Cube:enter", "Cube:down", "Cube:up", "Cube:click", "Cube:exit"}));
    EXPECT_FALSE(m_Module->IsPointerOverGameObject(0));
}

// Input that makes no sense, and handlers that pull the scene away during delivery, give some
// result or none, never a crash or an exception out of the module.
TEST_F(TouchModuleTest, NonsenseInputAndHandlersThatTearDownTheSceneAreSurvived)
{
    Ref<GameObject> doomed = Target("Doomed", 0, 50);
    Add<PointerLog>(doomed);
    Add<DragLog>(doomed);
    Ref<GameObject> other = Target("Other", 50, 100);
    Add<PointerLog>(other);
    m_System->set_pixelDragThreshold(-3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A finite float whose square overflows to infinity, so distances worked out from it are not
    // finite.
    const float huge = 3e38f;
    // Logging the nested click calls this callback again from within itself. "Other:click" matches
    // neither branch, so the recursion ends there.
    s_OnEvent = [&](ZelvoEngine::UI::UIBehaviour& handler, const std::string& entry) {
        if (entry == "Doomed:drag") DestroyGameObjectOf(handler);
        if (entry == "Other:down") {
            // A nested dispatch from inside a handler, then the event system switched off.
            ZelvoEngine::UI::EventDispatch::ExecuteUpwards<ZelvoEngine::UI::IPointerClickHandler>(
                handler.get_gameObject(), managed::New<ZelvoEngine::UI::PointerEventData>(m_System),
                ZelvoEngine::UI::EventDispatch::get_pointerClickHandler());
            m_System->set_enabled(false);
        }
    };
    const std::vector<std::vector<::Touch>> frames = {
        {TouchAt(1, 10, 10, kTouchEnded)},                                     // released before it began
        {TouchAt(1, 10, 10, kTouchBegan), TouchAt(1, 20, 10, kTouchBegan)},    // one finger twice
        {TouchAt(1, nan, nan, kTouchMoved), TouchAt(2, huge, -huge, kTouchStationary)},
        {TouchAt(1, 30, 10, kTouchMoved), TouchAt(7, 10, 10, 99)},             // a phase out of range
        {TouchAt(1, 40, 10, kTouchMoved)},                                     // drags, and the drag destroys
        {},
        {TouchAt(2, 60, 10, kTouchBegan)},
    };
    std::vector<::Touch> crowd;  // more fingers than any device has, IDs reused
    for (int finger = 0; finger < 40; ++finger) crowd.push_back(TouchAt(finger % 3, float(finger), 10, finger % 5));
    for (const std::vector<::Touch>& touches : frames) {
        // The empty entry in the list only marks where the crowd goes; no frame runs without
        // touches.
        SetTouches(touches.empty() ? crowd : touches);
        EXPECT_NO_THROW(Frame());
    }
    // These checks prove that the handlers really ran: the object dies only in its drag callback,
    // and the system is switched off only in the press callback of the last frame.
    EXPECT_FALSE(doomed.IsAlive());
    EXPECT_FALSE(m_System->get_enabled());
    // No touch is both pressed and released over this object, so the click can only come from the
    // nested dispatch.
    EXPECT_NE(std::find(s_Log.begin(), s_Log.end(), "Other:click"), s_Log.end()) << ::testing::PrintToString(s_Log);
}
}  // namespace
}  // namespace uitest
