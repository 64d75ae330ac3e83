#include "Runtime/Input/Tests/InputTestSupport.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"

namespace inputtest
{
void StartInputClasses()
{
    static bool s_Started = [] {
        SetMainThreadID();
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterInputManagerClass();
        CallClassRegisterCallbacks();
        CallClassInitCallbacks();
        GetManagerContext().InitializeClassIDs();
        return true;
    }();
    (void)s_Started;
}
}  // namespace inputtest
