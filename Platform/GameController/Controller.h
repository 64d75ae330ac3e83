#pragma once
// One connected game controller: the values of its elements in the profiles
// it offers (the basic gamepad with a direction pad, shoulders and four face
// buttons; on richer controllers also the extended gamepad with two sticks and
// triggers), and the handler its pause button calls. Main thread.

#include <functional>
#include <optional>

namespace gamecontroller
{
struct ButtonInput
{
    // 0 to 1; analog where the button is.
    float value = 0.0f;
    bool pressed = false;
};

// Axes from -1 to 1, x to the right and y up.
struct DirectionPad
{
    float x = 0.0f;
    float y = 0.0f;
    ButtonInput up;
    ButtonInput down;
    ButtonInput left;
    ButtonInput right;
};

struct Gamepad
{
    DirectionPad dpad;
    ButtonInput buttonA;
    ButtonInput buttonB;
    ButtonInput buttonX;
    ButtonInput buttonY;
    ButtonInput leftShoulder;
    ButtonInput rightShoulder;
};

// The basic gamepad's elements and two sticks and triggers more.
struct ExtendedGamepad : Gamepad
{
    DirectionPad leftThumbstick;
    DirectionPad rightThumbstick;
    ButtonInput leftTrigger;
    ButtonInput rightTrigger;
};

class Controller
{
public:
    typedef std::function<void(Controller&)> PausedHandler;

    // Null when the controller does not offer the profile.
    const ExtendedGamepad* GetExtendedGamepad() const { return m_Extended ? &*m_Extended : nullptr; }
    const Gamepad* GetGamepad() const { return m_Gamepad ? &*m_Gamepad : nullptr; }
    void SetExtendedGamepad(const std::optional<ExtendedGamepad>& profile) { m_Extended = profile; }
    void SetGamepad(const std::optional<Gamepad>& profile) { m_Gamepad = profile; }

    const PausedHandler& GetControllerPausedHandler() const { return m_PausedHandler; }
    void SetControllerPausedHandler(PausedHandler handler) { m_PausedHandler = std::move(handler); }
    // The pause button was pressed: the handler runs when one is set.
    void PressPause();

private:
    std::optional<ExtendedGamepad> m_Extended;
    std::optional<Gamepad> m_Gamepad;
    PausedHandler m_PausedHandler;
};
}  // namespace gamecontroller
