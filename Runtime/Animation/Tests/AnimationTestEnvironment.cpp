#include "Runtime/Animation/Tests/AnimationTestEnvironment.h"

#include <cstdarg>

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace animationtests
{
namespace
{
void ReceiveModifiedMotion(Object* receiver, int, MessageData&)
{
    auto& probe = *static_cast<MotionUserProbe*>(receiver);
    ++probe.received;
    if (probe.onReceive)
        probe.onReceive(probe);
}

void RegisterProbeClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(MotionUserProbe::kClassID, kNamedObjectClassID, "MotionUserProbe", sizeof(MotionUserProbe),
                          ProduceObject<MotionUserProbe>, false);
}

void InitializeProbeClass()
{
    RegisterMessageHandler(MotionUserProbe::kClassID, kOnDidModifyMotion, ReceiveModifiedMotion, 0);
}
}  // namespace

void StartAnimationTestsOnce()
{
    static const bool s_Started = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterClassCallbacks(MotionUserProbe::kClassID, RegisterProbeClass, InitializeProbeClass, nullptr, nullptr);
        GetAnimationEngineModule().registerClasses();
        GetAnimationEngineModule().registerInternalCalls();
        RegisterScriptingCalls();
        StartScriptingEngineOnce();
        CreateScriptManager({"ZelvoEngine.dll"});
        return true;
    }();
    (void)s_Started;
}
}  // namespace animationtests
