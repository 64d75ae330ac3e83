#include "Classes/SystemKeyInput.h"

#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/ModalViews.h"
#include "Runtime/Input/InputManager.h"

namespace
{
constexpr KeyCode kEscapeKeyCode = 27;
constexpr KeyCode kReturnKeyCode = 13;

bool g_ReturnTaken = false;

// Return pressed while a modal screen shows stays with it, and so does the release of that press.
bool TakeReturn(bool pressed)
{
    if (!pressed)
    {
        const bool taken = g_ReturnTaken;
        g_ReturnTaken = false;
        return taken;
    }
    g_ReturnTaken = uikit::KeyWindowShowsModalView();
    return g_ReturnTaken;
}
}  // namespace

void ReportSystemKey(uikit::SystemKey key, bool pressed)
{
    // A screen of the platform's over the game answers the back key before the game does.
    if (key == uikit::kSystemKeyBack && uikit::TakeBackKey(pressed))
        return;
    if (key == uikit::kSystemKeyReturn && TakeReturn(pressed))
        return;
    if (InputManager* input = GetInputManager())
        input->SetKeyState(key == uikit::kSystemKeyBack ? kEscapeKeyCode : kReturnKeyCode, pressed);
}
