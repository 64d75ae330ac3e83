/*
 * Reads the connected controllers once per poll and writes their state into the input manager as
 * joystick axes and named keys. LoadGameControllerSupport has to find the framework first; until
 * then polling returns at once. Pause presses arrive through a handler instead of the pad state,
 * so they are parked in g_PauseFlags and the next poll reports and clears them.
 */
#include "Classes/GameControllers.h"

#include <cstdio>
#include <vector>

#include "Platform/GameController/ControllerFramework.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"

namespace
{
constexpr int kPauseFlagCount = 4;

// Kept apart from g_Framework so that a lookup that found nothing is remembered too and not
// repeated.
bool g_SupportLookedUp = false;
gamecontroller::ControllerFramework* g_Framework = nullptr;
bool g_PauseFlags[kPauseFlagCount] = {};

void SetKey(InputManager& input, const char* name, bool pressed)
{
    // An unknown name gives key 0, which no key may hold.
    const KeyCode code = KeyNameToCode(name);
    if (code != 0)
        input.SetKeyState(code, pressed);
}

void ReportButton(InputManager& input, int joystick, int button, bool pressed)
{
    // Each button is reported under two names: button 14 of joystick 2 sets "joystick 2 button 14"
    // and also "joystick button 14", which does not tell the joysticks apart.
    char name[64];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    SetKey(input, name, pressed);
    std::snprintf(name, sizeof(name), "joystick button %d", button);
    SetKey(input, name, pressed);
}

// In the order the buttons are reported.
void ReportButtons(InputManager& input, int joystick, const gamecontroller::Gamepad& pad)
{
    // The numbers are what scripts see as button numbers, so changing one changes the input
    // mapping of a game. The directional pad runs clockwise from up, 4 to 7.
    ReportButton(input, joystick, 4, pad.dpad.up.pressed);
    ReportButton(input, joystick, 5, pad.dpad.right.pressed);
    ReportButton(input, joystick, 6, pad.dpad.down.pressed);
    ReportButton(input, joystick, 7, pad.dpad.left.pressed);
    ReportButton(input, joystick, 14, pad.buttonA.pressed);
    ReportButton(input, joystick, 13, pad.buttonB.pressed);
    ReportButton(input, joystick, 12, pad.buttonY.pressed);
    ReportButton(input, joystick, 15, pad.buttonX.pressed);
    ReportButton(input, joystick, 8, pad.leftShoulder.pressed);
    ReportButton(input, joystick, 9, pad.rightShoulder.pressed);
}

// The input manager's y axes point down.
void ReportExtended(InputManager& input, int joystick, const gamecontroller::ExtendedGamepad& pad)
{
    input.SetJoystickPosition(joystick, 0, pad.leftThumbstick.x);
    input.SetJoystickPosition(joystick, 1, -pad.leftThumbstick.y);
    input.SetJoystickPosition(joystick, 2, pad.rightThumbstick.x);
    input.SetJoystickPosition(joystick, 3, -pad.rightThumbstick.y);
    ReportButtons(input, joystick, pad);
    // The triggers are reported here and not in ReportButtons, which also serves basic pads and
    // sees only the Gamepad part.
    ReportButton(input, joystick, 10, pad.leftTrigger.pressed);
    ReportButton(input, joystick, 11, pad.rightTrigger.pressed);
}

void ReportBasic(InputManager& input, int joystick, const gamecontroller::Gamepad& pad)
{
    // A basic pad is reported without sticks, so its directional pad drives axes 0 and 1 and also
    // shows as buttons 4 to 7.
    input.SetJoystickPosition(joystick, 0, pad.dpad.x);
    input.SetJoystickPosition(joystick, 1, -pad.dpad.y);
    ReportButtons(input, joystick, pad);
}

void OnControllerPaused(gamecontroller::Controller& controller)
{
    // A controller can keep this handler after ResetGameControllersForTesting has cleared the
    // framework.
    if (g_Framework == nullptr)
        return;
    const std::vector<gamecontroller::Controller*> controllers = g_Framework->GetControllers();
    // The slot is the controller's position in the current list, found by address; a controller
    // past the fourth has no slot and its press is ignored.
    for (size_t index = 0; index < controllers.size() && index < kPauseFlagCount; ++index)
        if (controllers[index] == &controller)
            g_PauseFlags[index] = !g_PauseFlags[index];
}
}  // namespace

void LoadGameControllerSupport()
{
    if (g_SupportLookedUp)
        return;
    g_SupportLookedUp = true;
    g_Framework = gamecontroller::LoadControllerFramework();
}

void PollGameControllers()
{
    InputManager* input = GetInputManager();
    if (g_Framework == nullptr || input == nullptr)
        return;
    g_Framework->Update();
    const std::vector<gamecontroller::Controller*> controllers = g_Framework->GetControllers();
    for (size_t index = 0; index < controllers.size(); ++index)
    {
        gamecontroller::Controller& controller = *controllers[index];
        // Joysticks count from 1, while the list and the pause flags count from 0.
        const int joystick = static_cast<int>(index) + 1;
        // Setting the handler during the poll also covers controllers that connect later. One that
        // is already set is left alone.
        if (!controller.GetControllerPausedHandler())
            controller.SetControllerPausedHandler(&OnControllerPaused);
        // The extended profile is asked for first, so a controller that offers both reports its
        // sticks and triggers too.
        if (const gamecontroller::ExtendedGamepad* extended = controller.GetExtendedGamepad())
            ReportExtended(*input, joystick, *extended);
        else if (const gamecontroller::Gamepad* basic = controller.GetGamepad())
            ReportBasic(*input, joystick, *basic);
        // The index test must precede the array access; a fifth controller gets button 0 reported
        // as released.
        const bool paused = index < kPauseFlagCount && g_PauseFlags[index];
        ReportButton(*input, joystick, 0, paused);
        // Cleared only after it was reported, so the next poll reports the button as released
        // unless pause was pressed again.
        if (index < kPauseFlagCount)
            g_PauseFlags[index] = false;
    }
}

void ResetGameControllersForTesting()
{
    g_SupportLookedUp = false;
    g_Framework = nullptr;
    for (bool& flag : g_PauseFlags)
        flag = false;
}
