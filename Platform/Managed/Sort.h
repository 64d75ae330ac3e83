#pragma once
// The sort behind List.Sort and Array.Sort: an introspective sort (quicksort with a median of
// three, insertion sort for short runs, heapsort past a depth limit). Like the platform's it is
// not stable, and like it it is deterministic: the same input and comparison give the same order.
// A comparison that throws ends the sort with InvalidOperationException around what it threw;
// an inconsistent one cannot take the sort outside the range.
//
// DefaultCompare is the order of Comparer<T>.Default and of List.Sort() without a comparison:
// numbers by value (NaN first), enums by their numbers, strings by the installed string order
// (the text library installs culture-aware comparison; ordinal until then), objects and values
// with a CompareTo member by it; null before everything. Other types throw ArgumentException.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "Platform/Managed/Exception.h"

namespace managed {

using StringOrder = int32_t (*)(const String* a, const String* b);
// Installed by the text library at start-up.
void SetStringOrder(StringOrder order);

namespace detail {
[[noreturn]] void ThrowComparisonFailed(const Ref<Exception>& inner);
[[noreturn]] void ThrowNotComparable();
int32_t CompareStrings(const String* a, const String* b);

template <class T>
int32_t DefaultCompare(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
        return (a > b) - (a < b);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return (a > b) - (a < b);
    } else if constexpr (IsRef<T>::value) {
        if (a.IsNull() || b.IsNull()) return a.IsNull() ? (b.IsNull() ? 0 : -1) : 1;
        if constexpr (std::is_same_v<T, Ref<String>>) return CompareStrings(a.Get(), b.Get());
        else if constexpr (requires { a->CompareTo(b); }) return a->CompareTo(b);
        else if (a.Get() == b.Get()) return 0;
        else ThrowNotComparable();
    } else if constexpr (requires { a.CompareTo(b); }) {
        return a.CompareTo(b);
    } else if constexpr (requires { a < b; }) {
        return (b < a) - (a < b);
    } else {
        ThrowNotComparable();  // a value type without an order, as the platform finds out when sorting
    }
}

template <class T, class Compare>
class IntroSorter {
public:
    IntroSorter(T* items, Compare& compare) : m_Items(items), m_Compare(compare) {}

    void Sort(int32_t count) {
        if (count < 2) return;
        int32_t depth = 0;
        for (int32_t n = count; n > 0; n >>= 1) ++depth;
        Run(0, count - 1, 2 * depth);
    }

private:
    int32_t Cmp(const T& a, const T& b) { return m_Compare(a, b); }

    void SwapIfGreater(int32_t a, int32_t b) {
        if (a != b && Cmp(m_Items[a], m_Items[b]) > 0) std::swap(m_Items[a], m_Items[b]);
    }

    void Run(int32_t lo, int32_t hi, int32_t depthLimit) {
        while (hi > lo) {
            int32_t size = hi - lo + 1;
            if (size <= 16) {
                if (size == 2) { SwapIfGreater(lo, hi); return; }
                if (size == 3) { SwapIfGreater(lo, hi - 1); SwapIfGreater(lo, hi); SwapIfGreater(hi - 1, hi); return; }
                InsertionSort(lo, hi);
                return;
            }
            if (depthLimit == 0) { HeapSort(lo, hi); return; }
            --depthLimit;
            int32_t pivot = Partition(lo, hi);
            Run(pivot + 1, hi, depthLimit);
            hi = pivot - 1;
        }
    }

    int32_t Partition(int32_t lo, int32_t hi) {
        int32_t middle = lo + (hi - lo) / 2;
        SwapIfGreater(lo, middle);
        SwapIfGreater(lo, hi);
        SwapIfGreater(middle, hi);
        T pivot = m_Items[middle];
        std::swap(m_Items[middle], m_Items[hi - 1]);
        int32_t left = lo, right = hi - 1;
        while (left < right) {
            while (left < hi - 1 && Cmp(m_Items[++left], pivot) < 0) {}
            while (right > lo && Cmp(pivot, m_Items[--right]) < 0) {}
            if (left >= right) break;
            std::swap(m_Items[left], m_Items[right]);
        }
        if (left != hi - 1) std::swap(m_Items[left], m_Items[hi - 1]);
        return left;
    }

    void InsertionSort(int32_t lo, int32_t hi) {
        for (int32_t i = lo; i < hi; ++i) {
            int32_t j = i;
            T item = m_Items[i + 1];
            while (j >= lo && Cmp(item, m_Items[j]) < 0) {
                m_Items[j + 1] = std::move(m_Items[j]);
                --j;
            }
            m_Items[j + 1] = std::move(item);
        }
    }

    void HeapSort(int32_t lo, int32_t hi) {
        int32_t n = hi - lo + 1;
        for (int32_t i = n / 2; i >= 1; --i) SiftDown(i, n, lo);
        for (int32_t i = n; i > 1; --i) {
            std::swap(m_Items[lo], m_Items[lo + i - 1]);
            SiftDown(1, i - 1, lo);
        }
    }

    void SiftDown(int32_t i, int32_t n, int32_t lo) {
        T item = m_Items[lo + i - 1];
        while (i <= n / 2) {
            int32_t child = 2 * i;
            if (child < n && Cmp(m_Items[lo + child - 1], m_Items[lo + child]) < 0) ++child;
            if (!(Cmp(item, m_Items[lo + child - 1]) < 0)) break;
            m_Items[lo + i - 1] = std::move(m_Items[lo + child - 1]);
            i = child;
        }
        m_Items[lo + i - 1] = std::move(item);
    }

    T* m_Items;
    Compare& m_Compare;
};
}  // namespace detail

// Sorts items[0 .. count) by `compare` (a callable giving <0, 0 or >0).
template <class T, class Compare>
void IntroSort(T* items, int32_t count, Compare compare) {
    try {
        detail::IntroSorter<T, Compare>(items, compare).Sort(count);
    } catch (const ManagedException& thrown) {
        detail::ThrowComparisonFailed(thrown.GetException());
    }
}

}  // namespace managed
