#pragma once
// The crowd's records: one agent slot, the parameters an agent component hands in, one obstacle
// slot, an off-mesh link traversal and a pending destination request. Plain data: the crowd keeps
// them in arrays that grow by reallocation.

#include <cstdint>

#include "Runtime/Navigation/Crowd/dtAgentBoundary.h"
#include "Runtime/Navigation/Crowd/dtAgentCorridor.h"
#include "Runtime/Navigation/TileLibrary/NavStatus.h"

// Agent update flags.
inline constexpr uint8_t kAgentAvoid = 1;
inline constexpr uint8_t kAgentAutoTraverseLinks = 2;
inline constexpr uint8_t kAgentAutoBraking = 4;

enum dtAgentState : uint8_t
{
    kAgentIdle = 0,
    kAgentWalking = 1,
    kAgentOnLink = 2,
    kAgentWaitingForLink = 3,
};

inline constexpr int kAgentMaxNeighbours = 8;
inline constexpr int kAgentMaxCorners = 4;
// The corners the sensing of an update collects (the follow-up collects kAgentMaxCorners).
inline constexpr int kAgentSteeringCorners = 3;
inline constexpr int kAgentCorridorCapacity = 256;
inline constexpr int kAvoidanceSlotCount = 5;

struct dtSimAgentParams
{
    float radius = 0.5f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    // A larger value is more important.
    int32_t priority = 49;
    uint8_t updateFlags = 0;
    // 0 .. 4; larger values are taken as 4.
    uint8_t avoidanceType = 0;
    int32_t walkableMask = -1;
};

struct dtAgentNeighbour
{
    // A neighbour-grid id: below the active agent count an agent's place in the active list, else
    // the active agent count plus an obstacle's place in the active obstacle list.
    int32_t id;
    float time;
};

struct dtSimAgent
{
    dtAgentCorridor corridor;
    dtAgentBoundary boundary;
    float radius;
    float height;
    float maxAcceleration;
    float maxSpeed;
    int32_t priority;
    uint8_t updateFlags;
    uint8_t avoidanceType;
    int32_t walkableMask;
    dtAgentNeighbour neighbours[kAgentMaxNeighbours];
    // In a free slot, the index of the next free slot.
    int32_t neighbourCount;
    dtPolyRef cornerRefs[kAgentMaxCorners];
    float cornerPoints[kAgentMaxCorners * 3];
    uint8_t cornerFlags[kAgentMaxCorners];
    int32_t cornerCount;
    // The steering corners the follow-up's pull also found, for the corridor of the stamp: the next
    // sensing takes them while the corridor and mesh stay as they were.
    dtPulledCorners steeringCorners;
    dtCorridorStamp steeringStamp;
    float position[3];
    float collisionDisplacement[3];
    float desiredVelocity[3];
    float velocity[3];
    float avoidanceVelocity[3];
    // During an update the position before integration, afterwards (position - that) / dt.
    float measuredVelocity[3];
    // -1 = not computed; +infinity while on a link.
    float remainingDistance;
    float shortcutTimer;
    float desiredSpeed;
    uint8_t state;
    uint8_t active;
    uint8_t stopped;
    uint8_t braking;
    uint8_t hasRequest;
    // An arrival snap of the steering phase, applied after the phase in list order.
    uint8_t snapPending;
};

struct dtSimObstacle
{
    float position[3];
    float velocity[3];
    float radius;
    float height;
};

struct dtLinkTraversal
{
    // Where the agent stood when it took the link.
    float start[3];
    float entry[3];
    float exit[3];
    // 0 = no traversal.
    dtPolyRef connection;
    // Distance travelled along the lead-in and the link.
    float progress;
    // x-z distance from entry to exit.
    float length;
};

enum dtMoveRequestState : uint8_t
{
    kRequestFailed = 0,
    kRequestValid = 1,
    kRequestPending = 2,
    kRequestQueued = 3,
    kRequestRetarget = 4,
};

inline constexpr int kMoveRequestTrailCapacity = 32;

struct dtMoveRequest
{
    uint8_t state;
    int32_t agent;
    dtPolyRef targetRef;
    float targetPosition[3];
    // In the path request queue; 0 = none.
    uint32_t queueHandle;
    // 0 = no retarget waiting.
    dtPolyRef retargetRef;
    float retargetPosition[3];
    // The target's polygons as it moved while the search ran.
    dtPolyRef trail[kMoveRequestTrailCapacity];
    int32_t trailCount;
};
