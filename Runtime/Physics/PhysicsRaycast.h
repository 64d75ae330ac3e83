#pragma once
// PhysicsRaycast: the physics module's ray casts for other subsystems
// (cameras, particle systems), published as IRaycast by the physics class
// initialisation. Segment batches may come from job threads: the per-shape
// ray tests run under the service's own lock.

#include "Runtime/Core/Semaphore.h"
#include "Runtime/Modules/IRaycast.h"

class PhysicsRaycast final : public IRaycast
{
public:
    // At most this many colliders in the box around a batch are tested.
    static constexpr uint32_t kMaxBatchShapes = 256;

    size_t CastSegments(const RaycastSegment* segments, size_t count, std::vector<RaycastSegmentHit>& hits,
                        uint32_t layerMask, bool staticOnly) override;
    bool Raycast(const ::Ray& ray, float distance, uint32_t layerMask, RaycastServiceHit& hit) override;

private:
    Semaphore m_Lock;
};
