// Input, the on-screen keyboard and the displays through the script classes and the engine's calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Input/ShellTouchHooks.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/ScriptDisplayHooks.h"
#include "ScriptApi/IMGUI/Display.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/IMGUI/TouchScreenKeyboard.h"
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"

namespace deviceinputtests_detail
{
using namespace ZelvoEngine;
using managed::Ref;

Ref<managed::String> Text(const char* text) { return managed::String::FromUtf8(text); }

// The hook lambdas below capture nothing and reach the touches through this function. The vector
// lives as long as the process, so entries of one test would still be there in the next if the
// fixture did not clear it.
std::vector<::Touch>& Table()
{
    static std::vector<::Touch> s_Table;
    return s_Table;
}

// Counts the calls of the record hook, refused ones included, since it goes up before the index is
// checked.
int g_TouchReads = 0;

class DeviceInputTest : public ::testing::Test
{
protected:
    // googletest builds a new fixture for each test, so each one starts with an empty table, a
    // zero counter and freshly set touch hooks.
    DeviceInputTest()
    {
        StartIMGUITestEngineOnce();
        Table().clear();
        g_TouchReads = 0;
        ShellTouchHooks hooks;
        hooks.getTouchCount = [] { return static_cast<unsigned>(Table().size()); };
        hooks.getTouchRecord = [](unsigned index, ::Touch& output) {
            ++g_TouchReads;
            // An index equal to the size is refused too. The output is then left as it was, and
            // the false result tells the caller not to use it.
            if (index >= Table().size())
                return false;
            output = Table()[index];
            return true;
        };
        SetShellTouchHooks(hooks);
    }
    // A failed ASSERT leaves the test body early, but the destructor still runs. Resetting here
    // therefore keeps the hooks of a failed test from reaching the next one.
    ~DeviceInputTest() override
    {
        SetShellTouchHooks({});
        SetScriptDisplayHooks({});
    }
    LogMessageCapture m_Log;
};

TEST_F(DeviceInputTest, TouchesFollowTheTableAndBadIndicesAndKeysRaise)
{
    EXPECT_EQ(Input::get_touches()->GetLength(), 0);
    // With a count of 0 no record may be asked for: the empty array comes from the count alone.
    EXPECT_EQ(g_TouchReads, 0);
    ::Touch first;
    first.fingerId = 3;
    first.position = Vector2f(10, 20);
    ::Touch second;
    second.fingerId = 5;
    second.phase = kTouchMoved;
    // The finger ids 3 and 5 differ from the indices 0 and 1, so code that confused the two would
    // fail the checks below.
    Table() = {first, second};
    auto touches = Input::get_touches();
    ASSERT_EQ(touches->GetLength(), 2);
    EXPECT_EQ((*touches)[0].get_fingerId(), 3);
    EXPECT_EQ((*touches)[0].get_position().x, 10.0f);
    EXPECT_EQ((*touches)[1].get_fingerId(), 5);
    EXPECT_EQ((*touches)[1].get_phase(), ZelvoEngine::TouchPhase::Moved);

    // The table still holds two touches, so 2 is the first index past the end.
    EXPECT_EQ(testsupport::ThrownMessage([] { Input::GetTouch(2); }), "Index out of bounds.");
    EXPECT_EQ(testsupport::ThrownMessage([] { Input::GetKeyDown(570); }), "Invalid KeyCode enum.");
    // Key code 0 is accepted and simply reads as not pressed, whereas 570 above raises.
    EXPECT_FALSE(Input::GetKeyDown(0));
    EXPECT_EQ(testsupport::ThrownMessage([] { Input::GetKeyUp(Text("no such key")); }),
              "Input Key named: no such key is unknown");
    EXPECT_FALSE(Input::get_mousePresent());
    EXPECT_TRUE(Input::get_multiTouchEnabled());
    EXPECT_TRUE(Input::get_touchSupported());
}

TEST_F(DeviceInputTest, KeyboardOpensReadsAndEndsEmptyAfterDestroy)
{
    Ref<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::Open(Text("hello"), 0, true, false);
    ASSERT_NE(keyboard->keyboardPtr, nullptr);
    // Without the shell's keyboard view the engine keyboard keeps no text; the shell's tests read it.
    EXPECT_FALSE(keyboard->get_done());
    EXPECT_FALSE(keyboard->get_wasCanceled());
    // Destroying clears the pointer but leaves the script object usable: from here on the getters
    // must answer without an engine keyboard, and a text that is set is dropped.
    keyboard->Destroy();
    EXPECT_EQ(keyboard->keyboardPtr, nullptr);
    EXPECT_EQ(keyboard->get_text()->ToUtf8(), "");
    EXPECT_FALSE(keyboard->get_active());
    keyboard->set_text(Text("ignored"));
    EXPECT_EQ(keyboard->get_text()->ToUtf8(), "");
    // The finalizer of a live keyboard destroys it (a leak would show under the sanitizer).
    Ref<TouchScreenKeyboard> dropped = TouchScreenKeyboard::Open(Text("x"), 1, false, true, true);
    dropped = nullptr;

    EXPECT_TRUE(TouchScreenKeyboard::get_isSupported());
    for (int32_t platform : {8, 11, 21, 22, 23})
        EXPECT_TRUE(TouchScreenKeyboard::IsSupportedOn(platform)) << platform;
    for (int32_t platform : {9, 24, 0, -1})
        EXPECT_FALSE(TouchScreenKeyboard::IsSupportedOn(platform)) << platform;
}

// The listeners are built from lambdas without captures, so they record their calls here; the
// order of the entries is the order of the calls.
std::vector<std::string>& Fired()
{
    static std::vector<std::string> s_Fired;
    return s_Fired;
}

TEST_F(DeviceInputTest, DisplayListFollowsTheEngineAndListenersRunInOrder)
{
    // Only the addresses matter: they serve as two distinct display handles that the test can
    // recognise again, and the values are not read.
    int screens[2];
    auto handles = managed::Array<void*>::New(2);
    (*handles)[0] = &screens[0];
    (*handles)[1] = &screens[1];
    // As the shell calls it: by name, with an IntPtr array.
    ScriptingMethodRef recreate =
        ScriptingFindMethod(Display::StaticClass(), "RecreateDisplayList", 1, kScriptingMethodStaticOnly);
    ASSERT_TRUE(recreate);
    void* arguments[] = {handles.Get()};
    managed::Ref<managed::Exception> exception;
    ScriptingInvokeMethod(recreate, nullptr, arguments, &exception, 0);
    // An exception of the invoked method comes back through the out parameter, so it has to be
    // checked before the list is looked at.
    ASSERT_TRUE(exception.IsNull());
    ASSERT_EQ(Display::displays->GetLength(), 2);
    // The main display must be the very object in the first slot, not another one with the same
    // handle.
    EXPECT_TRUE(managed::ReferenceEquals(Display::get_main(), (*Display::displays)[0]));
    EXPECT_EQ(Display::get_main()->nativeDisplay, &screens[0]);
    auto single = managed::Array<void*>::New(1);
    (*single)[0] = &screens[1];
    // A second call replaces the list instead of adding to it: two entries become one, and the
    // main display moves from the first handle to the second.
    Display::RecreateDisplayList(single);
    ASSERT_EQ(Display::displays->GetLength(), 1);
    EXPECT_TRUE(managed::ReferenceEquals(Display::get_main(), (*Display::displays)[0]));
    EXPECT_EQ(Display::get_main()->nativeDisplay, &screens[1]);

    ScriptDisplayHooks hooks;
    hooks.getRenderingSize = [](void*, int* width, int* height) {
        *width = 640;
        *height = 480;
    };
    SetScriptDisplayHooks(hooks);
    EXPECT_EQ(Display::get_main()->get_renderingWidth(), 640);
    // No other display hook is set, yet the system height is expected to be the 480 this one
    // reports.
    EXPECT_EQ(Display::get_main()->get_systemHeight(), 480);

    Fired().clear();
    auto a = Display::DisplaysUpdatedDelegate::FromFunction([] { Fired().push_back("a"); });
    auto b = Display::DisplaysUpdatedDelegate::FromFunction([] { Fired().push_back("b"); });
    auto never = Display::DisplaysUpdatedDelegate::FromFunction([] { Fired().push_back("never"); });
    Display::add_onDisplaysUpdated(a);
    Display::add_onDisplaysUpdated(b);
    // Adding the same listener again gives it a second entry, so one firing runs a, b, a. Removing
    // one that was not added, as below, must change nothing.
    Display::add_onDisplaysUpdated(a);
    Display::remove_onDisplaysUpdated(never);
    Display::FireDisplaysUpdated();
    EXPECT_EQ(Fired(), (std::vector<std::string>{"a", "b", "a"}));
    // Two additions of a are matched by two removals, then b goes. The fixture does not remove
    // listeners, so this also keeps them from staying registered after the test.
    Display::remove_onDisplaysUpdated(a);
    Display::remove_onDisplaysUpdated(a);
    Display::remove_onDisplaysUpdated(b);
    Fired().clear();
    Display::FireDisplaysUpdated();
    EXPECT_TRUE(Fired().empty());
}
}  // namespace deviceinputtests_detail
