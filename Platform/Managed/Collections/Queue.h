/*
 * Puts the two ways of taking items on top of ItemSequence, which holds the items and the version.
 * Both collections append at the back; Queue takes from the front, which a deque does cheaply, and
 * Stack takes from the back, where a vector is enough. Adding, taking and clearing move the
 * version on, so a GetEnumerator walk throws at its next step, while Peek and ToArray leave it as
 * it was.
 */
#pragma once
// System.Collections.Generic.Queue<T> (first in, first out) and Stack<T> (last in, first out).
// Taking from an empty one throws InvalidOperationException.
#include <deque>
#include <vector>

#include "Platform/Managed/Collections/ItemSequence.h"
#include "Platform/Managed/Registration.h"

namespace managed {

template <class T>
class Queue final : public detail::ItemSequence<std::deque<T>> {
    MANAGED_GENERIC_CLASS(Queue, Object, kCorlibImageName, "System.Collections.Generic", "Queue`1")
public:
    void Enqueue(T item) { this->Append(std::move(item)); }
    T Dequeue() {
        this->CheckNotEmpty("Queue empty.");
        // Moved out before the pop destroys the slot. The base depends on T, so its members are
        // reached through this->.
        T item = std::move(this->m_Items.front());
        this->m_Items.pop_front();
        ++this->m_Version;
        return item;
    }
    T Peek() const {
        this->CheckNotEmpty("Queue empty.");
        return this->m_Items.front();
    }
    Ref<Array<T>> ToArray() const { return this->ItemsToArray(false); }
    IEnumerator GetEnumerator() override { return Queue::Walk(Ref<Queue>(this), false); }

    // These are the deque's own iterators and do not look at m_Version, so the queue must not
    // change during a C++ range-for.
    auto begin() const { return this->m_Items.begin(); }
    auto end() const { return this->m_Items.end(); }
};

// Lists the shared members as the stack does: each collection registers them as its own.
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
    // Contains compares items through SameElement, so it is registered only for a T that can be
    // compared.
    if constexpr (detail::kComparable<T>) MANAGED_METHOD(Contains);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(ToArray);
    MANAGED_METHOD(GetEnumerator);
}

template <class T>
class Stack final : public detail::ItemSequence<std::vector<T>> {
    MANAGED_GENERIC_CLASS(Stack, Object, kCorlibImageName, "System.Collections.Generic", "Stack`1")
public:
    void Push(T item) { this->Append(std::move(item)); }
    T Pop() {
        this->CheckNotEmpty("Stack empty.");
        T item = std::move(this->m_Items.back());
        this->m_Items.pop_back();
        ++this->m_Version;
        return item;
    }
    T Peek() const {
        this->CheckNotEmpty("Stack empty.");
        return this->m_Items.back();
    }
    // The top first, as the stack enumerates.
    Ref<Array<T>> ToArray() const { return this->ItemsToArray(true); }
    // Walks from the back: with three items the indexes are 2, 1, 0, the order in which Pop would
    // return them.
    IEnumerator GetEnumerator() override { return Stack::Walk(Ref<Stack>(this), true); }

    // Reverse iterators give C++ loops the same top-first order as GetEnumerator, but without its
    // version check.
    auto begin() const { return this->m_Items.rbegin(); }
    auto end() const { return this->m_Items.rend(); }
};

// Lists the shared members as the queue does: each collection registers them as its own.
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
