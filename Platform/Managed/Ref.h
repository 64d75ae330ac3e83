#pragma once
// Ref<T>: a counted reference to a script-level object, exactly one pointer wide.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "Platform/Managed/DynamicCast.h"
#include "Platform/Managed/Object.h"

namespace managed {

namespace detail {
// Throws the script-level NullReferenceException (out of line: the check stays two instructions).
[[noreturn, gnu::cold]] void ThrowNullDereference();
[[noreturn, gnu::cold]] void ThrowMissingReference(const Object* object);

template <class T>
constexpr bool kIsManagedObject = std::is_base_of_v<Object, T>;
// An interface: a stateless C++ abstract class (MANAGED_INTERFACE), never an object itself.
template <class T>
constexpr bool kIsManagedInterface = !kIsManagedObject<T> && requires { T::kManagedInterface; };

// The interface I of an object (null when its class does not implement it).
template <class I>
I* FindInterface(Object* object) {
    return DynamicCast<I>(object);
}

// The counting behind every Ref<T>, on the object root: one body for all reference types, so a
// build without optimisation emits it once rather than in each Ref<T> (inlined when optimising).
inline void RetainReference(const Object* object) noexcept {
    if (object != nullptr) object->AddRef();
}
inline void ReleaseReference(const Object* object) noexcept {
    if (object != nullptr) object->Release();
}
inline bool IsAliveReference(const Object* object) {
    return object != nullptr && object->IsAliveForScript();
}
}  // namespace detail

// A reference to an interface (Ref<IClickHandler>) holds the implementing object's root like any
// other reference, so that fields of interface type are counted and followed the same way; it
// finds the interface again (a cross cast) when used.
template <class T>
class Ref {
public:
    using element_type = T;

    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* object) noexcept : m_Object(Store(object)) { detail::RetainReference(RootOf(m_Object)); }
    Ref(const Ref& other) noexcept : m_Object(other.m_Object) { detail::RetainReference(RootOf(m_Object)); }
    Ref(Ref&& other) noexcept : m_Object(other.m_Object) { other.m_Object = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : Ref(other.Get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : m_Object(Store(other.Detach())) {}
    // Every interface reference is an object reference, as in script code. A constraint rather than
    // enable_if: its second half is only looked at when the first holds, so U may be incomplete.
    template <class U>
        requires(std::is_same_v<T, Object> && detail::kIsManagedInterface<U>)
    Ref(const Ref<U>& other) noexcept : Ref(other.GetObject()) {}
    ~Ref() { detail::ReleaseReference(RootOf(m_Object)); }

    Ref& operator=(Ref other) noexcept { Swap(other); return *this; }

    // Takes over a reference the caller already owns (a new object's first reference).
    static Ref Adopt(T* object) noexcept { Ref ref; ref.m_Object = Store(object); return ref; }
    // Gives up the reference without releasing it; the caller now owns it.
    T* Detach() noexcept {
        T* stored = m_Object;
        m_Object = nullptr;
        return Load(stored);
    }
    void Reset() noexcept { Ref().Swap(*this); }
    void Swap(Ref& other) noexcept {
        T* stored = m_Object;
        m_Object = other.m_Object;
        other.m_Object = stored;
    }

    T* Get() const noexcept { return Load(m_Object); }
    // The object itself (for an interface reference: the implementing object).
    Object* GetObject() const noexcept { return m_Object != nullptr ? Root() : nullptr; }
    // Dereferencing null throws NullReferenceException, which the invocation that runs the
    // script code catches: a script mistake is logged and the frame goes on.
    T* operator->() const {
        if (m_Object == nullptr) [[unlikely]] detail::ThrowNullDereference();
        return Load(m_Object);
    }
    T& operator*() const { return *operator->(); }

    // The two questions a reference answers: is the pointer null, and (the script-level truth
    // test, which the bare `if (ref)` asks) is the object there and alive.
    bool IsNull() const noexcept { return m_Object == nullptr; }
    bool IsAlive() const { return detail::IsAliveReference(RootOf(m_Object)); }
    explicit operator bool() const { return IsAlive(); }

private:
    // The helpers below are inlined even without optimisation, so that they add no function of
    // their own to each Ref<T>.
    // An interface reference keeps the root's address in its slot (a round trip through T*).
    [[gnu::always_inline]] static T* Store(T* object) noexcept {
        if constexpr (detail::kIsManagedInterface<T>)
            return reinterpret_cast<T*>(detail::DynamicCast<Object>(object));
        else
            return object;
    }
    [[gnu::always_inline]] static T* Load(T* stored) noexcept {
        if constexpr (detail::kIsManagedInterface<T>)
            return stored != nullptr ? detail::FindInterface<T>(reinterpret_cast<Object*>(stored)) : nullptr;
        else
            return stored;
    }
    [[gnu::always_inline]] static Object* RootOf(T* stored) noexcept {
        if constexpr (detail::kIsManagedInterface<T>)
            return reinterpret_cast<Object*>(stored);
        else
            return const_cast<Object*>(static_cast<const Object*>(stored));
    }
    [[gnu::always_inline]] Object* Root() const noexcept { return RootOf(m_Object); }

    T* m_Object = nullptr;
};

static_assert(sizeof(Ref<Object>) == sizeof(void*), "a reference is one pointer wide");

// == and != follow the script-level rule (ScriptEquals); ReferenceEquals compares pointers.
template <class T, class U>
bool operator==(const Ref<T>& lhs, const Ref<U>& rhs) { return ScriptEquals(lhs.GetObject(), rhs.GetObject()); }
template <class T>
bool operator==(const Ref<T>& lhs, std::nullptr_t) { return ScriptEquals(lhs.GetObject(), nullptr); }
template <class T, class U>
bool operator==(const Ref<T>& lhs, const U* rhs) { return ScriptEquals(lhs.GetObject(), rhs); }

template <class T, class U>
bool ReferenceEquals(const Ref<T>& lhs, const Ref<U>& rhs) {
    return lhs.GetObject() == rhs.GetObject();
}

// The object for a call that needs it alive (where script code reaches the engine through an
// engine-object proxy): null throws NullReferenceException; a gone object throws what its
// class says (Object::CreateMissingReferenceException).
template <class T>
T* RequireAlive(const Ref<T>& object) {
    T* pointer = object.operator->();
    const Object* root = object.GetObject();
    if (!root->IsAliveForScript()) [[unlikely]] detail::ThrowMissingReference(root);
    return pointer;
}

// Soft cast: null when the object is not a T.
template <class T, class U>
Ref<T> As(const Ref<U>& object) { return Ref<T>(detail::DynamicCast<T>(object.Get())); }
// From a temporary: the reference moves over instead of being counted again.
template <class T, class U>
Ref<T> As(Ref<U>&& object) {
    T* typed = detail::DynamicCast<T>(object.Get());
    if (typed == nullptr) return {};
    object.Detach();
    return Ref<T>::Adopt(typed);
}
template <class T>
T* As(Object* object) { return detail::DynamicCast<T>(object); }

}  // namespace managed

namespace managed {

// Creates a script-level object. With no arguments the script-level parameterless constructor
// (a member `void Construct()`, when the class or a base declares one) runs after the C++ one.
template <class T, class... Args>
Ref<T> New(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    detail::InitializeObjectHeader(object, T::StaticClass());
    Ref<T> ref = Ref<T>::Adopt(object);
    if constexpr (sizeof...(Args) == 0 && requires(T& t) { t.Construct(); })
        object->Construct();
    return ref;
}

}  // namespace managed
