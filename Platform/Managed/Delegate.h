#pragma once
// Delegates: immutable invocation lists of (target, method) entries. Combine appends lists;
// Remove takes away the last occurrence of the removed delegate's list; an empty result is null.
// Two entries are equal when target and method are the same (for function objects: the
// identity key they were made with).
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "Platform/Managed/Invocation.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace managed {

namespace detail {
// Delegate.CreateDelegate's check of a registered method against the delegate's signature:
// ArgumentException unless it returns `returnClass` and takes exactly `parameterClasses`, and for
// an instance method unless the target is a live reference of its class.
void CheckDelegateSignature(const Method* method, const Object* target, const Class* returnClass,
                            const Class* const* parameterClasses, std::size_t parameterCount);

// One argument of a call through an argument block: the object itself, or the value's address.
template <class A>
void* ArgumentSlot(A& argument) {
    if constexpr (IsRef<std::remove_cv_t<A>>::value)
        return argument.GetObject();
    else
        return &argument;
}
}  // namespace detail

// What every delegate holds besides its calls: each entry's target and identity, in invocation
// order. The work on them is the same for every signature and lives here, once.
class MulticastDelegate : public Object {
    MANAGED_CLASS(MulticastDelegate, Object)
public:
    struct Identity {
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Identity&) const = default;
    };

    template <class F>
    static Identity MakeIdentity(const void* target, F method) {
        static_assert(sizeof(F) <= sizeof(Identity::method));
        Identity identity;
        identity.target = target;
        std::memcpy(identity.method.data(), &method, sizeof(F));
        return identity;
    }

    int32_t GetInvocationCount() const { return static_cast<int32_t>(m_Targets.size()); }
    // The target and method of the last entry (Delegate.Target and Delegate.Method): what
    // two delegates share when they call the same method of the same object.
    const Identity& GetMethodIdentity() const { return m_Targets.back().identity; }
    // Whether the last entry can be called: a function, a function object, a static method, or an
    // instance method whose target reference is not null.
    bool HasCallableTarget() const;
    // The object of the last entry's instance method; null for functions and function objects.
    Ref<Object> get_Target() const;

    void VisitReferences(ReferenceVisitor visit, void* context) const override;

protected:
    struct Target {
        Ref<Object> object;
        Identity identity;
        bool boundToInstance;  // an instance method: calling it needs the target
    };

    // Whether the entries have the identities of `other`'s, in the same order.
    bool SameTargets(const MulticastDelegate& other) const;
    // Where the last run of `part`'s entries starts among these, or -1 if there is none.
    std::ptrdiff_t FindLastRun(const MulticastDelegate& part) const;

    std::vector<Target> m_Targets;
};

// A delegate type of its own (a script event's handler type) names itself with a `Name`:
// a struct with the static texts kImage, kNamespace and kName. Two named types of one signature
// are different classes: a strict cast from one to the other fails. Without a name every
// delegate of a signature is one class.
template <class Signature, class Name = void> class Delegate;

template <class R, class... A, class Name>
class Delegate<R(A...), Name> final : public MulticastDelegate {
public:
    using Self = Delegate;
    using Super = MulticastDelegate;
    static Class* StaticClass() {
        static ClassSlot s_Slot;
        if constexpr (std::is_void_v<Name>)
            return s_Slot.Get<Delegate>(kCorlibImageName, "System", "Delegate`1", TypeCode::GenericInstance, false, __FILE__);
        else
            return s_Slot.Get<Delegate>(Name::kImage, Name::kNamespace, Name::kName, TypeCode::Class, true, __FILE__);
    }
    Class* GetClass() const override { return StaticClass(); }
    static void RegisterMembers(ClassBuilder<Delegate>& builder) {
        builder.HiddenReferences();
        MANAGED_NATIVE_FIELD(m_Calls);
        builder.template Method<&Delegate::Invoke>("Invoke");
    }

    // An instance method of a target (kept alive by the delegate).
    template <class C, class M>
    static Ref<Delegate> FromMethod(const Ref<C>& target, M method) {
        C* object = target.Get();
        return Single(Target{Ref<Object>(object), MakeIdentity(object, method), true},
                      [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); });
    }
    static Ref<Delegate> FromFunction(R (*function)(A...)) {
        return Single(Target{{}, MakeIdentity(nullptr, function), false}, function);
    }
    // The native-callable entry of a delegate over one plain function (FromFunction): that
    // function. Null for every other delegate: native code can call only a function.
    R (*GetFunctionPointer() const)(A...) {
        if (m_Calls.size() != 1) return nullptr;
        R (*const* function)(A...) = m_Calls.front().template target<R (*)(A...)>();
        return function != nullptr ? *function : nullptr;
    }
    // A function object; delegates made with the same key compare equal.
    template <class F>
    static Ref<Delegate> FromCallable(const void* identityKey, F callable) {
        return Single(Target{{}, MakeIdentity(identityKey, 0), false}, Call(std::move(callable)));
    }
    // A registered method (Delegate.CreateDelegate with a MethodInfo): ArgumentException unless it
    // takes exactly A... (or, when given, the classes `parameterClasses`, one per argument) and
    // returns nothing; an instance method needs a target of its class, a static one ignores it.
    // The call runs through the method's invoker; what the method throws leaves Invoke.
    static Ref<Delegate> FromRegisteredMethod(const Ref<Object>& target, const Method* method,
                                              const Class* const* parameterClasses = nullptr) {
        static_assert(std::is_void_v<R>, "registered methods are bound to delegates without a result");
        const Class* own[sizeof...(A) + 1] = {ClassOf<std::remove_cvref_t<A>>()..., nullptr};
        detail::CheckDelegateSignature(method, target.Get(), VoidClass(), parameterClasses != nullptr ? parameterClasses : own,
                                       sizeof...(A));
        Object* object = method->IsStatic() ? nullptr : target.Get();
        return Single(Target{Ref<Object>(object), MakeIdentity(object, method), !method->IsStatic()},
                      [object, method](A... args) {
                          void* slots[sizeof...(A) + 1] = {detail::ArgumentSlot(args)..., nullptr};
                          Ref<Exception> thrown;
                          managed::Invoke(method, object, slots, &thrown);
                          if (!thrown.IsNull()) Throw(std::move(thrown));
                      });
    }

    static Ref<Delegate> Combine(const Ref<Delegate>& first, const Ref<Delegate>& second) {
        if (first.IsNull()) return second;
        if (second.IsNull()) return first;
        Ref<Delegate> combined = New<Delegate>();
        combined->m_Targets = first->m_Targets;
        combined->m_Targets.insert(combined->m_Targets.end(), second->m_Targets.begin(), second->m_Targets.end());
        combined->m_Calls = first->m_Calls;
        combined->m_Calls.insert(combined->m_Calls.end(), second->m_Calls.begin(), second->m_Calls.end());
        return combined;
    }

    static Ref<Delegate> Remove(const Ref<Delegate>& source, const Ref<Delegate>& value) {
        if (source.IsNull() || value.IsNull()) return source;
        std::ptrdiff_t start = source->FindLastRun(*value);
        if (start < 0) return source;
        std::size_t count = value->m_Calls.size();
        if (count == source->m_Calls.size()) return {};
        Ref<Delegate> rest = New<Delegate>();
        rest->m_Targets = source->m_Targets;
        rest->m_Targets.erase(rest->m_Targets.begin() + start, rest->m_Targets.begin() + start + count);
        rest->m_Calls = source->m_Calls;
        rest->m_Calls.erase(rest->m_Calls.begin() + start, rest->m_Calls.begin() + start + count);
        return rest;
    }

    // Calls every entry in order; the result is the last entry's. A delegate's entries never change
    // (combining and removing make new delegates), so a callee that changes what refers to this one
    // only needs it kept alive for the rest of the call.
    R Invoke(A... args) {
        Ref<Delegate> keepAlive(this);
        return InvokeHeld(args...);
    }
    // Invoke without the reference: for callers that hold one for the whole call.
    R InvokeHeld(A... args) {
        if constexpr (std::is_void_v<R>) {
            for (const Call& call : m_Calls) call(args...);
        } else {
            R result{};
            for (const Call& call : m_Calls) result = call(args...);
            return result;
        }
    }

    // One single-entry delegate per entry, in invocation order.
    Ref<Array<Ref<Delegate>>> GetInvocationList() const {
        Ref<Array<Ref<Delegate>>> list = Array<Ref<Delegate>>::New(GetInvocationCount());
        for (std::size_t i = 0; i < m_Calls.size(); ++i) list->Data()[i] = Single(m_Targets[i], m_Calls[i]);
        return list;
    }

    bool Equals(Object* other) override {
        auto* delegate = dynamic_cast<Delegate*>(other);
        return delegate != nullptr && SameTargets(*delegate);
    }

private:
    using Call = std::function<R(A...)>;

    static Ref<Delegate> Single(Target target, Call call) {
        Ref<Delegate> delegate = New<Delegate>();
        delegate->m_Targets.push_back(std::move(target));
        delegate->m_Calls.push_back(std::move(call));
        return delegate;
    }

    std::vector<Call> m_Calls;  // one per entry of m_Targets, in the same order
};

// The handler types nearly every unit names are compiled once, in Delegate.cpp.
extern template class Delegate<void()>;
extern template class Delegate<void(int32_t)>;
extern template class Delegate<void(bool)>;
extern template class Delegate<void(Ref<String>)>;

}  // namespace managed
