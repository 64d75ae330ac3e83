#pragma once
// System.Collections.Generic.Comparer<T>: an ordering of T. get_Default() orders numbers by
// value (NaN first), enums by their numbers, strings by culture-aware comparison, and objects
// or values that have a CompareTo member by it; null comes before everything.
// Comparison<T> is the delegate form: a function of two items giving <0, 0 or >0.
#include <cmath>
#include <type_traits>

#include "Platform/Managed/Collections/Elements.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/Text/StringFunctions.h"

namespace managed {

template <class T>
using Comparison = Delegate<int32_t(T, T)>;

namespace detail {
[[noreturn]] void ThrowNotComparable();

template <class T>
int32_t DefaultCompare(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
        return (a > b) - (a < b);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return (a > b) - (a < b);
    } else if constexpr (std::is_same_v<T, Ref<String>>) {
        return Compare(a, b);
    } else if constexpr (IsRef<T>::value) {
        if (a.IsNull() || b.IsNull()) return a.IsNull() ? (b.IsNull() ? 0 : -1) : 1;
        if constexpr (requires { a->CompareTo(b); }) return a->CompareTo(b);
        else if (a.Get() == b.Get()) return 0;
        else ThrowNotComparable();
    } else if constexpr (requires { a.CompareTo(b); }) {
        return a.CompareTo(b);
    } else {
        static_assert(requires { a < b; }, "the type has no order");
        return (b < a) - (a < b);
    }
}
}  // namespace detail

template <class T>
class Comparer : public Object {
public:
    using Self = Comparer;
    using Super = Object;
    static Class* StaticClass() {
        static ClassSlot s_Slot;
        return s_Slot.Get<Comparer>(kCorlibImageName, "System.Collections.Generic", "Comparer`1", TypeCode::GenericInstance, false);
    }
    Class* GetClass() const override { return StaticClass(); }
    static void RegisterMembers(ClassBuilder<Comparer>& builder) {
        MANAGED_METHOD(Compare).Virtual();
        MANAGED_METHOD(get_Default);
    }

    virtual int32_t Compare(T x, T y) = 0;
    static Ref<Comparer> get_Default();
};

template <class T>
class DefaultComparer final : public Comparer<T> {
public:
    using Self = DefaultComparer;
    using Super = Comparer<T>;
    static Class* StaticClass() {
        static ClassSlot s_Slot;
        return s_Slot.Get<DefaultComparer>(kCorlibImageName, "System.Collections.Generic", "ObjectComparer`1",
                                           TypeCode::GenericInstance, false);
    }
    Class* GetClass() const override { return StaticClass(); }
    int32_t Compare(T x, T y) override { return detail::DefaultCompare(x, y); }
};

template <class T>
Ref<Comparer<T>> Comparer<T>::get_Default() {
    static Comparer<T>* const s_Default = New<DefaultComparer<T>>().Detach();  // shared for the process
    return Ref<Comparer<T>>(s_Default);
}

}  // namespace managed
