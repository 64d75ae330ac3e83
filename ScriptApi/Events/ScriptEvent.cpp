/*
 * Supplies the event without arguments: it looks up methods with an empty parameter list, wraps
 * them in argumentless calls and invokes through the base class.
 */
#include "ScriptApi/Events/ScriptEvent.h"

MANAGED_REGISTER(ZelvoEngine::ScriptEvent<>, ZelvoEngine::kEngineImage, "ZelvoEngine", "ScriptEvent")
{
    builder.Serializable();
    MANAGED_FIELD(invokeArguments).Private().NotSerialized();
    MANAGED_METHOD(Invoke);
}

namespace ZelvoEngine {

void ScriptEvent<>::Construct()
{
    // An array of length zero, not null, so that Invoke can pass the same object every time
    // without creating one.
    invokeArguments = managed::Array<managed::Ref<managed::Object>>::New(0);
    ScriptEventBase::Construct();
}

managed::Ref<managed::MethodInfo> ScriptEvent<>::FindMethodByName(managed::Ref<managed::String> name, managed::Ref<managed::Object> target)
{
    // The empty type list asks for a method that takes no parameters.
    return FindValidMethod(std::move(target), std::move(name), detail::TypeArray<>());
}

managed::Ref<EventCall> ScriptEvent<>::CreateCall(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method)
{
    return managed::New<ActionEventCall<>>(std::move(target), std::move(method));
}

void ScriptEvent<>::Invoke()
{
    ScriptEventBase::Invoke(invokeArguments);
}

}  // namespace ZelvoEngine
