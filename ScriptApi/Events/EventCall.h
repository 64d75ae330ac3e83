#pragma once
// EventCall: one callable entry of a script event. Invoke runs it with the event's argument array;
// Matches tells whether it calls a given method of a given target (what RemoveCallsFor removes).
#include <string>
#include <type_traits>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Reflection/MemberInfo.h"

namespace ZelvoEngine {

// A target and a method, compared as a delegate's target and method are.
using EventMethodKey = managed::MulticastDelegate::Identity;
using EventArguments = managed::Ref<managed::Array<managed::Ref<managed::Object>>>;

class EventCall : public managed::Object {
    MANAGED_CLASS(EventCall, managed::Object)
public:
    EventCall() = default;
    // ArgumentNullException naming the target, then naming the method, when either is null.
    EventCall(managed::Object* target, managed::MethodInfo* method);

    virtual void Invoke(const EventArguments& args) = 0;
    virtual bool Matches(const EventMethodKey& method) const = 0;
    // The script-level form: the key of the target and the registered method.
    bool Matches(managed::Ref<managed::Object> target, managed::Ref<managed::MethodInfo> method) const;
    static EventMethodKey KeyOf(managed::Object* target, const managed::MethodInfo* method);

    // A static method, a function, or an instance method whose target reference is not null (a
    // plain reference test: an engine object that is gone still counts). A null delegate throws
    // NullReferenceException.
    template <class D>
    static bool CanInvoke(const managed::Ref<D>& action) {
        return action->HasCallableTarget();
    }

    // Null passes, and an object of T's class or one derived from it (or implementing it);
    // anything else throws ArgumentException naming the argument's class and T's.
    template <class T>
    static void CheckArgument(managed::Object* arg) {
        CheckArgumentClass(arg, managed::ClassOf<T>());
    }
    static void CheckArgumentClass(managed::Object* arg, const managed::Class* expected) {
        if (arg == nullptr || arg->GetClass() == expected) [[likely]]
            return;
        CheckArgumentSlowly(arg, expected);
    }

protected:
    // The argument array's length differs from the call's parameter count.
    [[noreturn]] static void ThrowArgumentCount();

private:
    static void CheckArgumentSlowly(managed::Object* arg, const managed::Class* expected);
};

namespace detail {
// One element of an argument array as the parameter type: references by a type-tested cast (null
// passes), values unboxed (null throws NullReferenceException).
template <class T>
T ArgumentAs(managed::Object* argument) {
    if constexpr (managed::IsRef<T>::value) {
        return T(managed::detail::DynamicCast<typename managed::IsRef<T>::Target>(argument));
    } else {
        if (argument == nullptr) managed::detail::ThrowNullDereference();
        return static_cast<managed::Boxed<T>*>(argument)->m_Value;
    }
}
}  // namespace detail

}  // namespace ZelvoEngine
