#pragma once
// The cycle collector. Reference counting frees most objects at once; what it cannot free are
// cycles. Every object whose count drops to a non-zero value becomes a candidate root; a
// collection runs trial deletion over the registered references reachable from the candidates
// (subtract internal references, keep what is still referenced from outside, free the rest).
//
// A collection must not run while another thread changes references to script-level objects.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace managed {

class Object;

struct CollectionStatistics {
    std::size_t candidates = 0;  // candidate roots examined
    std::size_t freed = 0;       // objects of garbage cycles freed
};

class Collector {
public:
    static CollectionStatistics Collect();
    static std::size_t GetCandidateCount();

    // Runtime internals (Object's release path).
    static void AddCandidate(const Object* object) noexcept;
    static void DestroyBufferedObject(const Object* object) noexcept;

private:
    static void PurgeDestroyedCandidates(std::vector<const Object*>& candidates);
};

}  // namespace managed
