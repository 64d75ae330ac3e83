#pragma once
// System.Collections.Generic.List<T>. T is Ref<X> for lists of objects, the value otherwise.
// Layout relied on by the engine: the items array is the second declared field (after the
// shared empty array) and the 32-bit count directly follows it.
// Every change counts up the version: a range-for over the list whose body changes it throws
// InvalidOperationException at its next step instead of reading freed items.
// Contains, IndexOf and Remove compare with ==, so a value type needs one only when they are used.
#include <concepts>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Registration.h"

namespace managed {

namespace detail {
[[noreturn]] void ThrowCollectionModified();

template <class T>
constexpr bool kComparable = IsRef<T>::value || requires(const T& a, const T& b) { { a == b } -> std::convertible_to<bool>; };
}  // namespace detail

template <class T>
class List final : public Object {
public:
    using Self = List;
    using Super = Object;
    static constexpr bool kManagedGenericArguments = true;
    static Class* StaticClass() {
        static ClassSlot s_Slot;
        return s_Slot.Get<List>(kCorlibImageName, "System.Collections.Generic", "List`1", TypeCode::GenericInstance, false,
                                __FILE__);
    }
    Class* GetClass() const override { return StaticClass(); }
    static void RegisterMembers(ClassBuilder<List>& builder) {
        static_assert(offsetof(List, m_Size) == offsetof(List, m_Items) + sizeof(void*), "the count follows the items");
        builder.Serializable();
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
        MANAGED_METHOD(get_Item);
        MANAGED_METHOD(set_Item);
        MANAGED_METHOD(ToArray);
    }

    List() : m_Items(EmptyArray()) {}

    int32_t get_Count() const { return m_Size; }
    T get_Item(int32_t index) const { CheckIndex(index); return m_Items->Data()[index]; }
    void set_Item(int32_t index, T value) { CheckIndex(index); m_Items->Data()[index] = std::move(value); ++m_Version; }
    T& operator[](int32_t index) { CheckIndex(index); return m_Items->Data()[index]; }

    void Add(T value) { Insert(m_Size, std::move(value)); }
    void Insert(int32_t index, T value) {
        if (index < 0 || index > m_Size) Throw<ArgumentOutOfRangeException>("Index must be within the bounds of the List.");
        if (m_Size == Capacity()) Grow();
        T* items = m_Items->Data();
        for (int32_t i = m_Size; i > index; --i) items[i] = std::move(items[i - 1]);
        items[index] = std::move(value);
        ++m_Size;
        ++m_Version;
    }
    void RemoveAt(int32_t index) {
        CheckIndex(index);
        T* items = m_Items->Data();
        for (int32_t i = index; i + 1 < m_Size; ++i) items[i] = std::move(items[i + 1]);
        items[--m_Size] = T();
        ++m_Version;
    }
    bool Remove(T value) {
        int32_t index = IndexOf(std::move(value));
        if (index < 0) return false;
        RemoveAt(index);
        return true;
    }
    void Clear() {
        for (int32_t i = 0; i < m_Size; ++i) m_Items->Data()[i] = T();
        m_Size = 0;
        ++m_Version;
    }
    int32_t IndexOf(T value) const {
        for (int32_t i = 0; i < m_Size; ++i)
            if (SameValue(m_Items->Data()[i], value)) return i;
        return -1;
    }
    bool Contains(T value) const { return IndexOf(std::move(value)) >= 0; }
    Ref<Array<T>> ToArray() const {
        Ref<Array<T>> copy = Array<T>::New(m_Size);
        for (int32_t i = 0; i < m_Size; ++i) copy->Data()[i] = m_Items->Data()[i];
        return copy;
    }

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
    static Ref<Array<T>> EmptyArray() {
        if (s_EmptyArray.IsNull()) s_EmptyArray = Array<T>::New(0);
        return s_EmptyArray;
    }
    int32_t Capacity() const { return m_Items->GetLength(); }
    void CheckIndex(int32_t index) const {
        if (index < 0 || index >= m_Size) Throw<ArgumentOutOfRangeException>("Index was out of range.");
    }
    void Grow() {
        int32_t capacity = Capacity() == 0 ? 4 : Capacity() * 2;
        Ref<Array<T>> larger = Array<T>::New(capacity);
        for (int32_t i = 0; i < m_Size; ++i) larger->Data()[i] = std::move(m_Items->Data()[i]);
        m_Items = std::move(larger);
    }
    static bool SameValue(const T& a, const T& b) {
        if constexpr (IsRef<T>::value) {
            Object* first = a.GetObject();
            Object* second = b.GetObject();
            if (first == nullptr || second == nullptr) return first == second;
            return first->Equals(second);
        } else {
            return a == b;
        }
    }

    static inline Ref<Array<T>> s_EmptyArray;
    Ref<Array<T>> m_Items;
    int32_t m_Size = 0;
    int32_t m_Version = 0;
};

}  // namespace managed
