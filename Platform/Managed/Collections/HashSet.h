/*
 * Stores each item as the key of a HashTable entry whose value is an empty Unit, so hashing,
 * equality and the reuse of freed slots come from the table. Add, Remove and Clear move the
 * version on only when they change something. Both the C++ iterators and the GetEnumerator walk
 * compare that version with the one they saw at the start, and throw once it differs.
 */
#pragma once
// System.Collections.Generic.HashSet<T>, in insertion order while nothing was removed.
#include "Platform/Managed/Collections/HashTable.h"
#include "Platform/Managed/IEnumerable.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"

namespace managed {

template <class T>
class HashSet final : public Object, public IEnumerable {
    MANAGED_GENERIC_CLASS(HashSet, Object, kCorlibImageName, "System.Collections.Generic", "HashSet`1")
public:
    int32_t get_Count() const { return m_Table.Count(); }
    // False when the item was there already. Null is an item like any other.
    bool Add(T item) {
        bool added = false;
        m_Table.Insert(item, Unit{}, added);
        // A duplicate leaves the version alone, so adding an item that is already there does not
        // break a walk in progress.
        if (added) ++m_Version;
        return added;
    }
    bool Remove(T item) {
        if (!m_Table.Remove(item)) return false;
        ++m_Version;
        return true;
    }
    bool Contains(T item) const { return m_Table.Find(item) >= 0; }
    void Clear() {
        if (m_Table.Count() == 0) return;
        m_Table.Clear();
        ++m_Version;
    }
    void UnionWith(const Ref<List<T>>& items) {
        if (items.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: other");
        // Goes through Add, so duplicates within the list or with the set are skipped, and an
        // empty list changes nothing.
        for (const T& item : *items) Add(item);
    }
    IEnumerator GetEnumerator() override {
        return detail::WalkTable<Table, &BoxedItemOf>(Ref<Object>(this), &m_Table, &m_Version);
    }

    void VisitReferences(ReferenceVisitor visit, void* context) const override {
        Object::VisitReferences(visit, context);
        m_Table.Visit(visit, context);
    }

    struct Unit {
        bool operator==(const Unit&) const { return true; }
    };
    using Table = detail::HashTable<T, Unit>;
    static const T& ItemOf(const typename Table::Entry& entry) { return entry.key; }
    static Ref<Object> BoxedItemOf(const typename Table::Entry& entry) { return detail::BoxElement(entry.key); }
    using Iterator = detail::HashTableIterator<Table, const T&, &ItemOf>;
    Iterator begin() const { return Iterator(&m_Table, &m_Version, 0); }
    // The end is the slot count, not get_Count(): with three slots and the middle one freed, the
    // iterator visits 0 and 2 and stops at 3.
    Iterator end() const { return Iterator(&m_Table, &m_Version, m_Table.Entries().size()); }

private:
    Table m_Table;  // reported through VisitReferences
    int32_t m_Version = 0;
};

template <class T>
MANAGED_REGISTER_GENERIC(HashSet<T>)
{
    builder.Serializable().template Implements<IEnumerable>();
    if constexpr (detail::kMayHoldReferences<T>) builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(m_Table);
    MANAGED_FIELD(m_Version).Private();
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Remove);
    MANAGED_METHOD(Contains);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(UnionWith);
    MANAGED_METHOD(GetEnumerator);
}

}  // namespace managed
