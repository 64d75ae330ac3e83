#pragma once
// ScriptEvent: the event classes script code declares and invokes. ScriptEvent<> takes no
// arguments; ScriptEvent<T0> to <T0, T1, T2, T3> pass theirs to every call. Stored calls in mode 0
// take the event's own argument types. The one-argument event also takes handlers from code
// (AddHandler, RemoveHandler); the others only calls (AddCall).
//
//     class SliderEvent : public ScriptEvent<float> { ... };      // a control's event
//     slider->onValueChanged->AddHandler(EventAction<float>::FromMethod(self, &Meter::Show));
//     onValueChanged->Invoke(0.5f);
//
// A steady invocation creates no objects: the argument array is the event's, and a boxed value
// argument is written again in place while nothing else holds it.
#include <cstddef>
#include <utility>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Reflection/TypeFunctions.h"
#include "ScriptApi/Events/ActionEventCall.h"
#include "ScriptApi/Events/ScriptEventBase.h"

namespace ZelvoEngine {

namespace detail {
// Element `slot` of an argument array takes the value: a reference as itself, a value boxed.
template <class T>
void StoreArgument(managed::Ref<managed::Object>& slot, const T& value) {
    if constexpr (managed::IsRef<T>::value) {
        slot = managed::Ref<managed::Object>(value.GetObject());
    } else {
        managed::Object* boxed = slot.Get();
        if (boxed != nullptr && boxed->GetRefCount() == 1 && (boxed->GetHeaderFlags() & managed::kObjectHasWeak) == 0 &&
            boxed->GetClass() == managed::ClassOf<T>())
            static_cast<managed::Boxed<T>*>(boxed)->m_Value = value;  // no one else can see the box
        else
            slot = managed::Box<T>(value);
    }
}

// The System.Type objects of the type arguments, for the method search of mode 0.
template <class... T>
managed::Ref<managed::Array<managed::Ref<managed::Object>>> TypeArray() {
    auto types = managed::Array<managed::Ref<managed::Object>>::New(static_cast<int32_t>(sizeof...(T)));
    int32_t i = 0;
    ((types->Data()[i++] = managed::Ref<managed::Object>(managed::ClassOf<T>()->GetSystemType())), ...);
    return types;
}
}  // namespace detail

template <class... T>
class ScriptEvent;

template <>
class ScriptEvent<> : public ScriptEventBase {
    MANAGED_CLASS(ScriptEvent<>, ScriptEventBase)
public:
    void Construct();

    managed::Ref<managed::MethodInfo> FindMethodByName(managed::Ref<managed::String> name, managed::Ref<managed::Object> target) override;
    managed::Ref<EventCall> CreateCall(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method) override;
    void Invoke();

private:
    EventArguments invokeArguments;
};

template <class T0, class... Rest>
    requires(sizeof...(Rest) <= 3 && (sizeof...(Rest) == 0 ? ScriptEventArgument<T0> : EventReferenceArgument<T0>) &&
             (EventReferenceArgument<Rest> && ...))
class ScriptEvent<T0, Rest...> : public ScriptEventBase {
    MANAGED_GENERIC_CLASS(ScriptEvent, ScriptEventBase, kEngineImage, "ZelvoEngine", kScriptEventNames[1 + sizeof...(Rest)])
public:
    static constexpr std::size_t kArity = 1 + sizeof...(Rest);
    using Call = ActionEventCall<T0, Rest...>;
    using Action = EventAction<T0, Rest...>;

    void Construct() {
        invokeArguments = managed::Array<managed::Ref<managed::Object>>::New(static_cast<int32_t>(kArity));
        ScriptEventBase::Construct();
    }

    // A null handler adds nothing: it would make every later invocation fail.
    void AddHandler(managed::Ref<Action> handler)
        requires(kArity == 1)
    {
        if (handler.IsNull()) return;
        AddCall(CreateCall(std::move(handler)));
    }
    // Every call of the handler's method of the handler's target; a null handler throws
    // NullReferenceException.
    void RemoveHandler(managed::Ref<Action> handler)
        requires(kArity == 1)
    {
        RemoveCallsFor(handler->GetMethodIdentity());
    }
    static managed::Ref<EventCall> CreateCall(managed::Ref<Action> handler)
        requires(kArity == 1)
    {
        return managed::New<Call>(std::move(handler));
    }

    managed::Ref<managed::MethodInfo> FindMethodByName(managed::Ref<managed::String> name, managed::Ref<managed::Object> target) override {
        return FindValidMethod(std::move(target), std::move(name), detail::TypeArray<T0, Rest...>());
    }
    managed::Ref<EventCall> CreateCall(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method) override {
        return managed::New<Call>(std::move(target), std::move(method));
    }

    void Invoke(const T0& arg0, const Rest&... rest) {
        managed::Ref<managed::Object>* slots = invokeArguments->Data();
        detail::StoreArgument(slots[0], arg0);
        std::size_t i = 1;
        (detail::StoreArgument(slots[i++], rest), ...);
        ScriptEventBase::Invoke(invokeArguments);
    }

private:
    EventArguments invokeArguments;
};

template <class T0, class... Rest>
    requires(sizeof...(Rest) <= 3 && (sizeof...(Rest) == 0 ? ScriptEventArgument<T0> : EventReferenceArgument<T0>) &&
             (EventReferenceArgument<Rest> && ...))
MANAGED_REGISTER_GENERIC(ScriptEvent<T0, Rest...>)
{
    builder.Serializable();
    MANAGED_FIELD(invokeArguments).Private().NotSerialized();
    if constexpr (kArity == 1) {
        MANAGED_METHOD(AddHandler);
        MANAGED_METHOD(RemoveHandler);
    }
    MANAGED_METHOD(Invoke);
}

}  // namespace ZelvoEngine
