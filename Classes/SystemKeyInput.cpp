#include "Classes/SystemKeyInput.h"

#include "Runtime/Input/InputManager.h"

namespace
{
constexpr KeyCode kEscapeKeyCode = 27;
constexpr KeyCode kReturnKeyCode = 13;
}  // namespace

void ReportSystemKey(uikit::SystemKey key, bool pressed)
{
    if (InputManager* input = GetInputManager())
        input->SetKeyState(key == uikit::kSystemKeyBack ? kEscapeKeyCode : kReturnKeyCode, pressed);
}
