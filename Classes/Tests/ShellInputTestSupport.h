#pragma once
// What the shell's input tests share: an input manager of the engine in its
// context slot, a clean touch table and screen, and touches made by hand.

#include <memory>
#include <vector>

#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/Touch.h"

class InputManager;
class PlayerSettings;

namespace shellinputtest
{
// The object model, the settings, the input manager and the scripting side, once per process.
void RegisterShellTestClassesOnce();

// A headless backend on virtual time, ticking at 60 Hz, that leaves signals to the process.
uikit::HeadlessBackend::Options VirtualSixtyHertz();

// The object model, the settings and the input manager's classes registered once, then a
// fresh input manager at its context index; removed again by the destructor.
class InputManagerScope
{
public:
    InputManagerScope();
    ~InputManagerScope();
    InputManagerScope(const InputManagerScope&) = delete;
    InputManagerScope& operator=(const InputManagerScope&) = delete;
    InputManager& Input() { return *m_Input; }

private:
    InputManager* m_Input;
};

// Player settings made from code at their context index, removed by the destructor.
class PlayerSettingsScope
{
public:
    PlayerSettingsScope();
    ~PlayerSettingsScope();
    PlayerSettingsScope(const PlayerSettingsScope&) = delete;
    PlayerSettingsScope& operator=(const PlayerSettingsScope&) = delete;
    PlayerSettings& Settings() { return *m_Settings; }

private:
    PlayerSettings* m_Settings;
};

// Touch input, simulated mouse, acceleration list and GUI queue as at start, on a screen of that size.
void ResetShellInput(int screenWidth, int screenHeight);

// A touch of a view, at a location of the window, made by hand.
class ScriptedTouch
{
public:
    ScriptedTouch(uikit::View* view, double x, double y, int tapCount = 1);
    // The touch changes to the phase at the location and time.
    ScriptedTouch& Change(int phase, double x, double y, double time);
    const uikit::Touch* Get() const { return &m_Touch; }

private:
    uikit::Touch m_Touch;
};

// One batch: the touches that changed, with every listed touch in the event.
void SendBatch(const std::vector<const ScriptedTouch*>& changed, const std::vector<const ScriptedTouch*>& all,
               double time);
}  // namespace shellinputtest
