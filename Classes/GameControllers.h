#pragma once
// Connected game controllers as joysticks of the input manager: controller i
// is joystick i + 1. Once per frame their sticks become axes and their buttons
// the keys "joystick N button B" and "joystick button B"; the pause button of
// the first four controllers shows as button 0 for exactly one poll per press.
// Without controller support polling does nothing. Main thread.

namespace gamecontroller
{
class ControllerFramework;
}

// Once per process, before the application runs; later calls return at once.
void LoadGameControllerSupport();
// At the end of the frame's touch update.
void PollGameControllers();
// Forgets the support looked up and the pause flags (tests).
void ResetGameControllersForTesting();
