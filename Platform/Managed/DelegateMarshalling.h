#pragma once
// The marshalling form of a delegate (Marshal.GetFunctionPointerForDelegate): the native function
// it stands for. Native code takes numbers, enumerations, addresses and texts only, so a delegate
// type with a parameter of any other class cannot stand for a native function.
#include <type_traits>

#include "Platform/Managed/Delegate.h"

namespace managed {

class String;

namespace detail {
// NotSupportedException "Cannot marshal type '<the class's script-level name>'.".
[[noreturn]] void ThrowCannotMarshal(const Class* parameterClass);

// The class of a parameter that native code cannot take: an object other than a string; null for
// every other parameter.
template <class A>
Class* UnmarshallableParameterClass() {
    using U = std::remove_cvref_t<A>;
    if constexpr (IsRef<U>::value) {
        if constexpr (!std::is_same_v<typename IsRef<U>::Target, String>) return ClassOf<U>();
    }
    return nullptr;
}
}  // namespace detail

// Raises NotSupportedException naming the first parameter class that native code cannot take.
template <class R, class... A, class Name>
void CheckMarshallable(const Delegate<R(A...), Name>*) {
    Class* unmarshallable = nullptr;
    ((unmarshallable = unmarshallable != nullptr ? unmarshallable : detail::UnmarshallableParameterClass<A>()), ...);
    if (unmarshallable != nullptr) detail::ThrowCannotMarshal(unmarshallable);
}

// The type is checked before the delegate: a type that cannot be marshalled raises even for null.
// Otherwise the function of a delegate over one plain function, null for every other delegate.
template <class R, class... A, class Name>
R (*GetFunctionPointerForDelegate(const Ref<Delegate<R(A...), Name>>& delegate))(A...) {
    CheckMarshallable(static_cast<const Delegate<R(A...), Name>*>(nullptr));
    return delegate ? delegate->GetFunctionPointer() : nullptr;
}

}  // namespace managed
