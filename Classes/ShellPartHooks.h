#pragma once
// The calls the shell's start-up, frame and rotation steps make into shell
// parts: the scripting runtime's start, motion sensors and game controllers,
// touch input, the on-screen keyboard, the splash screen and its activity
// indicator, and the full-screen movie player. The parts are installed at
// start-up (InstallShellInputParts and its siblings). Each is
// skipped while left empty; tests fill them to see the order.

#include <functional>
#include <string>

struct ShellPartHooks
{
    // False ends the start-up (its line is printed by the caller).
    std::function<bool(const std::string& managedFolder)> initializeScriptingRuntime;
    std::function<void()> loadGameControllerSupport;
    std::function<void()> disableGyroscopeAndDeviceMotion;
    std::function<void()> startMotionSensors;
    std::function<void()> stopMotionSensors;
    std::function<void()> inputInit;
    std::function<void()> reportMotionState;
    std::function<void()> processInputFrame;
    std::function<void()> initializeKeyboard;
    // When the application controller goes.
    std::function<void()> releaseKeyboard;
    std::function<void()> startReorientation;
    std::function<void()> finishReorientation;
    std::function<void()> createSplashScreen;
    // -1 shows none.
    std::function<void(int style)> showActivityIndicator;
    std::function<void()> hideActivityIndicator;
    std::function<void()> destroySplashScreen;
    std::function<void()> stopFullScreenMovie;
    // Each display-link frame while the engine is paused: a full-screen movie's picture.
    std::function<void()> presentFullScreenMovie;
};

ShellPartHooks& GetShellPartHooks();

inline void CallShellPart(const std::function<void()>& part)
{
    if (part)
        part();
}
