#pragma once
// What the X display's window manager can do for our window. Full screen on X11 is asked of the
// window manager; a plain X server without one (a virtual display, say) never carries it out, while
// SDL goes on as if it had: the window keeps its size but SDL reports the screen's, so drawing and
// pointer mapping would no longer match the window.

namespace uikit
{
namespace x11windowmanager
{
// True when a window manager runs on the display (an X11 Display) and names the full-screen state
// among those it supports; false for no display.
bool SupportsFullScreen(void* display);
}  // namespace x11windowmanager
}  // namespace uikit
