#pragma once
// Adds methods to a class registered elsewhere (System.String, the primitives): the class library
// lives above the runtime's core, so it lists its members of the core classes from here.
//
//     ClassExtension(String::StaticClass())
//         .Instance<&Substring>("Substring")   // first parameter receives the object
//         .Static<&Join>("Join");
#include <utility>

#include "Platform/Managed/Registration.h"

namespace managed {

namespace detail {
template <class F> struct ExtensionTraits;
template <class R, class S, class... P>
struct ExtensionTraits<R (*)(S, P...)> {
    static std::vector<const Type*> ParameterTypes() { return {TypeOf<P>()...}; }

    template <auto F>
    static Ref<Object> Invoke(Object* self, void** arguments) {
        return Call<F>(self, arguments, std::index_sequence_for<P...>());
    }

    template <auto F, std::size_t... I>
    static Ref<Object> Call(Object* self, void** arguments, std::index_sequence<I...>) {
        if (self == nullptr) ThrowNullReceiver();
        if constexpr (std::is_void_v<R>) {
            F(Argument<S>::From(self), Argument<P>::From(arguments[I])...);
            return {};
        } else {
            return ResultToObject(F(Argument<S>::From(self), Argument<P>::From(arguments[I])...));
        }
    }
};
}  // namespace detail

class ClassExtension {
public:
    explicit ClassExtension(Class* klass) : m_Class(klass) {}

    template <auto F>
    ClassExtension& Static(const char* name) {
        ClassBuilder<Object> builder(m_Class);
        Locked([&] { builder.template Method<F>(name); });
        return *this;
    }

    // F is a free function whose first parameter is the receiver (a Ref<T> or T*).
    template <auto F>
    ClassExtension& Instance(const char* name) {
        using Traits = detail::ExtensionTraits<decltype(F)>;
        Method method;
        method.name = name;
        method.klass = m_Class;
        method.parameters = Traits::ParameterTypes();
        method.returnType = detail::FunctionTraits<decltype(F)>::ReturnType();
        method.invoker = &Traits::template Invoke<F>;
        Locked([&] { m_Class->AddMethod(std::move(method)); });
        return *this;
    }

private:
    template <class Body>
    static void Locked(Body body) {
        detail::LockClassBuilding();
        body();
        detail::UnlockClassBuilding();
    }

    Class* m_Class;
};

}  // namespace managed
