#pragma once
// System.Collections.Generic.List<T>. T is Ref<X> for lists of objects, the value otherwise.
// Layout relied on by the engine: the items array is the second declared field (after the
// shared empty array) and the 32-bit count directly follows it.
// Every change counts up the version: a range-for over the list (or a script-level walk through
// IEnumerable.GetEnumerator) whose body changes it throws InvalidOperationException at its next
// step instead of reading freed items.
// Contains, IndexOf and Remove compare with ==, so a value type needs one only when they are used.
// Lists of references share one compiled body (ObjectListBody.h): most of their members here forward.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/IComparer.h"
#include "Platform/Managed/IEnumerable.h"
#include "Platform/Managed/ObjectListBody.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/Sort.h"
#include "Platform/Managed/String.h"

// List::Add is forced inline only in optimised builds (see Add).
#if defined(__OPTIMIZE__)
#define MANAGED_LIST_INLINE [[gnu::always_inline]]
#define MANAGED_LIST_OPTIMISED true
#else
#define MANAGED_LIST_INLINE
#define MANAGED_LIST_OPTIMISED false
#endif

namespace managed {

// The delegate forms of an order of two items (<0, 0, >0) and of a test of one item.
template <class T>
using Comparison = Delegate<int32_t(T, T)>;
template <class T>
using Predicate = Delegate<bool(T)>;

namespace detail {
template <class T>
constexpr bool kComparable = IsRef<T>::value || requires(const T& a, const T& b) { { a == b } -> std::convertible_to<bool>; };

[[noreturn]] void ThrowListIndexOutOfRange();
// ArgumentOutOfRangeException unless 0 <= index < count: one body for every item type.
inline void CheckListIndex(int32_t index, int32_t count) {
    if (index < 0 || index >= count) [[unlikely]] ThrowListIndexOutOfRange();
}

// Reads item `index` of a list as an object (boxed for values).
using ListItemReader = Ref<Object> (*)(Object* list, int32_t index);
// The script-level walk of a list whose count and version are at `size` and `version` inside
// it: one coroutine for every item type. `list` keeps the list alive while it is walked.
IEnumerator WalkList(Ref<Object> list, const int32_t* size, const int32_t* version, ListItemReader readItem);
}  // namespace detail

template <class T>
class List final : public Object, public IEnumerable {
    MANAGED_GENERIC_CLASS(List, Object, kCorlibImageName, "System.Collections.Generic", "List`1")
public:
    List() : m_Items(EmptyArray()) {}

    int32_t get_Count() const { return m_Size; }
    int32_t get_Capacity() const { return Capacity(); }
    // Room for that many items; ArgumentOutOfRangeException below the count.
    void set_Capacity(int32_t value) {
        if constexpr (kShared) {
            Body().SetCapacity(value, EmptyArray(), &Array<T>::CreateUntyped);
        } else {
            if (value < m_Size) Throw<ArgumentOutOfRangeException>("capacity was less than the current size.");
            if (value == Capacity()) return;
            Ref<Array<T>> resized = value == 0 ? EmptyArray() : Array<T>::New(value);
            MoveItems(m_Items->Data(), resized->Data(), m_Size);
            m_Items = std::move(resized);
        }
    }
    T get_Item(int32_t index) const { detail::CheckListIndex(index, m_Size); return m_Items->Data()[index]; }
    void set_Item(int32_t index, T value) {
        if constexpr (kShared && !MANAGED_LIST_OPTIMISED) {
            Body().SetItem(index, std::move(AsSlot(value)));
        } else {
            detail::CheckListIndex(index, m_Size);
            m_Items->Data()[index] = std::move(value);
            ++m_Version;
        }
    }
    T& operator[](int32_t index) { detail::CheckListIndex(index, m_Size); return m_Items->Data()[index]; }

    // The end needs no index check and no shifting; growth and the version count as in Insert.
    // Inlined when optimising: a vertex fill adds a few items per call and the call would copy
    // each one twice. Without optimisation lists of references call the shared body (as for
    // set_Item), and other lists keep one function per item type.
    MANAGED_LIST_INLINE void Add(T value) {
        if constexpr (kShared && !MANAGED_LIST_OPTIMISED) {
            Body().Add(std::move(AsSlot(value)), &Array<T>::CreateUntyped);
        } else {
            if (m_Size == Capacity()) [[unlikely]] Grow();
            m_Items->Data()[m_Size] = std::move(value);
            ++m_Size;
            ++m_Version;
        }
    }
    void Insert(int32_t index, T value) {
        if constexpr (kShared) {
            Body().Insert(index, std::move(AsSlot(value)), &Array<T>::CreateUntyped);
        } else {
            if (index < 0 || index > m_Size) Throw<ArgumentOutOfRangeException>("Index must be within the bounds of the List.");
            if (m_Size == Capacity()) Grow();
            T* items = m_Items->Data();
            for (int32_t i = m_Size; i > index; --i) items[i] = std::move(items[i - 1]);
            items[index] = std::move(value);
            ++m_Size;
            ++m_Version;
        }
    }
    void RemoveAt(int32_t index) {
        if constexpr (kShared) {
            Body().RemoveAt(index);
        } else {
            detail::CheckListIndex(index, m_Size);
            T* items = m_Items->Data();
            for (int32_t i = index; i + 1 < m_Size; ++i) items[i] = std::move(items[i + 1]);
            items[--m_Size] = T();
            ++m_Version;
        }
    }
    bool Remove(T value) {
        int32_t index = IndexOf(std::move(value));
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    // Items that hold no references stay as they are: nothing reads an item past the count, and
    // a list of a few thousand vertices cleared every frame would rewrite them all.
    void Clear() {
        if constexpr (kShared) {
            Body().Clear();
        } else {
            if constexpr (!std::is_trivially_copyable_v<T>)
                for (int32_t i = 0; i < m_Size; ++i) m_Items->Data()[i] = T();
            m_Size = 0;
            ++m_Version;
        }
    }
    int32_t IndexOf(T value) const {
        if constexpr (kShared) {
            return Body().IndexOf(AsSlot(value));
        } else {
            for (int32_t i = 0; i < m_Size; ++i)
                if (m_Items->Data()[i] == value) return i;
            return -1;
        }
    }
    bool Contains(T value) const { return IndexOf(std::move(value)) >= 0; }
    Ref<Array<T>> ToArray() const {
        if constexpr (kShared) {
            return Ref<Array<T>>::Adopt(static_cast<Array<T>*>(Body().ToArray(&Array<T>::CreateUntyped).Detach()));
        } else {
            Ref<Array<T>> copy = Array<T>::New(m_Size);
            for (int32_t i = 0; i < m_Size; ++i) copy->Data()[i] = m_Items->Data()[i];
            return copy;
        }
    }

    // ArgumentNullException for a null list.
    void AddRange(const Ref<List>& items) {
        if (items.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: collection");
        if constexpr (kShared) {
            Body().AddRange(items->Body(), &Array<T>::CreateUntyped);
        } else {
            int32_t count = items->m_Size;  // the list may be this one
            for (int32_t i = 0; i < count; ++i) Add(items->m_Items->Data()[i]);
        }
    }
    // The first item that matches, or the default value; ArgumentNullException for a null match.
    T Find(const Ref<Predicate<T>>& match) const {
        int32_t index = FindIndex(match);
        return index < 0 ? T() : m_Items->Data()[index];
    }
    int32_t FindIndex(const Ref<Predicate<T>>& match) const {
        CheckMatch(match);
        if constexpr (kShared) {
            return Body().FindIndex(ItemTest(match));
        } else {
            for (int32_t i = 0; i < m_Size; ++i)
                if (match->Invoke(m_Items->Data()[i])) return i;
            return -1;
        }
    }
    Ref<List> FindAll(const Ref<Predicate<T>>& match) const {
        CheckMatch(match);
        Ref<List> found = New<List>();
        if constexpr (kShared) {
            Body().AddMatchesTo(found->Body(), ItemTest(match), &Array<T>::CreateUntyped);
        } else {
            for (int32_t i = 0; i < m_Size; ++i)
                if (match->Invoke(m_Items->Data()[i])) found->Add(m_Items->Data()[i]);
        }
        return found;
    }
    bool Exists(const Ref<Predicate<T>>& match) const { return FindIndex(match) >= 0; }
    // Removes every item that matches, keeping the order of the rest; gives how many went.
    int32_t RemoveAll(const Ref<Predicate<T>>& match) {
        CheckMatch(match);
        if constexpr (kShared) {
            return Body().RemoveAll(ItemTest(match));
        } else {
            // A predicate that changes the list is refused, and the array is held meanwhile so that a
            // change that grows the list cannot free it under the walk.
            const Ref<Array<T>> held = m_Items;
            const int32_t version = m_Version;
            T* items = held->Data();
            int32_t kept = 0;
            for (int32_t i = 0; i < m_Size; ++i) {
                const bool matched = match->Invoke(items[i]);
                if (m_Version != version) [[unlikely]] detail::ThrowCollectionModified();
                if (matched) continue;
                if (kept != i) items[kept] = std::move(items[i]);
                ++kept;
            }
            int32_t removed = m_Size - kept;
            for (int32_t i = kept; i < m_Size; ++i) items[i] = T();
            m_Size = kept;
            if (removed > 0) ++m_Version;
            return removed;
        }
    }
    void Reverse() {
        if constexpr (kShared) {
            Body().Reverse();
        } else {
            std::reverse(m_Items->Data(), m_Items->Data() + m_Size);
            ++m_Version;
        }
    }
    // Unstable and deterministic (Sort.h); what the comparison throws arrives wrapped in
    // InvalidOperationException.
    void Sort() {
        if constexpr (kShared) {  // an object order is a call anyway
            Body().SortBy({[](void*, const Ref<Object>& a, const Ref<Object>& b) { return detail::DefaultCompare(AsItem(a), AsItem(b)); },
                           nullptr});
        } else {
            IntroSort(m_Items->Data(), m_Size, [](const T& a, const T& b) { return detail::DefaultCompare(a, b); });
            ++m_Version;
        }
    }
    void Sort(const Ref<Comparison<T>>& comparison) {
        if (comparison.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: comparison");
        SortBy({[](void* order, const Item& a, const Item& b) {
                    return static_cast<Comparison<T>*>(order)->Invoke(AsItem(a), AsItem(b));
                },
                comparison.Get()});
    }
    // A null comparer is the default order.
    void Sort(const Ref<IComparer<T>>& comparer) {
        if (comparer.IsNull()) return Sort();
        SortBy({[](void* order, const Item& a, const Item& b) {
                    return static_cast<IComparer<T>*>(order)->Compare(AsItem(a), AsItem(b));
                },
                comparer.Get()});
    }

    // The script-level walk: each item (boxed for values); a change of the list during the walk
    // throws InvalidOperationException at the next step.
    IEnumerator GetEnumerator() override { return detail::WalkList(Ref<Object>(this), &m_Size, &m_Version, &ItemAsObject); }

    // The enumerator behind range-for (a forward iterator): each step checks that the list has
    // not changed since the enumeration began.
    class Enumerator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        Enumerator() = default;
        Enumerator(List* list, int32_t index) : m_List(list), m_Index(index), m_Version(list->m_Version) {}
        T& operator*() const { return m_List->m_Items->Data()[m_Index]; }
        T* operator->() const { return &**this; }
        Enumerator& operator++() {
            if (m_Version != m_List->m_Version) [[unlikely]] detail::ThrowCollectionModified();
            ++m_Index;
            return *this;
        }
        Enumerator operator++(int) {
            Enumerator before = *this;
            ++*this;
            return before;
        }
        // Every enumerator past the last item equals end(), wherever the list ends now.
        bool operator==(const Enumerator& other) const {
            return AtEnd() == other.AtEnd() && (AtEnd() || m_Index == other.m_Index);
        }

    private:
        bool AtEnd() const { return m_List == nullptr || m_Index >= m_List->m_Size; }

        List* m_List = nullptr;
        int32_t m_Index = 0;
        int32_t m_Version = 0;
    };
    Enumerator begin() { return Enumerator(this, 0); }
    Enumerator end() { return Enumerator(this, m_Size); }

private:
    // Lists of references forward to the shared body, which sees each item as a Ref<Object>
    // (Item): the same bytes as the T it is.
    static constexpr bool kShared = IsRef<T>::value;
    using Item = std::conditional_t<kShared, Ref<Object>, T>;
    static Item& AsSlot(T& item) { return reinterpret_cast<Item&>(item); }
    static const T& AsItem(const Item& slot) { return reinterpret_cast<const T&>(slot); }
    detail::ObjectListBody& Body() { return *reinterpret_cast<detail::ObjectListBody*>(&m_Items); }
    const detail::ObjectListBody& Body() const { return *reinterpret_cast<const detail::ObjectListBody*>(&m_Items); }
    // Only for lists of references; the body compiles for any list, as some compilers instantiate
    // it with the other members of an explicitly instantiated list of values.
    static detail::ObjectItemTest ItemTest(const Ref<Predicate<T>>& match)
        requires kShared
    {
        return {[](void* test, const Ref<Object>& item) {
                    if constexpr (kShared)
                        return static_cast<Predicate<T>*>(test)->Invoke(AsItem(item));
                    else
                        return false;
                },
                match.Get()};
    }

    static Ref<Object> ItemAsObject(Object* list, int32_t index) {
        return detail::ResultToObject(static_cast<List*>(list)->m_Items->Data()[index]);
    }
    // The array is held while the order's calls run: one that grows the list must not free it
    // under the sort.
    void SortBy(detail::ItemOrder<Item> order) {
        if constexpr (kShared) {
            Body().SortBy(order);
        } else {
            const Ref<Array<T>> held = m_Items;
            IntroSort(held->Data(), m_Size, order);
            ++m_Version;
        }
    }
    // Into a new array; anything trivially copyable moves as its bytes.
    static void MoveItems(T* from, T* to, int32_t count) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            std::memcpy(static_cast<void*>(to), from, static_cast<std::size_t>(count) * sizeof(T));
        } else {
            for (int32_t i = 0; i < count; ++i) to[i] = std::move(from[i]);
        }
    }
    static Ref<Array<T>> EmptyArray() {
        if (s_EmptyArray.IsNull()) s_EmptyArray = Array<T>::New(0);
        return s_EmptyArray;
    }
    int32_t Capacity() const { return m_Items->GetLength(); }
    static void CheckMatch(const Ref<Predicate<T>>& match) {
        if (match.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: match");
    }
    // Kept out of Add so that Add stays small enough to inline at every call.
    [[gnu::noinline]] void Grow() {
        if constexpr (kShared) {
            Body().Grow(&Array<T>::CreateUntyped);
        } else {
            int32_t capacity = Capacity() == 0 ? 4 : Capacity() * 2;
            Ref<Array<T>> larger = Array<T>::New(capacity);
            MoveItems(m_Items->Data(), larger->Data(), m_Size);
            m_Items = std::move(larger);
        }
    }

    static inline Ref<Array<T>> s_EmptyArray;
    Ref<Array<T>> m_Items;
    int32_t m_Size = 0;
    int32_t m_Version = 0;
};

template <class T>
MANAGED_REGISTER_GENERIC(List<T>)
{
    static_assert(offsetof(List, m_Size) == offsetof(List, m_Items) + sizeof(void*), "the count follows the items");
    static_assert(offsetof(List, m_Size) - offsetof(List, m_Items) == offsetof(detail::ObjectListBody, size) &&
                      offsetof(List, m_Version) - offsetof(List, m_Items) == offsetof(detail::ObjectListBody, version),
                  "the shared body of lists of references sees these fields");
    builder.Serializable().template Implements<IEnumerable>();
    MANAGED_STATIC_FIELD(s_EmptyArray).Private();
    MANAGED_FIELD(m_Items).Private();
    MANAGED_FIELD(m_Size).Private();
    MANAGED_FIELD(m_Version).Private();
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Insert);
    MANAGED_METHOD(RemoveAt);
    MANAGED_METHOD(Clear);
    if constexpr (detail::kComparable<T>) {
        MANAGED_METHOD(Remove);
        MANAGED_METHOD(IndexOf);
        MANAGED_METHOD(Contains);
    }
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(get_Capacity);
    MANAGED_METHOD(set_Capacity);
    MANAGED_METHOD(get_Item);
    MANAGED_METHOD(set_Item);
    MANAGED_METHOD(ToArray);
    MANAGED_METHOD(AddRange);
    MANAGED_METHOD(Find);
    MANAGED_METHOD(FindIndex);
    MANAGED_METHOD(FindAll);
    MANAGED_METHOD(Exists);
    MANAGED_METHOD(RemoveAll);
    MANAGED_METHOD(Reverse);
    MANAGED_METHOD_OVERLOAD(Sort, void (Self::*)());
    MANAGED_METHOD_OVERLOAD(Sort, void (Self::*)(const Ref<Comparison<T>>&));
    MANAGED_METHOD_OVERLOAD(Sort, void (Self::*)(const Ref<IComparer<T>>&));
    MANAGED_METHOD(GetEnumerator);
}

// The lists nearly every unit names are compiled once, in List.cpp: an unoptimised unit elsewhere
// calls their members and their registration (with the order and test delegates it brings)
// instead of compiling a copy of each.
extern template class List<int32_t>;
extern template class List<float>;
extern template class List<Ref<Object>>;
extern template class List<Ref<String>>;

}  // namespace managed
