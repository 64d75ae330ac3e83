#pragma once
// The wind query of the particle forces and the terrain's trees: the global list
// of wind sources and the wind acting on a box. No component of this system
// blows, so the list stays empty and the wind is zero everywhere.

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector4f.h"

struct AABB;

// What the particle forces read of a wind source: its transform, mode (0 directional,
// 1 spherical), reach and strength with its pulse.
struct WindZoneSettings
{
    Matrix4x4f localToWorld;
    int mode = 0;
    float radius = 0.0f;
    float main = 0.0f;
    float pulseMagnitude = 0.0f;
    float pulseFrequency = 0.0f;
};

class WindZone
{
public:
    virtual ~WindZone() = default;
    virtual Vector4f ComputeWindForce(const AABB& bounds) const = 0;
    virtual WindZoneSettings GetSettings() const = 0;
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
    // Links `node` (not in a list) at the end.
    void PushBack(Node& node);
    void Remove(Node& node);
    void Clear();

private:
    Node m_Head;
};

// The global list, empty from start-up to shutdown.
WindZoneList& GetWindZones();
// The wind on a box summed over the zones; (0, 0, 0, 0) for an empty list.
Vector4f ComputeWindForce(const WindZoneList& list, const AABB& bounds);
