#pragma once
// System.Collections.Generic.Queue<T> (first in, first out) and Stack<T> (last in, first out).
// Taking from an empty one throws InvalidOperationException.
#include <deque>
#include <vector>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Collections/Elements.h"
#include "Platform/Managed/IEnumerable.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"

namespace managed {

template <class T>
class Queue final : public Object, public IEnumerable {
    MANAGED_GENERIC_CLASS(Queue, Object, kCorlibImageName, "System.Collections.Generic", "Queue`1")
public:
    int32_t get_Count() const { return static_cast<int32_t>(m_Items.size()); }
    void Enqueue(T item) {
        m_Items.push_back(std::move(item));
        ++m_Version;
    }
    T Dequeue() {
        if (m_Items.empty()) detail::ThrowEmpty("Queue empty.");
        T item = std::move(m_Items.front());
        m_Items.pop_front();
        ++m_Version;
        return item;
    }
    T Peek() const {
        if (m_Items.empty()) detail::ThrowEmpty("Queue empty.");
        return m_Items.front();
    }
    bool Contains(T item) const { return detail::ContainsElement(m_Items, item); }
    void Clear() {
        m_Items.clear();
        ++m_Version;
    }
    Ref<Array<T>> ToArray() const {
        Ref<Array<T>> array = Array<T>::New(get_Count());
        std::copy(m_Items.begin(), m_Items.end(), array->Data());
        return array;
    }
    // The walk holds the collection through its parameter, so it stays alive while walked.
    IEnumerator GetEnumerator() override { return Walk(Ref<Queue>(this)); }

private:
    static IEnumerator Walk(Ref<Queue> self) {
        int32_t version = self->m_Version;
        for (std::size_t i = 0; i < self->m_Items.size(); ++i) {
            if (version != self->m_Version) detail::ThrowCollectionModified();
            Ref<Object> item = detail::BoxElement(self->m_Items[i]);  // not a temporary across the yield
            co_yield std::move(item);
        }
        if (version != self->m_Version) detail::ThrowCollectionModified();
    }

public:
    auto begin() const { return m_Items.begin(); }
    auto end() const { return m_Items.end(); }

    void VisitReferences(ReferenceVisitor visit, void* context) const override {
        Object::VisitReferences(visit, context);
        detail::VisitElements(m_Items, visit, context);
    }

private:
    std::deque<T> m_Items;  // reported through VisitReferences
    int32_t m_Version = 0;
};

template <class T>
MANAGED_REGISTER_GENERIC(Queue<T>)
{
    builder.Serializable().template Implements<IEnumerable>();
    if constexpr (detail::kMayHoldReferences<T>) builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(m_Items);
    MANAGED_FIELD(m_Version).Private();
    MANAGED_METHOD(Enqueue);
    MANAGED_METHOD(Dequeue);
    MANAGED_METHOD(Peek);
    if constexpr (detail::kComparable<T>) MANAGED_METHOD(Contains);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(ToArray);
    MANAGED_METHOD(GetEnumerator);
}

template <class T>
class Stack final : public Object, public IEnumerable {
    MANAGED_GENERIC_CLASS(Stack, Object, kCorlibImageName, "System.Collections.Generic", "Stack`1")
public:
    int32_t get_Count() const { return static_cast<int32_t>(m_Items.size()); }
    void Push(T item) {
        m_Items.push_back(std::move(item));
        ++m_Version;
    }
    T Pop() {
        if (m_Items.empty()) detail::ThrowEmpty("Stack empty.");
        T item = std::move(m_Items.back());
        m_Items.pop_back();
        ++m_Version;
        return item;
    }
    T Peek() const {
        if (m_Items.empty()) detail::ThrowEmpty("Stack empty.");
        return m_Items.back();
    }
    bool Contains(T item) const { return detail::ContainsElement(m_Items, item); }
    void Clear() {
        m_Items.clear();
        ++m_Version;
    }
    // The top first, as the stack enumerates.
    Ref<Array<T>> ToArray() const {
        Ref<Array<T>> array = Array<T>::New(get_Count());
        std::copy(m_Items.rbegin(), m_Items.rend(), array->Data());
        return array;
    }
    // The walk holds the collection through its parameter, so it stays alive while walked.
    IEnumerator GetEnumerator() override { return Walk(Ref<Stack>(this)); }

private:
    static IEnumerator Walk(Ref<Stack> self) {
        int32_t version = self->m_Version;
        for (std::size_t i = self->m_Items.size(); i-- > 0;) {
            if (version != self->m_Version) detail::ThrowCollectionModified();
            Ref<Object> item = detail::BoxElement(self->m_Items[i]);  // not a temporary across the yield
            co_yield std::move(item);
        }
        if (version != self->m_Version) detail::ThrowCollectionModified();
    }

public:
    auto begin() const { return m_Items.rbegin(); }
    auto end() const { return m_Items.rend(); }

    void VisitReferences(ReferenceVisitor visit, void* context) const override {
        Object::VisitReferences(visit, context);
        detail::VisitElements(m_Items, visit, context);
    }

private:
    std::vector<T> m_Items;  // reported through VisitReferences
    int32_t m_Version = 0;
};

template <class T>
MANAGED_REGISTER_GENERIC(Stack<T>)
{
    builder.Serializable().template Implements<IEnumerable>();
    if constexpr (detail::kMayHoldReferences<T>) builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(m_Items);
    MANAGED_FIELD(m_Version).Private();
    MANAGED_METHOD(Push);
    MANAGED_METHOD(Pop);
    MANAGED_METHOD(Peek);
    if constexpr (detail::kComparable<T>) MANAGED_METHOD(Contains);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(ToArray);
    MANAGED_METHOD(GetEnumerator);
}

}  // namespace managed
