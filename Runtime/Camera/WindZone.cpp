/*
 * Keeps wind sources in a circular list linked through caller-owned nodes and sums their forces
 * over a box. Because the head is itself a node, linking and unlinking need no special case for an
 * empty list or for either end.
 */
#include "Runtime/Camera/WindZone.h"

int WindZoneList::Count() const
{
    int count = 0;
    for (const Node* node = First(); node != End(); node = node->next)
        ++count;
    return count;
}

void WindZoneList::PushBack(Node& node)
{
    node.previous = m_Head.previous;
    node.next = &m_Head;
    m_Head.previous->next = &node;
    m_Head.previous = &node;
}

void WindZoneList::Remove(Node& node)
{
    // A null next marks a node as unlinked, so removing it twice does nothing.
    if (node.next == nullptr)
        return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = nullptr;
}

void WindZoneList::Clear()
{
    while (!IsEmpty())
    {
        Node* node = m_Head.next;
        node->previous->next = node->next;
        node->next->previous = node->previous;
        // Nulling the links lets a later Remove on this node return early.
        node->previous = node->next = nullptr;
    }
}

WindZoneList& GetWindZones()
{
    static WindZoneList zones;
    return zones;
}

Vector4f ComputeWindForce(const WindZoneList& list, const AABB& bounds)
{
    Vector4f force(0.0f, 0.0f, 0.0f, 0.0f);
    for (const WindZoneList::Node* node = list.First(); node != list.End(); node = node->next)
        force = force + node->zone->ComputeWindForce(bounds);
    return force;
}
