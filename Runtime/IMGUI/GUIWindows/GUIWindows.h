#pragma once
// What script code and the GUI pass do with GUI windows. A window is shown by
// calling DoWindow every frame inside "OnGUI"; its function runs later, from
// the GUI pass: in the layout pass, for the one window that takes an input
// event, and back to front when painting. A mouse-down brings the window under
// the mouse to the front and focuses it; a modal window takes the mouse and
// nothing behind it sees it. Main thread only.

#include <cstdint>

#include "Runtime/Math/Rectf.h"

namespace managed
{
class Object;
}
class ControlIDList;
class GUIState;
class GUIStyle;
struct GUIContent;

// Records the window and answers its current rectangle. A second modal window is refused (the
// caller's rectangle comes back).
Rectf DoWindow(GUIState& state, int32_t id, const Rectf& rect, managed::Object* function, const GUIContent& title,
               managed::Object* style, const GUIStyle* nativeStyle, managed::Object* skin, bool forceRect,
               bool modal);

void BeginWindows(GUIState& state, bool setupClip, bool ignoreModal);
void EndWindows(GUIState& state, bool ignoreModal);
void RepaintModalWindow(GUIState& state);

// (0, 0, 0, 0) for an unknown ID.
Rectf GetWindowRect(int32_t id);
// A different rectangle is kept by the window's next DoWindow only.
void MoveWindow(int32_t id, const Rectf& rect);
// The control IDs of the focused window, or null.
ControlIDList* GetFocusedWindowIDList(GUIState& state);
void ReleaseWindowHandles(GUIState& state);

// Hands the GUI pass its window calls; at start-up.
void InstallGUIWindows();
