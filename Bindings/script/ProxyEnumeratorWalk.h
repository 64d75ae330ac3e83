#pragma once
// The walk the proxies' enumerators share (DictEnumerator, ListEnumerator): an index that starts
// before the first item, the current item kept as an object, and the collection's size when the
// walk began, so that a walk over a collection that changed stops and says so. An enumerator
// keeps the members m_Collection, m_CurrentIndex, m_CurrentObject and m_SizeAtStart.
#include "Bindings/script/ContainerErrors.h"
#include "Platform/Managed/Registration.h"

namespace Svc {

struct ProxyEnumeratorWalk {
    // The index of the next item, or -1 (the current object cleared) at the end of the walk or
    // once the collection changed.
    template <class Enumerator>
    static int32_t Step(Enumerator& e) {
        const int32_t count = e.m_Collection->get_Count();
        const int32_t next = e.m_CurrentIndex + 1;
        if (next >= count || count != e.m_SizeAtStart) {
            e.m_CurrentObject = {};
            return -1;
        }
        e.m_CurrentIndex = next;
        return next;
    }

    template <class Enumerator>
    static managed::Ref<managed::Object> Current(Enumerator& e) {
        if (e.m_CurrentIndex == -1) ContainerErrors::ThrowNotStarted();
        if (e.m_CurrentObject.IsNull()) ContainerErrors::ThrowCollectionChanged();
        return e.m_CurrentObject;
    }

    template <class Enumerator>
    static void Reset(Enumerator& e) {
        Dispose(e);
        if (e.m_Collection->get_Count() != e.m_SizeAtStart) ContainerErrors::ThrowCollectionChanged();
    }

    template <class Enumerator>
    static void Dispose(Enumerator& e) {
        e.m_CurrentIndex = -1;
        e.m_CurrentObject = {};
    }

    // Registers the walk's fields and the enumerator's methods, after the fields of the collection.
    template <class Derived>
    static void RegisterMembers(managed::ClassBuilder<Derived>& builder) {
        using Self = Derived;
        MANAGED_FIELD(m_CurrentIndex).Private();
        MANAGED_FIELD(m_CurrentObject).Private();
        MANAGED_FIELD(m_SizeAtStart).Private();
        MANAGED_METHOD(MoveNext).Virtual();
        MANAGED_METHOD(get_Current).Virtual();
        MANAGED_METHOD(Current);
        MANAGED_METHOD(Reset).Virtual();
        MANAGED_METHOD(Dispose).Virtual();
    }
};

}  // namespace Svc
