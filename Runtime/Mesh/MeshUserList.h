#pragma once
// The users of a mesh: components that embed a node, link it into the mesh's
// list while they use the mesh, and get the mesh's messages. A node unlinks
// itself when it goes away; a receiver may unlink itself, or others, while
// the list is being told.

class Object;

class MeshUserNode
{
public:
    explicit MeshUserNode(Object* owner) : m_Owner(owner) {}
    ~MeshUserNode() { Unlink(); }
    MeshUserNode(const MeshUserNode&) = delete;
    MeshUserNode& operator=(const MeshUserNode&) = delete;

    Object* GetOwner() const { return m_Owner; }
    bool IsLinked() const { return m_Next != nullptr; }
    void Unlink();

private:
    friend class MeshUserList;
    Object* m_Owner;
    MeshUserNode* m_Previous = nullptr;
    MeshUserNode* m_Next = nullptr;
};

class MeshUserList
{
public:
    MeshUserList() : m_Head(nullptr) { m_Head.m_Previous = m_Head.m_Next = &m_Head; }
    ~MeshUserList() { Clear(); }
    MeshUserList(const MeshUserList&) = delete;
    MeshUserList& operator=(const MeshUserList&) = delete;

    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    // Unlinks the node from any list first.
    void PushFront(MeshUserNode& node);
    void Clear();
    // Calls visit with the owner of each node linked when the walk starts and
    // still linked when its turn comes.
    template <class Visit>
    void ForEachOwner(Visit visit);

private:
    MeshUserNode m_Head;
};

inline void MeshUserNode::Unlink()
{
    if (m_Next == nullptr)
        return;
    m_Previous->m_Next = m_Next;
    m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
}

inline void MeshUserList::PushFront(MeshUserNode& node)
{
    node.Unlink();
    node.m_Previous = &m_Head;
    node.m_Next = m_Head.m_Next;
    m_Head.m_Next->m_Previous = &node;
    m_Head.m_Next = &node;
}

inline void MeshUserList::Clear()
{
    while (!IsEmpty())
        m_Head.m_Next->Unlink();
}

template <class Visit>
void MeshUserList::ForEachOwner(Visit visit)
{
    // The users to tell wait in a list of their own and move to another once
    // told, so receivers may unlink any node, or link new ones here (those
    // are not told), and the walk stays sound.
    MeshUserList pending, told;
    while (!IsEmpty())
        pending.PushFront(*m_Head.m_Next);
    while (!pending.IsEmpty())
    {
        MeshUserNode& node = *pending.m_Head.m_Next;
        told.PushFront(node);
        visit(node.GetOwner());
    }
    while (!told.IsEmpty())
        PushFront(*told.m_Head.m_Next);
}
