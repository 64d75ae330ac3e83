/*
 * Connects the input code to its callers by storing function addresses. The shell's own slots are
 * written in place in the shared ShellPartHooks, while the engine's touch and system hooks are
 * built in local structs and passed to their setters. No device is started or read here; that
 * happens when the slots are called later.
 */
#include "Classes/ShellInputParts.h"

#include "Classes/GameControllers.h"
#include "Classes/MotionSensors.h"
#include "Classes/PlatformUtilities.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/SystemInformation.h"
#include "Classes/TouchInput.h"
#include "Runtime/Input/ShellTouchHooks.h"
#include "Runtime/Settings/ShellSystemInfo.h"

void InstallShellInputParts()
{
    // This must stay a reference: writing to a copy would leave the shared slots empty, and empty
    // slots are skipped without a message.
    ShellPartHooks& parts = GetShellPartHooks();
    parts.loadGameControllerSupport = &LoadGameControllerSupport;
    parts.disableGyroscopeAndDeviceMotion = &DisableGyroscopeAndDeviceMotion;
    parts.startMotionSensors = &StartMotionSensors;
    parts.stopMotionSensors = &StopMotionSensors;
    parts.inputInit = &TouchInput::InputInit;
    parts.reportMotionState = &ReportMotionState;
    parts.processInputFrame = &TouchInput::ProcessInputFrame;

    ShellTouchHooks touches;
    touches.getTouchCount = &TouchInput::GetTouchCount;
    touches.getTouchRecord = &TouchInput::GetTouchRecord;
    touches.isMouseTouch = &TouchInput::IsMouseTouch;
    SetShellTouchHooks(touches);

    ShellSystemInfoHooks system;
    system.getOperatingSystem = &SystemInformation::GetOperatingSystemString;
    system.getCpuArchitectureName = &SystemInformation::GetCpuArchitectureName;
    system.getSystemLanguage = &PlatformUtilities::GetSystemLanguage;
    SetShellSystemInfoHooks(system);
}
