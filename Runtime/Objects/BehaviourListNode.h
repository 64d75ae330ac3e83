#pragma once
// A behaviour's link in one behaviour-manager list: circular, doubly linked,
// with a sentinel head. A node is in at most one list at a time; its pointers
// are null while it is in none.

class Behaviour;

struct BehaviourListNode
{
    BehaviourListNode* previous = nullptr;
    BehaviourListNode* next = nullptr;
    Behaviour* owner = nullptr;

    explicit BehaviourListNode(Behaviour* nodeOwner = nullptr) : owner(nodeOwner) {}
    BehaviourListNode(const BehaviourListNode&) = delete;
    BehaviourListNode& operator=(const BehaviourListNode&) = delete;
    ~BehaviourListNode() { RemoveFromList(); }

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
struct BehaviourList
{
    BehaviourListNode head;

    BehaviourList() { head.previous = head.next = &head; }
    BehaviourList(const BehaviourList&) = delete;
    BehaviourList& operator=(const BehaviourList&) = delete;
    ~BehaviourList() { Clear(); }

    bool IsEmpty() const { return head.next == &head; }
    BehaviourListNode* First() const { return head.next; }

    void PushBack(BehaviourListNode& node)
    {
        node.RemoveFromList();
        node.previous = head.previous;
        node.next = &head;
        head.previous->next = &node;
        head.previous = &node;
    }

    // Moves every node of other, in order, to the end of this list.
    void Splice(BehaviourList& other)
    {
        if (other.IsEmpty())
            return;
        BehaviourListNode* first = other.head.next;
        BehaviourListNode* last = other.head.previous;
        other.head.previous = other.head.next = &other.head;
        first->previous = head.previous;
        last->next = &head;
        head.previous->next = first;
        head.previous = last;
    }

    // Swaps the contents of two lists.
    void Swap(BehaviourList& other)
    {
        BehaviourList temporary;
        temporary.Splice(*this);
        Splice(other);
        other.Splice(temporary);
    }

    // Unlinks every node (clearing its pointers).
    void Clear()
    {
        while (!IsEmpty())
            head.next->RemoveFromList();
    }
};
