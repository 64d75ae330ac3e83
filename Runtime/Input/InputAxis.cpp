/*
 * Turns held keys, mouse deltas and joystick positions into one number per axis, and stores the
 * axis settings. The Configure methods choose a type, and Update uses it to pick the step that
 * reads the InputManager and writes currentValue and rawValue. Key axes build on the value of the
 * previous frame, while mouse and joystick axes compute theirs afresh. Transfer runs one field
 * sequence for reading, writing and describing the type, with key codes passing through their
 * names.
 */
#include "Runtime/Input/InputAxis.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"

namespace inputaxis_detail
{
constexpr int32_t kAxisFieldFlags = 0x800;

void TransferKeyName(BinaryWriteTransfer& transfer, KeyCode& code, const char* name)
{
    transfer.TransferString(KeyCodeToName(code), name, kAxisFieldFlags);
    transfer.Align();
}

void TransferKeyName(BinaryReadTransfer& transfer, KeyCode& code, const char* name)
{
    std::string keyName;
    transfer.TransferString(keyName, name, kAxisFieldFlags);
    transfer.Align();
    // An empty or unknown name leaves the key slot empty.
    code = KeyNameToCode(keyName);
}

void TransferKeyName(TypeTreeTransfer& transfer, KeyCode&, const char* name)
{
    std::string keyName;
    transfer.TransferString(keyName, name, kAxisFieldFlags);
}

template <class TransferFunction>
void TransferText(TransferFunction& transfer, std::string& text, const char* name)
{
    transfer.TransferString(text, name);
    // A string can end off an alignment boundary, so both binary directions pad here; if only one
    // did, the fields after it would be read from the wrong place.
    if constexpr (!std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.Align();
}
}  // namespace inputaxis_detail

using namespace inputaxis_detail;

InputAxis::InputAxis(const std::string& name) : m_Name(name) {}

void InputAxis::ConfigureKeyAxis(KeyCode positive, KeyCode negative, KeyCode altPositive, KeyCode altNegative)
{
    positiveButton = positive;
    negativeButton = negative;
    altPositiveButton = altPositive;
    altNegativeButton = altNegative;
    type = kKeyOrMouseButtonAxis;
    gravity = 3.0f;
    sensitivity = 3.0f;
    snap = true;
}

void InputAxis::ConfigureButton(KeyCode positive, KeyCode altPositive)
{
    positiveButton = positive;
    altPositiveButton = altPositive;
    // Clears keys left from an earlier ConfigureKeyAxis, which could otherwise still pull the
    // button negative.
    negativeButton = 0;
    altNegativeButton = 0;
    type = kKeyOrMouseButtonAxis;
    // With a delta time of 0.016 one step is 16, which the clamp in UpdateKeyAxis cuts to 1; a
    // release drops by 16 and stops at 0. A button therefore reaches either end in a single normal
    // frame.
    gravity = 1000.0f;
    sensitivity = 1000.0f;
    snap = false;
}

void InputAxis::ConfigureMouseAxis(int mouseAxis)
{
    type = kMouseMovementAxis;
    axis = mouseAxis;
    dead = 0.0f;
    sensitivity = 0.1f;
}

void InputAxis::ConfigureJoystickAxis(int joystickAxis)
{
    type = kJoystickAxis;
    axis = joystickAxis;
    gravity = 0.0f;
    dead = 0.19f;
    sensitivity = 1.0f;
    snap = false;
    invert = false;
}

// For example, an inverted key axis stored as -0.4 is turned to 0.4, grows to 0.7 with sensitivity
// 3 and delta time 0.1, and is stored as -0.7. Without the first flip the step would push a held
// key's value the wrong way.
void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The accumulation works on the value as it is before inversion.
    if (invert)
        currentValue = -currentValue;
    switch (type)
    {
    case kJoystickAxis:
        UpdateJoystickAxis(input);
        break;
    case kMouseMovementAxis:
        UpdateMouseAxis(input);
        break;
    case kKeyOrMouseButtonAxis:
        UpdateKeyAxis(input, deltaTime);
        break;
    // The type is read from stored data as a plain integer; one outside the enum leaves
    // currentValue as it was.
    default:
        break;
    }
    if (invert)
    {
        currentValue = -currentValue;
        rawValue = -rawValue;
    }
}

void InputAxis::UpdateJoystickAxis(const InputManager& input)
{
    // With joyNum 0 this reads the combined row, so CombineJoysticks has to run earlier in the
    // frame.
    float position = input.GetJoystickPosition(joyNum, axis);
    rawValue = position;
    // The rescaling below avoids a jump at the edge of the dead zone: with sensitivity 1 and dead
    // 0.19, a position of 0.1 gives 0, 0.2 gives about 0.012 and 0.595 gives 0.5.
    float scaled = sensitivity * position;
    // Clamp first, then the dead zone; its edge maps to 0 and +-1 stays +-1.
    if (scaled > 1.0f)
        currentValue = 1.0f;
    else if (scaled < -1.0f)
        currentValue = -1.0f;
    else if (-dead < scaled && scaled < dead)
        currentValue = 0.0f;
    else if (scaled > 0.0f)
        currentValue = (scaled - dead) / (1.0f - dead);
    else
        currentValue = -((-scaled - dead) / (1.0f - dead));
}

void InputAxis::UpdateMouseAxis(const InputManager& input)
{
    float delta;
    switch (axis)
    {
    case 0:
        delta = input.GetMouseDelta().x;
        break;
    case 1:
        delta = input.GetMouseDelta().y;
        break;
    case 3:
        delta = input.GetScrollDelta().x;
        break;
    default:
        delta = input.GetScrollDelta().y;
        break;
    }
    rawValue = delta;
    // Neither clamped nor scaled by time, since the delta is already one frame's movement: 20 at
    // sensitivity 0.1 gives 2.
    currentValue = sensitivity * delta;
}

void InputAxis::UpdateKeyAxis(const InputManager& input, float deltaTime)
{
    bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
    bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
    rawValue = 0.0f;
    // Opposing keys freeze the smoothed value where it is, while the raw value reads 0.
    if (positive && negative)
        return;
    if (positive)
    {
        // Snapping uses up the whole step: from -0.6 the value goes to 0 in this frame and starts
        // to climb in the next.
        if (snap && currentValue < 0.0f)
            currentValue = 0.0f;
        else
        {
            // Without snap, gravity speeds up the way back: from -0.5 with both rates 3 and delta
            // time 0.1, the value goes to -0.2 and then, still negative, to 0.1.
            currentValue += sensitivity * deltaTime;
            if (currentValue < 0.0f)
                currentValue += gravity * deltaTime;
        }
        // std::min would hand back a NaN first argument, and the accumulation would then keep it,
        // so NaN is replaced by the end value.
        currentValue = std::isnan(currentValue) ? 1.0f : std::min(currentValue, 1.0f);
        rawValue = 1.0f;
    }
    else if (negative)
    {
        if (snap && currentValue > 0.0f)
            currentValue = 0.0f;
        else
        {
            currentValue -= sensitivity * deltaTime;
            if (currentValue > 0.0f)
                currentValue -= gravity * deltaTime;
        }
        currentValue = std::isnan(currentValue) ? -1.0f : std::max(currentValue, -1.0f);
        rawValue = -1.0f;
    }
    else if (gravity != 0.0f)
    {
        // Gravity pulls towards 0 and never carries the value past it.
        if (currentValue > 0.0f)
            currentValue = std::max(currentValue - gravity * deltaTime, 0.0f);
        else if (currentValue < 0.0f)
            currentValue = std::min(currentValue + gravity * deltaTime, 0.0f);
    }
}

// The order of the calls is the stored layout, so moving one breaks existing data. currentValue
// and rawValue are run-time state and are left out.
template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    SetTransferVersion(transfer, 3);
    TransferText(transfer, m_Name, "m_Name");
    TransferText(transfer, descriptiveName, "descriptiveName");
    TransferText(transfer, descriptiveNegativeName, "descriptiveNegativeName");
    // Stored negative before positive, unlike the fields in memory.
    TransferKeyName(transfer, negativeButton, "negativeButton");
    TransferKeyName(transfer, positiveButton, "positiveButton");
    TransferKeyName(transfer, altNegativeButton, "altNegativeButton");
    TransferKeyName(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kAxisFieldFlags);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    // The two bools fill only part of a four-byte slot; the padding puts type on the next
    // boundary.
    transfer.Align();
    transfer.Transfer(type, "type", kAxisFieldFlags);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

// The template's body is visible only here, so a further transfer class needs its own
// instantiation line.
template void InputAxis::Transfer(BinaryReadTransfer&);
template void InputAxis::Transfer(BinaryWriteTransfer&);
template void InputAxis::Transfer(TypeTreeTransfer&);
