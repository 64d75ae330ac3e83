#pragma once
// FixedArgumentCall<T>: a one-argument call that always passes the argument it was made with and
// ignores the event's. Value types (float, int32, bool) have instances of their own; reference
// types share one body, FixedArgumentCall<Ref<Object>>, which carries its type argument (see
// Platform/Managed/Reflection/GenericTypes.h). Reflection builds them from the open definition
// (FixedArgumentCallDefinition) with the constructor (engine object, MethodInfo, T).
#include "Platform/Managed/Reflection/GenericTypes.h"
#include "ScriptApi/Events/ActionEventCall.h"

namespace ZelvoEngine {

// The open definition "ZelvoEngine.FixedArgumentCall`1".
managed::Class* FixedArgumentCallDefinition();

// The value-type instances. This is the primary template rather than a constrained partial
// specialization so that every compiler matches the registration's out-of-line definition below.
template <class T>
class FixedArgumentCall final : public ActionEventCall<T> {
    static_assert(FixedArgumentValue<T>, "reference types use the shared body FixedArgumentCall<Ref<Object>>");
    MANAGED_GENERIC_CLASS(FixedArgumentCall, ActionEventCall<T>, kEngineImage, "ZelvoEngine", "FixedArgumentCall`1")
public:
    FixedArgumentCall() = default;
    FixedArgumentCall(managed::Ref<ZelvoEngine::Object> target, managed::Ref<managed::MethodInfo> method, T argument)
        : ActionEventCall<T>(managed::Ref<managed::Object>(target), std::move(method)),
          fixedArguments(managed::Array<managed::Ref<managed::Object>>::New(1)) {
        fixedArguments->Data()[0] = managed::Box<T>(argument);
    }
    static managed::Ref<FixedArgumentCall> Create(managed::Ref<ZelvoEngine::Object> target, managed::Ref<managed::MethodInfo> method, T argument) {
        return managed::New<FixedArgumentCall>(std::move(target), std::move(method), argument);
    }

    void Invoke(const EventArguments&) override { ActionEventCall<T>::Invoke(fixedArguments); }

private:
    managed::Ref<managed::Array<managed::Ref<managed::Object>>> fixedArguments;
};

template <class T>
MANAGED_REGISTER_GENERIC(FixedArgumentCall<T>)
{
    builder.Serializable();
    MANAGED_FIELD(fixedArguments).Private();
    MANAGED_CONSTRUCTOR(Create);
}

// The body of every reference-type instance.
template <>
class FixedArgumentCall<managed::Ref<managed::Object>> final : public ActionEventCall<managed::Ref<managed::Object>> {
    MANAGED_SHARED_GENERIC_BODY(FixedArgumentCall, ActionEventCall<managed::Ref<managed::Object>>, kEngineImage, "ZelvoEngine",
                                "FixedArgumentCall`1")
public:
    FixedArgumentCall() = default;
    // `built` is the instance class (its type argument T is the method's parameter class).
    FixedArgumentCall(managed::Class* built, managed::Ref<ZelvoEngine::Object> target, managed::Ref<managed::MethodInfo> method,
                      managed::Ref<managed::Object> argument);
    static managed::Ref<FixedArgumentCall> Create(managed::Class* built, managed::Ref<ZelvoEngine::Object> target,
                                                  managed::Ref<managed::MethodInfo> method, managed::Ref<managed::Object> argument);
    // The instance for a reference type T, made with the stored argument (a string, say).
    static managed::Ref<FixedArgumentCall> ForType(managed::Class* type, managed::Ref<ZelvoEngine::Object> target,
                                                   managed::Ref<managed::MethodInfo> method, managed::Ref<managed::Object> argument);

    void Invoke(const EventArguments&) override;

private:
    managed::Ref<managed::Array<managed::Ref<managed::Object>>> fixedArguments;
};

}  // namespace ZelvoEngine
