#pragma once
// The cycle collector. Reference counting frees most objects at once; what it cannot free are
// cycles. Every object whose count drops to a non-zero value becomes a candidate root; a
// collection runs trial deletion over the registered references reachable from the candidates
// (subtract internal references, keep what is still referenced from outside, free the rest).
//
// A collection runs at a safe point (SafePoint.h): no other thread may change references to
// script-level objects meanwhile, apart from the loading thread, which waits outside its reads.
// Objects held from anywhere the registered references do not show (C++ locals, coroutine
// frames, captured lambdas) keep a count the trial deletion cannot take away, so they stay.
// After the collection the pending finalizers run (Finalizer.h).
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
    // Main thread. Inside an object read of its own thread it does nothing (returns zeros).
    static CollectionStatistics Collect();
    static std::size_t GetCandidateCount();

    // Runtime internals (Object's release path).
    static void AddCandidate(const Object* object) noexcept;
    static void DestroyBufferedObject(const Object* object) noexcept;

private:
    static CollectionStatistics CollectAtSafePoint();
    static void PurgeDestroyedCandidates(std::vector<const Object*>& candidates);
};

}  // namespace managed
