#pragma once
// One named virtual axis: smooths keys, mouse movement or a joystick axis into
// a value that game code reads by the axis's name. Several axes may share a
// name; the input manager then answers the one of largest magnitude.

#include <cstdint>
#include <string>

#include "Runtime/Input/KeyNames.h"

class InputManager;

// The values of InputAxis::type.
enum InputAxisType
{
    kKeyOrMouseButtonAxis = 0,
    kMouseMovementAxis = 1,
    kJoystickAxis = 2,
};

class InputAxis
{
public:
    explicit InputAxis(const std::string& name = std::string());
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    // Four keys, gravity 3, sensitivity 3, snap on; dead zone and invert untouched.
    void ConfigureKeyAxis(KeyCode positive, KeyCode negative, KeyCode altPositive, KeyCode altNegative);
    // Two positive keys, no negative ones, gravity and sensitivity 1000, no snap.
    void ConfigureButton(KeyCode positive, KeyCode altPositive);
    void ConfigureMouseAxis(int mouseAxis);
    void ConfigureJoystickAxis(int joystickAxis);

    // One frame's step; all axes of a frame see the same delta time.
    virtual void Update(const InputManager& input, float deltaTime);

    float GetValue() const { return currentValue; }
    // The unsmoothed value of a key axis; every other kind answers its current value.
    float GetValueRaw() const { return type == kKeyOrMouseButtonAxis ? rawValue : currentValue; }

    // Every stored field; the key codes are stored by name.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    KeyCode positiveButton = 0;
    KeyCode negativeButton = 0;
    KeyCode altPositiveButton = 0;
    KeyCode altNegativeButton = 0;
    // 0 = any joystick, 1 to 11 = that joystick.
    int32_t joyNum = 0;
    int32_t type = kKeyOrMouseButtonAxis;
    float currentValue = 0.0f;
    float rawValue = 0.0f;
    // Mouse: 0 horizontal, 1 vertical, 3 horizontal scroll, anything else vertical scroll.
    // Joystick: the axis index of the row.
    int32_t axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

private:
    void UpdateKeyAxis(const InputManager& input, float deltaTime);
    void UpdateMouseAxis(const InputManager& input);
    void UpdateJoystickAxis(const InputManager& input);
};
