#pragma once
// Generates a method's invoker from its C++ function pointer: one indirect call, no allocation
// for void or reference results. Used by the registration templates.
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Method.h"
#include "Platform/Managed/TypeOf.h"

// Registering a deprecated member for script code exposes it, which is no use of it: the invokers
// generated for it do not warn (clang warns where they are instantiated, not where registered).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#endif

// The receiver's dynamic class is checked by the sanitizer where ReceiverFrom casts it; checking
// it again at the call cost every invoker about a hundred bytes of generated code.
#define MANAGED_RECEIVER_CHECKED_BEFORE __attribute__((no_sanitize("vptr")))

namespace managed::detail {

[[noreturn]] void ThrowNullReceiver();
[[noreturn]] void ThrowNotImplemented(const Object* receiver, const Class* interfaceClass);
[[noreturn]] void ThrowArgumentTypeMismatch(const Object* argument, const Class* expected);

template <class T>
T* ObjectArgument(void* slot) {
    Object* object = static_cast<Object*>(slot);
    if constexpr (std::is_same_v<T, Object>) {
        return object;
    } else {
        if (object == nullptr) return nullptr;
        T* typed = DynamicCast<T>(object);
        if (typed == nullptr) ThrowArgumentTypeMismatch(object, ClassOf<T>());
        return typed;
    }
}

// One argument slot as the parameter type P: Ref<T> and T* take the object itself, Ref<T>& (an
// out reference) the address of a reference, values the address of the value.
template <class P>
struct Argument {
    using U = std::remove_cvref_t<P>;
    static decltype(auto) From(void* slot) {
        if constexpr (IsRef<U>::value && std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>)
            return *static_cast<U*>(slot);
        else if constexpr (IsRef<U>::value)
            return U(ObjectArgument<typename IsRef<U>::Target>(slot));
        else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_pointer_t<U>>)
            return ObjectArgument<std::remove_pointer_t<U>>(slot);
        else if constexpr (std::is_same_v<U, bool> && !std::is_reference_v<P>)
            return *static_cast<const uint8_t*>(slot) != 0;  // booleans arrive in 32-bit cells
        else if constexpr (std::is_reference_v<P>)
            return static_cast<P>(*static_cast<U*>(slot));
        else
            return U(*static_cast<const U*>(slot));
    }
};

template <class U>
constexpr bool kIsInterfaceRef = false;
template <class T>
constexpr bool kIsInterfaceRef<Ref<T>> = kIsManagedInterface<T>;

template <class R>
Ref<Object> ResultToObject(R&& result) {
    using U = std::remove_cvref_t<R>;
    if constexpr (kIsInterfaceRef<U>)
        return Ref<Object>(result.GetObject());
    else if constexpr (std::is_convertible_v<U, Ref<Object>>)  // references, object pointers, enumerators
        return Ref<Object>(std::forward<R>(result));
    else
        return Box<U>(result);
}

template <class Receiver>
Receiver* ReceiverFrom(Object* self) {
    if (self == nullptr) ThrowNullReceiver();
    if constexpr (std::is_base_of_v<Object, Receiver>) {
        return static_cast<Receiver*>(self);
    } else {
        // An interface: the object's class implements it as an extra C++ base.
        Receiver* implementation = FindInterface<std::remove_const_t<Receiver>>(self);
        if (implementation == nullptr) ThrowNotImplemented(self, ClassOf<Receiver>());
        return implementation;
    }
}

// The types of a parameter list: one function for every method with that list, whatever its class.
template <class... P>
std::vector<const Type*> TypesOf() {
    return {TypeOf<P>()...};
}

// The argument slots pair with the parameters through the index pack I (one per parameter), so
// that each invoker is a single function.
template <class Receiver, class R, class Indices, class... P>
struct CallableTraitsOf;
template <class Receiver, class R, std::size_t... I, class... P>
struct CallableTraitsOf<Receiver, R, std::index_sequence<I...>, P...> {
    static constexpr bool kStatic = std::is_void_v<Receiver>;
    static constexpr auto ParameterTypes = &TypesOf<P...>;
    static constexpr auto ReturnType = &TypeOf<R>;

    template <auto F>
    MANAGED_RECEIVER_CHECKED_BEFORE static Ref<Object> Invoke([[maybe_unused]] Object* self, [[maybe_unused]] void** arguments) {
        if constexpr (kStatic) {
            if constexpr (std::is_void_v<R>) {
                F(Argument<P>::From(arguments[I])...);
                return {};
            } else {
                return ResultToObject(F(Argument<P>::From(arguments[I])...));
            }
        } else {
            Receiver* receiver = ReceiverFrom<Receiver>(self);
            if constexpr (std::is_void_v<R>) {
                (receiver->*F)(Argument<P>::From(arguments[I])...);
                return {};
            } else {
                return ResultToObject((receiver->*F)(Argument<P>::From(arguments[I])...));
            }
        }
    }

    // The void form of the invoker, for methods that return nothing (the null result costs
    // nothing once inlined).
    template <auto F>
    static void CallVoid(Object* self, void** arguments) {
        Invoke<F>(self, arguments);
    }
    // Null for methods that return something.
    template <auto F>
    static constexpr VoidMethodInvoker kVoidInvoker = [] {
        if constexpr (std::is_void_v<R>)
            return &CallVoid<F>;
        else
            return VoidMethodInvoker{};
    }();
};
template <class Receiver, class R, class... P>
using CallableTraits = CallableTraitsOf<Receiver, R, std::index_sequence_for<P...>, P...>;

// Invokers of constructors with parameters: the factory returns the new object. A factory whose
// first parameter is `Class*` receives the class being built, which the invocation passes as its
// System.Type in `self`; that parameter is not one of the constructor's.
template <class F> struct ConstructorTraits;
template <class R, class... P>
struct ConstructorTraits<R (*)(P...)> {
    static constexpr auto ParameterTypes = &TypesOf<P...>;
    template <auto F>
    static Ref<Object> Invoke(Object*, void** arguments) {
        return Call<F>(arguments, std::index_sequence_for<P...>());
    }
    template <auto F, std::size_t... I>
    static Ref<Object> Call(void** arguments, std::index_sequence<I...>) {
        return ResultToObject(F(Argument<P>::From(arguments[I])...));
    }
};
template <class R, class... P>
struct ConstructorTraits<R (*)(Class*, P...)> {
    static constexpr auto ParameterTypes = &TypesOf<P...>;
    template <auto F>
    static Ref<Object> Invoke(Object* self, void** arguments) {
        return Call<F>(Class::FromSystemType(self), arguments, std::index_sequence_for<P...>());
    }
    template <auto F, std::size_t... I>
    static Ref<Object> Call(Class* built, void** arguments, std::index_sequence<I...>) {
        return ResultToObject(F(built, Argument<P>::From(arguments[I])...));
    }
};

template <class F> struct FunctionTraits;
template <class C, class R, class... P>
struct FunctionTraits<R (C::*)(P...)> : CallableTraits<C, R, P...> {};
template <class C, class R, class... P>
struct FunctionTraits<R (C::*)(P...) const> : CallableTraits<const C, R, P...> {};
template <class C, class R, class... P>
struct FunctionTraits<R (C::*)(P...) noexcept> : CallableTraits<C, R, P...> {};
template <class C, class R, class... P>
struct FunctionTraits<R (C::*)(P...) const noexcept> : CallableTraits<const C, R, P...> {};
template <class R, class... P>
struct FunctionTraits<R (*)(P...)> : CallableTraits<void, R, P...> {};
template <class R, class... P>
struct FunctionTraits<R (*)(P...) noexcept> : CallableTraits<void, R, P...> {};

}  // namespace managed::detail

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
