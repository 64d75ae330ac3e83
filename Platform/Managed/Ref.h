#pragma once
// Ref<T>: a counted reference to a script-level object, exactly one pointer wide.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "Platform/Managed/Object.h"

namespace managed {

template <class T>
class Ref {
public:
    using element_type = T;

    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* object) noexcept : m_Object(object) { if (m_Object) m_Object->AddRef(); }
    Ref(const Ref& other) noexcept : Ref(other.m_Object) {}
    Ref(Ref&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : Ref(other.Get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : m_Object(other.Detach()) {}
    ~Ref() { if (m_Object) m_Object->Release(); }

    Ref& operator=(Ref other) noexcept { std::swap(m_Object, other.m_Object); return *this; }

    // Takes over a reference the caller already owns (a new object's first reference).
    static Ref Adopt(T* object) noexcept { Ref ref; ref.m_Object = object; return ref; }
    // Gives up the reference without releasing it; the caller now owns it.
    T* Detach() noexcept { return std::exchange(m_Object, nullptr); }
    void Reset() noexcept { Ref().Swap(*this); }
    void Swap(Ref& other) noexcept { std::swap(m_Object, other.m_Object); }

    T* Get() const noexcept { return m_Object; }
    T* operator->() const noexcept { return m_Object; }
    T& operator*() const noexcept { return *m_Object; }

    // The two questions a reference answers: is the pointer null, and (the script-level truth
    // test, which the bare `if (ref)` asks) is the object there and alive.
    bool IsNull() const noexcept { return m_Object == nullptr; }
    bool IsAlive() const { return m_Object != nullptr && m_Object->IsAliveForScript(); }
    explicit operator bool() const { return IsAlive(); }

private:
    T* m_Object = nullptr;
};

static_assert(sizeof(Ref<Object>) == sizeof(void*), "a reference is one pointer wide");

// == and != follow the script-level rule (ScriptEquals); ReferenceEquals compares pointers.
template <class T, class U>
bool operator==(const Ref<T>& lhs, const Ref<U>& rhs) { return ScriptEquals(lhs.Get(), rhs.Get()); }
template <class T>
bool operator==(const Ref<T>& lhs, std::nullptr_t) { return ScriptEquals(lhs.Get(), nullptr); }
template <class T, class U>
bool operator==(const Ref<T>& lhs, const U* rhs) { return ScriptEquals(lhs.Get(), rhs); }

template <class T, class U>
bool ReferenceEquals(const Ref<T>& lhs, const Ref<U>& rhs) {
    return static_cast<const Object*>(lhs.Get()) == static_cast<const Object*>(rhs.Get());
}

// Soft cast: null when the object is not a T.
template <class T, class U>
Ref<T> As(const Ref<U>& object) { return Ref<T>(dynamic_cast<T*>(object.Get())); }
template <class T>
T* As(Object* object) { return dynamic_cast<T*>(object); }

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
