#pragma once
// ActionEventCall: a call that runs a delegate. ActionEventCall<> ignores the event's arguments;
// ActionEventCall<T0> to <T0, T1, T2, T3> pass them on, after checking their number and classes.
// The one-argument form is also made from a delegate (a handler added by code).
#include <cstddef>
#include <tuple>
#include <utility>

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Events/EventArgumentTypes.h"
#include "ScriptApi/Events/EventCall.h"

namespace ZelvoEngine {

template <class... T>
class ActionEventCall;

template <>
class ActionEventCall<> final : public EventCall {
    MANAGED_CLASS(ActionEventCall<>, EventCall)
public:
    ActionEventCall() = default;
    // The checks of EventCall, then a delegate for the method (ArgumentException unless it takes
    // nothing and returns nothing).
    ActionEventCall(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method);

    void Invoke(const EventArguments& args) override;
    bool Matches(const EventMethodKey& method) const override;
    using EventCall::Matches;

    managed::Ref<EventAction<>> get_action() const { return action; }

private:
    managed::Ref<EventAction<>> action;
};

template <class T0, class... Rest>
    requires(sizeof...(Rest) <= 3 && (sizeof...(Rest) == 0 ? ActionCallArgument<T0> : EventReferenceArgument<T0>) &&
             (EventReferenceArgument<Rest> && ...))
class ActionEventCall<T0, Rest...> : public EventCall {
    MANAGED_GENERIC_CLASS(ActionEventCall, EventCall, kEngineImage, "ZelvoEngine", kActionEventCallNames[1 + sizeof...(Rest)])
public:
    static constexpr std::size_t kArity = 1 + sizeof...(Rest);
    using Action = EventAction<T0, Rest...>;

    ActionEventCall() = default;
    // The checks of EventCall, then a delegate for the method (ArgumentException unless it takes
    // exactly the type arguments and returns nothing).
    ActionEventCall(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method)
        : ActionEventCall(target, method, nullptr) {}
    // A handler added by code; a null one stays null.
    explicit ActionEventCall(managed::Ref<Action> handler)
        requires(kArity == 1)
        : action(std::move(handler)) {}

    // Checks the count and the classes, then calls the delegate unless CanInvoke refuses it.
    void Invoke(const EventArguments& args) override {
        managed::Array<managed::Ref<managed::Object>>* array = args.operator->();
        if (array->GetLength() != static_cast<int32_t>(kArity)) ThrowArgumentCount();
        managed::Ref<managed::Object>* items = array->Data();
        for (std::size_t i = 0; i < kArity; ++i) CheckArgumentClass(items[i].Get(), m_ArgumentClasses[i]);
        if (!CanInvoke(action)) return;
        Call(items, std::make_index_sequence<kArity>());
    }

    bool Matches(const EventMethodKey& method) const override {
        return !action.IsNull() && action->GetMethodIdentity() == method;
    }
    using EventCall::Matches;

    managed::Ref<Action> get_action() const { return action; }

protected:
    // With the classes of the method's parameters given (a body shared by several instances
    // passes its type argument's class); null: the type arguments' own.
    ActionEventCall(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method,
                    const managed::Class* const* argumentClasses)
        : EventCall(target.Get(), method.Get()) {
        if (argumentClasses != nullptr)
            for (std::size_t i = 0; i < kArity; ++i) m_ArgumentClasses[i] = argumentClasses[i];
        action = Action::FromRegisteredMethod(target, method->GetMethod(), m_ArgumentClasses);
    }

private:
    using Types = std::tuple<T0, Rest...>;

    template <std::size_t... I>
    void Call(managed::Ref<managed::Object>* items, std::index_sequence<I...>) {
        // The call list holds this call, and the call its delegate, for the whole call.
        action->InvokeHeld(detail::ArgumentAs<std::tuple_element_t<I, Types>>(items[I].Get())...);
    }

    managed::Ref<Action> action;
    const managed::Class* m_ArgumentClasses[kArity] = {managed::ClassOf<T0>(), managed::ClassOf<Rest>()...};
};

template <class T0, class... Rest>
    requires(sizeof...(Rest) <= 3 && (sizeof...(Rest) == 0 ? ActionCallArgument<T0> : EventReferenceArgument<T0>) &&
             (EventReferenceArgument<Rest> && ...))
MANAGED_REGISTER_GENERIC(ActionEventCall<T0, Rest...>)
{
    builder.Serializable();
    MANAGED_FIELD(action).Private();
    MANAGED_NATIVE_FIELD(m_ArgumentClasses);
    MANAGED_METHOD(get_action);
}

}  // namespace ZelvoEngine
