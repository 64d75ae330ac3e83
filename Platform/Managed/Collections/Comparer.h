#pragma once
// System.Collections.Generic.Comparer<T>: the base of orderings of T, an IComparer<T>;
// get_Default() is the default order (Sort.h). Comparison<T> (List.h) is the delegate form.
#include "Platform/Managed/IComparer.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/Sort.h"

namespace managed {

template <class T>
class Comparer : public Object, public IComparer<T> {
    MANAGED_GENERIC_CLASS(Comparer, Object, kCorlibImageName, "System.Collections.Generic", "Comparer`1")
public:
    int32_t Compare(T x, T y) override = 0;
    static Ref<Comparer> get_Default();
};

template <class T>
MANAGED_REGISTER_GENERIC(Comparer<T>)
{
    builder.template Implements<IComparer<T>>();
    MANAGED_METHOD(Compare).Virtual();
    MANAGED_METHOD(get_Default);
}

template <class T>
class DefaultComparer final : public Comparer<T> {
    MANAGED_GENERIC_CLASS(DefaultComparer, Comparer<T>, kCorlibImageName, "System.Collections.Generic", "ObjectComparer`1")
public:
    int32_t Compare(T x, T y) override { return detail::DefaultCompare(x, y); }
};

template <class T>
MANAGED_REGISTER_GENERIC(DefaultComparer<T>)
{
    builder.Sealed();
}

template <class T>
Ref<Comparer<T>> Comparer<T>::get_Default() {
    static Comparer<T>* const s_Default = New<DefaultComparer<T>>().Detach();  // shared for the process
    return Ref<Comparer<T>>(s_Default);
}

}  // namespace managed
