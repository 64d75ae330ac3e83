/*
 * Sets up the engine parts that shell input tests rely on and feeds touches straight to the shell
 * without a backend. Each scope object registers the classes, creates one manager and places it in
 * the manager context, then takes it out again when the scope ends. ResetShellInput returns the
 * shared screen, touch, controller, acceleration and event state to its start, since it would
 * carry over between tests. A ScriptedTouch is changed step by step, and SendBatch passes the
 * current state of several to TouchInput.
 */
#include "Classes/Tests/ShellInputTestSupport.h"

#include "Classes/AccelerationInput.h"
#include "Classes/GameControllers.h"
#include "Classes/TouchInput.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Utilities/GUIEventQueue.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace shellinputtest
{
void RegisterShellTestClassesOnce()
{
    // With the scripting side: the classes register once per process, and other shell tests need scripts.
    static bool s_Registered = [] {
        RegisterSettingsClasses();
        RegisterInputManagerClass();
        // Game Center's photos are textures.
        RegisterTextureClasses();
        StartScriptingEngineOnce();
        return true;
    }();
    (void)s_Registered;
}

uikit::HeadlessBackend::Options VirtualSixtyHertz()
{
    uikit::HeadlessBackend::Options options;
    options.virtualTime = true;
    options.refreshRate = 60.0;
    options.handleSignals = false;
    return options;
}

InputManagerScope::InputManagerScope()
{
    RegisterShellTestClassesOnce();
    m_Input = static_cast<InputManager*>(CreateManagerFromCode(kInputManagerClassID));
    SetManagerInContext(ManagerContext::kInputManager, m_Input);
}

InputManagerScope::~InputManagerScope()
{
    // Cleared before the object is deleted, so the context never holds a pointer to a destroyed
    // manager.
    SetManagerInContext(ManagerContext::kInputManager, nullptr);
    DeleteObject(m_Input);
}

PlayerSettingsScope::PlayerSettingsScope()
{
    RegisterShellTestClassesOnce();
    m_Settings = static_cast<PlayerSettings*>(CreateManagerFromCode(kPlayerSettingsClassID));
    SetManagerInContext(ManagerContext::kPlayerSettings, m_Settings);
}

PlayerSettingsScope::~PlayerSettingsScope()
{
    SetManagerInContext(ManagerContext::kPlayerSettings, nullptr);
    DeleteObject(m_Settings);
}

void ResetShellInput(int screenWidth, int screenHeight)
{
    ReleaseScreenManager();
    GetShellScreenState() = ShellScreenState();
    // Written after the fresh state is assigned, which would otherwise wipe the sizes.
    GetShellScreenState().currentWidth = screenWidth;
    GetShellScreenState().currentHeight = screenHeight;
    TouchInput::ResetTouchInputForTesting();
    ResetGameControllersForTesting();
    ResetAccelerationInput();
    GetGUIEventQueue().Clear();
}

ScriptedTouch::ScriptedTouch(uikit::View* view, double x, double y, int tapCount)
{
    m_Touch.SetView(view);
    m_Touch.SetLocations(uikit::Point{x, y}, uikit::Point{x, y});
    m_Touch.SetTapCount(tapCount);
}

ScriptedTouch& ScriptedTouch::Change(int phase, double x, double y, double time)
{
    m_Touch.SetPhase(phase);
    // A new touch gets the same point for both of its locations, so it begins without movement.
    // Later phases go through MoveTo instead, as they continue from where the touch was.
    if (phase == uikit::kTouchPhaseBegan)
        m_Touch.SetLocations(uikit::Point{x, y}, uikit::Point{x, y});
    else
        m_Touch.MoveTo(uikit::Point{x, y});
    m_Touch.SetTimestamp(time);
    return *this;
}

// The first list names the touches this batch reports; the second becomes the event's full set,
// where a finger that is held still also belongs. The time applies to the event alone: each touch
// keeps the timestamp its last Change gave it.
void SendBatch(const std::vector<const ScriptedTouch*>& changed, const std::vector<const ScriptedTouch*>& all,
               double time)
{
    uikit::TouchList touches;
    for (const ScriptedTouch* touch : changed)
        touches.push_back(touch->Get());
    uikit::TouchList everything;
    for (const ScriptedTouch* touch : all)
        everything.push_back(touch->Get());
    TouchInput::ProcessTouchEvents(touches, uikit::TouchEvent(time, everything));
}
}  // namespace shellinputtest
