#pragma once
// System.Collections.Generic.Dictionary<K, V>. K and V are Ref<X> for objects, values otherwise.
// Enumeration (C++ range-for or GetEnumerator) gives the entries in insertion order while
// nothing was removed; changing the dictionary during an enumeration throws
// InvalidOperationException at the next step.
#include <utility>

#include "Platform/Managed/Collections/HashTable.h"
#include "Platform/Managed/Collections/KeyValuePair.h"
#include "Platform/Managed/IEnumerable.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"

namespace managed {

template <class K, class V>
class Dictionary final : public Object, public IEnumerable {
    MANAGED_GENERIC_CLASS(Dictionary, Object, kCorlibImageName, "System.Collections.Generic", "Dictionary`2")
public:
    using Pair = KeyValuePair<K, V>;

    int32_t get_Count() const { return m_Table.Count(); }

    // ArgumentNullException for a null key; ArgumentException when the key is there already.
    void Add(K key, V value) {
        detail::CheckKey(key);
        bool added = false;
        m_Table.Insert(key, value, added);
        if (!added) Throw<ArgumentException>("An item with the same key has already been added.");
        ++m_Version;
    }
    // KeyNotFoundException when the key is not there.
    V get_Item(K key) const {
        detail::CheckKey(key);
        int32_t index = m_Table.Find(key);
        if (index < 0) detail::ThrowKeyNotFound();
        return m_Table.Entries()[index].value;
    }
    // Adds the key or replaces its value.
    void set_Item(K key, V value) {
        detail::CheckKey(key);
        bool added = false;
        int32_t index = m_Table.Insert(key, value, added);
        if (!added) m_Table.Entries()[index].value = std::move(value);
        ++m_Version;
    }
    bool TryGetValue(K key, V& value) const {
        detail::CheckKey(key);
        int32_t index = m_Table.Find(key);
        value = index < 0 ? V() : m_Table.Entries()[index].value;
        return index >= 0;
    }
    bool ContainsKey(K key) const {
        detail::CheckKey(key);
        return m_Table.Find(key) >= 0;
    }
    bool ContainsValue(V value) const {
        for (const auto& entry : m_Table.Entries())
            if (entry.hash >= 0 && detail::SameElement(entry.value, value)) return true;
        return false;
    }
    bool Remove(K key) {
        detail::CheckKey(key);
        if (!m_Table.Remove(key)) return false;
        ++m_Version;
        return true;
    }
    void Clear() {
        if (m_Table.Count() == 0) return;
        m_Table.Clear();
        ++m_Version;
    }
    // Snapshots in enumeration order.
    Ref<List<K>> get_Keys() const {
        Ref<List<K>> keys = New<List<K>>();
        for (const auto& entry : m_Table.Entries())
            if (entry.hash >= 0) keys->Add(entry.key);
        return keys;
    }
    Ref<List<V>> get_Values() const {
        Ref<List<V>> values = New<List<V>>();
        for (const auto& entry : m_Table.Entries())
            if (entry.hash >= 0) values->Add(entry.value);
        return values;
    }
    // Yields each entry as a boxed KeyValuePair.
    IEnumerator GetEnumerator() override {
        return detail::WalkTable<Table, &BoxedItemOf>(Ref<Object>(this), &m_Table, &m_Version);
    }

    void VisitReferences(ReferenceVisitor visit, void* context) const override {
        Object::VisitReferences(visit, context);
        m_Table.Visit(visit, context);
    }

    using Table = detail::HashTable<K, V>;
    static Pair ItemOf(const typename Table::Entry& entry) { return Pair{entry.key, entry.value}; }
    static Ref<Object> BoxedItemOf(const typename Table::Entry& entry) { return Box(Pair{entry.key, entry.value}); }
    using Iterator = detail::HashTableIterator<Table, Pair, &ItemOf>;
    Iterator begin() const { return Iterator(&m_Table, &m_Version, 0); }
    Iterator end() const { return Iterator(&m_Table, &m_Version, m_Table.Entries().size()); }

private:
    Table m_Table;  // reported through VisitReferences
    int32_t m_Version = 0;
};

template <class K, class V>
MANAGED_REGISTER_GENERIC(Dictionary<K, V>)
{
    builder.Serializable().template Implements<IEnumerable>();
    if constexpr (detail::kMayHoldReferences<K> || detail::kMayHoldReferences<V>) builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(m_Table);
    MANAGED_FIELD(m_Version).Private();
    MANAGED_METHOD(Add);
    MANAGED_METHOD(get_Item);
    MANAGED_METHOD(set_Item);
    MANAGED_METHOD(TryGetValue);
    MANAGED_METHOD(ContainsKey);
    if constexpr (detail::kComparable<V>) MANAGED_METHOD(ContainsValue);
    MANAGED_METHOD(Remove);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(get_Keys);
    MANAGED_METHOD(get_Values);
    MANAGED_METHOD(GetEnumerator);
}

// The dictionary nearly every unit names is compiled once, in Dictionary.cpp.
extern template class Dictionary<Ref<String>, Ref<String>>;

}  // namespace managed
