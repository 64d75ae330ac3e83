#pragma once
// Boxed values: an object of a value type's class holding one value right after the header.
#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/TypeOf.h"

namespace managed {

// A primitive's text as composite formatting writes it for "{0}": "True"/"False", the char
// itself, integers in decimal, floating-point values in the general form.
Ref<String> PrimitiveToString(bool value);
Ref<String> PrimitiveToString(char16_t value);
Ref<String> PrimitiveToString(int64_t value);
Ref<String> PrimitiveToString(uint64_t value);
Ref<String> PrimitiveToString(float value);
Ref<String> PrimitiveToString(double value);

// A boxed value answers ToString, Equals and GetHashCode with the value type's own members when
// it has them (so that composite formatting writes a boxed Vector3 as the Vector3 does); a boxed
// primitive answers ToString with its value's text.
template <class T>
class Boxed final : public Object {
public:
    explicit Boxed(const T& value = T()) : m_Value(value) {}
    static Class* StaticClass() { return ClassOf<T>(); }
    Class* GetClass() const override { return ClassOf<T>(); }

    Ref<String> ToString() override {
        if constexpr (requires(const T& value) { { value.ToString() } -> std::same_as<Ref<String>>; })
            return m_Value.ToString();
        else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char16_t> || std::is_floating_point_v<T>)
            return PrimitiveToString(m_Value);
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            return PrimitiveToString(static_cast<int64_t>(m_Value));
        else if constexpr (std::is_integral_v<T>)
            return PrimitiveToString(static_cast<uint64_t>(m_Value));
        else
            return Object::ToString();
    }
    bool Equals(Object* other) override {
        if constexpr (requires(const T& value, Object* object) { { value.Equals(object) } -> std::same_as<bool>; })
            return m_Value.Equals(other);
        else if constexpr (kComparesByValue)
            return other != nullptr && other->GetClass() == ClassOf<T>() && SameValue(static_cast<Boxed*>(other)->m_Value);
        else
            return Object::Equals(other);
    }
    int32_t GetHashCode() override {
        if constexpr (requires(const T& value) { { value.GetHashCode() } -> std::same_as<int32_t>; })
            return m_Value.GetHashCode();
        else if constexpr (kComparesByValue)
            return static_cast<int32_t>(std::hash<T>()(m_Value));
        else
            return Object::GetHashCode();
    }

    T m_Value;

private:
    // Boxed primitives and enums are equal when their values are (as dictionary keys, say); NaN
    // equals NaN, as the floating-point types' own Equals has it.
    static constexpr bool kComparesByValue = std::is_arithmetic_v<T> || std::is_enum_v<T>;
    bool SameValue(const T& value) const {
        if constexpr (std::is_floating_point_v<T>)
            return m_Value == value || (m_Value != m_Value && value != value);
        else
            return m_Value == value;
    }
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
