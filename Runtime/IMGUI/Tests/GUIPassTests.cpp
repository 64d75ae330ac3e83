// The per-frame GUI pass over behaviours with "OnGUI": the layout pass, the walk
// that stops at the first user, the queue, keyboard focus and Tab, stable
// control IDs, exceptions, changes during the walk, the event types scripts
// see, the authorization dialog and the freeing of unused GUI states.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Exception.h"
#include "Runtime/IMGUI/BehaviourGUIStates.h"
#include "Runtime/Utilities/ControlIDList.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Utilities/GUIState.h"
#include "Runtime/IMGUI/Tests/GUITestScripts.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ProcessState/UserAuthorizationDialog.h"
#include "Runtime/Utilities/GUIEventQueue.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace guitest
{
namespace
{
// Feeds hand-made events to the GUI manager and checks which scripted probes ran, in what order,
// and what remains in the queue and the GUI state. Add attaches a probe with a name and an
// optional body, and TakeCalls returns the log of calls as "name:type". In that log 0 is mouse
// down, 1 mouse up, 4 key down, 7 repaint and 8 layout. Manager, queue, GUI state, clip stack and
// hooks are global, so SetUp and TearDown reset or replace what one test could pass on to the
// next.
std::vector<int> g_ExceptionIDs;
Component* g_Dialog = nullptr;

// Keeps just the instance ID, which is enough to tell whose OnGUI threw and how many times.
void RecordException(managed::Exception*, int instanceID, const std::string&, const std::string&)
{
    g_ExceptionIDs.push_back(instanceID);
}

// Null unless a test sets g_Dialog, so by default no dialog is pending and the behaviours run as
// usual.
Component* ScriptedDialog() { return g_Dialog; }

InputEvent MakeEvent(int type, float x = 10.0f, float y = 10.0f, uint16_t character = 0, int32_t modifiers = 0)
{
    InputEvent event;
    event.SetType(type);
    event.mousePosition = Vector2f(x, y);
    event.character = character;
    event.modifiers = modifiers;
    return event;
}

// Uses whatever event is current, so it is given to probes without layout, which get no layout
// call that it would swallow.
void UseEvent(GUIProbe&) { GetGUIState().GetCurrentEvent().Use(); }

// Leaves layout, key and other events unused, so those still reach the behaviours that come later
// in the walk.
void UseMouseDown(GUIProbe&)
{
    if (GetGUIState().GetCurrentEvent().GetType() == GUIState::kMouseDown)
        GetGUIState().GetCurrentEvent().Use();
}
}  // namespace

class GUIPassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartScriptingEngineOnce();
        texttest::RegisterComponentClassesOnce();
        // Set before the script manager is created, because the manager is given this assembly's
        // name to load.
        SetScriptAssemblyLoader(kGUITestAssembly, &OpenGUITestAssembly);
        // Made once and kept: deleting a script manager tears down tables other tests rely on.
        m_PreviousScripts = GetManagerFromContext(ManagerContext::kMonoManager);
        static MonoManager* s_Scripts = CreateScriptManager({kEngineAssemblyName, kGUITestAssembly});
        SetManagerInContext(ManagerContext::kMonoManager, s_Scripts);
        InstallBehaviourGUIHooks();
        GUIManager::Create();
        // The persistent state is not rebuilt per test; a hot control left from an earlier one
        // would change which control sees mouse events.
        GetGUIState().persistent->hotControl = 0;
        GetGUIEventQueue().Clear();
        GUICalls().clear();
        GUIProbeSetups().clear();
        g_ExceptionIDs.clear();
        g_Dialog = nullptr;
        SetGUIAuthorizationDialogSource(&ScriptedDialog);
        SetScriptingExceptionLogObserver(&RecordException);
    }

    void TearDown() override
    {
        // Holds IDs instead of pointers, so an object that is already gone resolves to null and is
        // skipped. The objects go while the GUI manager and the hooks still exist.
        for (int id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object, true);
        GUIManager::Destroy();
        SetScriptingExceptionLogObserver(nullptr);
        // Puts the regular dialog source back, so later tests do not go on reading g_Dialog.
        SetGUIAuthorizationDialogSource(&UpdateUserAuthorizationDialog);
        SetBehaviourGUIHooks(BehaviourGUIHooks());
        SetManagerInContext(ManagerContext::kMonoManager, m_PreviousScripts);
        GetGUIEventQueue().Clear();
    }

    // Makes a game object with one probe. The name and body are stored under the behaviour's
    // instance ID, which exists only once the component has been added, so the setup is registered
    // last. Without a body the probe only logs its calls. Some tests call this from inside a
    // running OnGUI.
    MonoBehaviour& Add(const std::string& name, bool layout, std::function<void(GUIProbe&)> body = nullptr)
    {
        GameObject& gameObject = CreateGameObjectWithComponents(name.c_str(), {"Transform"});
        m_Made.push_back(gameObject.GetInstanceID());
        std::string error;
        Component* added = AddComponentByScriptClass(gameObject, kMonoBehaviourClassID,
                                                     ToScriptingClass(GUIProbe::StaticClass()), &error);
        EXPECT_NE(added, nullptr) << error;
        MonoBehaviour* behaviour = ToMonoBehaviour(added);
        behaviour->SetUseGUILayout(layout);
        GUIProbeSetups()[behaviour->GetInstanceID()] = {name, std::move(body)};
        return *behaviour;
    }

    // Empties the log as it returns it, so each check sees only the calls made since the one
    // before.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls = GUICalls();
        GUICalls().clear();
        return calls;
    }

    Object* m_PreviousScripts = nullptr;
    std::vector<int> m_Made;
};

// With nobody to use the event the pass returns false and the event stays queued, yet the GUI
// state already holds its type and position.
TEST_F(GUIPassTest, WithoutBehavioursADispatchOnlyCopiesTheEventAndClearsMouseUse)
{
    GUIManager& manager = GetGUIManager();
    GetGUIEventQueue().QueueEvent(MakeEvent(GUIState::kMouseDown, 3, 4));
    EXPECT_FALSE(manager.DoGUIPass());
    EXPECT_EQ(GetGUIState().GetCurrentEvent().GetType(), GUIState::kMouseDown);
    EXPECT_EQ(GetGUIState().GetCurrentEvent().mousePosition.x, 3.0f);
    EXPECT_EQ(GetGUIEventQueue().GetEventCount(), 1);
}

// The expected log in two parts: for the mouse down, A and B are laid out, then A uses the event
// and B is passed over. The key down starts afresh with a layout of both, and since neither body
// uses it, A and B both see it.
TEST_F(GUIPassTest, LayoutComesFirstAndTheFirstUserStopsTheWalk)
{
    Add("A", true, &UseMouseDown);
    Add("B", true, &UseMouseDown);
    GetGUIEventQueue().QueueEvent(MakeEvent(GUIState::kMouseMove));
    GetGUIEventQueue().QueueEvent(MakeEvent(GUIState::kMouseDown));
    GetGUIEventQueue().QueueEvent(MakeEvent(GUIState::kKeyDown, 10, 10, 'x'));

    EXPECT_TRUE(GetGUIManager().DoGUIPass());
    // Mouse move is never dispatched; B never sees the mouse-down that A used.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A:8", "B:8", "A:0", "A:8", "B:8", "A:4", "B:4"}));
    // The used event left the queue; the unused ones stay for Event.PopEvent.
    ASSERT_EQ(GetGUIEventQueue().GetEventCount(), 2);
    // The survivors keep their order after the event between them is removed.
    EXPECT_EQ(GetGUIEventQueue().Get(0).GetType(), GUIState::kMouseMove);
    EXPECT_EQ(GetGUIEventQueue().Get(1).GetType(), GUIState::kKeyDown);

    // The repaint goes highest depth first (all at depth 1: the last entry first) from the last event.
    GetGUIManager().Repaint();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A:8", "B:8", "B:7", "A:7"}));
    // The repaint event is built from the last event handled, so the key's character is still
    // there.
    EXPECT_EQ(GetGUIState().GetCurrentEvent().character, 'x');
}

// A behaviour without layout gets the event in the same walk that lays out the others, which is
// why A:1 comes before C:8. After A uses the event, B is not called at all, because it has no
// layout to do.
TEST_F(GUIPassTest, BehavioursWithoutLayoutAreCalledInTheWalkAndStopAtTheFirstUser)
{
    Add("A", false, &UseEvent);
    Add("B", false, &UseEvent);
    Add("C", true);
    GetGUIEventQueue().QueueEvent(MakeEvent(GUIState::kMouseUp));
    EXPECT_TRUE(GetGUIManager().DoGUIPass());
    // C is still laid out but does not see the used event.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A:1", "C:8"}));
}

TEST_F(GUIPassTest, AnUnusedMouseDownClearsKeyboardFocusAndAUsedOneKeepsIt)
{
    bool use = false;
    // Captures the flag by reference, so one behaviour can serve both rounds of the loop. 42 is
    // just a non-zero focus value whose survival can be checked.
    Add("A", true, [&use](GUIProbe& probe) {
        if (use)
            UseMouseDown(probe);
    });
    for (bool used : {false, true})
    {
        use = used;
        GetGUIManager().GetKeyboardState().keyboardControl = 42;
        InputEvent event = MakeEvent(GUIState::kMouseDown);
        // The event is passed by reference and changed in place, so its type can be read
        // afterwards to see whether it was used.
        GetGUIManager().DoGUIEvent(event, true);
        EXPECT_EQ(GetGUIManager().GetKeyboardState().keyboardControl, used ? 42 : 0) << used;
        EXPECT_EQ(event.GetType(), used ? GUIState::kUsed : GUIState::kMouseDown);
        EXPECT_EQ(GetGUIManager().IsMouseUsed(), used);
    }
}

// One key-up event runs the body twice, for layout and for the event itself, so three requests
// become six IDs. The first three must equal the last three. The two requests with hint 7 still
// differ, because a match depends on the order of the requests as well as on the hint.
TEST_F(GUIPassTest, ControlIDsAreStableAcrossEventsWhileRequestedInOrder)
{
    std::vector<int32_t> ids;
    Add("A", true, [&ids](GUIProbe&) {
        ids.push_back(GetGUIState().GetControlID(7, GUIFocusType::kPassive));
        ids.push_back(GetGUIState().GetControlID(7, GUIFocusType::kPassive));
        ids.push_back(GetGUIState().GetControlID(9, GUIFocusType::kKeyboard));
    });
    InputEvent event = MakeEvent(GUIState::kKeyUp);
    GetGUIManager().DoGUIEvent(event, true);
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + 3), std::vector<int32_t>(ids.begin() + 3, ids.end()));
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    GetGUIManager().Repaint();
    // The repaint adds another six IDs; the third from the end is the first request of its last
    // run, so it must equal ids[0].
    EXPECT_EQ(ids[ids.size() - 3], ids[0]);

    // Outside OnGUI every request is a fresh ID; during a used event -1.
    const int32_t outside = GetGUIState().GetControlID(7, GUIFocusType::kPassive);
    EXPECT_EQ(GetGUIState().GetControlID(7, GUIFocusType::kPassive), outside + 1);
    ControlIDList list;
    // Opens a list by hand to imitate being inside OnGUI. It must be closed with EndOnGUI, or the
    // state would keep pointing at a local list.
    GetGUIState().BeginOnGUI(list);
    GetGUIState().GetCurrentEvent().Use();
    EXPECT_EQ(GetGUIState().GetControlID(7, GUIFocusType::kKeyboard), -1);
    GetGUIState().EndOnGUI();
}

TEST_F(GUIPassTest, TabAndShiftTabMoveKeyboardFocusAcrossBehaviours)
{
    // A: two focusable controls; B: none; C: one.
    auto controls = [](int count) {
        // The count is captured by value because the returned lambda outlives the call that made
        // it. The passive control takes an ID but must never receive focus.
        return [count](GUIProbe&) {
            GetGUIState().GetControlID(1, GUIFocusType::kPassive);
            for (int index = 0; index < count; ++index)
                GetGUIState().GetControlID(2, GUIFocusType::kKeyboard);
        };
    };
    Add("A", true, controls(2));
    Add("B", true, controls(0));
    Add("C", true, controls(1));

    // Character 9 is Tab, and 25 with modifier 1 is Shift+Tab. No body uses the key, so the focus
    // returned is the one the manager chose.
    auto press = [](uint16_t character, int32_t modifiers) {
        InputEvent event = MakeEvent(GUIState::kKeyDown, 10, 10, character, modifiers);
        GetGUIManager().DoGUIEvent(event, true);
        return GetGUIManager().GetKeyboardState().keyboardControl;
    };
    GetGUIManager().GetKeyboardState().keyboardControl = 0;
    // From no focus, forward presses give A's first control, A's second, then C's only one.
    const int32_t a1 = press(9, 0);
    const int32_t a2 = press(9, 0);
    const int32_t c1 = press(9, 0);
    EXPECT_NE(a1, 0);
    EXPECT_NE(a2, a1);
    EXPECT_NE(c1, a2);
    // Forward from the last control wraps to the first list; B is skipped throughout.
    EXPECT_EQ(press(9, 0), a1);
    // Backward from A's first control wraps to C's, and the next press goes to A's second.
    EXPECT_EQ(press(25, 1), c1);
    EXPECT_EQ(press(25, 1), a2);
    GetGUIManager().GetKeyboardState().keyboardControl = 0;
    // Character 9 with the shift modifier also goes backward, and with no focus it starts at the
    // last control.
    EXPECT_EQ(press(9, 1), c1);
}

// Covers lists that hold no controls as well as no lists at all, in which case the search has to
// end instead of going round for ever.
TEST(ControlIDListTest, CycleKeyboardFocusWithoutFocusableControlsGivesNone)
{
    ControlIDList empty;
    empty.BeginOnGUI();
    std::vector<ControlIDList*> lists{&empty, &empty};
    EXPECT_EQ(GUIState::CycleKeyboardFocus(lists, true), 0);
    EXPECT_EQ(GUIState::CycleKeyboardFocus(lists, false), 0);
    EXPECT_EQ(GUIState::CycleKeyboardFocus({}, true), 0);
}

// The body pushes a clip and throws before popping it, so the depth of 0 checked below shows that
// the dispatch itself unwinds the clip stack along with the GUI state.
TEST_F(GUIPassTest, AnExceptionInOnGUILeavesTheStateBalancedAndIsLoggedWithTheBehaviour)
{
    MonoBehaviour& thrower = Add("A", true, [](GUIProbe&) {
        GUIState& state = GetGUIState();
        GetGUIClipStack().Push(state.GetCurrentEvent(), Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
        managed::Throw<managed::ArgumentException>("thrown from OnGUI");
    });
    Add("B", true);
    GetGUIManager().Repaint();
    GUIState& state = GetGUIState();
    EXPECT_EQ(state.onGUIDepth, 0);
    EXPECT_EQ(state.controlIDList, nullptr);
    EXPECT_EQ(GetGUIClipStack().GetDepth(), 0u);
    // Layout and repaint both threw; the other behaviour still ran.
    EXPECT_EQ(g_ExceptionIDs, (std::vector<int>{thrower.GetInstanceID(), thrower.GetInstanceID()}));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A:8", "B:8", "B:7", "A:7"}));
}

// A's body destroys B and adds a new behaviour while the walk is in progress. Both are done once:
// the pointer is cleared after the destruction and the flag is set before the addition, so the
// second repaint changes nothing.
TEST_F(GUIPassTest, BehavioursAddedOrDestroyedDuringTheWalkAreSafe)
{
    MonoBehaviour* second = nullptr;
    bool added = false;
    Add("A", false, [&](GUIProbe&) {
        if (second != nullptr)
        {
            DestroyObjectHighLevel(second, false);
            second = nullptr;
        }
        if (!added)
        {
            added = true;
            Add("Late", false);
        }
    });
    // Assigned after A is added, so that B stands behind A in the walk; A's body sees the value
    // because it captures by reference.
    second = &Add("B", false);
    GetGUIManager().Repaint();
    // B was destroyed before its turn; the one added meanwhile waits for the next dispatch.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A:7"}));
    GetGUIManager().Repaint();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A:7", "Late:7"}));
}

// The behaviour is gone before its own OnGUI returns, so whatever closes the state afterwards
// cannot depend on it still existing.
TEST_F(GUIPassTest, AnOnGUIThatDestroysItsOwnBehaviourLeavesTheStateBalanced)
{
    Add("A", false, [](GUIProbe& probe) { DestroyObjectHighLevel(Object::IDToPointer(probe.GetInstanceID()), false); });
    GetGUIManager().Repaint();
    EXPECT_EQ(GetGUIState().onGUIDepth, 0);
    EXPECT_EQ(GetGUIState().controlIDList, nullptr);
}

TEST_F(GUIPassTest, EventTypesScriptsSeeFollowEnabledMouseInsideAndHotControl)
{
    GUIState& state = GetGUIState();
    state.GetCurrentEvent() = MakeEvent(GUIState::kMouseDown, 5, 5);
    ControlIDList list;
    // The clip stack opens before the GUI state and closes after it, the reverse order at the end
    // of the test.
    GetGUIClipStack().BeginOnGUI(state.GetCurrentEvent());
    state.BeginOnGUI(list);
    EXPECT_EQ(state.GetEventType(state.GetCurrentEvent()), GUIState::kMouseDown);
    // Disabling the GUI turns the mouse down into Ignore, but a repaint is still seen, so disabled
    // controls can draw themselves.
    state.enabled = 0;
    EXPECT_EQ(state.GetEventType(state.GetCurrentEvent()), GUIState::kIgnore);
    state.GetCurrentEvent().SetType(GUIState::kRepaint);
    EXPECT_EQ(state.GetEventType(state.GetCurrentEvent()), GUIState::kRepaint);
    state.enabled = 1;

    // Mouse outside the visible area: pointer events read as Ignore except for the hot control.
    state.GetCurrentEvent().SetType(GUIState::kMouseUp);
    // The event is at (5, 5) and the clip covers 100 to 110 on both axes, so the mouse counts as
    // outside.
    GetGUIClipStack().Push(state.GetCurrentEvent(), Rectf(100, 100, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(state.GetEventType(state.GetCurrentEvent()), GUIState::kIgnore);
    state.persistent->hotControl = 77;
    EXPECT_EQ(state.GetEventTypeForControl(state.GetCurrentEvent(), 77), GUIState::kMouseUp);
    EXPECT_EQ(state.GetEventTypeForControl(state.GetCurrentEvent(), 78), GUIState::kIgnore);
    state.GetCurrentEvent().SetType(GUIState::kKeyDown);
    // Key events follow keyboard focus instead: control 78 sees the key although 77 is hot and the
    // mouse is outside, while 79 gets Ignore.
    state.keyboardControl = 78;
    EXPECT_EQ(state.GetEventTypeForControl(state.GetCurrentEvent(), 78), GUIState::kKeyDown);
    EXPECT_EQ(state.GetEventTypeForControl(state.GetCurrentEvent(), 79), GUIState::kIgnore);
    // Cleared by hand because the persistent part outlives this test. The clip is popped before
    // the state and the stack are closed, which keeps the pushes and pops paired.
    state.persistent->hotControl = 0;
    GetGUIClipStack().Pop(state.GetCurrentEvent());
    state.EndOnGUI();
    GetGUIClipStack().EndOnGUI(state.GetCurrentEvent());
}

// Both behaviours are added without layout, so the layout call in the log can only come from the
// dialog rule.
TEST_F(GUIPassTest, APendingAuthorizationDialogIsTheOnlyBehaviourConsidered)
{
    Add("A", false);
    MonoBehaviour& dialog = Add("Dialog", false);
    g_Dialog = &dialog;
    GetGUIManager().Repaint();
    // Laid out and painted whatever its layout flag; nobody else runs.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Dialog:8", "Dialog:7"}));
    // TearDown destroys the behaviour before it changes the dialog source, so the pointer must not
    // stay set until then.
    g_Dialog = nullptr;
}

// The limit is exact: five calls without a repaint in between keep the list, and the sixth frees
// it.
TEST_F(GUIPassTest, GUIStatesUnusedForMoreThanFiveFramesAreFreedAndMadeAgain)
{
    int32_t id = 0;
    // Overwritten on each run of the body, so it ends up holding the ID from the latest repaint.
    MonoBehaviour& behaviour = Add("A", true, [&id](GUIProbe&) { id = GetGUIState().GetControlID(3, 1); });
    GetGUIManager().Repaint();
    const int32_t firstID = id;
    ASSERT_NE(GetBehaviourControlIDs(behaviour.GetGUIState()), nullptr);
    for (int frame = 0; frame < 5; ++frame)
        FreeStaleGUIStates();
    EXPECT_NE(GetBehaviourControlIDs(behaviour.GetGUIState()), nullptr);
    FreeStaleGUIStates();
    EXPECT_EQ(GetBehaviourControlIDs(behaviour.GetGUIState()), nullptr);

    // A new list hands out new IDs.
    GetGUIManager().Repaint();
    EXPECT_NE(GetBehaviourControlIDs(behaviour.GetGUIState()), nullptr);
    EXPECT_NE(id, firstID);
    // Frees at once, even though the list was used by the repaint just before.
    FreeGUIStates();
    EXPECT_EQ(GetBehaviourControlIDs(behaviour.GetGUIState()), nullptr);
}
}  // namespace guitest
