// GUI events of script code: owned, copied and borrowed native events, their fields, the type
// that the GUI state lets GUI code see, and the GUI event queue. The script class Event comes
// later; a stand-in of that name with its native pointer field takes its place.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/GUIState.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"
#include "Runtime/ScriptingCalls/Tests/CallsTestScripts.h"
#include "Runtime/Utilities/GUIEventQueue.h"

namespace eventcallstests_detail
{
using namespace callstest;

// Takes the place of the script class: the registration at the end of the file gives it the name
// ZelvoEngine.Event, and the event calls keep their native pointer in its one field.
class EventStandIn : public managed::Object
{
    MANAGED_CLASS(EventStandIn, managed::Object)
public:
    // Points to an InputEvent: one of its own after Init or InitCopy, somebody else's after
    // InitPtr, and null before these and after Cleanup. The pointer alone does not show whether it
    // is owned.
    void* nativeEvent = nullptr;
};

// Event types as plain numbers, because the calls take and return int32_t. The same numbers go to
// InputEvent::SetType. kIgnore is what a hidden event reports, kUsed what an event reports after
// Use.
enum : int32_t
{
    kMouseDown = 0,
    kMouseDrag = 3,
    kKeyDown = 4,
    kRepaint = 7,
    kLayout = 8,
    kIgnore = 11,
    kUsed = 12,
};

using Self = managed::Object*;

// GUI state and event queue are global, so the fixture puts them back around each test. The
// function pointers below are members with initializers: they are resolved again for each test,
// after the CallsTest constructor and before the body of this one.
class EventCallsTest : public CallsTest
{
protected:
    EventCallsTest() { ResetGUI(); }
    ~EventCallsTest() override
    {
        // The state goes back to neutral and the queue is emptied, because a queued event left
        // behind would be counted and popped by a later test. The constructor does not clear the
        // queue, so this step matters.
        ResetGUI();
        GetGUIEventQueue().Clear();
    }

    // Sets the state in which an event shows its real type: GUI enabled, pointer inside the
    // visible area, no hot or keyboard control. The hot control lives in the persistent part of
    // the state, apart from the other fields.
    static void ResetGUI()
    {
        GUIState& state = GetGUIState();
        state.enabled = 1;
        state.mouseInsideClip = 1;
        state.keyboardControl = 0;
        state.persistent->hotControl = 0;
    }

    // A stand-in with a native event of its own.
    managed::Ref<EventStandIn> NewEvent(int32_t type)
    {
        // Init has to come before set_type, since an instance call on an object without a native
        // event raises "GetRef". The caller ends with cleanup, which frees the native event.
        managed::Ref<EventStandIn> event = managed::New<EventStandIn>();
        init(event.Get());
        setType(event.Get(), type);
        return event;
    }

    void (*init)(Self) = ResolveCall<void(Self)>("ZelvoEngine.Event::Init()");
    void (*cleanup)(Self) = ResolveCall<void(Self)>("ZelvoEngine.Event::Cleanup()");
    void (*initCopy)(Self, Self) = ResolveCall<void(Self, Self)>("ZelvoEngine.Event::InitCopy(ZelvoEngine.Event)");
    void (*initPtr)(Self, void*) = ResolveCall<void(Self, void*)>("ZelvoEngine.Event::InitPtr(System.IntPtr)");
    int32_t (*rawType)(Self) = ResolveCall<int32_t(Self)>("ZelvoEngine.Event::get_rawType()");
    int32_t (*type)(Self) = ResolveCall<int32_t(Self)>("ZelvoEngine.Event::get_type()");
    void (*setType)(Self, int32_t) = ResolveCall<void(Self, int32_t)>("ZelvoEngine.Event::set_type(ZelvoEngine.EventType)");
    int32_t (*typeForControl)(Self, int32_t) = ResolveCall<int32_t(Self, int32_t)>("ZelvoEngine.Event::GetTypeForControl(System.Int32)");
    managed::Ref<managed::String> (*commandName)(Self) =
        ResolveCall<managed::Ref<managed::String>(Self)>("ZelvoEngine.Event::get_commandName()");
    void (*setCommandName)(Self, managed::String*) =
        ResolveCall<void(Self, managed::String*)>("ZelvoEngine.Event::set_commandName(System.String)");
    void (*use)(Self) = ResolveCall<void(Self)>("ZelvoEngine.Event::Use()");
    bool (*popEvent)(Self) = ResolveCall<bool(Self)>("ZelvoEngine.Event::PopEvent(ZelvoEngine.Event)");
    int32_t (*eventCount)() = ResolveCall<int32_t()>("ZelvoEngine.Event::GetEventCount()");
};

// Looks at an event straight after Init, so it does not use NewEvent, which would overwrite the
// initial type.
TEST_F(EventCallsTest, ANewEventIsIgnoredAndHasNoCommandName)
{
    managed::Ref<EventStandIn> event = managed::New<EventStandIn>();
    init(event.Get());
    EXPECT_EQ(type(event.Get()), kIgnore);
    EXPECT_EQ(ScriptingStringToCpp(commandName(event.Get()).Get()), "");
    // The native name is set first so that the three outcomes differ: a setter that works would
    // leave "Paste", one that clears would leave an empty name, and one that ignores the call
    // leaves "Copy".
    static_cast<InputEvent*>(event->nativeEvent)->SetCommandName("Copy");
    setCommandName(event.Get(), Text("Paste").Get());
    EXPECT_EQ(ScriptingStringToCpp(commandName(event.Get()).Get()), "Copy") << "script code cannot set it";
    cleanup(event.Get());
}

TEST_F(EventCallsTest, FieldsReadBackWhatWasWritten)
{
    managed::Ref<EventStandIn> event = NewEvent(kKeyDown);
    // Both getters write into the same variable. Position is checked by y (4) and delta by x (-1),
    // and the position left x at 3, so a delta getter that wrote nothing would be noticed.
    Vector2f position(3, 4), delta(-1, 2), read;
    ResolveCall<void(Self, Vector2f*)>("ZelvoEngine.Event::INTERNAL_CALL_Internal_SetMousePosition(ZelvoEngine.Event,ZelvoEngine.Vector2&)")(
        event.Get(), &position);
    ResolveCall<void(Self, Vector2f*)>("ZelvoEngine.Event::Internal_GetMousePosition(ZelvoEngine.Vector2&)")(event.Get(), &read);
    EXPECT_EQ(read.y, 4.0f);
    ResolveCall<void(Self, Vector2f*)>("ZelvoEngine.Event::INTERNAL_CALL_Internal_SetMouseDelta(ZelvoEngine.Event,ZelvoEngine.Vector2&)")(
        event.Get(), &delta);
    ResolveCall<void(Self, Vector2f*)>("ZelvoEngine.Event::Internal_GetMouseDelta(ZelvoEngine.Vector2&)")(event.Get(), &read);
    EXPECT_EQ(read.x, -1.0f);
    // One row for each integer property: the ends of the getter and setter signatures, to which
    // the loop adds the class prefix, and the value to write. 273 does not fit into eight bits, so
    // a key code cut to a byte would come back as 17.
    struct IntField
    {
        const char* get;
        const char* set;
        int32_t value;
    };
    for (IntField field : {IntField{"get_button()", "set_button(System.Int32)", 2},
                           IntField{"get_modifiers()", "set_modifiers(ZelvoEngine.EventModifiers)", 5},
                           IntField{"get_clickCount()", "set_clickCount(System.Int32)", 3},
                           IntField{"get_keyCode()", "set_keyCode(ZelvoEngine.KeyCode)", 273}})
    {
        // The joined string is a temporary that lives to the end of the full expression, so its
        // c_str() stays valid during the lookup and the call.
        ResolveCall<void(Self, int32_t)>((std::string("ZelvoEngine.Event::") + field.set).c_str())(event.Get(), field.value);
        EXPECT_EQ(ResolveCall<int32_t(Self)>((std::string("ZelvoEngine.Event::") + field.get).c_str())(event.Get()), field.value)
            << field.get;
    }
    // 0.5 has an exact binary form, so the value can be compared for equality.
    ResolveCall<void(Self, float)>("ZelvoEngine.Event::set_pressure(System.Single)")(event.Get(), 0.5f);
    EXPECT_EQ(ResolveCall<float(Self)>("ZelvoEngine.Event::get_pressure()")(event.Get()), 0.5f);
    // U+00E9 lies outside ASCII, so the character has to pass through as a 16-bit unit.
    ResolveCall<void(Self, char16_t)>("ZelvoEngine.Event::set_character(System.Char)")(event.Get(), u'\u00e9');
    EXPECT_EQ(ResolveCall<char16_t(Self)>("ZelvoEngine.Event::get_character()")(event.Get()), u'\u00e9');
    // Frees the native event but leaves the managed object usable with a null pointer, the state
    // that the calls below need.
    cleanup(event.Get());

    // Without a native event every instance call raises "GetRef".
    EXPECT_EQ(Raised([&] { type(event.Get()); }), "NullReferenceException: GetRef");
    EXPECT_EQ(Raised([&] { use(event.Get()); }), "NullReferenceException: GetRef");
    // The setter ignores the name of a live event, yet it still demands a native event.
    EXPECT_EQ(Raised([&] { setCommandName(event.Get(), nullptr); }), "NullReferenceException: GetRef");
    EXPECT_EQ(Raised([&] { popEvent(event.Get()); }), "NullReferenceException: GetRef");
}

// get_type filters the event by the GUI state, while get_rawType gives the stored type whatever
// the state is. The two events stay the same throughout; only the global flags change.
TEST_F(EventCallsTest, TheTypeSeenFollowsTheEnabledFlagAndThePointer)
{
    managed::Ref<EventStandIn> repaint = NewEvent(kRepaint);
    managed::Ref<EventStandIn> press = NewEvent(kMouseDown);
    // A disabled GUI hides input but not painting: the repaint still reads as 7, the press as 11,
    // and the raw type of the press is still 0.
    GetGUIState().enabled = 0;
    EXPECT_EQ(type(repaint.Get()), kRepaint);
    EXPECT_EQ(type(press.Get()), kIgnore);
    EXPECT_EQ(rawType(press.Get()), kMouseDown);
    GetGUIState().enabled = 1;
    GetGUIState().mouseInsideClip = 0;
    EXPECT_EQ(type(press.Get()), kIgnore) << "a press outside the visible area";
    GetGUIState().mouseInsideClip = 1;
    EXPECT_EQ(type(press.Get()), kMouseDown);

    // With the GUI disabled an unused press reads as kIgnore, so the pass with 0 shows that being
    // used wins over being disabled. Use changes the event, hence a new one in each pass.
    for (int32_t enabled : {0, 1})
    {
        GetGUIState().enabled = enabled;
        managed::Ref<EventStandIn> used = NewEvent(kMouseDown);
        use(used.Get());
        EXPECT_EQ(type(used.Get()), kUsed) << enabled;
        cleanup(used.Get());
    }
    cleanup(repaint.Get());
    cleanup(press.Get());
}

// Control 5 is hot, control 7 has the keyboard and control 6 is neither, so asking for 6 shows
// what an ordinary control sees while another one is being dragged.
TEST_F(EventCallsTest, DuringADragOnlyTheHotControlSeesIt)
{
    managed::Ref<EventStandIn> drag = NewEvent(kMouseDrag);
    managed::Ref<EventStandIn> key = NewEvent(kKeyDown);
    managed::Ref<EventStandIn> layout = NewEvent(kLayout);
    GUIState& state = GetGUIState();
    state.persistent->hotControl = 5;
    state.keyboardControl = 7;
    state.mouseInsideClip = 0;
    EXPECT_EQ(typeForControl(drag.Get(), 5), kMouseDrag);
    EXPECT_EQ(typeForControl(drag.Get(), 6), kIgnore);
    EXPECT_EQ(typeForControl(key.Get(), 7), kKeyDown) << "keys also reach the keyboard control";
    EXPECT_EQ(typeForControl(key.Get(), 6), kIgnore);
    // Layout reaches control 6 although another control is hot and the pointer is outside.
    EXPECT_EQ(typeForControl(layout.Get(), 6), kLayout);
    state.enabled = 0;
    // Disabling the GUI outranks being the hot control: control 5 loses the drag it saw above.
    EXPECT_EQ(typeForControl(drag.Get(), 5), kIgnore);
    state.enabled = 1;
    state.mouseInsideClip = 1;
    // With the pointer inside the visible area control 6 sees the drag even while 5 is hot, so
    // hiding it takes both a foreign hot control and a pointer outside.
    EXPECT_EQ(typeForControl(drag.Get(), 6), kMouseDrag);
    state.persistent->hotControl = 0;
    state.mouseInsideClip = 0;
    // A drag is not hidden merely because the pointer is outside, unlike the press in the test
    // before, which becomes kIgnore there.
    EXPECT_EQ(typeForControl(drag.Get(), 6), kMouseDrag) << "without a hot control the rule of the type";
    for (auto* event : {drag.Get(), key.Get(), layout.Get()})
        cleanup(event);
}

// Popping copies a queued event into the native event that the script object already has, so the
// receiver needs one before the call.
TEST_F(EventCallsTest, PopEventTakesTheOldestQueuedEvent)
{
    InputEvent first, second;
    first.SetType(kMouseDown);
    first.button = 1;
    second.SetType(kKeyDown);
    GetGUIEventQueue().QueueEvent(first);
    GetGUIEventQueue().QueueEvent(second);
    // A repaint matches neither queued event, so a pop that reported success without writing
    // anything would show in the raw type.
    managed::Ref<EventStandIn> event = NewEvent(kRepaint);
    EXPECT_EQ(eventCount(), 2);
    EXPECT_TRUE(popEvent(event.Get()));
    // The popped event has left the queue. The press, queued first, comes out first, and the key
    // press stays for the next pop.
    EXPECT_EQ(eventCount(), 1);
    EXPECT_EQ(rawType(event.Get()), kMouseDown);
    EXPECT_TRUE(popEvent(event.Get()));
    EXPECT_EQ(rawType(event.Get()), kKeyDown);
    EXPECT_FALSE(popEvent(event.Get())) << "the queue is empty";
    // A failed pop leaves the contents of the previous one in place, so the return value is what
    // tells whether the event is new.
    EXPECT_EQ(rawType(event.Get()), kKeyDown) << "unchanged";
    cleanup(event.Get());
}

// Follows one native event through copying, borrowing and cleanup. Cleanup frees what Init or
// InitCopy made, but for an event set by InitPtr it just clears the pointer.
TEST_F(EventCallsTest, CopiesOwnTheirEventsAndBorrowedEventsAreNeverFreed)
{
    managed::Ref<EventStandIn> source = NewEvent(kKeyDown);
    // Set on the native event, since the script setter does not change the name.
    static_cast<InputEvent*>(source->nativeEvent)->SetCommandName("Find");
    managed::Ref<EventStandIn> copy = managed::New<EventStandIn>();
    initCopy(copy.Get(), source.Get());
    // Stops the test if the pointers are equal: cleaning the source up would then free the event
    // that the copy is read from below.
    ASSERT_NE(copy->nativeEvent, source->nativeEvent);
    cleanup(source.Get());
    EXPECT_EQ(source->nativeEvent, nullptr) << "freed and cleared";
    cleanup(source.Get());  // twice is harmless
    EXPECT_EQ(rawType(copy.Get()), kKeyDown);
    EXPECT_EQ(ScriptingStringToCpp(commandName(copy.Get()).Get()), "Find") << "the command name was copied";

    managed::Ref<EventStandIn> empty = managed::New<EventStandIn>();
    // The source was cleaned up above, so it is an object without a native event. A null source
    // gives the same message, and in both cases the target stays without an event.
    EXPECT_EQ(Raised([&] { initCopy(empty.Get(), source.Get()); }), "NullReferenceException: GetRef");
    EXPECT_EQ(Raised([&] { initCopy(empty.Get(), nullptr); }), "NullReferenceException: GetRef");
    EXPECT_EQ(empty->nativeEvent, nullptr);

    // A borrowed event stays the owner's: cleaning the borrower up leaves it alive.
    InputEvent owned;
    // A local variable and not a heap object, so it must never be freed through the borrower.
    // Reading its type after the cleanup shows it unchanged.
    owned.SetType(kLayout);
    managed::Ref<EventStandIn> borrower = managed::New<EventStandIn>();
    initPtr(borrower.Get(), &owned);
    EXPECT_EQ(rawType(borrower.Get()), kLayout);
    cleanup(borrower.Get());
    EXPECT_EQ(borrower->nativeEvent, nullptr);
    EXPECT_EQ(owned.GetType(), kLayout);

    // Borrowing a script-owned event does not make it freed twice.
    managed::Ref<EventStandIn> sharer = managed::New<EventStandIn>();
    initPtr(sharer.Get(), copy->nativeEvent);
    // The owner goes first, which leaves the sharer with the address of a freed event. From here
    // cleanup is the one call made on the sharer.
    cleanup(copy.Get());
    cleanup(sharer.Get());

    // Kept so that it can be put back at the end: `owned` is a local, and its address must not
    // stay in the global state after the test. ResetGUI does not touch this field.
    InputEvent* current = GetGUIState().currentEvent;
    ResolveCall<void(void*)>("ZelvoEngine.Event::Internal_SetNativeEvent(System.IntPtr)")(&owned);
    EXPECT_EQ(GetGUIState().currentEvent, &owned);
    GetGUIState().currentEvent = current;
}

// Besides ordinary arguments the calls get a negative radius and a null icon name; these must pass
// without a log entry too.
TEST_F(EventCallsTest, GizmoCallsReturnAtOnce)
{
    Vector3f a(1, 2, 3), b(4, 5, 6);
    ColorRGBA color(1, 0, 0, 1);
    Matrix4x4f matrix;
    // Drops entries logged earlier, so the count of 0 below speaks for the gizmo calls alone.
    m_Log.Clear();
    ResolveCall<void(Vector3f*, Vector3f*)>("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawLine(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&)")(&a, &b);
    ResolveCall<void(Vector3f*, float)>("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawWireSphere(ZelvoEngine.Vector3&,System.Single)")(&a, -1);
    ResolveCall<void(Vector3f*, float)>("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawSphere(ZelvoEngine.Vector3&,System.Single)")(&a, 2);
    ResolveCall<void(Vector3f*, Vector3f*)>("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawWireCube(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&)")(&a, &b);
    ResolveCall<void(Vector3f*, Vector3f*)>("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawCube(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&)")(&a, &b);
    ResolveCall<void(Vector3f*, managed::String*, bool)>(
        "ZelvoEngine.Gizmos::INTERNAL_CALL_DrawIcon(ZelvoEngine.Vector3&,System.String,System.Boolean)")(&a, nullptr, true);
    ResolveCall<void(ColorRGBA*)>("ZelvoEngine.Gizmos::INTERNAL_set_color(ZelvoEngine.Color&)")(&color);
    ResolveCall<void(Matrix4x4f*)>("ZelvoEngine.Gizmos::INTERNAL_set_matrix(ZelvoEngine.Matrix4x4&)")(&matrix);
    EXPECT_EQ(m_Log.Count(), 0u);
    EXPECT_EQ(a, Vector3f(1, 2, 3)) << "the arguments are left as they are";
}
}  // namespace eventcallstests_detail

// Stands outside the namespace and so names the class in full. The script name given here is
// Event, whatever the C++ class is called.
MANAGED_REGISTER(eventcallstests_detail::EventStandIn, callstest::kTestScriptAssembly, "ZelvoEngine", "Event")
{
    // Describes the field to the managed runtime as private, while the C++ member stays public so
    // that the tests can read it directly.
    MANAGED_FIELD(nativeEvent).Private();
}
