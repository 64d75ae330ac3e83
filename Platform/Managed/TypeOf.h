#pragma once
// ClassOf<T>() and TypeOf<T>(): the registered class and type record of a C++ type.
//   - classes and value structs: T::StaticClass() (declared by MANAGED_CLASS / MANAGED_VALUE_TYPE)
//   - enums: the ManagedEnumClass overload that MANAGED_ENUM_DECL declares beside the enum
//   - bool, char16_t, the fixed-size integers, float, double: the core library's classes
//   - Ref<T>: the class of T; any other pointer: a pointer-sized integer (IntPtr)
#include <cstdint>
#include <type_traits>

#include "Platform/Managed/Ref.h"
#include "Platform/Managed/Type.h"

namespace managed {

class Class;

Class* VoidClass();
Class* ClassOfValue(const bool*);
Class* ClassOfValue(const char16_t*);
Class* ClassOfValue(const int8_t*);
Class* ClassOfValue(const uint8_t*);
Class* ClassOfValue(const int16_t*);
Class* ClassOfValue(const uint16_t*);
Class* ClassOfValue(const int32_t*);
Class* ClassOfValue(const uint32_t*);
Class* ClassOfValue(const int64_t*);
Class* ClassOfValue(const uint64_t*);
Class* ClassOfValue(const float*);
Class* ClassOfValue(const double*);
Class* IntPtrClass();

const Type* GetClassType(const Class* klass);

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

template <class T>
Class* ClassOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_void_v<U>)
        return VoidClass();
    else if constexpr (std::is_arithmetic_v<U>)
        return ClassOfValue(static_cast<const U*>(nullptr));
    else if constexpr (std::is_enum_v<U>)
        return ManagedEnumClass(static_cast<const U*>(nullptr));
    else if constexpr (IsRef<U>::value)
        return ClassOf<typename IsRef<U>::Target>();
    else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<U>>>)
        return ClassOf<std::remove_pointer_t<U>>();  // a borrowed object parameter
    else if constexpr (std::is_pointer_v<U>)
        return IntPtrClass();
    else
        return U::StaticClass();
}

template <class T>
const Type* TypeOf() {
    return GetClassType(ClassOf<std::remove_cvref_t<T>>());
}

// The type of a field: objects are held as Ref<T>, so that the reference is counted.
template <class T>
const Type* FieldTypeOf() {
    static_assert(!(std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>>),
                  "hold script-level objects in fields as Ref<T>, so that they are counted");
    return TypeOf<T>();
}

}  // namespace managed
