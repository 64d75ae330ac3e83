#pragma once
// The mouse a touch screen stands in for: button i is held while more than i
// fingers are down, the pointer sits at the mean of the touches reported this
// frame, and the immediate-mode GUI gets the matching move, drag, down and up
// events. After every release a second up event lands far outside the screen,
// so that nothing stays hovered under a lifted finger. Main thread.


// Once per frame, after the touch snapshot.
void SimulateMouseWithTouches();
// Back to the state at start (no fingers, pointer at the origin).
void ResetSimulatedMouse();
