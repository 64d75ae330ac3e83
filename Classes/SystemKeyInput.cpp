#include "Classes/SystemKeyInput.h"

#include "Platform/UIKit/BackKey.h"
#include "Runtime/Input/InputManager.h"

namespace
{
constexpr KeyCode kEscapeKeyCode = 27;
constexpr KeyCode kReturnKeyCode = 13;
}  // namespace

void ReportSystemKey(uikit::SystemKey key, bool pressed)
{
    // A screen of the platform's over the game answers the back key before the game does.
    if (key == uikit::kSystemKeyBack && uikit::TakeBackKey(pressed))
        return;
    if (InputManager* input = GetInputManager())
        input->SetKeyState(key == uikit::kSystemKeyBack ? kEscapeKeyCode : kReturnKeyCode, pressed);
}
