/*
 * Registers the classes of the script libraries and then returns the image from the physics
 * opener. The registrations run first, so they are already in place when that image is opened.
 */
#include "ScriptApi/UI/PlayerEngineAssembly.h"

#include "ScriptApi/Animation/ScriptApiAnimation.h"
#include "ScriptApi/Events/ScriptApiEvents.h"
#include "ScriptApi/IMGUI/ScriptApiIMGUI.h"
#include "ScriptApi/Networking/NetworkingLibrary.h"
#include "ScriptApi/Physics/ScriptApiPhysics.h"
#include "ScriptApi/UI/ScriptApiUI.h"

managed::Image* OpenPlayerEngineAssembly()
{
    RegisterScriptApiIMGUIClasses();
    RegisterScriptApiEventsClasses();
    RegisterScriptApiAnimationClasses();
    RegisterScriptApiUIClasses();
    ZelvoEngine::RegisterNetworkingLibrary();
    return OpenEngineAssemblyWithPhysics();
}
