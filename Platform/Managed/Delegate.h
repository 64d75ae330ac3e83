#pragma once
// Delegates: immutable invocation lists of (target, method) entries. Combine appends lists;
// Remove takes away the last occurrence of the removed delegate's list; an empty result is null.
// Two entries are equal when target and method are the same (for function objects: the
// identity key they were made with).
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Platform/Managed/DelegateCall.h"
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

// What every delegate holds: each entry's target, identity and call, in invocation order. The
// work on them is the same for every signature and lives here, once; a delegate type only
// makes entries and calls them.
class MulticastDelegate : public Object {
    MANAGED_CLASS(MulticastDelegate, Object)
public:
    // Out of line: every delegate type's constructor and destructors would make and free the
    // entry list inline.
    MulticastDelegate();
    ~MulticastDelegate() override;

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

    int32_t GetInvocationCount() const { return static_cast<int32_t>(m_Entries.size()); }
    // The target and method of the last entry (Delegate.Target and Delegate.Method): what
    // two delegates share when they call the same method of the same object.
    const Identity& GetMethodIdentity() const { return m_Entries.back().identity; }
    // Whether the last entry can be called: a function, a function object, a static method, or an
    // instance method whose target reference is not null.
    bool HasCallableTarget() const;
    // The object of the last entry's instance method; null for functions and function objects.
    Ref<Object> get_Target() const;

    void VisitReferences(ReferenceVisitor visit, void* context) const override;

protected:
    struct Entry {
        Ref<Object> object;
        Identity identity;
        bool boundToInstance = false;  // an instance method: calling it needs the target
        bool plainFunction = false;    // made from a function: native code can call it
        detail::DelegateCall call;
    };

    // Whether the entries have the identities of `other`'s, in the same order.
    bool SameTargets(const MulticastDelegate& other) const;
    // Where the last run of `part`'s entries starts among these, or -1 if there is none.
    std::ptrdiff_t FindLastRun(const MulticastDelegate& part) const;
    // These entries become `first`'s followed by `second`'s.
    void CombineEntries(const MulticastDelegate& first, const MulticastDelegate& second);
    // These entries become `source`'s without the `count` from `start`.
    void CopyEntriesWithout(const MulticastDelegate& source, std::ptrdiff_t start, std::size_t count);

    std::vector<Entry> m_Entries;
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
    // Kept out of the deleting destructor, which then only calls it and frees.
    [[gnu::noinline]] ~Delegate() override = default;
    static void RegisterMembers(ClassBuilder<Delegate>& builder) {
        builder.HiddenReferences();
        builder.template Method<&Delegate::Invoke>("Invoke");
    }

    // An instance method of a target (kept alive by the delegate).
    template <class C, class M>
    static Ref<Delegate> FromMethod(const Ref<C>& target, M method) {
        C* object = target.Get();
        return Single(Entry{Ref<Object>(object), MakeIdentity(object, method), true, false,
                            MakeCall([object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); })});
    }
    static Ref<Delegate> FromFunction(R (*function)(A...)) {
        return Single(Entry{{}, MakeIdentity(nullptr, function), false, function != nullptr, MakeCall(function)});
    }
    // The native-callable entry of a delegate over one plain function (FromFunction): that
    // function. Null for every other delegate: native code can call only a function.
    R (*GetFunctionPointer() const)(A...) {
        if (m_Entries.size() != 1 || !m_Entries.front().plainFunction) return nullptr;
        return *static_cast<R (**)(A...)>(m_Entries.front().call.Callable());
    }
    // A function object; delegates made with the same key compare equal.
    template <class F>
    static Ref<Delegate> FromCallable(const void* identityKey, F callable) {
        return Single(Entry{{}, MakeIdentity(identityKey, 0), false, false, MakeCall(std::move(callable))});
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
        return Single(Entry{Ref<Object>(object), MakeIdentity(object, method), !method->IsStatic(), false,
                            MakeCall([object, method](A... args) {
                                void* slots[sizeof...(A) + 1] = {detail::ArgumentSlot(args)..., nullptr};
                                Ref<Exception> thrown;
                                managed::Invoke(method, object, slots, &thrown);
                                if (!thrown.IsNull()) Throw(std::move(thrown));
                            })});
    }

    static Ref<Delegate> Combine(const Ref<Delegate>& first, const Ref<Delegate>& second) {
        if (first.IsNull()) return second;
        if (second.IsNull()) return first;
        Ref<Delegate> combined = New<Delegate>();
        combined->CombineEntries(*first, *second);
        return combined;
    }

    static Ref<Delegate> Remove(const Ref<Delegate>& source, const Ref<Delegate>& value) {
        if (source.IsNull() || value.IsNull()) return source;
        std::ptrdiff_t start = source->FindLastRun(*value);
        if (start < 0) return source;
        std::size_t count = value->m_Entries.size();
        if (count == source->m_Entries.size()) return {};
        Ref<Delegate> rest = New<Delegate>();
        rest->CopyEntriesWithout(*source, start, count);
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
            for (const Entry& entry : m_Entries) entry.call.GetInvoker<Invoker>()(entry.call.Callable(), args...);
        } else {
            R result{};
            for (const Entry& entry : m_Entries) result = entry.call.GetInvoker<Invoker>()(entry.call.Callable(), args...);
            return result;
        }
    }

    // One single-entry delegate per entry, in invocation order.
    Ref<Array<Ref<Delegate>>> GetInvocationList() const {
        Ref<Array<Ref<Delegate>>> list = Array<Ref<Delegate>>::New(GetInvocationCount());
        for (std::size_t i = 0; i < m_Entries.size(); ++i) list->Data()[i] = Single(m_Entries[i]);
        return list;
    }

    bool Equals(Object* other) override {
        auto* delegate = dynamic_cast<Delegate*>(other);
        return delegate != nullptr && SameTargets(*delegate);
    }

private:
    using Invoker = R (*)(void* callable, A... args);

    template <class F>
    static R CallCallable(void* callable, A... args) {
        return (*static_cast<F*>(callable))(std::forward<A>(args)...);
    }
    static R CallNothing(void*, A...) { detail::ThrowEmptyDelegateCall(); }

    template <class F>
    static detail::DelegateCall MakeCall(F callable) {
        if constexpr (std::is_pointer_v<F>)
            if (callable == nullptr) return detail::DelegateCall::Make(callable, Erase(&CallNothing));
        return detail::DelegateCall::Make(std::move(callable), Erase(&CallCallable<F>));
    }
    static detail::DelegateCall::ErasedInvoker Erase(Invoker invoker) {
        return reinterpret_cast<detail::DelegateCall::ErasedInvoker>(invoker);
    }

    static Ref<Delegate> Single(Entry entry) {
        Ref<Delegate> delegate = New<Delegate>();
        delegate->m_Entries.push_back(std::move(entry));
        return delegate;
    }
};

// The handler types nearly every unit names are compiled once, in Delegate.cpp.
extern template class Delegate<void()>;
extern template class Delegate<void(int32_t)>;
extern template class Delegate<void(bool)>;
extern template class Delegate<void(Ref<String>)>;

}  // namespace managed
