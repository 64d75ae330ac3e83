#pragma once
// The wind query of the particle forces and the terrain's trees: the global list
// of wind sources and the wind acting on a box. No component of this system
// blows, so the list stays empty and the wind is zero everywhere.

#include "Runtime/Math/Vector4f.h"

struct AABB;

class WindZone
{
public:
    virtual ~WindZone() = default;
    virtual Vector4f ComputeWindForce(const AABB& bounds) const = 0;
};

// A circular list with a head node; empty when the head points at itself.
class WindZoneList
{
public:
    struct Node
    {
        Node* previous = nullptr;
        Node* next = nullptr;
        WindZone* zone = nullptr;
    };

    WindZoneList() { m_Head.previous = m_Head.next = &m_Head; }
    WindZoneList(const WindZoneList&) = delete;
    WindZoneList& operator=(const WindZoneList&) = delete;
    ~WindZoneList() { Clear(); }

    bool IsEmpty() const { return m_Head.next == &m_Head; }
    int Count() const;
    const Node* First() const { return m_Head.next; }
    const Node* End() const { return &m_Head; }
    void Clear();

private:
    Node m_Head;
};

// The global list, empty from start-up to shutdown.
WindZoneList& GetWindZones();
// The wind on a box summed over the zones; (0, 0, 0, 0) for an empty list.
Vector4f ComputeWindForce(const WindZoneList& list, const AABB& bounds);
