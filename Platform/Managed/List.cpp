/*
 * Holds the parts of the list that need not be compiled per item type. Lists of references lay an
 * ObjectListBody over their own items, count and version fields and forward to it, passing a
 * factory where a new array may be needed, so that the array has the list's own item type. Storage
 * is replaced through MoveItemsTo, and changes to the items count up the version. The coroutine
 * behind GetEnumerator compares that version at each step to notice a change made during the walk.
 */
#include "Platform/Managed/List.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/ObjectListBody.h"
#include "Platform/Managed/Sort.h"

namespace managed::detail {

void ThrowListIndexOutOfRange() {
    Throw<ArgumentOutOfRangeException>("Index was out of range.");
}

IEnumerator WalkList(Ref<Object> list, const int32_t* size, const int32_t* version, ListItemReader readItem) {
    // The pointers lead into the list itself, so they stay valid only because the coroutine holds
    // `list` by value.
    const int32_t started = *version;
    for (int32_t i = 0; i < *size; ++i) {
        if (started != *version) ThrowCollectionModified();
        Ref<Object> item = readItem(list.Get(), i);  // not a temporary across the yield
        co_yield std::move(item);
    }
    // Catches a change that also ends the loop: if a list of three is cleared after its first
    // item, the count is 0, the loop stops, and only this check throws.
    if (started != *version) ThrowCollectionModified();
}

}  // namespace managed::detail

// The shared body of lists of references (ObjectListBody.h).
namespace managed::detail {

namespace {
// Equality of two items: Equals on the objects, nulls equal only to each other.
bool SameListItem(const Ref<Object>& a, const Ref<Object>& b) {
    Object* first = a.Get();
    Object* second = b.Get();
    if (first == nullptr || second == nullptr) return first == second;
    return first->Equals(second);
}
}  // namespace

// Into empty slots (null); the slots moved from are left null, so nothing is counted twice.
void ObjectListBody::MoveItemsTo(const Ref<ArrayBase>& larger) {
    const std::size_t bytes = static_cast<std::size_t>(size) * sizeof(Ref<Object>);
    // Copying the bytes hands over the references without touching their counts. The old slots
    // must be zeroed before `items` is reassigned, as that may free the old array.
    std::memcpy(larger->GetData(), items->GetData(), bytes);
    std::memset(items->GetData(), 0, bytes);
    items = larger;
}

void ObjectListBody::SetCapacity(int32_t value, const Ref<ArrayBase>& empty, ArrayFactory makeArray) {
    if (value < size) Throw<ArgumentOutOfRangeException>("capacity was less than the current size.");
    if (value == Capacity()) return;
    // A value of 0 gets here only when the list is empty, so nothing is ever moved into the shared
    // empty array.
    MoveItemsTo(value == 0 ? empty : NewItems(makeArray, value));
}

void ObjectListBody::Grow(ArrayFactory makeArray) {
    // Capacities run 0, 4, 8, 16: the fifth Add to a new list moves four items.
    MoveItemsTo(NewItems(makeArray, Capacity() == 0 ? 4 : Capacity() * 2));
}

// The value is taken by value because AddRange may pass a slot of this same list, which Grow would
// leave null.
void ObjectListBody::Add(Ref<Object> value, ArrayFactory makeArray) {
    if (size == Capacity()) Grow(makeArray);
    Slots()[size] = std::move(value);
    ++size;
    ++version;
}

void ObjectListBody::SetItem(int32_t index, Ref<Object> value) {
    CheckListIndex(index, size);
    Slots()[index] = std::move(value);
    ++version;
}

void ObjectListBody::Insert(int32_t index, Ref<Object> value, ArrayFactory makeArray) {
    if (index < 0 || index > size) Throw<ArgumentOutOfRangeException>("Index must be within the bounds of the List.");
    if (size == Capacity()) Grow(makeArray);
    // Read after Grow, which replaces the array. The shift runs from the end so that no item is
    // overwritten before it has moved; an index equal to the size shifts nothing and appends.
    Ref<Object>* slots = Slots();
    for (int32_t i = size; i > index; --i) slots[i] = std::move(slots[i - 1]);
    slots[index] = std::move(value);
    ++size;
    ++version;
}

void ObjectListBody::RemoveAt(int32_t index) {
    CheckListIndex(index, size);
    Ref<Object>* slots = Slots();
    for (int32_t i = index; i + 1 < size; ++i) slots[i] = std::move(slots[i + 1]);
    // Empties the slot past the new end, so the array does not keep an object alive that the list
    // no longer counts.
    slots[--size].Reset();
    ++version;
}

void ObjectListBody::Clear() {
    Ref<Object>* slots = Slots();
    for (int32_t i = 0; i < size; ++i) slots[i].Reset();
    size = 0;
    ++version;
}

int32_t ObjectListBody::IndexOf(const Ref<Object>& value) const {
    const Ref<Object>* slots = Slots();
    for (int32_t i = 0; i < size; ++i)
        if (SameListItem(slots[i], value)) return i;
    return -1;
}

// List<T>::ToArray casts the result to Array<T>, so the factory has to be the one of that same T.
Ref<ArrayBase> ObjectListBody::ToArray(ArrayFactory makeArray) const {
    Ref<ArrayBase> copy = NewItems(makeArray, size);
    auto* to = static_cast<Ref<Object>*>(copy->GetData());
    const Ref<Object>* from = Slots();
    for (int32_t i = 0; i < size; ++i) to[i] = from[i];
    return copy;
}

void ObjectListBody::AddRange(const ObjectListBody& other, ArrayFactory makeArray) {
    // Without the fixed count, a list added to itself would grow ahead of the loop and never
    // finish.
    const int32_t count = other.size;  // the list may be this one
    for (int32_t i = 0; i < count; ++i) Add(other.Slots()[i], makeArray);
}

int32_t ObjectListBody::FindIndex(ObjectItemTest match) const {
    for (int32_t i = 0; i < size; ++i)
        if (match.test(match.match, Slots()[i])) return i;
    return -1;
}

void ObjectListBody::AddMatchesTo(ObjectListBody& found, ObjectItemTest match, ArrayFactory makeArray) const {
    for (int32_t i = 0; i < size; ++i)
        if (match.test(match.match, Slots()[i])) found.Add(Slots()[i], makeArray);
}

int32_t ObjectListBody::RemoveAll(ObjectItemTest match) {
    // The array is held meanwhile so that a test that grows the list cannot free it under the walk.
    const Ref<ArrayBase> held = items;
    const int32_t started = version;
    auto* slots = static_cast<Ref<Object>*>(held->GetData());
    int32_t kept = 0;
    // Kept items close up towards the front in order. If b and c match in a, b, c, d, then d moves
    // from slot 3 to slot 1, `kept` ends at 2, and slots 2 and 3 are reset below.
    for (int32_t i = 0; i < size; ++i) {
        const bool matched = match.test(match.match, slots[i]);
        if (version != started) [[unlikely]] ThrowCollectionModified();
        if (matched) continue;
        if (kept != i) slots[kept] = std::move(slots[i]);
        ++kept;
    }
    const int32_t removed = size - kept;
    for (int32_t i = kept; i < size; ++i) slots[i].Reset();
    size = kept;
    // When nothing matched, the version stays and walks in progress can go on.
    if (removed > 0) ++version;
    return removed;
}

void ObjectListBody::Reverse() {
    std::reverse(Slots(), Slots() + size);
    ++version;
}

void ObjectListBody::SortBy(ItemOrder<Ref<Object>> order) {
    const Ref<ArrayBase> held = items;
    IntroSort(static_cast<Ref<Object>*>(held->GetData()), size, order);
    ++version;
}

}  // namespace managed::detail

namespace managed {

// These match the extern template lines in List.h: a type declared there needs its line here, or
// units that use it will not link.
template class List<int32_t>;
template class List<float>;
template class List<Ref<Object>>;
template class List<Ref<String>>;

}  // namespace managed
