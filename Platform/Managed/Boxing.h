#pragma once
// Boxed values: an object of a value type's class holding one value right after the header.
#include "Platform/Managed/Class.h"
#include "Platform/Managed/TypeOf.h"

namespace managed {

template <class T>
class Boxed final : public Object {
public:
    explicit Boxed(const T& value = T()) : m_Value(value) {}
    static Class* StaticClass() { return ClassOf<T>(); }
    Class* GetClass() const override { return ClassOf<T>(); }

    T m_Value;
};

template <class T>
Ref<Object> Box(const T& value) {
    static_assert(offsetof(Boxed<T>, m_Value) == sizeof(Object), "a boxed value follows the header");
    return New<Boxed<T>>(value);
}

// The unboxed value; throws InvalidCastException when the object is not a boxed T
// and NullReferenceException for null.
[[noreturn]] void ThrowInvalidUnbox(const Object* boxed, const Class* expected);
template <class T>
T Unbox(Object* boxed) {
    if (boxed == nullptr || boxed->GetClass() != ClassOf<T>())
        ThrowInvalidUnbox(boxed, ClassOf<T>());
    return static_cast<Boxed<T>*>(boxed)->m_Value;
}

}  // namespace managed
