// GUI windows driven as the GUI pass drives them: bringing to the front and
// focus by clicks, windows dropped after a frame unseen, the modal window
// taking the pointer, moving, and refused second modal windows.

#include <gtest/gtest.h>

#include "Platform/Managed/String.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindow.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindows.h"
#include "Runtime/Utilities/GUIState.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace
{
class GUIWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartScriptingEngineOnce();
        m_Function = managed::String::FromUtf8("window function");
        state.persistent->hotControl = 0;
    }

    void TearDown() override
    {
        delete state.windows;
        state.windows = nullptr;
        state.GetCurrentEvent() = InputEvent();
    }

    void SetEvent(int type, float x = 0, float y = 0, uint16_t character = 0)
    {
        InputEvent& event = state.GetCurrentEvent();
        event = InputEvent();
        event.SetType(type);
        event.mousePosition = Vector2f(x, y);
        event.character = character;
    }

    // One layout pass in which the given windows are shown.
    void Layout(std::initializer_list<int32_t> ids, bool modalLast = false)
    {
        SetEvent(GUIState::kLayout);
        BeginWindows(state, true, true);
        GetGUIClipStack().BeginOnGUI(state.GetCurrentEvent());
        size_t index = 0;
        for (int32_t id : ids)
        {
            const bool modal = modalLast && ++index == ids.size();
            Show(id, Rectf(static_cast<float>(id) * 10, static_cast<float>(id) * 10, 100, 100), modal);
        }
        GetGUIClipStack().EndOnGUI(state.GetCurrentEvent());
        const bool ignoreModal = state.windows == nullptr || state.windows->modalWindow == nullptr;
        GetGUIClipStack().BeginOnGUI(state.GetCurrentEvent());
        EndWindows(state, ignoreModal);
        GetGUIClipStack().EndOnGUI(state.GetCurrentEvent());
    }

    Rectf Show(int32_t id, const Rectf& rect, bool modal = false)
    {
        return DoWindow(state, id, rect, m_Function.Get(), GUIContent(), nullptr, nullptr, nullptr, modal, modal);
    }

    // An input event handled by the windows as for the one behaviour call they go around.
    int32_t Send(int type, float x, float y, uint16_t character = 0)
    {
        SetEvent(type, x, y, character);
        const bool ignoreModal = state.windows->modalWindow == nullptr;
        BeginWindows(state, true, ignoreModal);
        EndWindows(state, ignoreModal);
        return state.GetCurrentEvent().GetType();
    }

    std::vector<int32_t> Order() const
    {
        std::vector<int32_t> ids;
        for (const GUIWindow* window : state.windows->windows)
            ids.push_back(window->id);
        return ids;
    }

    GUIState& state = GetGUIState();
    LogMessageCapture log;

private:
    managed::Ref<managed::String> m_Function;
};

TEST_F(GUIWindowsTest, ClickingAWindowBringsItToTheFrontAndFocusesIt)
{
    // Window 1 at (10, 10), window 2 at (20, 20), both 100 × 100.
    Layout({1, 2});
    ASSERT_EQ(Order().size(), 2u);
    Send(GUIState::kMouseDown, 115, 115);
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(state.windows->focusedWindow, 2);
    // Where they overlap, the front one is hit.
    Send(GUIState::kMouseDown, 50, 50);
    EXPECT_EQ(state.windows->focusedWindow, 2);
    Send(GUIState::kMouseDown, 12, 12);
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(state.windows->focusedWindow, 1);
    // Outside every window: no focus.
    Send(GUIState::kMouseDown, 500, 500);
    EXPECT_EQ(state.windows->focusedWindow, -1);
    // Handles live only for the dispatch of their DoWindow.
    EXPECT_EQ(state.windows->windows[0]->function, 0u);
}

TEST_F(GUIWindowsTest, AWindowNotShownForAFrameIsGoneWithItsFocus)
{
    Layout({1, 2});
    Send(GUIState::kMouseDown, 15, 15);
    ASSERT_EQ(state.windows->focusedWindow, 1);
    Layout({2});
    EXPECT_EQ(Order(), (std::vector<int32_t>{2}));
    EXPECT_EQ(state.windows->focusedWindow, -1);
    EXPECT_EQ(GetWindowRect(1).width, 0);
}

TEST_F(GUIWindowsTest, AModalWindowTakesThePointerButKeysStillReachIt)
{
    Layout({1, 5}, true);
    ASSERT_NE(state.windows->modalWindow, nullptr);
    EXPECT_EQ(Order(), (std::vector<int32_t>{1}));
    // A click on window 1 is taken by the modal window: nothing behind it sees it.
    EXPECT_EQ(Send(GUIState::kMouseDown, 15, 15), GUIState::kIgnore);
    EXPECT_EQ(state.windows->focusedWindow, 5);
    EXPECT_EQ(Send(GUIState::kKeyDown, 15, 15, 'a'), GUIState::kKeyDown);

    // A second modal window is refused and its rectangle comes back unchanged.
    const Rectf asked(1, 2, 3, 4);
    const Rectf answer = Show(6, asked, true);
    EXPECT_TRUE(log.Contains("You cannot show two modal windows at once"));
    EXPECT_EQ(answer.x, 1);
    EXPECT_EQ(answer.height, 4);
    EXPECT_EQ(state.windows->Find(6), nullptr);
}

TEST_F(GUIWindowsTest, MovedWindowsKeepTheirRectangleAtTheNextCallOnly)
{
    Layout({1});
    EXPECT_EQ(GetWindowRect(99).width, 0);
    GUIWindow* window = state.windows->Find(1);
    MoveWindow(1, window->rect);
    EXPECT_FALSE(window->moved);
    MoveWindow(1, Rectf(40, 50, 60, 70));
    EXPECT_TRUE(window->moved);
    EXPECT_EQ(Show(1, Rectf(10, 10, 100, 100)).x, 40);
    EXPECT_EQ(Show(1, Rectf(10, 10, 100, 100)).x, 10);
}
}  // namespace
