#pragma once
// The members of the list proxy pattern (ListProxy.h). Included by the generated list sources
// only, which instantiate them once per list.
#include "Bindings/script/ContainerErrors.h"
#include "Bindings/script/ListProxy.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Bindings/script/ProxyEnumeratorWalk.h"
#include "Platform/Managed/DynamicCast.h"

namespace Svc {

namespace detail {
// Disposes a walk that is disposable.
inline void DisposeWalk(const managed::IEnumerator& walk) {
    if (auto* disposable = managed::detail::DynamicCast<managed::IDisposable>(walk.GetObject())) disposable->Dispose();
}
}  // namespace detail

template <class Derived, class Item>
ListProxy<Derived, Item>::ListProxy(const managed::Ref<Derived>& other) : Proxy(S().NewCopy(Derived::getNativePtr(other)), true) {
    RaisePendingException();
}

template <class Derived, class Item>
ListProxy<Derived, Item>::ListProxy(int32_t capacity) : Proxy(S().NewCapacity(capacity), true) {
    RaisePendingException();
}

template <class Derived, class Item>
ListProxy<Derived, Item>::ListProxy(const managed::Ref<managed::IEnumerable>& collection) : Proxy(S().New(), true) {
    try {
        if (collection.IsNull()) ContainerErrors::ThrowNullArgument("collection");
        managed::IEnumerator walk = collection->GetEnumerator();
        try {
            while (walk->MoveNext()) Add(Item::FromObject(walk->get_Current()));
        } catch (...) {
            detail::DisposeWalk(walk);
            throw;
        }
        detail::DisposeWalk(walk);
    } catch (...) {
        // No list escapes a failed constructor: its vector goes now, not with a finalizer.
        S().Delete(m_NativePtr);
        m_NativePtr = nullptr;
        m_OwnsNative = false;
        throw;
    }
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::Construct() {
    AdoptNew(S().New());
}

template <class Derived, class Item>
int32_t ListProxy<Derived, Item>::get_Count() {
    return static_cast<int32_t>(S().Size(RequireNative()));
}

template <class Derived, class Item>
int32_t ListProxy<Derived, Item>::get_Capacity() {
    return static_cast<int32_t>(S().Capacity(RequireNative()));
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::set_Capacity(int32_t value) {
    void* self = RequireNative();
    if (static_cast<int64_t>(value) < static_cast<int64_t>(S().Size(self))) ContainerErrors::ThrowCapacityBelowCount();
    S().Reserve(self, static_cast<uint32_t>(value));
    RaisePendingException();
    InvalidateViews();
}

template <class Derived, class Item>
auto ListProxy<Derived, Item>::get_Item(int32_t index) -> Value {
    typename Item::Out out = S().GetItem(RequireNative(), index);
    RaisePendingException();
    return Item::FromWire(this, out);
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::set_Item(int32_t index, Param value) {
    void* self = RequireNative();
    typename Item::In wire = Item::ToWire(value);
    S().SetItem(self, index, wire);
    RaisePendingException();
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::Clear() {
    S().Clear(RequireNative());
    RaisePendingException();
    InvalidateViews();
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::Add(Param value) {
    void* self = RequireNative();
    typename Item::In wire = Item::ToWire(value);
    S().Add(self, wire);
    RaisePendingException();
    InvalidateViews();
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::AddRange(const managed::Ref<Derived>& values) {
    void* self = RequireNative();
    void* other = Derived::getNativePtr(values);
    S().AddRange(self, other);
    RaisePendingException();
    InvalidateViews();
}

template <class Derived, class Item>
managed::Ref<Derived> ListProxy<Derived, Item>::GetRange(int32_t index, int32_t count) {
    void* made = S().GetRange(RequireNative(), index, count);
    RaisePendingException();
    return made == nullptr ? managed::Ref<Derived>() : managed::New<Derived>(made, true);
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::Insert(int32_t index, Param value) {
    void* self = RequireNative();
    typename Item::In wire = Item::ToWire(value);
    S().Insert(self, index, wire);
    RaisePendingException();
    InvalidateViews();
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::InsertRange(int32_t index, const managed::Ref<Derived>& values) {
    void* self = RequireNative();
    void* other = Derived::getNativePtr(values);
    S().InsertRange(self, index, other);
    RaisePendingException();
    InvalidateViews();
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::RemoveAt(int32_t index) {
    S().RemoveAt(RequireNative(), index);
    RaisePendingException();
    InvalidateViews();
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::RemoveRange(int32_t index, int32_t count) {
    S().RemoveRange(RequireNative(), index, count);
    RaisePendingException();
    InvalidateViews();
}

template <class Derived, class Item>
managed::Ref<Derived> ListProxy<Derived, Item>::Repeat(Param value, int32_t count) {
    typename Item::In wire = Item::ToWire(value);
    void* made = S().Repeat(wire, count);
    RaisePendingException();
    return made == nullptr ? managed::Ref<Derived>() : managed::New<Derived>(made, true);
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::Reverse() {
    S().Reverse(RequireNative());
    RaisePendingException();
    InvalidateViews();
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::Reverse(int32_t index, int32_t count) {
    S().ReverseRange(RequireNative(), index, count);
    RaisePendingException();
    InvalidateViews();
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::SetRange(int32_t index, const managed::Ref<Derived>& values) {
    void* self = RequireNative();
    void* other = Derived::getNativePtr(values);
    S().SetRange(self, index, other);
    RaisePendingException();
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::CopyTo(const managed::Ref<ValueArray>& array) {
    CopyTo(0, array, 0, get_Count());
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::CopyTo(const managed::Ref<ValueArray>& array, int32_t arrayIndex) {
    CopyTo(0, array, arrayIndex, get_Count());
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::CopyTo(int32_t index, const managed::Ref<ValueArray>& array, int32_t arrayIndex, int32_t count) {
    void* self = RequireNative();
    if (array.IsNull()) ContainerErrors::ThrowNullArgument("array");
    if (index < 0) ContainerErrors::ThrowNegative("index");
    if (arrayIndex < 0) ContainerErrors::ThrowNegative("arrayIndex");
    if (count < 0) ContainerErrors::ThrowNegative("count");
    // In 64 bits: 32-bit sums of large numbers would wrap and let a bad range through.
    const int64_t size = S().Size(self);
    if (int64_t{index} + count > size || int64_t{arrayIndex} + count > array->GetLength()) ContainerErrors::ThrowCopyTooLong();
    for (int32_t i = 0; i < count; ++i) {
        typename Item::Out out = S().GetItemCopy(self, index + i);
        RaisePendingException();
        array->Data()[arrayIndex + i] = Item::FromCopy(out);
    }
}

template <class Derived, class Item>
managed::IEnumerator ListProxy<Derived, Item>::GetEnumerator() {
    return managed::IEnumerator(managed::New<typename Derived::EnumeratorType>(managed::Ref<Derived>(static_cast<Derived*>(this))));
}

template <class Derived, class Item>
void ListProxy<Derived, Item>::RegisterListMembers(managed::ClassBuilder<Derived>& builder) {
    using Self = Derived;
    using ArrayRef = const managed::Ref<ValueArray>&;
    builder.template Implements<managed::IEnumerable>();
    MANAGED_METHOD(getNativePtr);
    MANAGED_METHOD(get_IsFixedSize);
    MANAGED_METHOD(get_IsReadOnly);
    MANAGED_METHOD(get_IsSynchronized);
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(get_Capacity);
    MANAGED_METHOD(set_Capacity);
    MANAGED_METHOD(get_Item);
    MANAGED_METHOD(set_Item);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(AddRange);
    MANAGED_METHOD(GetRange);
    MANAGED_METHOD(Insert);
    MANAGED_METHOD(InsertRange);
    MANAGED_METHOD(RemoveAt);
    MANAGED_METHOD(RemoveRange);
    MANAGED_METHOD(Repeat);
    // Overloads are named through this pattern's own member pointers (exact template arguments).
    MANAGED_METHOD_OVERLOAD(Reverse, void (ListProxy::*)());
    MANAGED_METHOD_OVERLOAD(Reverse, void (ListProxy::*)(int32_t, int32_t));
    MANAGED_METHOD(SetRange);
    MANAGED_METHOD_OVERLOAD(CopyTo, void (ListProxy::*)(ArrayRef));
    MANAGED_METHOD_OVERLOAD(CopyTo, void (ListProxy::*)(ArrayRef, int32_t));
    MANAGED_METHOD_OVERLOAD(CopyTo, void (ListProxy::*)(int32_t, ArrayRef, int32_t, int32_t));
    MANAGED_METHOD(GetEnumerator).Virtual();
}

template <class Derived, class Item>
bool SearchableListProxy<Derived, Item>::Contains(Param value) {
    typename Item::In wire = Item::ToWire(value);
    bool found = Derived::SearchStubs().Contains(this->RequireNative(), wire);
    RaisePendingException();
    return found;
}

template <class Derived, class Item>
int32_t SearchableListProxy<Derived, Item>::IndexOf(Param value) {
    typename Item::In wire = Item::ToWire(value);
    int32_t index = Derived::SearchStubs().IndexOf(this->RequireNative(), wire);
    RaisePendingException();
    return index;
}

template <class Derived, class Item>
int32_t SearchableListProxy<Derived, Item>::LastIndexOf(Param value) {
    typename Item::In wire = Item::ToWire(value);
    int32_t index = Derived::SearchStubs().LastIndexOf(this->RequireNative(), wire);
    RaisePendingException();
    return index;
}

template <class Derived, class Item>
bool SearchableListProxy<Derived, Item>::Remove(Param value) {
    typename Item::In wire = Item::ToWire(value);
    bool removed = Derived::SearchStubs().Remove(this->RequireNative(), wire);
    RaisePendingException();
    if (removed) this->InvalidateViews();
    return removed;
}

template <class Derived, class Item>
void SearchableListProxy<Derived, Item>::RegisterSearchableListMembers(managed::ClassBuilder<Derived>& builder) {
    using Self = Derived;
    Base::RegisterListMembers(builder);
    MANAGED_METHOD(Contains);
    MANAGED_METHOD(IndexOf);
    MANAGED_METHOD(LastIndexOf);
    MANAGED_METHOD(Remove);
}

template <class Derived, class List>
ListEnumerator<Derived, List>::ListEnumerator(const managed::Ref<List>& list) : m_Collection(list) {
    if (list.IsNull()) ContainerErrors::ThrowNoCollection();
    m_SizeAtStart = list->get_Count();
}

template <class Derived, class List>
bool ListEnumerator<Derived, List>::MoveNext() {
    const int32_t next = ProxyEnumeratorWalk::Step(*this);
    if (next < 0) return false;
    m_CurrentObject = List::ItemKind::ToObject(m_Collection->get_Item(next));
    return true;
}

template <class Derived, class List>
managed::Ref<managed::Object> ListEnumerator<Derived, List>::get_Current() {
    return ProxyEnumeratorWalk::Current(*this);
}

template <class Derived, class List>
auto ListEnumerator<Derived, List>::Current() -> Value {
    return List::ItemKind::FromObject(get_Current());
}

template <class Derived, class List>
void ListEnumerator<Derived, List>::Reset() {
    ProxyEnumeratorWalk::Reset(*this);
}

template <class Derived, class List>
void ListEnumerator<Derived, List>::Dispose() {
    ProxyEnumeratorWalk::Dispose(*this);
}

template <class Derived, class List>
void ListEnumerator<Derived, List>::RegisterEnumeratorMembers(managed::ClassBuilder<Derived>& builder) {
    using Self = Derived;
    builder.template Implements<managed::Enumerator>();
    builder.template Implements<managed::IDisposable>();
    MANAGED_FIELD(m_Collection).Private();
    ProxyEnumeratorWalk::RegisterMembers(builder);
}

}  // namespace Svc
