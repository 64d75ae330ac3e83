/*
 * Collects key, mouse and joystick state, steps the named axes from it and answers queries on
 * both. The setters fill the state, UpdateAxes rebuilds the any-joystick row and then updates each
 * axis, and EndFrame drops the key transitions and deltas. UpdateAxes therefore belongs after the
 * setters and before EndFrame, or short taps and mouse movement never reach the axes. The transfer
 * methods store the axis list alone.
 */
#include "Runtime/Input/InputManager.h"

#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Settings/TransferRecord.h"

namespace inputmanager_detail
{
constexpr int32_t kInputManagerVersion = 2;
constexpr int32_t kAxesFieldFlags = 0x800;
// Seven empty strings, three floats, two bools padded to 4, three ints.
constexpr size_t kMinimumStoredAxisSize = 7 * 4 + 3 * 4 + 4 + 3 * 4;

void RegisterInputManagerClassRecord()
{
    // The base record goes in first, because the registration below names it as the parent.
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kInputManagerClassID, kGlobalGameManagerClassID, "InputManager", sizeof(InputManager),
                          ProduceObject<InputManager>, false);
}

// The axis of larger magnitude; the one kept so far on a tie.
float LargerMagnitude(float kept, float candidate)
{
    // The strict comparison keeps the earlier value on a tie: 0.5 against -0.5 stays 0.5, while
    // -0.8 replaces it. A NaN candidate compares false and is dropped.
    return std::fabs(candidate) > std::fabs(kept) ? candidate : kept;
}
}  // namespace inputmanager_detail

using namespace inputmanager_detail;

InputManager::InputManager(MemoryLabel label) : GlobalGameManager(label)
{
    AddDefaultAxes();
}

void InputManager::Reset()
{
    GlobalGameManager::Reset();
    // AddDefaultAxes appends, so without this the defaults would follow the old list.
    m_Axes.clear();
    m_CompositionString.clear();
    AddDefaultAxes();
}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    // Reading replaces the list; new elements start as default axes and the
    // run-time values of kept ones stay.
    TransferRecordVector(
        transfer, m_Axes, "m_Axes", "InputAxis", kMinimumStoredAxisSize,
        [](TransferFunction& inner, InputAxis& axis) { axis.Transfer(inner); }, kAxesFieldFlags);
}

template void InputManager::Transfer(BinaryReadTransfer&);
template void InputManager::Transfer(BinaryWriteTransfer&);
template void InputManager::Transfer(TypeTreeTransfer&);

void InputManager::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void InputManager::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void InputManager::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // The axes hold no references.
    transfer.PushFieldFlags(kAxesFieldFlags);
    transfer.PopFieldFlags();
}

void InputManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "InputManager", this, kNoFieldFlags);
    transfer.SetVersion(kInputManagerVersion);
    Transfer(transfer);
    transfer.EndTransfer();
}

void InputManager::UpdateAxes()
{
    const TimeManager* time = GetTimeManager();
    // A delta time of 0 stops key axes from ramping, but mouse and joystick axes still follow
    // their input.
    UpdateAxes(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void InputManager::UpdateAxes(float deltaTime)
{
    // Must come before the loop, since axes with joyNum 0 read the row built here.
    CombineJoysticks();
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

void InputManager::CombineJoysticks()
{
    // Row 0 is rebuilt on each call, so a position set directly on joystick 0 lasts only until
    // then. With joystick 1 at 0.4 and joystick 2 at -0.9 the row holds -0.9.
    float* combined = m_JoystickPositions[0];
    for (int i = 0; i < kJoystickAxisCount; ++i)
        combined[i] = 0.0f;
    // Per axis, the position of largest magnitude; the lower joystick wins a tie.
    for (int joystick = 1; joystick < kJoystickRowCount; ++joystick)
        for (int i = 0; i < kJoystickAxisCount; ++i)
            combined[i] = LargerMagnitude(combined[i], m_JoystickPositions[joystick][i]);
}

// Held keys and joystick positions are lasting states rather than per-frame changes, so they stay
// until the next report.
void InputManager::EndFrame()
{
    m_KeyDownThisFrame.reset();
    m_KeyUpThisFrame.reset();
    m_MouseDelta = Vector2f();
    m_ScrollDelta = Vector2f();
}

void InputManager::ClearInputState()
{
    for (InputAxis& axis : m_Axes)
    {
        // Without this a key axis would glide back to 0 over several frames instead of stopping at
        // once.
        axis.currentValue = 0.0f;
        axis.rawValue = 0.0f;
    }
    // The held bits go without marking a release, so GetKeyUp stays false; a key still pressed
    // counts as newly down at its next report.
    m_KeyHeld.reset();
    m_KeyDownThisFrame.reset();
    m_KeyUpThisFrame.reset();
    for (auto& row : m_JoystickPositions)
        for (float& position : row)
            position = 0.0f;
    m_MouseDelta = Vector2f();
    m_ScrollDelta = Vector2f();
}

void InputManager::SetKeyState(KeyCode code, bool down)
{
    // A negative code would turn into a huge index below, and std::bitset throws on an index out
    // of range.
    if (!IsValidKeyCode(code))
        return;
    size_t bit = static_cast<size_t>(code);
    // A repeated report of the same state marks no transition.
    if (down)
    {
        // The old held bit has to be tested before it is overwritten, or no transition would ever
        // be seen.
        if (!m_KeyHeld.test(bit))
            m_KeyDownThisFrame.set(bit);
        m_KeyHeld.set(bit);
    }
    else
    {
        if (m_KeyHeld.test(bit))
            m_KeyUpThisFrame.set(bit);
        m_KeyHeld.reset(bit);
    }
}

bool InputManager::GetKey(KeyCode code) const
{
    if (!IsValidKeyCode(code))
        return false;
    size_t bit = static_cast<size_t>(code);
    // If down and up arrive in the same frame, the held bit is already clear but the down bit
    // still answers true, so a key axis gets one step from the tap.
    return m_KeyHeld.test(bit) || m_KeyDownThisFrame.test(bit);
}

bool InputManager::GetKeyDown(KeyCode code) const
{
    return IsValidKeyCode(code) && m_KeyDownThisFrame.test(static_cast<size_t>(code));
}

bool InputManager::GetKeyUp(KeyCode code) const
{
    return IsValidKeyCode(code) && m_KeyUpThisFrame.test(static_cast<size_t>(code));
}

float InputManager::GetAxis(const std::string& name) const
{
    return LargestAxisValue(name, &InputAxis::GetValue);
}

float InputManager::GetAxisRaw(const std::string& name) const
{
    return LargestAxisValue(name, &InputAxis::GetValueRaw);
}

// Takes the getter as a member pointer so that GetAxis and GetAxisRaw share one search. The list
// is scanned to its end because names may repeat: "Horizontal" at 0.3 from keys and -0.8 from a
// stick gives -0.8.
float InputManager::LargestAxisValue(const std::string& name, float (InputAxis::*read)() const) const
{
    float value = 0.0f;
    for (const InputAxis& axis : m_Axes)
        if (axis.m_Name == name)
            value = LargerMagnitude(value, (axis.*read)());
    return value;
}

bool InputManager::GetButtonDown(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        // Mouse and joystick axes of the same name are passed over, as they have no key to go
        // down.
        if (axis.type != kKeyOrMouseButtonAxis || axis.m_Name != name)
            continue;
        if (GetKeyDown(axis.positiveButton) || GetKeyDown(axis.negativeButton) ||
            GetKeyDown(axis.altPositiveButton) || GetKeyDown(axis.altNegativeButton))
            return true;
    }
    return false;
}

void InputManager::SetJoystickPosition(int joyNum, int axis, float value)
{
    if (joyNum < 0 || joyNum >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount)
        return;
    m_JoystickPositions[joyNum][axis] = value;
}

float InputManager::GetJoystickPosition(int joyNum, int axis) const
{
    // Both indices can come from stored axis settings, so a value beyond the 12 rows or 20 columns
    // reads as 0 instead of reaching outside the table.
    if (joyNum < 0 || joyNum >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0f;
    return m_JoystickPositions[joyNum][axis];
}

InputManager* GetInputManager()
{
    // The cast is unchecked and relies on this context slot holding an InputManager; null stays
    // null.
    return static_cast<InputManager*>(GetManagerFromContext(ManagerContext::kInputManager));
}

void RegisterInputManagerClass()
{
    RegisterClassCallbacks(kInputManagerClassID, RegisterInputManagerClassRecord, BuildKeyNameTables, nullptr,
                           FreeKeyNameTables);
}
