#pragma once
// The status bar at the top of the screen. A desktop window has none, so only whether it is meant
// to show is kept, for the callers that switch it and the tests that look. Main thread.

namespace uikit
{
void SetStatusBarHidden(bool hidden, bool animated);
// Hidden until shown.
bool IsStatusBarHidden();
}  // namespace uikit
