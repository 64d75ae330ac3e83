#pragma once
// Delegates: immutable invocation lists of (target, method) entries. Combine appends lists;
// Remove takes away the last occurrence of the removed delegate's list; an empty result is null.
// Two entries are equal when target and method are the same (for function objects: the
// identity key they were made with).
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "Platform/Managed/Invocation.h"
#include "Platform/Managed/Registration.h"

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
};

template <class Signature> class Delegate;

template <class R, class... A>
class Delegate<R(A...)> final : public MulticastDelegate {
public:
    using Self = Delegate;
    using Super = MulticastDelegate;
    static Class* StaticClass() {
        static ClassSlot s_Slot;
        return s_Slot.Get<Delegate>(kCorlibImageName, "System", "Delegate`1", TypeCode::GenericInstance, false, __FILE__);
    }
    Class* GetClass() const override { return StaticClass(); }
    static void RegisterMembers(ClassBuilder<Delegate>& builder) {
        builder.HiddenReferences();
        MANAGED_NATIVE_FIELD(m_Entries);
        builder.template Method<&Delegate::Invoke>("Invoke");
    }

    // An instance method of a target (kept alive by the delegate).
    template <class C, class M>
    static Ref<Delegate> FromMethod(const Ref<C>& target, M method) {
        C* object = target.Get();
        return Single(Entry{Ref<Object>(object), MakeIdentity(object, method),
                            [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); }, true});
    }
    static Ref<Delegate> FromFunction(R (*function)(A...)) {
        return Single(Entry{{}, MakeIdentity(nullptr, function), function, false});
    }
    // A function object; delegates made with the same key compare equal.
    template <class F>
    static Ref<Delegate> FromCallable(const void* identityKey, F callable) {
        return Single(Entry{{}, MakeIdentity(identityKey, 0), std::function<R(A...)>(std::move(callable)), false});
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
        return Single(Entry{Ref<Object>(object), MakeIdentity(object, method),
                            [object, method](A... args) {
                                void* slots[sizeof...(A) + 1] = {detail::ArgumentSlot(args)..., nullptr};
                                Ref<Exception> thrown;
                                managed::Invoke(method, object, slots, &thrown);
                                if (!thrown.IsNull()) Throw(std::move(thrown));
                            },
                            !method->IsStatic()});
    }

    static Ref<Delegate> Combine(const Ref<Delegate>& first, const Ref<Delegate>& second) {
        if (first.IsNull()) return second;
        if (second.IsNull()) return first;
        Ref<Delegate> combined = New<Delegate>();
        combined->m_Entries = first->m_Entries;
        combined->m_Entries.insert(combined->m_Entries.end(), second->m_Entries.begin(), second->m_Entries.end());
        return combined;
    }

    static Ref<Delegate> Remove(const Ref<Delegate>& source, const Ref<Delegate>& value) {
        if (source.IsNull() || value.IsNull()) return source;
        const auto& whole = source->m_Entries;
        const auto& part = value->m_Entries;
        if (part.size() > whole.size()) return source;
        for (std::size_t start = whole.size() - part.size() + 1; start-- > 0;) {
            if (!SameEntries(whole.begin() + start, part)) continue;
            if (whole.size() == part.size()) return {};
            Ref<Delegate> rest = New<Delegate>();
            rest->m_Entries.assign(whole.begin(), whole.begin() + start);
            rest->m_Entries.insert(rest->m_Entries.end(), whole.begin() + start + part.size(), whole.end());
            return rest;
        }
        return source;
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
            for (const Entry& entry : m_Entries) entry.call(args...);
        } else {
            R result{};
            for (const Entry& entry : m_Entries) result = entry.call(args...);
            return result;
        }
    }

    int32_t GetInvocationCount() const { return static_cast<int32_t>(m_Entries.size()); }

    // The target and method of the last entry (Delegate.Target and Delegate.Method): what
    // two delegates share when they call the same method of the same object.
    const Identity& GetMethodIdentity() const { return m_Entries.back().identity; }
    // Whether the last entry can be called: a function, a function object, a static method, or an
    // instance method whose target reference is not null.
    bool HasCallableTarget() const { return !m_Entries.back().boundToInstance || !m_Entries.back().target.IsNull(); }
    // One single-entry delegate per entry, in invocation order.
    Ref<Array<Ref<Delegate>>> GetInvocationList() const {
        Ref<Array<Ref<Delegate>>> list = Array<Ref<Delegate>>::New(GetInvocationCount());
        for (std::size_t i = 0; i < m_Entries.size(); ++i) list->Data()[i] = Single(m_Entries[i]);
        return list;
    }
    // The object of the last entry's instance method; null for functions and function objects.
    Ref<Object> get_Target() const { return m_Entries.empty() ? Ref<Object>() : m_Entries.back().target; }

    bool Equals(Object* other) override {
        auto* delegate = dynamic_cast<Delegate*>(other);
        return delegate != nullptr && delegate->m_Entries.size() == m_Entries.size() && SameEntries(m_Entries.begin(), delegate->m_Entries);
    }

    void VisitReferences(ReferenceVisitor visit, void* context) const override {
        for (const Entry& entry : m_Entries)
            if (entry.target.Get() != nullptr) visit(reinterpret_cast<Object**>(const_cast<Ref<Object>*>(&entry.target)), context);
    }

private:
    struct Entry {
        Ref<Object> target;
        Identity identity;
        std::function<R(A...)> call;
        bool boundToInstance;  // an instance method: calling it needs the target
    };

    static Ref<Delegate> Single(Entry entry) {
        Ref<Delegate> delegate = New<Delegate>();
        delegate->m_Entries.push_back(std::move(entry));
        return delegate;
    }

    template <class Iterator>
    static bool SameEntries(Iterator first, const std::vector<Entry>& part) {
        for (const Entry& entry : part)
            if (!((first++)->identity == entry.identity)) return false;
        return true;
    }

    std::vector<Entry> m_Entries;
};

}  // namespace managed
