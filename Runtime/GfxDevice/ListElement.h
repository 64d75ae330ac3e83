#pragma once
// An intrusive link for objects kept in a circular list with a head element
// (the device's vertex buffer registry). An element is in at most one list.

class ListElement
{
public:
    ListElement() = default;
    // Unlinks itself, so a destroyed element never stays reachable.
    ~ListElement() { RemoveFromList(); }
    ListElement(const ListElement&) = delete;
    ListElement& operator=(const ListElement&) = delete;

    bool IsInList() const { return m_Next != nullptr; }
    // Clears both links afterwards; nothing when not linked.
    void RemoveFromList();
    // Unlinks from any list first. this must not be the head.
    void InsertAfter(ListElement& position);

    ListElement* GetNext() const { return m_Next; }
    ListElement* GetPrevious() const { return m_Previous; }

    // Makes this element the head of an empty circular list.
    void MakeEmptyHead()
    {
        m_Next = this;
        m_Previous = this;
    }

private:
    ListElement* m_Next = nullptr;
    ListElement* m_Previous = nullptr;
};
