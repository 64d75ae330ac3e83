/*
 * Turns each dictionary operation into a call through the stub table that Derived supplies.
 * Operations that take a key first require a live native map, then convert their arguments, call
 * the stub and raise any pending exception before they use the result. Walks and CopyTo are built
 * on top of this: get_Keys takes a snapshot of the keys, and get_Item then looks each value up in
 * the live map. Because of that, a change to the map in the middle of a walk can surface as an
 * indexer error.
 */
#pragma once
// The members of the map proxy pattern (DictProxy.h). Included by the generated dictionary
// sources only, which instantiate them once per dictionary.
#include "Bindings/script/ContainerErrors.h"
#include "Bindings/script/DictProxy.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Bindings/script/ProxyEnumeratorWalk.h"

namespace Svc {

// NewCopy runs while the base is being initialised, so its error can be raised only in the body,
// when Proxy already holds the returned pointer as its owner.
template <class Derived, class KeyItem, class ValueItem>
DictProxy<Derived, KeyItem, ValueItem>::DictProxy(const managed::Ref<Derived>& other)
    : Proxy(S().NewCopy(Derived::getNativePtr(other)), true) {
    RaisePendingException();
}

template <class Derived, class KeyItem, class ValueItem>
void DictProxy<Derived, KeyItem, ValueItem>::Construct() {
    AdoptNew(S().New());
}

template <class Derived, class KeyItem, class ValueItem>
auto DictProxy<Derived, KeyItem, ValueItem>::get_Item(KeyParam key) -> Value {
    void* self = RequireNative();
    typename KeyItem::In wire = KeyItem::ToWire(key);
    typename ValueItem::Out out = S().GetItem(self, wire);
    // Must come before the conversion: after a failed lookup `out` stands for no entry, yet
    // FromWire would still turn it into an ordinary-looking value.
    RaisePendingException();
    return ValueItem::FromWire(this, out);
}

// Both conversions finish before the stub runs, so a stale record view that throws in ToWire
// leaves the map unchanged. Unlike Clear and Remove, this does not invalidate views read earlier.
template <class Derived, class KeyItem, class ValueItem>
void DictProxy<Derived, KeyItem, ValueItem>::set_Item(KeyParam key, ValueParam value) {
    void* self = RequireNative();
    typename KeyItem::In keyWire = KeyItem::ToWire(key);
    typename ValueItem::In valueWire = ValueItem::ToWire(value);
    S().SetItem(self, keyWire, valueWire);
    RaisePendingException();
}

template <class Derived, class KeyItem, class ValueItem>
int32_t DictProxy<Derived, KeyItem, ValueItem>::get_Count() {
    return static_cast<int32_t>(S().Size(RequireNative()));
}

template <class Derived, class KeyItem, class ValueItem>
bool DictProxy<Derived, KeyItem, ValueItem>::empty() {
    return S().Empty(RequireNative());
}

template <class Derived, class KeyItem, class ValueItem>
void DictProxy<Derived, KeyItem, ValueItem>::Clear() {
    S().Clear(RequireNative());
    RaisePendingException();
    // Reached only when the stub left no error, so a failed Clear keeps the earlier views usable.
    InvalidateViews();
}

template <class Derived, class KeyItem, class ValueItem>
bool DictProxy<Derived, KeyItem, ValueItem>::ContainsKey(KeyParam key) {
    void* self = RequireNative();
    typename KeyItem::In wire = KeyItem::ToWire(key);
    bool found = S().ContainsKey(self, wire);
    RaisePendingException();
    return found;
}

template <class Derived, class KeyItem, class ValueItem>
void DictProxy<Derived, KeyItem, ValueItem>::Add(KeyParam key, ValueParam value) {
    void* self = RequireNative();
    typename KeyItem::In keyWire = KeyItem::ToWire(key);
    typename ValueItem::In valueWire = ValueItem::ToWire(value);
    S().Add(self, keyWire, valueWire);
    RaisePendingException();
}

template <class Derived, class KeyItem, class ValueItem>
bool DictProxy<Derived, KeyItem, ValueItem>::Remove(KeyParam key) {
    void* self = RequireNative();
    typename KeyItem::In wire = KeyItem::ToWire(key);
    bool removed = S().Remove(self, wire);
    RaisePendingException();
    // A miss changes nothing and keeps the views. A hit makes every view of this dictionary stale,
    // those of the remaining entries included, because the call names no key.
    if (removed) InvalidateViews();
    return removed;
}

// Asks ContainsKey first because get_Item throws for an absent key; a hit therefore costs two
// native lookups. In a map of int32 values, a missing key sets `value` to 0 and returns false, so
// the result, not the value, tells a stored 0 from a miss.
template <class Derived, class KeyItem, class ValueItem>
bool DictProxy<Derived, KeyItem, ValueItem>::TryGetValue(KeyParam key, Value& value) {
    if (!ContainsKey(key)) {
        value = Value();
        return false;
    }
    value = get_Item(key);
    return true;
}

// The native walk has no end test here, so the count read beforehand bounds it: three entries mean
// exactly three GetNextKey calls. The map must not change between the count and the last step.
template <class Derived, class KeyItem, class ValueItem>
auto DictProxy<Derived, KeyItem, ValueItem>::get_Keys() -> managed::Ref<managed::List<Key>> {
    auto keys = managed::New<managed::List<Key>>();
    void* self = RequireNative();
    const int32_t count = get_Count();
    if (count < 1) return keys;  // no native walk for an empty map
    void* iterator = S().CreateIteratorBegin(self);
    try {
        for (int32_t i = 0; i < count; ++i) {
            typename KeyItem::Out out = S().GetNextKey(self, iterator);
            RaisePendingException();
            keys->Add(KeyItem::FromWire(this, out));
        }
    } catch (...) {
        // The iterator is a native object that no proxy owns, so it has to be destroyed on the
        // error path as well as on the normal one.
        S().DestroyIterator(self, iterator);
        throw;
    }
    S().DestroyIterator(self, iterator);
    return keys;
}

// There is no stub for values, so this runs the dictionary's own enumerator, which looks each
// value up by key. Record values come back as views tied to this dictionary, so the list is a
// snapshot but its records go stale after a Clear or a successful Remove. The enumerator must not
// be built on get_Values, or the two would call each other without end.
template <class Derived, class KeyItem, class ValueItem>
auto DictProxy<Derived, KeyItem, ValueItem>::get_Values() -> managed::Ref<managed::List<Value>> {
    auto values = managed::New<managed::List<Value>>();
    auto walk = managed::New<typename Derived::EnumeratorType>(managed::Ref<Derived>(static_cast<Derived*>(this)));
    try {
        while (walk->MoveNext()) values->Add(walk->Current().Value);
    } catch (...) {
        walk->Dispose();
        throw;
    }
    walk->Dispose();
    return values;
}

template <class Derived, class KeyItem, class ValueItem>
void DictProxy<Derived, KeyItem, ValueItem>::Add(const Pair& pair) {
    Add(pair.Key, pair.Value);
}

template <class Derived, class KeyItem, class ValueItem>
bool DictProxy<Derived, KeyItem, ValueItem>::Contains(const Pair& pair) {
    return ValueItem::Equal(get_Item(pair.Key), pair.Value);
}

// Removes the entry only if its value matches too: with 5 mapped to 1, removing the pair (5, 2)
// returns false and keeps the entry. An absent key throws out of Contains and does not give false.
template <class Derived, class KeyItem, class ValueItem>
bool DictProxy<Derived, KeyItem, ValueItem>::Remove(const Pair& pair) {
    return Contains(pair) && Remove(pair.Key);
}

template <class Derived, class KeyItem, class ValueItem>
void DictProxy<Derived, KeyItem, ValueItem>::CopyTo(const managed::Ref<PairArray>& array) {
    CopyTo(array, 0);
}

template <class Derived, class KeyItem, class ValueItem>
void DictProxy<Derived, KeyItem, ValueItem>::CopyTo(const managed::Ref<PairArray>& array, int32_t arrayIndex) {
    // The pointer is not needed; the call makes a dictionary without a native map fail before the
    // arguments are judged.
    RequireNative();
    if (array.IsNull()) ContainerErrors::ThrowNullArgument("array");
    if (arrayIndex < 0) ContainerErrors::ThrowNegative("arrayIndex");
    // Added in 64 bits so that a large index cannot wrap: 2147483647 plus 1 entry gives 2147483648
    // and is refused. With 3 entries and an array of 5, index 2 fits (5 > 5 is false) and index 3
    // does not. The stores below rely on this check.
    if (int64_t{arrayIndex} + get_Count() > array->GetLength()) ContainerErrors::ThrowCopyTooLong();
    managed::Ref<managed::List<Key>> keys = get_Keys();
    for (int32_t i = 0; i < keys->get_Count(); ++i) {
        Key key = keys->get_Item(i);
        array->Data()[arrayIndex + i] = Pair{key, get_Item(key)};
    }
}

// The key snapshot is taken in the enumerator's constructor, so the walk is fixed at this call and
// not at the first MoveNext.
template <class Derived, class KeyItem, class ValueItem>
managed::IEnumerator DictProxy<Derived, KeyItem, ValueItem>::GetEnumerator() {
    return managed::IEnumerator(managed::New<typename Derived::EnumeratorType>(managed::Ref<Derived>(static_cast<Derived*>(this))));
}

template <class Derived, class KeyItem, class ValueItem>
void DictProxy<Derived, KeyItem, ValueItem>::RegisterDictMembers(managed::ClassBuilder<Derived>& builder) {
    using Self = Derived;
    using PairArrayRef = const managed::Ref<PairArray>&;
    builder.template Implements<managed::IEnumerable>();
    MANAGED_METHOD(getNativePtr);
    MANAGED_METHOD(get_Item);
    MANAGED_METHOD(set_Item);
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(get_IsReadOnly);
    MANAGED_METHOD(empty);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(ContainsKey);
    // Overloads are named through this pattern's own member pointers (exact template arguments).
    MANAGED_METHOD_OVERLOAD(Add, void (DictProxy::*)(KeyParam, ValueParam));
    MANAGED_METHOD_OVERLOAD(Remove, bool (DictProxy::*)(KeyParam));
    MANAGED_METHOD(TryGetValue);
    MANAGED_METHOD(get_Keys);
    MANAGED_METHOD(get_Values);
    MANAGED_METHOD_OVERLOAD(Add, void (DictProxy::*)(const Pair&));
    MANAGED_METHOD(Contains);
    MANAGED_METHOD_OVERLOAD(Remove, bool (DictProxy::*)(const Pair&));
    MANAGED_METHOD_OVERLOAD(CopyTo, void (DictProxy::*)(PairArrayRef));
    MANAGED_METHOD_OVERLOAD(CopyTo, void (DictProxy::*)(PairArrayRef, int32_t));
    // Registered as virtual because it overrides the managed::IEnumerable function.
    MANAGED_METHOD(GetEnumerator).Virtual();
}

template <class Derived, class Dict>
DictEnumerator<Derived, Dict>::DictEnumerator(const managed::Ref<Dict>& dict) : m_Collection(dict) {
    if (dict.IsNull()) ContainerErrors::ThrowNoCollection();
    m_Keys = dict->get_Keys();
    // The baseline for noticing changes: if a walk starts with 3 entries and one is removed, the
    // count of 2 no longer matches.
    m_SizeAtStart = dict->get_Count();
}

// The key comes from the snapshot but the value from the live map, so a value replaced ahead of
// the walk is seen with its new content. The pair is boxed once per step, and m_CurrentObject is
// assigned only after the lookup has succeeded.
template <class Derived, class Dict>
bool DictEnumerator<Derived, Dict>::MoveNext() {
    const int32_t next = ProxyEnumeratorWalk::Step(*this);
    if (next < 0) return false;
    Key key = m_Keys->get_Item(next);
    m_CurrentObject = managed::Box(Pair{key, m_Collection->get_Item(key)});
    return true;
}

template <class Derived, class Dict>
managed::Ref<managed::Object> DictEnumerator<Derived, Dict>::get_Current() {
    return ProxyEnumeratorWalk::Current(*this);
}

// Unboxes what get_Current returns, so the typed and the untyped accessor raise the same errors
// for a walk that is not on an item.
template <class Derived, class Dict>
auto DictEnumerator<Derived, Dict>::Current() -> Pair {
    return managed::Unbox<Pair>(get_Current().Get());
}

template <class Derived, class Dict>
void DictEnumerator<Derived, Dict>::Reset() {
    ProxyEnumeratorWalk::Reset(*this);
}

template <class Derived, class Dict>
void DictEnumerator<Derived, Dict>::Dispose() {
    ProxyEnumeratorWalk::Dispose(*this);
}

template <class Derived, class Dict>
void DictEnumerator<Derived, Dict>::RegisterEnumeratorMembers(managed::ClassBuilder<Derived>& builder) {
    using Self = Derived;
    builder.template Implements<managed::Enumerator>();
    builder.template Implements<managed::IDisposable>();
    MANAGED_FIELD(m_Collection).Private();
    MANAGED_FIELD(m_Keys).Private();
    ProxyEnumeratorWalk::RegisterMembers(builder);
}

}  // namespace Svc
