#pragma once
// A circular doubly linked list with a sentinel head whose links live in the
// objects it holds, walked in insertion order. A node type derives from
// IntrusiveListLink<Node> and adds what it carries (its owner, say). A node is
// in at most one list at a time; its links are null while it is in none, and it
// unlinks itself when destroyed.

template <class Node>
struct IntrusiveListLink
{
    Node* previous = nullptr;
    Node* next = nullptr;

    IntrusiveListLink() = default;
    IntrusiveListLink(const IntrusiveListLink&) = delete;
    IntrusiveListLink& operator=(const IntrusiveListLink&) = delete;
    ~IntrusiveListLink() { RemoveFromList(); }

    bool IsInList() const { return next != nullptr; }

    void RemoveFromList()
    {
        if (!IsInList())
            return;
        previous->next = next;
        next->previous = previous;
        previous = next = nullptr;
    }
};

// The sentinel of a list; empty when it points at itself.
template <class Node>
struct IntrusiveList
{
    Node head;

    IntrusiveList() { head.previous = head.next = &head; }
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;
    ~IntrusiveList() { Clear(); }

    bool IsEmpty() const { return head.next == &head; }
    Node* First() const { return head.next; }
    const Node* End() const { return &head; }

    void PushFront(Node& node)
    {
        node.RemoveFromList();
        node.previous = &head;
        node.next = head.next;
        head.next->previous = &node;
        head.next = &node;
    }

    void PushBack(Node& node)
    {
        node.RemoveFromList();
        node.previous = head.previous;
        node.next = &head;
        head.previous->next = &node;
        head.previous = &node;
    }

    // Moves every node of other, in order, to the end of this list.
    void Splice(IntrusiveList& other)
    {
        if (other.IsEmpty())
            return;
        Node* first = other.head.next;
        Node* last = other.head.previous;
        other.head.previous = other.head.next = &other.head;
        first->previous = head.previous;
        last->next = &head;
        head.previous->next = first;
        head.previous = last;
    }

    // Swaps the contents of two lists.
    void Swap(IntrusiveList& other)
    {
        IntrusiveList temporary;
        temporary.Splice(*this);
        Splice(other);
        other.Splice(temporary);
    }

    // Unlinks every node (clearing its links).
    void Clear()
    {
        while (!IsEmpty())
            head.next->RemoveFromList();
    }
};
