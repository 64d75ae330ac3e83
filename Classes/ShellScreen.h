#pragma once
// The shell's reports to the screen manager's state: the main view's surface
// size and orientation as its layout changes, and the size of the back buffer
// just installed. A requested rendering size follows the orientation.

// The surface size in pixels and the interface orientation; a portrait
// orientation on a landscape-shaped surface (or the reverse) is corrected.
void SetSystemScreenSize(int width, int height, int orientation);
// The back buffer's size becomes the screen's.
void SetRenderingScreenSize(int width, int height);
// The surface size last reported.
void GetSystemScreenSurfaceSize(int* width, int* height);
// Back to a fresh process's values (tests).
void ResetShellScreen();
