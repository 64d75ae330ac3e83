#pragma once
// System.Collections.Generic.Comparer<T>: an ordering of T; get_Default() is the default order
// (Sort.h). Comparison<T> is the delegate form: a function of two items giving <0, 0 or >0.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/Sort.h"

namespace managed {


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
