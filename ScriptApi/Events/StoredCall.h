#pragma once
// One call stored in scene data: a target engine object, a method name, how the argument is
// passed and whether the call is enabled. The event that owns it turns it into a run-time call
// (CreateRuntimeCall) by finding the method through reflection.
#include "Platform/Managed/Reflection/MemberInfo.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Events/StoredCallArguments.h"
#include "ScriptApi/Events/StoredCallMode.h"

namespace ZelvoEngine {

class EventCall;
class ScriptEventBase;

class StoredCall final : public managed::Object {
    MANAGED_CLASS(StoredCall, managed::Object)
public:
    void Construct();  // empty arguments, state Enabled

    managed::Ref<ZelvoEngine::Object> get_target() const { return target; }
    managed::Ref<managed::String> get_methodName() const { return methodName; }
    StoredCallMode get_mode() const { return mode; }
    managed::Ref<StoredCallArguments> get_arguments() const { return arguments; }
    StoredCallState get_callState() const { return callState; }

    // A live engine object as target and a method name that is not empty.
    bool IsUsable() const;
    // The call of the owner's kind for this stored call; null for a disabled call, a null owner, a
    // method that cannot be found and a mode above 6.
    managed::Ref<EventCall> CreateRuntimeCall(managed::Ref<ScriptEventBase> owner);
    // A fixed-argument call that passes the stored object to a parameter of the stored type (null
    // when the object is not of that type).
    static managed::Ref<EventCall> CreateObjectArgumentCall(managed::Ref<ZelvoEngine::Object> target, managed::Ref<managed::MethodInfo> method,
                                                            managed::Ref<StoredCallArguments> arguments);

private:
    managed::Ref<ZelvoEngine::Object> target;
    managed::Ref<managed::String> methodName;
    StoredCallMode mode = StoredCallMode::EventArguments;
    managed::Ref<StoredCallArguments> arguments;
    StoredCallState callState = StoredCallState::Disabled;
};

}  // namespace ZelvoEngine
