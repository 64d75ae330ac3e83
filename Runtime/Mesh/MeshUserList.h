#pragma once
// The users of a mesh: components that embed a node, link it into the mesh's
// list while they use the mesh, and get the mesh's messages. A node unlinks
// itself when it goes away; a receiver may unlink itself, or others, while
// the list is being told.

#include "Runtime/Core/IntrusiveList.h"

class Object;

class MeshUserNode : public IntrusiveListLink<MeshUserNode>
{
public:
    explicit MeshUserNode(Object* owner = nullptr) : m_Owner(owner) {}

    Object* GetOwner() const { return m_Owner; }

private:
    Object* m_Owner;
};

class MeshUserList : public IntrusiveList<MeshUserNode>
{
public:
    // Calls visit with the owner of each node linked when the walk starts and
    // still linked when its turn comes.
    template <class Visit>
    void ForEachOwner(Visit visit);
};

template <class Visit>
void MeshUserList::ForEachOwner(Visit visit)
{
    // The users to tell wait in a list of their own and move to another once
    // told, so receivers may unlink any node, or link new ones here (those
    // are not told), and the walk stays sound.
    MeshUserList pending, told;
    while (!IsEmpty())
        pending.PushFront(*First());
    while (!pending.IsEmpty())
    {
        MeshUserNode& node = *pending.First();
        told.PushFront(node);
        visit(node.GetOwner());
    }
    while (!told.IsEmpty())
        PushFront(*told.First());
}
