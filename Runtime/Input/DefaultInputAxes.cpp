// The axis list of an input manager created without stored data.

#include "Runtime/Input/InputManager.h"

namespace defaultinputaxes_detail
{
// Each pair of keys is given positive first, so "right" raises the value and "left" lowers it.
InputAxis KeyAxis(const char* name, const char* positive, const char* negative, const char* altPositive,
                  const char* altNegative)
{
    InputAxis axis(name);
    axis.ConfigureKeyAxis(KeyNameToCode(positive), KeyNameToCode(negative), KeyNameToCode(altPositive),
                          KeyNameToCode(altNegative));
    return axis;
}

InputAxis Button(const char* name, const char* positive, const char* altPositive)
{
    InputAxis axis(name);
    axis.ConfigureButton(KeyNameToCode(positive), KeyNameToCode(altPositive));
    return axis;
}

InputAxis MouseAxis(const char* name, int mouseAxis)
{
    InputAxis axis(name);
    axis.ConfigureMouseAxis(mouseAxis);
    return axis;
}

InputAxis JoystickAxis(const char* name, int joystickAxis, bool invert)
{
    InputAxis axis(name);
    axis.ConfigureJoystickAxis(joystickAxis);
    // Set after ConfigureJoystickAxis, which resets invert to false and would undo an earlier
    // assignment.
    axis.invert = invert;
    return axis;
}
}  // namespace defaultinputaxes_detail

using namespace defaultinputaxes_detail;

// Appends without clearing, so a caller that wants just these entries empties m_Axes first, as
// Reset does.
void InputManager::AddDefaultAxes()
{
    // An empty name resolves to key code 0: no key.
    m_Axes.push_back(KeyAxis("Horizontal", "right", "left", "d", "a"));
    m_Axes.push_back(KeyAxis("Vertical", "up", "down", "w", "s"));
    m_Axes.push_back(Button("Fire1", "left ctrl", "mouse 0"));
    m_Axes.push_back(Button("Fire2", "left alt", "mouse 1"));
    m_Axes.push_back(Button("Fire3", "left cmd", "mouse 2"));
    m_Axes.push_back(Button("Jump", "space", ""));
    m_Axes.push_back(MouseAxis("Mouse X", 0));
    m_Axes.push_back(MouseAxis("Mouse Y", 1));
    // Index 2 has no case of its own in UpdateMouseAxis and lands in the default branch, the
    // vertical scroll.
    m_Axes.push_back(MouseAxis("Mouse ScrollWheel", 2));
    // Shares its name with the key axis above: each keeps its own value, and GetAxis picks the one
    // of larger magnitude.
    m_Axes.push_back(JoystickAxis("Horizontal", 0, false));
    // Inverted, so a stick position of 1 reads as -1.
    m_Axes.push_back(JoystickAxis("Vertical", 1, true));
    m_Axes.push_back(Button("Fire1", "joystick button 0", ""));
    m_Axes.push_back(Button("Fire2", "joystick button 1", ""));
    m_Axes.push_back(Button("Fire3", "joystick button 2", ""));
    m_Axes.push_back(Button("Jump", "joystick button 3", ""));
    // Joystick button 0 also drives a "Fire1" entry, so one press steps both axes.
    m_Axes.push_back(Button("Submit", "return", "joystick button 0"));
    m_Axes.push_back(Button("Submit", "enter", "space"));
    m_Axes.push_back(Button("Cancel", "escape", "joystick button 1"));
}
