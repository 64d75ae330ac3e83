#pragma once
// The ray casts that cameras and particle systems ask of 3D physics,
// published by the physics module in the module interface slot
// (ModuleInterfaces.h). An empty slot means no physics.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Modules/RaycastSegmentBatch.h"

struct Ray;

struct RaycastServiceHit
{
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID = 0;
    // The collider's attached body, or the collider itself when it has none.
    int32_t bodyInstanceID = 0;
};
static_assert(sizeof(RaycastServiceHit) == 32, "service hits are 32 bytes");

struct RaycastSegmentHit
{
    int32_t segmentIndex = 0;
    RaycastServiceHit hit;
};

class IRaycast
{
public:
    // For each segment the hit nearest its start on a collider that is no
    // trigger, on the layers of the mask (static colliders only when asked);
    // segments shorter than 1e-6 hit nothing. The candidates are the first 256
    // colliders in the box around all segments. Appends one record per segment
    // hit and returns their number. May run on a job thread while the scene
    // does not change.
    virtual size_t CastSegments(const RaycastSegment* segments, size_t count, std::vector<RaycastSegmentHit>& hits,
                                uint32_t layerMask, bool staticOnly) = 0;
    // The closest hit of a ray with a unit direction; main thread.
    virtual bool Raycast(const ::Ray& ray, float distance, uint32_t layerMask, RaycastServiceHit& hit) = 0;

protected:
    // The slot never owns the service.
    ~IRaycast() = default;
};
