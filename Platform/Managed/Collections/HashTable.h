#pragma once
// The storage behind Dictionary and HashSet: entries in a vector, chained through bucket heads.
// A removed entry's slot goes on a free list and is the next one filled, so entries come out in
// insertion order until something is removed, as script code expects.
#include <cstdint>
#include <vector>

#include "Platform/Managed/Collections/Elements.h"
#include "Platform/Managed/Enumerator.h"

namespace managed::detail {

template <class K, class V>
class HashTable {
public:
    struct Entry {
        int32_t hash;  // -1 while the slot is free
        int32_t next;  // next entry of the bucket's chain, or of the free list
        K key;
        V value;
    };

    int32_t Count() const { return static_cast<int32_t>(m_Entries.size()) - m_FreeCount; }
    const std::vector<Entry>& Entries() const { return m_Entries; }
    std::vector<Entry>& Entries() { return m_Entries; }

    int32_t Find(const K& key) const { return m_Buckets.empty() ? -1 : FindHashed(key, Hash(key)); }

    // The entry of `key`, made with `value` when missing; `added` says which happened.
    int32_t Insert(const K& key, const V& value, bool& added) {
        const int32_t hash = Hash(key);  // once: a text key's hash reads the whole text
        int32_t found = m_Buckets.empty() ? -1 : FindHashed(key, hash);
        added = found < 0;
        if (!added) return found;
        if (m_FreeCount == 0 && m_Entries.size() >= m_Buckets.size()) Grow();
        int32_t index;
        if (m_FreeCount > 0) {
            index = m_FreeList;
            m_FreeList = m_Entries[index].next;
            --m_FreeCount;
            m_Entries[index] = Entry{hash, -1, key, value};
        } else {
            index = static_cast<int32_t>(m_Entries.size());
            m_Entries.push_back(Entry{hash, -1, key, value});
        }
        int32_t& head = m_Buckets[Bucket(hash)];
        m_Entries[index].next = head;
        head = index;
        return index;
    }

    bool Remove(const K& key) {
        if (m_Buckets.empty()) return false;
        int32_t hash = Hash(key);
        int32_t* link = &m_Buckets[Bucket(hash)];
        for (int32_t i = *link; i >= 0; link = &m_Entries[i].next, i = *link) {
            Entry& entry = m_Entries[i];
            if (entry.hash != hash || !SameElement(entry.key, key)) continue;
            *link = entry.next;
            entry = Entry{-1, m_FreeCount > 0 ? m_FreeList : -1, K(), V()};  // releases what it held
            m_FreeList = i;
            ++m_FreeCount;
            return true;
        }
        return false;
    }

    void Clear() {
        m_Entries.clear();
        m_Buckets.assign(m_Buckets.size(), -1);
        m_FreeList = -1;
        m_FreeCount = 0;
    }

    void Visit(ReferenceVisitor visit, void* context) const {
        for (const Entry& entry : m_Entries) {
            if (entry.hash < 0) continue;
            VisitElement(entry.key, visit, context);
            VisitElement(entry.value, visit, context);
        }
    }

private:
    static int32_t Hash(const K& key) { return HashOf(key) & 0x7FFFFFFF; }
    int32_t FindHashed(const K& key, int32_t hash) const {
        for (int32_t i = m_Buckets[Bucket(hash)]; i >= 0; i = m_Entries[i].next)
            if (m_Entries[i].hash == hash && SameElement(m_Entries[i].key, key)) return i;
        return -1;
    }
    std::size_t Bucket(int32_t hash) const { return static_cast<std::size_t>(hash) % m_Buckets.size(); }

    void Grow() {
        std::size_t size = m_Buckets.empty() ? 3 : m_Buckets.size() * 2 + 1;
        m_Buckets.assign(size, -1);
        for (int32_t i = 0; i < static_cast<int32_t>(m_Entries.size()); ++i) {
            int32_t& head = m_Buckets[Bucket(m_Entries[i].hash)];
            m_Entries[i].next = head;
            head = i;
        }
    }

    std::vector<Entry> m_Entries;
    std::vector<int32_t> m_Buckets;
    int32_t m_FreeList = -1;
    int32_t m_FreeCount = 0;
};

// Walks the live entries of a table, giving make(entry) for each; a change of the owner's version
// count during the walk throws InvalidOperationException at the next step.
template <class Table, class Item, Item (*Make)(const typename Table::Entry&)>
class HashTableIterator {
public:
    HashTableIterator(const Table* table, const int32_t* version, std::size_t index)
        : m_Table(table), m_Version(version), m_Seen(*version), m_Index(index) { Skip(); }
    Item operator*() const { return Make(m_Table->Entries()[m_Index]); }
    HashTableIterator& operator++() {
        CheckVersion();
        ++m_Index;
        Skip();
        return *this;
    }
    bool operator!=(const HashTableIterator& other) const {
        CheckVersion();
        return m_Index != other.m_Index;
    }

private:
    void CheckVersion() const {
        if (*m_Version != m_Seen) ThrowCollectionModified();
    }
    void Skip() {
        while (m_Index < m_Table->Entries().size() && m_Table->Entries()[m_Index].hash < 0) ++m_Index;
    }
    const Table* m_Table;
    const int32_t* m_Version;
    int32_t m_Seen;
    std::size_t m_Index;
};

// The script-level walk of a table: each live entry as Make(entry). `owner` keeps the table's
// object alive while the walk lasts.
template <class Table, Ref<Object> (*Make)(const typename Table::Entry&)>
IEnumerator WalkTable(Ref<Object> owner, const Table* table, const int32_t* version) {
    int32_t seen = *version;
    for (std::size_t i = 0; i < table->Entries().size(); ++i) {
        if (*version != seen) ThrowCollectionModified();
        const auto& entry = table->Entries()[i];
        if (entry.hash < 0) continue;
        // Built before the yield: a temporary inside a co_yield expression is destroyed twice
        // by this compiler.
        Ref<Object> item = Make(entry);
        co_yield std::move(item);
    }
    if (*version != seen) ThrowCollectionModified();
}

}  // namespace managed::detail
