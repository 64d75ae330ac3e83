#pragma once
// The list proxy pattern: one class template for every script-level list over a native vector
// (Svc.Users, Svc.StringList, Svc.ByteList, ...). tools/BindingGenerator writes each list as a
// small class over it, with its element's item kind (ContainerItems.h), the table of its call
// stubs and its enumerator class (ListEnumerator below); the members are in ListProxyMembers.h,
// which only the generated sources include.
//
// Nothing of the vector is kept on the script side: Count and every element read go to the
// native vector. A record read through the indexer (or a walk) is a view tied to this list: the
// members that may move or drop elements (Add, AddRange, Insert, InsertRange, RemoveAt,
// RemoveRange, Clear, Reverse, the Capacity setter) make the views read before them stale, and
// a stale view throws InvalidOperationException when used. CopyTo gives owning copies.
//
// Every member raises what its wrapper left pending (the index, count, range and null checks of
// the vector operation set); the Capacity setter, CopyTo, the collection constructor and the
// enumerator check on the script side first (ContainerErrors.h).
#include <cstdint>

#include "Bindings/script/ContainerItems.h"
#include "Bindings/script/Proxy.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/IEnumerable.h"

namespace Svc {

// The call stubs of one vector container, in the operation set's order.
template <class In, class Out>
struct VectorStubs {
    void (*Clear)(void*);
    void (*Add)(void*, In);
    uint32_t (*Size)(void*);
    uint32_t (*Capacity)(void*);
    void (*Reserve)(void*, uint32_t);
    void* (*New)();
    void* (*NewCopy)(void*);
    void* (*NewCapacity)(int32_t);
    Out (*GetItemCopy)(void*, int32_t);
    Out (*GetItem)(void*, int32_t);
    void (*SetItem)(void*, int32_t, In);
    void (*AddRange)(void*, void*);
    void* (*GetRange)(void*, int32_t, int32_t);
    void (*Insert)(void*, int32_t, In);
    void (*InsertRange)(void*, int32_t, void*);
    void (*RemoveAt)(void*, int32_t);
    void (*RemoveRange)(void*, int32_t, int32_t);
    void* (*Repeat)(In, int32_t);
    void (*Reverse)(void*);
    void (*ReverseRange)(void*, int32_t, int32_t);
    void (*SetRange)(void*, int32_t, void*);
    void (*Delete)(void*);
};

// The four searches of the lists of texts and bytes.
template <class In>
struct VectorSearchStubs {
    bool (*Contains)(void*, In);
    int32_t (*IndexOf)(void*, In);
    int32_t (*LastIndexOf)(void*, In);
    bool (*Remove)(void*, In);
};

// Derived is the generated list class: it gives Stubs(), getNativePtr and EnumeratorType (and
// SearchStubs() for the searchable lists).
template <class Derived, class Item>
class ListProxy : public Proxy, public managed::IEnumerable {
public:
    using ItemKind = Item;
    using StubTable = VectorStubs<typename Item::In, typename Item::Out>;
    using Value = typename Item::Value;
    using Param = typename Item::Param;
    using ValueArray = managed::Array<Value>;

    ListProxy() = default;
    // Wraps a native vector; with `owns` the list deletes it when disposed.
    ListProxy(void* native, bool owns) : Proxy(native, owns) {}
    // A new vector holding copies of the other list's elements.
    explicit ListProxy(const managed::Ref<Derived>& other);
    // A new empty vector with room for `capacity` elements.
    explicit ListProxy(int32_t capacity);
    // A new vector holding each element of the collection, cast to the element type and added.
    explicit ListProxy(const managed::Ref<managed::IEnumerable>& collection);
    // A new empty vector (New<List>() runs it).
    void Construct();

    bool get_IsFixedSize() const { return false; }
    bool get_IsReadOnly() const { return false; }
    bool get_IsSynchronized() const { return false; }
    int32_t get_Count();
    int32_t get_Capacity();
    // ArgumentOutOfRangeException below Count, before any native call.
    void set_Capacity(int32_t value);
    Value get_Item(int32_t index);
    void set_Item(int32_t index, Param value);

    void Clear();
    void Add(Param value);
    void AddRange(const managed::Ref<Derived>& values);
    managed::Ref<Derived> GetRange(int32_t index, int32_t count);
    void Insert(int32_t index, Param value);
    void InsertRange(int32_t index, const managed::Ref<Derived>& values);
    void RemoveAt(int32_t index);
    void RemoveRange(int32_t index, int32_t count);
    static managed::Ref<Derived> Repeat(Param value, int32_t count);
    void Reverse();
    void Reverse(int32_t index, int32_t count);
    void SetRange(int32_t index, const managed::Ref<Derived>& values);

    // Owning copies of `count` elements from `index` on, stored from `arrayIndex` on; every check
    // (in 64 bits) comes before the first store.
    void CopyTo(const managed::Ref<ValueArray>& array);
    void CopyTo(const managed::Ref<ValueArray>& array, int32_t arrayIndex);
    void CopyTo(int32_t index, const managed::Ref<ValueArray>& array, int32_t arrayIndex, int32_t count);

    // A new walk (Derived::EnumeratorType) over the list.
    managed::IEnumerator GetEnumerator() override;

protected:
    static const auto& S() { return Derived::Stubs(); }
    // The registration of these members, for the generated class's registration block.
    static void RegisterListMembers(managed::ClassBuilder<Derived>& builder);
};

// The lists of texts and bytes: the list pattern and four searches by value.
template <class Derived, class Item>
class SearchableListProxy : public ListProxy<Derived, Item> {
public:
    using Base = ListProxy<Derived, Item>;
    using SearchTable = VectorSearchStubs<typename Item::In>;
    using Param = typename Item::Param;
    using Base::Base;

    bool Contains(Param value);
    int32_t IndexOf(Param value);
    int32_t LastIndexOf(Param value);
    bool Remove(Param value);

protected:
    static void RegisterSearchableListMembers(managed::ClassBuilder<Derived>& builder);
};

// The walk of a list: it notices a change of Count between its start and each step, nothing else
// (an element replaced in place is read as it is then).
//   - Current before the first step: not started; with no current element (a step that was not
//     valid, past the end or after a change): collection changed.
//   - Reset and Dispose go back before the first step; Reset throws collection changed while the
//     count differs from the one at the start, which is never renewed.
template <class Derived, class List>
class ListEnumerator : public managed::Object, public managed::Enumerator, public managed::IDisposable {
public:
    using Value = typename List::Value;

    ListEnumerator() = default;
    // NullReferenceException for no list.
    explicit ListEnumerator(const managed::Ref<List>& list);

    bool MoveNext() override;
    // The current element as an object (boxed for values).
    managed::Ref<managed::Object> get_Current() override;
    // The current element as its own type: the same view on every read within one step.
    Value Current();
    void Reset() override;
    void Dispose() override;

protected:
    friend struct ProxyEnumeratorWalk;
    static void RegisterEnumeratorMembers(managed::ClassBuilder<Derived>& builder);

    managed::Ref<List> m_Collection;
    int32_t m_CurrentIndex = -1;
    managed::Ref<managed::Object> m_CurrentObject;
    int32_t m_SizeAtStart = 0;
};

}  // namespace Svc
