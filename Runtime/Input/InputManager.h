#pragma once
// The input manager (context index 1): the whole input state of the engine.
// The shell writes key transitions, joystick positions and the mouse values
// once per frame; the player loop runs UpdateAxes before the fixed steps and
// EndFrame after rendering; game code reads keys, mouse and named axes. The
// project's axis list is the only stored field; a manager made without stored
// data carries the eighteen default axes. Main thread only.

#include <bitset>
#include <string>
#include <vector>

#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Objects/GameManager.h"

class InputManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = kInputManagerClassID;
    // Row 0 is the combined any-joystick row; rows 1 to 11 are the joysticks.
    static constexpr int kJoystickRowCount = 12;
    static constexpr int kJoystickAxisCount = 20;

    explicit InputManager(MemoryLabel label);

    int GetClassIDVirtual() const override { return kClassID; }
    void CheckConsistency() override { ClearInputState(); }
    // Exactly the default axes again.
    void Reset() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Once per frame: the any-joystick row, then every axis with the time manager's delta time.
    void UpdateAxes();
    void UpdateAxes(float deltaTime);
    // Ends the frame's key transitions and mouse deltas.
    void EndFrame();
    // Forgets all transient input; the mouse position stays.
    void ClearInputState();

    // Codes outside 0 to 569 are ignored (set) or answer false (queries).
    void SetKeyState(KeyCode code, bool down);
    // Held, or went down this frame (a tap inside one frame still counts).
    bool GetKey(KeyCode code) const;
    bool GetKeyDown(KeyCode code) const;
    bool GetKeyUp(KeyCode code) const;
    bool GetMouseButton(int button) const { return GetKey(kMouseButtonKeyCode + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kMouseButtonKeyCode + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kMouseButtonKeyCode + button); }

    // By axis name (exact bytes): the matching value of largest magnitude, the
    // earliest on a tie; 0 when no axis has the name.
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    // A key axis of the name had one of its keys go down this frame.
    bool GetButtonDown(const std::string& name) const;

    // Outside the table: ignored when set, 0 when read.
    void SetJoystickPosition(int joyNum, int axis, float value);
    float GetJoystickPosition(int joyNum, int axis) const;

    void SetMousePosition(const Vector2f& position) { m_MousePosition = position; }
    const Vector2f& GetMousePosition() const { return m_MousePosition; }
    void SetMouseDelta(const Vector2f& delta) { m_MouseDelta = delta; }
    const Vector2f& GetMouseDelta() const { return m_MouseDelta; }
    void SetScrollDelta(const Vector2f& delta) { m_ScrollDelta = delta; }
    const Vector2f& GetScrollDelta() const { return m_ScrollDelta; }

    // Nothing clears the request once it is set; the shell acts on it after the frame.
    void SetQuitRequested() { m_QuitRequested = true; }
    bool GetQuitRequested() const { return m_QuitRequested; }

    // Text composition of the scripting interface; nothing on this platform fills the string.
    void SetCompositionMode(int mode) { m_CompositionMode = mode; }
    int GetCompositionMode() const { return m_CompositionMode; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }
    const Vector2f& GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    // The input method's text being composed (the shell's keyboard writes it).
    void SetCompositionString(const std::string& text) { m_CompositionString = text; }

    bool GetMouseFromTouches() const { return m_MouseFromTouches; }

    void AddDefaultAxes();
    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    const std::vector<InputAxis>& GetAxes() const { return m_Axes; }

private:
    typedef std::bitset<kKeyCodeCount> KeyBits;

    static bool IsValidKeyCode(KeyCode code) { return code >= 0 && code < kKeyCodeCount; }
    void CombineJoysticks();
    float LargestAxisValue(const std::string& name, float (InputAxis::*read)() const) const;

    std::vector<InputAxis> m_Axes;
    KeyBits m_KeyHeld;
    KeyBits m_KeyDownThisFrame;
    KeyBits m_KeyUpThisFrame;
    Vector2f m_MousePosition;
    Vector2f m_MouseDelta;
    Vector2f m_ScrollDelta;
    std::string m_CompositionString;
    int m_CompositionMode = 0;
    Vector2f m_CompositionCursorPos;
    bool m_QuitRequested = false;
    bool m_MouseFromTouches = true;
    float m_JoystickPositions[kJoystickRowCount][kJoystickAxisCount] = {};
};

// The manager at context index 1; null until it exists.
InputManager* GetInputManager();

// Registers InputManager; its init callback builds the key-name tables and its
// clean-up callback frees them.
void RegisterInputManagerClass();
