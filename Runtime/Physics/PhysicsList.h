#pragma once
// A small intrusive doubly linked list with a sentinel head: the depth lists
// and the interpolated-body list of the physics manager. A link is in at most
// one list; its pointers are null while it is in none.

struct PhysicsListLink
{
    PhysicsListLink* previous = nullptr;
    PhysicsListLink* next = nullptr;

    PhysicsListLink() = default;
    PhysicsListLink(const PhysicsListLink&) = delete;
    PhysicsListLink& operator=(const PhysicsListLink&) = delete;
    ~PhysicsListLink() { RemoveFromList(); }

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

struct PhysicsList
{
    PhysicsListLink head;

    PhysicsList() { head.previous = head.next = &head; }
    PhysicsList(const PhysicsList&) = delete;
    PhysicsList& operator=(const PhysicsList&) = delete;
    ~PhysicsList() { Clear(); }

    bool IsEmpty() const { return head.next == &head; }
    PhysicsListLink* First() const { return head.next; }
    const PhysicsListLink* End() const { return &head; }

    void PushFront(PhysicsListLink& link)
    {
        link.RemoveFromList();
        link.previous = &head;
        link.next = head.next;
        head.next->previous = &link;
        head.next = &link;
    }

    void PushBack(PhysicsListLink& link)
    {
        link.RemoveFromList();
        link.previous = head.previous;
        link.next = &head;
        head.previous->next = &link;
        head.previous = &link;
    }

    void Clear()
    {
        while (!IsEmpty())
            head.next->RemoveFromList();
    }
};
