#pragma once
// The intrusive lists in which the 2D physics manager keeps its bodies: a
// circular doubly linked list with a sentinel head, walked in insertion
// order. A node is in at most one list; its links are null while in none.

class Rigidbody2D;

struct Rigidbody2DListNode
{
    Rigidbody2DListNode* previous = nullptr;
    Rigidbody2DListNode* next = nullptr;
    Rigidbody2D* owner = nullptr;

    explicit Rigidbody2DListNode(Rigidbody2D* nodeOwner = nullptr) : owner(nodeOwner) {}
    Rigidbody2DListNode(const Rigidbody2DListNode&) = delete;
    Rigidbody2DListNode& operator=(const Rigidbody2DListNode&) = delete;
    ~Rigidbody2DListNode() { RemoveFromList(); }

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

struct Rigidbody2DList
{
    Rigidbody2DListNode head;

    Rigidbody2DList() { head.previous = head.next = &head; }
    Rigidbody2DList(const Rigidbody2DList&) = delete;
    Rigidbody2DList& operator=(const Rigidbody2DList&) = delete;
    ~Rigidbody2DList() { Clear(); }

    bool IsEmpty() const { return head.next == &head; }
    Rigidbody2DListNode* First() const { return head.next; }
    const Rigidbody2DListNode* End() const { return &head; }

    void PushBack(Rigidbody2DListNode& node)
    {
        node.RemoveFromList();
        node.previous = head.previous;
        node.next = &head;
        head.previous->next = &node;
        head.previous = &node;
    }

    void Clear()
    {
        while (!IsEmpty())
            head.next->RemoveFromList();
    }
};
