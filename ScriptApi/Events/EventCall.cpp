#include "ScriptApi/Events/EventCall.h"

#include "ScriptApi/Core/Object.h"

namespace {
using MatchesByMethod = bool (ZelvoEngine::EventCall::*)(managed::Ref<managed::Object>, managed::Ref<managed::MethodInfo>) const;
}  // namespace

MANAGED_REGISTER(ZelvoEngine::EventCall, ZelvoEngine::kEngineImage, "ZelvoEngine", "EventCall")
{
    MANAGED_METHOD(Invoke).Virtual();
    MANAGED_METHOD_OVERLOAD(Matches, MatchesByMethod);
}

namespace ZelvoEngine {

EventCall::EventCall(managed::Object* target, managed::MethodInfo* method)
{
    if (target == nullptr)
        managed::Throw<managed::ArgumentNullException>("Value cannot be null.\nParameter name: target");
    if (method == nullptr)
        managed::Throw<managed::ArgumentNullException>("Value cannot be null.\nParameter name: method");
}

bool EventCall::Matches(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method) const
{
    return !method.IsNull() && Matches(KeyOf(target.Get(), method.Get()));
}

EventMethodKey EventCall::KeyOf(managed::Object* target, const managed::MethodInfo* method)
{
    return managed::MulticastDelegate::MakeIdentity(target, method->GetMethod());
}

void EventCall::ThrowArgumentCount()
{
    managed::Throw<managed::ArgumentException>("The number of arguments does not match the number of parameters of the call.");
}

void EventCall::CheckArgumentSlowly(managed::Object* arg, const managed::Class* expected)
{
    if (arg->IsInstanceOf(expected))
        return;
    managed::Throw<managed::ArgumentException>("An argument of type " + arg->GetClass()->GetFullName() +
                                               " was passed where one of type " + expected->GetFullName() + " is expected.");
}

}  // namespace ZelvoEngine
