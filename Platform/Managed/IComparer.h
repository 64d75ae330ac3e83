#pragma once
// System.Collections.Generic.IComparer<T>: an order of two items, <0, 0 or >0. List<T>.Sort takes
// one; script code implements it in plain comparer classes:
//
//     class NameComparer : public managed::Object, public managed::IComparer<managed::Ref<GameObject>> {
//         MANAGED_CLASS(NameComparer, managed::Object)
//     public:
//         int32_t Compare(managed::Ref<GameObject> a, managed::Ref<GameObject> b) override;
//     };
//     MANAGED_REGISTER(NameComparer, ...) { builder.Implements<managed::IComparer<managed::Ref<GameObject>>>(); ... }
#include "Platform/Managed/Registration.h"

namespace managed {

template <class T>
class IComparer {
    MANAGED_GENERIC_INTERFACE(IComparer, kCorlibImageName, "System.Collections.Generic", "IComparer`1")
    virtual int32_t Compare(T x, T y) = 0;
};

template <class T>
MANAGED_REGISTER_GENERIC(IComparer<T>)
{
    MANAGED_METHOD(Compare);
}

}  // namespace managed
