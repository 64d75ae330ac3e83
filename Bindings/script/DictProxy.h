#pragma once
// The map proxy pattern: one class template for every script-level dictionary over a native
// ordered map (Svc.StringDict, Svc.VariantDict, Svc.IntDict, ...). tools/BindingGenerator writes
// each dictionary as a small class over it with its key and value item kinds
// (ContainerItems.h), the table of its call stubs and its enumerator class; the members are in
// DictProxyMembers.h, which only the generated sources include.
//
// Nothing of the map is kept on the script side. Keys, values, the walk and CopyTo follow the
// map's ascending key order. A record value read through the indexer is a view tied to this
// dictionary: Clear and a Remove that removed something make earlier views stale (the map's
// other entries stay where they are).
#include <cstdint>

#include "Bindings/script/ContainerItems.h"
#include "Bindings/script/Proxy.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Collections/KeyValuePair.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/IEnumerable.h"
#include "Platform/Managed/List.h"

namespace Svc {

// The call stubs of one map container, in the operation set's order.
template <class KeyIn, class KeyOut, class ValueIn, class ValueOut>
struct MapStubs {
    void* (*New)();
    void* (*NewCopy)(void*);
    uint32_t (*Size)(void*);
    bool (*Empty)(void*);
    void (*Clear)(void*);
    ValueOut (*GetItem)(void*, KeyIn);
    void (*SetItem)(void*, KeyIn, ValueIn);
    bool (*ContainsKey)(void*, KeyIn);
    void (*Add)(void*, KeyIn, ValueIn);
    bool (*Remove)(void*, KeyIn);
    void* (*CreateIteratorBegin)(void*);
    KeyOut (*GetNextKey)(void*, void*);
    void (*DestroyIterator)(void*, void*);
    void (*Delete)(void*);
};

// Derived is the generated dictionary class: it gives Stubs(), getNativePtr and EnumeratorType.
template <class Derived, class KeyItem, class ValueItem>
class DictProxy : public Proxy, public managed::IEnumerable {
public:
    using StubTable = MapStubs<typename KeyItem::In, typename KeyItem::Out, typename ValueItem::In, typename ValueItem::Out>;
    using KeyKind = KeyItem;
    using ValueKind = ValueItem;
    using Key = typename KeyItem::Value;
    using KeyParam = typename KeyItem::Param;
    using Value = typename ValueItem::Value;
    using ValueParam = typename ValueItem::Param;
    using Pair = managed::KeyValuePair<Key, Value>;
    using PairArray = managed::Array<Pair>;

    DictProxy() = default;
    // Wraps a native map; with `owns` the dictionary deletes it when disposed.
    DictProxy(void* native, bool owns) : Proxy(native, owns) {}
    // A new map holding copies of the other dictionary's entries.
    explicit DictProxy(const managed::Ref<Derived>& other);
    // A new empty map (New<Dict>() runs it).
    void Construct();

    // An absent key throws ArgumentOutOfRangeException "key not found".
    Value get_Item(KeyParam key);
    // Inserts the key or replaces its value.
    void set_Item(KeyParam key, ValueParam value);
    int32_t get_Count();
    bool get_IsReadOnly() const { return false; }
    bool empty();
    void Clear();
    bool ContainsKey(KeyParam key);
    // A present key throws ArgumentOutOfRangeException "key already exists".
    void Add(KeyParam key, ValueParam value);
    bool Remove(KeyParam key);
    // The value when the key is present; otherwise the value type's default and false.
    bool TryGetValue(KeyParam key, Value& value);
    // A new list of the keys (or of the values), in key order: a snapshot.
    managed::Ref<managed::List<Key>> get_Keys();
    managed::Ref<managed::List<Value>> get_Values();

    void Add(const Pair& pair);
    // Reads the pair's key through the indexer (an absent key throws its error) and compares.
    bool Contains(const Pair& pair);
    bool Remove(const Pair& pair);
    // The pairs in key order from `arrayIndex` on; every check comes before the first store.
    void CopyTo(const managed::Ref<PairArray>& array);
    void CopyTo(const managed::Ref<PairArray>& array, int32_t arrayIndex);

    // A new walk (Derived::EnumeratorType) over the dictionary.
    managed::IEnumerator GetEnumerator() override;

protected:
    static const auto& S() { return Derived::Stubs(); }
    static void RegisterDictMembers(managed::ClassBuilder<Derived>& builder);
};

// The walk of a dictionary over a copy of its keys taken at the start; like the list walk it
// notices a change of Count between its start and each step (a key removed and another added
// keeps the count: the step that reaches the removed key throws the indexer's error).
template <class Derived, class Dict>
class DictEnumerator : public managed::Object, public managed::Enumerator, public managed::IDisposable {
public:
    using Pair = typename Dict::Pair;
    using Key = typename Dict::Key;

    DictEnumerator() = default;
    // NullReferenceException for no dictionary.
    explicit DictEnumerator(const managed::Ref<Dict>& dict);

    bool MoveNext() override;
    // The current pair, boxed.
    managed::Ref<managed::Object> get_Current() override;
    Pair Current();
    void Reset() override;
    void Dispose() override;

protected:
    friend struct ProxyEnumeratorWalk;
    static void RegisterEnumeratorMembers(managed::ClassBuilder<Derived>& builder);

    managed::Ref<Dict> m_Collection;
    managed::Ref<managed::List<Key>> m_Keys;
    int32_t m_CurrentIndex = -1;
    managed::Ref<managed::Object> m_CurrentObject;
    int32_t m_SizeAtStart = 0;
};

}  // namespace Svc
