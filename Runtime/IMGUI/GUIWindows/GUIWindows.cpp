/*
 * Runs floating GUI windows whose contents are drawn by script functions. DoWindow only records a
 * window's rectangle, handles and GUI state; the function runs later through CallWindow, from
 * BeginWindows for input events, from EndWindows for layout and repaint, or from
 * RepaintModalWindow. A window's life is decided in the layout pass: BeginWindows clears the used
 * marks, DoWindow sets them again, and EndWindows destroys what stayed unmarked. InstallGUIWindows
 * hands these functions to the rest of the GUI as a table of calls.
 */
#include "Runtime/IMGUI/GUIWindows/GUIWindows.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindow.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Utilities/GUIState.h"

namespace guiwindows_detail
{
constexpr int32_t kScriptOnlyEventType = 15;

// The right and bottom edges are outside, so a point on the edge shared by two adjoining windows
// belongs to just one of them.
bool Contains(const Rectf& rect, const Vector2f& point)
{
    return rect.x <= point.x && point.x < rect.GetXMax() && rect.y <= point.y && point.y < rect.GetYMax();
}

uint32_t NewHandle(managed::Object* object) { return object != nullptr ? ScriptingGCHandleNew(object) : 0; }

// What BeginWindows and EndWindows put back when they end.
struct SavedGUIState
{
    // Must be built before any window is tested or called, since both change the clip stack's
    // matrix.
    explicit SavedGUIState(GUIState& gui)
        : state(gui), matrix(GetGUIClipStack().GetMatrix()), color(gui.color), backgroundColor(gui.backgroundColor),
          contentColor(gui.contentColor), enabled(gui.enabled)
    {
    }
    void Restore()
    {
        SetMatrix(matrix);
        state.color = color;
        state.backgroundColor = backgroundColor;
        state.contentColor = contentColor;
        state.enabled = enabled;
    }
    void SetMatrix(const Matrix4x4f& value) { GetGUIClipStack().SetMatrix(state.GetCurrentEvent(), value); }

    GUIState& state;
    Matrix4x4f matrix;
    ColorRGBA color, backgroundColor, contentColor;
    int32_t enabled;
};

// Returns the frontmost window under the pointer, as the list runs front first. Each test leaves
// the clip stack with that window's matrix, even though only a copy of the event is passed, so
// callers need a SavedGUIState to put the matrix back.
GUIWindow* WindowUnderMouse(GUIState& gui, GUIWindowState& windows)
{
    const InputEvent event = gui.GetCurrentEvent();
    // The modal window is tested first, against the event's position as it stands, without
    // applying its matrix.
    if (windows.modalWindow != nullptr && Contains(windows.modalWindow->rect, event.mousePosition))
        return windows.modalWindow;
    for (GUIWindow* window : windows.windows)
    {
        // While the clip stack holds an entry the window's matrix maps the mouse into its space.
        InputEvent copy = event;
        GetGUIClipStack().SetMatrix(copy, window->matrix);
        if (Contains(window->rect, copy.mousePosition))
            return window;
    }
    return nullptr;
}

// Runs one window for the current event: restores the GUI state of its DoWindow call, draws its
// frame on repaint, then calls the script function inside the window's clip and control IDs.
// Callers check HasFunction first. Colours, enabled state and matrix are left changed, and
// BeginWindows and EndWindows restore them.
void CallWindow(GUIState& gui, GUIWindowState& windows, GUIWindow& window)
{
    InputEvent& event = gui.GetCurrentEvent();
    gui.color = window.color;
    gui.backgroundColor = window.backgroundColor;
    gui.contentColor = window.contentColor;
    gui.enabled = window.enabled;
    // Comes before the hit test below, which needs the mouse position under the window's own
    // matrix.
    GetGUIClipStack().SetMatrix(event, window.matrix);
    windows.currentWindow = &window;
    const bool mouseInside = Contains(window.rect, event.mousePosition);
    const bool isRepaint = event.GetType() == GUIState::kRepaint;
    if (isRepaint && mouseInside)
        gui.mouseUsed = 1;

    const bool focused = windows.focusedWindow == window.id;
    const int32_t savedShowFocus = gui.showKeyboardFocus;
    // The frame looks focused only if focus was being shown already. Inside the window the flag
    // depends on window focus alone, and the caller's value returns at the end.
    gui.showKeyboardFocus = savedShowFocus != 0 && focused ? 1 : 0;
    if (isRepaint && window.nativeStyle != nullptr)
        window.nativeStyle->Draw(window.rect, window.title, mouseInside, false, focused, false);

    // Pushed after the frame is drawn, so the clip applies to the contents and not to the frame.
    GetGUIClipStack().Push(event, window.rect, Vector2f(0, 0), Vector2f(0, 0), false);
    // The window's controls get IDs from its own list; the caller's list is put back once the
    // window is done.
    ControlIDList* savedList = gui.controlIDList;
    gui.BeginOnGUI(window.controlIDList);
    gui.showKeyboardFocus = focused ? 1 : 0;
    // Without a loaded script manager the method stays null and the call is skipped, but the begin
    // and end calls around it still pair up.
    const ScriptingMethodRef callDelegate =
        HasLoadedMonoManager() ? GetCommonScriptingClasses().callWindowDelegate : ScriptingMethodRef();
    if (!callDelegate.IsNull())
    {
        ScriptingInvocation invocation(callDelegate);
        // The arguments follow the parameter order of the script method: function, ID, skin,
        // forced rectangle, width, height, style.
        invocation.AddObject(ScriptingGCHandleGetTarget(window.function));
        invocation.AddInt(window.id);
        invocation.AddObject(ScriptingGCHandleGetTarget(window.skin));
        invocation.AddInt(window.forceRect ? 1 : 0);
        invocation.AddFloat(window.rect.width);
        invocation.AddFloat(window.rect.height);
        invocation.AddObject(ScriptingGCHandleGetTarget(window.style));
        // Logging is off because the exception is judged below: EndGUIFromException may accept it
        // as an orderly way to leave the GUI. It is logged when that method is missing or returns
        // false.
        invocation.SetLogException(false);
        managed::Ref<managed::Exception> exception;
        invocation.InvokeChecked(&exception);
        if (!exception.IsNull())
        {
            ScriptingInvocation endFromException(kEngineAssemblyName, "ZelvoEngine", "GUIUtility",
                                                 "EndGUIFromException");
            bool orderly = false;
            if (!endFromException.GetMethod().IsNull())
            {
                endFromException.AddObject(exception.Get());
                orderly = endFromException.InvokeBoolean();
            }
            if (!orderly)
                LogScriptingException(exception.Get(), 0);
        }
    }
    // Reached after an exception too, so the clip stack and control list stay balanced.
    gui.EndOnGUI();
    gui.controlIDList = savedList;
    GetGUIClipStack().Pop(event);
    windows.currentWindow = nullptr;
    gui.showKeyboardFocus = savedShowFocus;
}

// A window whose handles were released has nothing to call until DoWindow records it again.
bool HasFunction(const GUIWindow* window) { return window != nullptr && window->function != 0; }

// Picks the window that gets an input event. A modal window takes it wherever the pointer is;
// otherwise pointer events go by position and the remaining types go to the focused window.
GUIWindow* ChooseTarget(GUIState& gui, GUIWindowState& windows, bool modal)
{
    const int32_t type = gui.GetCurrentEvent().GetType();
    GUIWindow* focused = windows.Find(windows.focusedWindow);
    switch (type)
    {
        case GUIState::kMouseDown:
        {
            // Cleared before the hit test, so a press outside all windows drops the focus.
            windows.focusedWindow = -1;
            GUIWindow* target = modal ? windows.modalWindow : WindowUnderMouse(gui, windows);
            if (target != nullptr)
            {
                // Depth -1 puts the window first in the sort: pressing the last of three gives
                // depths 0, 1, -1, and after sorting it has 0 and the others 1 and 2. A modal
                // window is not in the list, so the sort does not touch it.
                target->depth = -1;
                windows.focusedWindow = target->id;
                windows.Sort();
            }
            return target;
        }
        case GUIState::kMouseUp:
        case GUIState::kMouseMove:
        case GUIState::kMouseDrag:
            if (modal)
                return windows.modalWindow;
            // While a control is hot the focused window keeps getting the events, so a drag goes
            // on after the pointer leaves it.
            return gui.persistent->hotControl != 0 ? focused : WindowUnderMouse(gui, windows);
        case GUIState::kScrollWheel:
        case GUIState::kDragUpdated:
        case GUIState::kDragPerform:
        case kScriptOnlyEventType: return modal ? windows.modalWindow : WindowUnderMouse(gui, windows);
        default: return modal ? windows.modalWindow : focused;
    }
}

void DestroyWindow(GUIWindow* window)
{
    window->ReleaseHandles();
    delete window;
}
}  // namespace guiwindows_detail

using namespace guiwindows_detail;

// Adds the window or updates it, and returns the rectangle in force, which can differ from the one
// passed in after a move. Its function is not called here.
Rectf DoWindow(GUIState& state, int32_t id, const Rectf& rect, managed::Object* function, const GUIContent& title,
               managed::Object* style, const GUIStyle* nativeStyle, managed::Object* skin, bool forceRect, bool modal)
{
    // Made with the first window and deleted later through the destroyWindowState call.
    if (state.windows == nullptr)
        state.windows = new GUIWindowState();
    GUIWindowState& windows = *state.windows;
    GUIWindow* window = windows.Find(id);
    if (window == nullptr)
    {
        // A second new modal window is refused: nothing is stored and the caller gets its own
        // rectangle back.
        if (modal && windows.modalWindow != nullptr)
        {
            ErrorString("You cannot show two modal windows at once");
            return rect;
        }
        window = new GUIWindow();
        window->id = id;
        if (modal)
            windows.modalWindow = window;
        else
        {
            windows.windows.push_back(window);
            windows.layersChanged = true;
        }
    }
    else if (modal && window != windows.modalWindow)
    {
        if (windows.modalWindow == nullptr)
        {
            // The search cannot miss: Find returned this window and it is not the modal one, so it
            // is in the list.
            windows.windows.erase(std::find(windows.windows.begin(), windows.windows.end(), window));
            windows.modalWindow = window;
            windows.layersChanged = true;
        }
        else
            ErrorString("Attempting to show modal windows at once; the newer windows will not be modal");
    }

    // A rectangle set by MoveWindow outlives one call, because the script may still pass the old
    // one; the return value tells it the new one.
    if (window->moved)
        window->moved = false;
    else
        window->rect = rect;
    window->title = title;
    // Handles from an earlier call may still be held and would leak if overwritten. This must come
    // before the assignments below, as it also clears nativeStyle.
    window->ReleaseHandles();
    window->style = NewHandle(style);
    window->nativeStyle = nativeStyle;
    window->function = NewHandle(function);
    window->skin = NewHandle(skin);
    window->used = true;
    // Kept because the function runs later, when the GUI state may have changed; CallWindow puts
    // these values back.
    window->enabled = state.enabled;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = GetGUIClipStack().GetMatrix();
    window->forceRect = forceRect;
    return window->rect;
}

// Opens the windows' part of an event. Input events are delivered to one window here, while
// repaint and layout are only prepared and left to EndWindows.
void BeginWindows(GUIState& state, bool setupClip, bool ignoreModal)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    SavedGUIState saved(state);
    InputEvent& event = state.GetCurrentEvent();
    if (setupClip)
        GetGUIClipStack().BeginOnGUI(event);
    // Windows added since the last sort sit at the end of the list with depth -1; the hit tests
    // need them at the front.
    if (windows.layersChanged)
        windows.Sort();
    const bool modal = windows.modalWindow != nullptr && !ignoreModal;
    const int32_t type = event.GetType();
    GUIWindow* target = nullptr;
    if (type == GUIState::kRepaint)
    {
        // The GUI outside the windows loses its focused look while a modal window is up or the
        // pointer is over a window.
        state.persistent->focusedLook = modal || WindowUnderMouse(state, windows) != nullptr ? 0 : 1;
    }
    else if (type == GUIState::kLayout)
    {
        // DoWindow marks the windows again during this pass, and EndWindows destroys those it did
        // not.
        for (GUIWindow* window : windows.windows)
            window->used = false;
        if (windows.modalWindow != nullptr && !ignoreModal)
            windows.modalWindow->used = false;
    }
    else
    {
        target = ChooseTarget(state, windows, modal);
    }
    if (HasFunction(target))
    {
        CallWindow(state, windows, *target);
        // Uses the type read before the call, since the window's function may have changed the
        // event, but the hot control as the function left it.
        const bool pointerEvent = type == GUIState::kMouseDown || type == GUIState::kScrollWheel ||
                                  ((type == GUIState::kMouseUp || type == GUIState::kMouseMove ||
                                    type == GUIState::kMouseDrag) &&
                                   state.persistent->hotControl == 0);
        // Nothing behind a modal window sees the pointer.
        if (modal && pointerEvent)
            event.SetType(GUIState::kIgnore);
    }
    // Undoes what hit testing and the window call did to the matrix and colours.
    saved.Restore();
    if (setupClip)
        GetGUIClipStack().EndOnGUI(event);
}

// Closes the windows' part of an event. On repaint it draws the listed windows; on layout it
// removes the ones not shown, sorts the rest and runs them all, the modal one first.
void EndWindows(GUIState& state, bool ignoreModal)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    SavedGUIState saved(state);
    const int32_t type = state.GetCurrentEvent().GetType();
    const bool modalShown = windows.modalWindow != nullptr && !ignoreModal;
    if (type == GUIState::kRepaint)
    {
        // With a modal window present it counts as the hovered one, so no listed window gets the
        // focused look.
        GUIWindow* hover = windows.modalWindow != nullptr ? windows.modalWindow : WindowUnderMouse(state, windows);
        // The list is front first, so painting goes from its end to draw the front window last,
        // over the others.
        for (size_t index = windows.windows.size(); index-- > 0;)
        {
            GUIWindow* window = windows.windows[index];
            state.persistent->focusedLook = window == hover && windows.modalWindow == nullptr ? 1 : 0;
            if (HasFunction(window))
                CallWindow(state, windows, *window);
        }
        state.persistent->focusedLook = modalShown ? 0 : 1;
    }
    else if (type == GUIState::kLayout)
    {
        bool focusKept = false;
        // Going backwards keeps the remaining indices right when a window is erased.
        for (size_t index = windows.windows.size(); index-- > 0;)
        {
            GUIWindow* window = windows.windows[index];
            if (!window->used)
            {
                windows.windows.erase(windows.windows.begin() + static_cast<std::ptrdiff_t>(index));
                DestroyWindow(window);
                windows.layersChanged = true;
            }
            else if (window->id == windows.focusedWindow)
                focusKept = true;
        }
        if (!focusKept)
            windows.focusedWindow = -1;
        if (!ignoreModal && windows.modalWindow != nullptr && !windows.modalWindow->used)
        {
            DestroyWindow(windows.modalWindow);
            windows.modalWindow = nullptr;
        }
        // Removal leaves gaps in the numbering, such as depths 0 and 2; the sort makes them 0 and
        // 1 before any window is called.
        if (windows.layersChanged)
            windows.Sort();
        if (windows.modalWindow != nullptr && !ignoreModal && HasFunction(windows.modalWindow))
            CallWindow(state, windows, *windows.modalWindow);
        // Goes by index and reads the size anew each time, because a window function can call
        // DoWindow and append to the list, which would invalidate iterators.
        for (size_t index = 0; index < windows.windows.size(); ++index)
            if (HasFunction(windows.windows[index]))
                CallWindow(state, windows, *windows.windows[index]);
    }
    saved.Restore();
    // After layout the handles stay, so that BeginWindows has functions to call for a following
    // input event. With a modal window in play they stay as well, since RepaintModalWindow still
    // needs them and releases them itself.
    if (type != GUIState::kLayout && !(windows.modalWindow != nullptr && !ignoreModal))
        windows.ReleaseHandles();
}

void RepaintModalWindow(GUIState& state)
{
    if (state.windows == nullptr)
        return;
    GUIWindowState& windows = *state.windows;
    const int32_t type = state.GetCurrentEvent().GetType();
    if (type == GUIState::kRepaint)
    {
        // Set before the call so that the modal window is painted with the focused look.
        state.persistent->focusedLook = 1;
        if (windows.modalWindow != nullptr && HasFunction(windows.modalWindow))
            CallWindow(state, windows, *windows.modalWindow);
    }
    if (type != GUIState::kLayout)
        windows.ReleaseHandles();
}

namespace guiwindows_detail
{
// Outside a dispatch the windows are the manager's.
GUIWindowState* CurrentWindowState()
{
    GUIState& state = GetGUIState();
    if (state.windows != nullptr)
        return state.windows;
    GUIManager* manager = GetGUIManagerPtr();
    return manager != nullptr ? manager->GetKeyboardState().windows : nullptr;
}
}  // namespace guiwindows_detail

Rectf GetWindowRect(int32_t id)
{
    GUIWindowState* windows = CurrentWindowState();
    GUIWindow* window = windows != nullptr ? windows->Find(id) : nullptr;
    // An unknown ID gives an empty rectangle.
    return window != nullptr ? window->rect : Rectf(0, 0, 0, 0);
}

void MoveWindow(int32_t id, const Rectf& rect)
{
    GUIWindowState* windows = CurrentWindowState();
    GUIWindow* window = windows != nullptr ? windows->Find(id) : nullptr;
    if (window == nullptr)
        return;
    const Rectf& old = window->rect;
    // An unchanged rectangle does not count as a move, so the next DoWindow call still decides the
    // position.
    if (old.x == rect.x && old.y == rect.y && old.width == rect.width && old.height == rect.height)
        return;
    window->rect = rect;
    window->moved = true;
}

// The list belongs to the window, so the pointer is good only until that window is destroyed, at
// the latest with the window state.
ControlIDList* GetFocusedWindowIDList(GUIState& state)
{
    if (state.windows == nullptr)
        return nullptr;
    GUIWindow* window = state.windows->Find(state.windows->focusedWindow);
    return window != nullptr ? &window->controlIDList : nullptr;
}

void ReleaseWindowHandles(GUIState& state)
{
    if (state.windows != nullptr)
        state.windows->ReleaseHandles();
}

void InstallGUIWindows()
{
    GUIWindowCalls calls;
    calls.beginWindows = &BeginWindows;
    calls.endWindows = &EndWindows;
    calls.hasModalWindow = [](GUIState& state) { return state.windows != nullptr && state.windows->modalWindow != nullptr; };
    calls.paintModalWindow = &RepaintModalWindow;
    calls.releaseWindowHandles = &ReleaseWindowHandles;
    calls.focusedWindowControls = &GetFocusedWindowIDList;
    // Deleting runs the destructor, which releases the script handles and the windows; a null
    // state does nothing.
    calls.destroyWindowState = [](GUIWindowState* windows) { delete windows; };
    SetGUIWindowCalls(calls);
}
