#include "ScriptApi/Events/ActionEventCall.h"

MANAGED_REGISTER(ZelvoEngine::ActionEventCall<>, ZelvoEngine::kEngineImage, "ZelvoEngine", "ActionEventCall")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(action).Private();
    MANAGED_METHOD(get_action);
}

namespace ZelvoEngine {

ActionEventCall<>::ActionEventCall(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method)
    : EventCall(target.Get(), method.Get()), action(EventAction<>::FromRegisteredMethod(target, method->GetMethod()))
{
}

void ActionEventCall<>::Invoke(const EventArguments&)
{
    if (CanInvoke(action))
        action->InvokeHeld();
}

bool ActionEventCall<>::Matches(const EventMethodKey& method) const
{
    return !action.IsNull() && action->GetMethodIdentity() == method;
}

}  // namespace ZelvoEngine
