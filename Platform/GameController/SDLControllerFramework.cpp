/*
 * Turns SDL2's game controllers into Controller objects. Each Update refreshes SDL2, drops and
 * opens controllers, copies their element values into the profiles and last of all calls the pause
 * handlers. An entry holds both the SDL2 handle and the Controller, so a pointer from
 * GetControllers lasts until an update finds its controller detached. Update and the destructor
 * first ask whether the subsystem is still up, because SDL_Quit elsewhere leaves the handles
 * dangling.
 */
#include "Platform/GameController/SDLControllerFramework.h"

#include <SDL.h>

#include <algorithm>

namespace gamecontroller
{
namespace
{
// An analog button counts as pressed beyond this much of its travel.
constexpr float kPressedThreshold = 0.125f;

float AxisValue(SDL_GameController* handle, SDL_GameControllerAxis axis)
{
    // SDL2 gives -32768 to 32767, so the lowest value divides to just below -1 and the clamp
    // brings it back.
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(handle, axis)) / 32767.0f, -1.0f, 1.0f);
}

ButtonInput Button(SDL_GameController* handle, SDL_GameControllerButton button)
{
    ButtonInput input;
    input.pressed = SDL_GameControllerGetButton(handle, button) != 0;
    input.value = input.pressed ? 1.0f : 0.0f;
    return input;
}

ButtonInput AnalogButton(float value)
{
    ButtonInput input;
    // The clamp cuts off the negative half: a stick at x = -0.5 gives right 0 and left 0.5, and
    // only left is pressed.
    input.value = std::clamp(value, 0.0f, 1.0f);
    input.pressed = input.value > kPressedThreshold;
    return input;
}

// SDL2's stick y grows downwards; a profile's grows upwards.
DirectionPad Stick(SDL_GameController* handle, SDL_GameControllerAxis xAxis, SDL_GameControllerAxis yAxis)
{
    DirectionPad pad;
    pad.x = AxisValue(handle, xAxis);
    pad.y = -AxisValue(handle, yAxis);
    pad.right = AnalogButton(pad.x);
    pad.left = AnalogButton(-pad.x);
    pad.up = AnalogButton(pad.y);
    pad.down = AnalogButton(-pad.y);
    return pad;
}

DirectionPad DPad(SDL_GameController* handle)
{
    DirectionPad pad;
    pad.up = Button(handle, SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad.down = Button(handle, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad.left = Button(handle, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.right = Button(handle, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // Opposite directions held together cancel out: 1 - 1 = 0.
    pad.x = pad.right.value - pad.left.value;
    pad.y = pad.up.value - pad.down.value;
    return pad;
}
}  // namespace

std::unique_ptr<SDLControllerFramework> SDLControllerFramework::Start()
{
    // SDL2 counts the starts of a subsystem; the destructor gives this one back with
    // SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return nullptr;
    return std::unique_ptr<SDLControllerFramework>(new SDLControllerFramework());
}

SDLControllerFramework::~SDLControllerFramework()
{
    // After SDL_Quit (the window backend's end) the controllers are closed and freed already.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return;
    for (Entry& entry : m_Entries)
        SDL_GameControllerClose(entry.handle);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SDLControllerFramework::SyncConnected()
{
    // Those that stay keep their order, so the list remains in the order of connection.
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [](Entry& entry) {
                                       if (SDL_GameControllerGetAttached(entry.handle))
                                           return false;
                                       SDL_GameControllerClose(entry.handle);
                                       return true;
                                   }),
                    m_Entries.end());
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
    {
        if (!SDL_IsGameController(index))
            continue;
        // A device index shifts as joysticks come and go, while the instance id belongs to one
        // connection, so entries are matched by the id.
        const int instance = SDL_JoystickGetDeviceInstanceID(index);
        const bool known = std::any_of(m_Entries.begin(), m_Entries.end(),
                                       [instance](const Entry& entry) { return entry.instance == instance; });
        if (known)
            continue;
        Entry entry;
        entry.handle = SDL_GameControllerOpen(index);
        // No entry is kept for a failed open, so the next update tries the device again.
        if (entry.handle == nullptr)
            continue;
        entry.instance = instance;
        // On the heap, so pointers handed out stay valid when the vector grows or closes a gap.
        entry.controller = std::make_unique<Controller>();
        m_Entries.push_back(std::move(entry));
    }
}

void SDLControllerFramework::ReadElements(Entry& entry)
{
    SDL_GameController* handle = entry.handle;
    Controller& controller = *entry.controller;
    Gamepad basic;
    basic.dpad = DPad(handle);
    basic.buttonA = Button(handle, SDL_CONTROLLER_BUTTON_A);
    basic.buttonB = Button(handle, SDL_CONTROLLER_BUTTON_B);
    basic.buttonX = Button(handle, SDL_CONTROLLER_BUTTON_X);
    basic.buttonY = Button(handle, SDL_CONTROLLER_BUTTON_Y);
    basic.leftShoulder = Button(handle, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    basic.rightShoulder = Button(handle, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    controller.SetGamepad(basic);
    // These two axes decide the extended profile; the other axes are then read without asking.
    const bool extended = SDL_GameControllerHasAxis(handle, SDL_CONTROLLER_AXIS_RIGHTX) &&
                          SDL_GameControllerHasAxis(handle, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    if (!extended)
    {
        controller.SetExtendedGamepad(std::nullopt);
        return;
    }
    ExtendedGamepad profile;
    // Copies the basic part, so both profiles show the same buttons from one reading.
    static_cast<Gamepad&>(profile) = basic;
    profile.leftThumbstick = Stick(handle, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
    profile.rightThumbstick = Stick(handle, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
    profile.leftTrigger = AnalogButton(AxisValue(handle, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    profile.rightTrigger = AnalogButton(AxisValue(handle, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    controller.SetExtendedGamepad(profile);
}

void SDLControllerFramework::Update()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
    {
        // SDL was shut down under the support: its controllers are gone.
        m_Entries.clear();
        return;
    }
    // Comes first, so that the attachment and element values read below are current.
    SDL_GameControllerUpdate();
    SyncConnected();
    std::vector<Controller*> pressed;
    for (Entry& entry : m_Entries)
    {
        ReadElements(entry);
        const bool startDown = SDL_GameControllerGetButton(entry.handle, SDL_CONTROLLER_BUTTON_START) != 0;
        // Only the change from up to down counts: start held over three updates gives one pause.
        // An entry begins with startWasDown false, so a controller connected with start held gives
        // one too.
        if (startDown && !entry.startWasDown)
            pressed.push_back(entry.controller.get());
        entry.startWasDown = startDown;
    }
    // After the walk: a handler may read the list.
    for (Controller* controller : pressed)
        controller->PressPause();
}

std::vector<Controller*> SDLControllerFramework::GetControllers() const
{
    std::vector<Controller*> list;
    for (const Entry& entry : m_Entries)
        list.push_back(entry.controller.get());
    return list;
}
}  // namespace gamecontroller
