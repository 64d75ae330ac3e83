#pragma once
// Pause, focus and quit as the application shell reports them. The shell sets
// pause state 2 when the application leaves the foreground and 0 when it comes
// back; state 1 pauses without telling scripts. While the state is not 0 the
// shell runs no frames.

int GetPlayerPause();
// 0 running, 1 paused silently, 2 paused by the shell; 2 -> 1 is ignored.
void SetPlayerPause(int state);
// Content built before version "2.6.1f3" never hears of focus changes.
void SendApplicationFocus(bool focused);
