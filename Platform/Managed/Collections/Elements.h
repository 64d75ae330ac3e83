#pragma once
// What the collections need of their elements: hashing and equality as script code sees them
// (objects through their virtual Equals and GetHashCode, null equal only to null; values through
// ==), reporting the counted references an element holds, and boxing.
#include <cstdint>
#include <functional>
#include <type_traits>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Class.h"
#include "Platform/Managed/Invoker.h"
#include "Platform/Managed/StandardExceptions.h"

namespace managed::detail {

template <class T>
int32_t HashOf(const T& value) {
    if constexpr (IsRef<T>::value) {
        return value.IsNull() ? 0 : value.GetObject()->GetHashCode();
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int32_t>(std::hash<std::underlying_type_t<T>>()(static_cast<std::underlying_type_t<T>>(value)));
    } else {
        return static_cast<int32_t>(std::hash<T>()(value));
    }
}

template <class T>
bool SameElement(const T& a, const T& b) {
    if constexpr (IsRef<T>::value) {
        if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
        return a.GetObject() == b.GetObject() || a.GetObject()->Equals(b.GetObject());
    } else {
        return a == b;
    }
}

template <class T>
constexpr bool kIsRegisteredValue = std::is_class_v<T> && !IsRef<T>::value && requires { T::StaticClass(); };

// Whether elements of T can hold counted references (registered value types may).
template <class T>
constexpr bool kMayHoldReferences = IsRef<T>::value || kIsRegisteredValue<T>;

template <class T>
void VisitElement(const T& value, ReferenceVisitor visit, void* context) {
    if constexpr (IsRef<T>::value) {
        if (!value.IsNull()) visit(reinterpret_cast<Object**>(const_cast<T*>(&value)), context);
    } else if constexpr (kIsRegisteredValue<T>) {
        char* base = reinterpret_cast<char*>(const_cast<T*>(&value));
        for (uint32_t offset : ClassOf<T>()->GetReferenceOffsets()) {
            auto** slot = reinterpret_cast<Object**>(base + offset);
            if (*slot != nullptr) visit(slot, context);
        }
    }
}

template <class T>
Ref<Object> BoxElement(const T& value) {
    return ResultToObject(value);
}

template <class Container, class T>
bool ContainsElement(const Container& items, const T& item) {
    for (const T& existing : items)
        if (SameElement(existing, item)) return true;
    return false;
}

template <class Container>
void VisitElements(const Container& items, ReferenceVisitor visit, void* context) {
    for (const auto& item : items) VisitElement(item, visit, context);
}

[[noreturn]] void ThrowKeyNotFound();
[[noreturn]] void ThrowNullKey();
[[noreturn]] void ThrowEmpty(const char* what);

template <class T>
void CheckKey(const T& key) {
    if constexpr (IsRef<T>::value)
        if (key.IsNull()) ThrowNullKey();
}

}  // namespace managed::detail
