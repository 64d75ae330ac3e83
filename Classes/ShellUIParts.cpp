/*
 * Fills the table from GetShellPartHooks with the keyboard, rotation and splash screen functions
 * of the UI classes. Installing runs none of them, and only SetKeyboardShell acts at once, so the
 * height setting, the controller's window and the main view are looked up when a hook runs and
 * need not exist at installation.
 */
#include "Classes/ShellUIParts.h"

#include <optional>

#include "Classes/ShellPartHooks.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/SystemKeyboard.h"
#include "Runtime/Input/OnScreenKeyboard.h"

namespace
{
// The keyboard strip's height in points: the setting when it is a number, else the default.
void ApplyKeyboardHeight()
{
    const std::optional<uikit::PropertyValue> value = uikit::Bundle::Main().GetInfoValue("Zelvo_KeyboardHeight");
    // A setting of 216 reaches SetHeight as 216.0; a missing setting, or one of another type,
    // leaves the height as it is.
    if (value && std::holds_alternative<int64_t>(*value))
        uikit::SystemKeyboard::Shared().SetHeight(static_cast<double>(std::get<int64_t>(*value)));
    else if (value && std::holds_alternative<double>(*value))
        uikit::SystemKeyboard::Shared().SetHeight(std::get<double>(*value));
}
}  // namespace

void InstallShellUIParts()
{
    ShellPartHooks& parts = GetShellPartHooks();
    parts.initializeKeyboard = [] {
        ApplyKeyboardHeight();
        KeyboardDelegate::Initialize();
    };
    parts.releaseKeyboard = &KeyboardDelegate::Destroy;
    parts.startReorientation = &KeyboardDelegate::StartReorientation;
    parts.finishReorientation = &KeyboardDelegate::FinishReorientation;
    SetKeyboardShell(&GetShellKeyboard());

    parts.createSplashScreen = [] {
        // Without a controller the splash screen is created with a null window.
        ZelvoAppController* controller = GetAppController();
        CreateSplashScreen(controller != nullptr ? controller->GetWindow() : nullptr);
    };
    parts.showActivityIndicator = [](int style) { ShowActivityIndicator(GetMainView(), style); };
    parts.hideActivityIndicator = &HideActivityIndicator;
    parts.destroySplashScreen = &DestroySplashScreen;
}
