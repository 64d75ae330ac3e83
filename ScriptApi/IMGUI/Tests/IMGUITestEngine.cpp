/*
 * Brings up the engine for the tests in one fixed sequence, guarded by a function-local static so
 * that repeated calls do nothing. The physics factories are set before the modules are registered
 * and their callbacks run. Engine classes are registered before the scripting side starts, and
 * both assembly loaders are in place before a script manager asks for the assemblies by name.
 */
#include "ScriptApi/IMGUI/Tests/IMGUITestEngine.h"

#include <cstdarg>

#include "Platform/Managed/Managed.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Physics/PhysicsEngineModule.h"
#include "Runtime/Physics2D/Physics2DEngineModule.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "ScriptApi/IMGUI/ScriptApiIMGUI.h"
#include "ScriptApi/Physics/ScriptApiPhysics.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

void StartIMGUITestEngineOnce()
{
    static bool s_Started = [] {
        // Swallows console output: the hook prints nothing and returns 0.
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        physics3d::SetPhysicsSDKFactory(physics3d::CreateBulletPhysicsSDK);
        physics3d::SetCookingFactory(physics3d::CreateBulletCooking);
        RegisterModule(GetPhysicsEngineModule());
        RegisterModule(GetPhysics2DEngineModule());
        RunEngineModuleCallbacks();
        RegisterCameraClasses();
        RegisterQualitySettingsClass();
        RegisterPlayerSettingsClass();
        RegisterLightmapSettingsClass();
        RegisterInputManagerClass();
        RegisterScriptApiIMGUIClasses();
        StartScriptingEngineOnce();
        RegisterScriptingCalls();
        RegisterGUIInternalCalls();
        SetScriptAssemblyLoader(kEngineAssemblyName, &OpenEngineAssemblyWithPhysics);
        // The test scripts are compiled into this program, so their loader just looks up the image
        // by name.
        SetScriptAssemblyLoader(kIMGUITestScripts, [] { return managed::Image::Get(kIMGUITestScripts); });
        // The first manager is deleted before the second is made, so the two never exist together.
        DeleteObject(CreateScriptManager({kEngineAssemblyName, kIMGUITestScripts}));
        CreateScriptManager({kEngineAssemblyName, kIMGUITestScripts});
        return true;
    }();
    (void)s_Started;
}
