#pragma once
// The one compiled body (in List.cpp) behind every list of references (List<Ref<X>>, whatever X
// is). A Ref<X> has the bytes of a Ref<Object> (every object starts with its root; an interface
// reference keeps the root), and an Array<Ref<X>> is an ArrayBase with such slots, so the list's
// fields are seen here through those types and each item class adds only thin forwarding members.
// What depends on X comes in as arguments: the maker of X's arrays, and the tests and orders of
// items (function pointers that call X's delegates or comparers).
#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Ref.h"

namespace managed::detail {

// A comparison of two items through a function pointer, so that sorting by a delegate and by a
// comparer (and references in their default order) share one sort per item type.
template <class T>
struct ItemOrder {
    int32_t (*compare)(void* order, const T& a, const T& b);
    void* order;
    int32_t operator()(const T& a, const T& b) const { return compare(order, a, b); }
};

// A test of one item (a predicate) through a function pointer.
struct ObjectItemTest {
    bool (*test)(void* match, const Ref<Object>& item);
    void* match;
};

// The fields of a List<Ref<X>>, in their order there. Never made: a list's fields are viewed as
// one (List::Body). Each change counts up the version, as in List.
struct ObjectListBody {
    Ref<ArrayBase> items;
    int32_t size;
    int32_t version;

    // Room for `value` items (`empty` when 0); ArgumentOutOfRangeException below the count.
    void SetCapacity(int32_t value, const Ref<ArrayBase>& empty, ArrayFactory makeArray);
    // Twice the room (four at first); the items move over as bytes.
    void Grow(ArrayFactory makeArray);
    void Add(Ref<Object> value, ArrayFactory makeArray);
    void SetItem(int32_t index, Ref<Object> value);
    void Insert(int32_t index, Ref<Object> value, ArrayFactory makeArray);
    void RemoveAt(int32_t index);
    void Clear();
    int32_t IndexOf(const Ref<Object>& value) const;
    Ref<ArrayBase> ToArray(ArrayFactory makeArray) const;
    // `other` may be this list: its count is taken first.
    void AddRange(const ObjectListBody& other, ArrayFactory makeArray);
    int32_t FindIndex(ObjectItemTest match) const;
    void AddMatchesTo(ObjectListBody& found, ObjectItemTest match, ArrayFactory makeArray) const;
    // A test that changes the list is refused (InvalidOperationException).
    int32_t RemoveAll(ObjectItemTest match);
    void Reverse();
    // The array is held while the order's calls run: one that grows the list must not free it.
    void SortBy(ItemOrder<Ref<Object>> order);

private:
    Ref<Object>* Slots() const { return static_cast<Ref<Object>*>(items->GetData()); }
    int32_t Capacity() const { return items->GetLength(); }
    // A new array of the items' class with room for `length`.
    Ref<ArrayBase> NewItems(ArrayFactory makeArray, int32_t length) const { return makeArray(items->GetClass(), length); }
    void MoveItemsTo(const Ref<ArrayBase>& larger);
};

}  // namespace managed::detail
