#include "Platform/Managed/Collector.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "Platform/Managed/Finalizer.h"
#include "Platform/Managed/Object.h"
#include "Platform/Managed/ObjectAccess.h"
#include "Platform/Managed/SafePoint.h"
#include "Platform/Managed/WeakRef.h"

namespace managed {

namespace {
enum Color : uint32_t { kBlack = 0, kGray = 1, kWhite = 2 };

// Counts of garbage objects while their destructors run: high enough that releases among them
// never reach zero, so each is destroyed exactly once, by the collector.
constexpr uint32_t kCollectingCount = 0x40000000u;
constexpr std::size_t kMinimumPurgeThreshold = 4096;

struct CandidateList {
    std::mutex mutex;
    std::vector<const Object*> objects;
    std::size_t purgeThreshold = kMinimumPurgeThreshold;
};

CandidateList& Candidates() {
    static CandidateList* list = new CandidateList();  // lives to the end of the process
    return *list;
}

Color ColorOf(const Object* object) {
    return static_cast<Color>(ObjectAccess::Flags(object).load(std::memory_order_relaxed) & kObjectColorMask);
}

void SetColor(const Object* object, Color color) {
    auto& flags = ObjectAccess::Flags(object);
    flags.store((flags.load(std::memory_order_relaxed) & ~kObjectColorMask) | color, std::memory_order_relaxed);
}

bool IsDestroyed(const Object* memory) {
    return (ObjectAccess::FlagsAt(memory).load(std::memory_order_acquire) & kObjectDestroyed) != 0;
}

using Stack = std::vector<Object*>;

// Trial deletion: take away the counts that references inside the subgraph contribute.
void MarkGray(Object* root, Stack& stack) {
    if (ColorOf(root) == kGray) return;
    SetColor(root, kGray);
    stack.push_back(root);
    while (!stack.empty()) {
        Object* object = stack.back();
        stack.pop_back();
        object->VisitReferences(
            [](Object** slot, void* context) {
                Object* child = *slot;
                ObjectAccess::Count(child).fetch_sub(1, std::memory_order_relaxed);
                if (ColorOf(child) != kGray) {
                    SetColor(child, kGray);
                    static_cast<Stack*>(context)->push_back(child);
                }
            },
            &stack);
    }
}

// Whatever is still referenced from outside is live, and so is all it references: restore it.
void ScanBlack(Object* root, Stack& stack) {
    SetColor(root, kBlack);
    stack.push_back(root);
    while (!stack.empty()) {
        Object* object = stack.back();
        stack.pop_back();
        object->VisitReferences(
            [](Object** slot, void* context) {
                Object* child = *slot;
                ObjectAccess::Count(child).fetch_add(1, std::memory_order_relaxed);
                if (ColorOf(child) != kBlack) {
                    SetColor(child, kBlack);
                    static_cast<Stack*>(context)->push_back(child);
                }
            },
            &stack);
    }
}

void Scan(Object* root, Stack& stack, Stack& blackStack) {
    stack.push_back(root);
    while (!stack.empty()) {
        Object* object = stack.back();
        stack.pop_back();
        if (ColorOf(object) != kGray) continue;
        if (ObjectAccess::Count(object).load(std::memory_order_relaxed) > 0) {
            ScanBlack(object, blackStack);
        } else {
            SetColor(object, kWhite);
            object->VisitReferences([](Object** slot, void* context) { static_cast<Stack*>(context)->push_back(*slot); },
                                    &stack);
        }
    }
}

void CollectWhite(Object* root, Stack& stack, std::vector<Object*>& garbage) {
    stack.push_back(root);
    while (!stack.empty()) {
        Object* object = stack.back();
        stack.pop_back();
        uint32_t flags = ObjectAccess::Flags(object).load(std::memory_order_relaxed);
        if ((flags & kObjectColorMask) != kWhite || (flags & kObjectBuffered)) continue;
        SetColor(object, kBlack);
        garbage.push_back(object);
        object->VisitReferences([](Object** slot, void* context) { static_cast<Stack*>(context)->push_back(*slot); },
                                &stack);
    }
}

// Garbage objects whose finalizer has not run yet come back to life until it has, and so does
// everything they reach (their finalizers may use it): their references count again, and the
// finalizer queue holds each finalizable one. What is left is freed now.
std::vector<Object*> KeepForFinalizers(const std::vector<Object*>& garbage, Stack& stack) {
    bool anyFinalizable = false;
    for (Object* object : garbage) {
        SetColor(object, kWhite);
        anyFinalizable = anyFinalizable || (ObjectAccess::Flags(object).load(std::memory_order_relaxed) & kObjectFinalizable);
    }
    if (!anyFinalizable) return garbage;
    std::vector<Object*> finalizable;
    for (Object* object : garbage) {
        if (!(ObjectAccess::Flags(object).load(std::memory_order_relaxed) & kObjectFinalizable)) continue;
        if (ColorOf(object) == kWhite) ScanBlack(object, stack);
        finalizable.push_back(object);
    }
    std::vector<Object*> freed;
    for (Object* object : garbage) {
        if (ColorOf(object) == kWhite) {
            freed.push_back(object);
        } else if (ObjectAccess::Flags(object).load(std::memory_order_relaxed) & kObjectHasWeak) {
            detail::ClearWeakTarget(object);  // unreachable: weak references let go before finalization
        }
    }
    for (Object* object : finalizable) {
        object->AddRef();
        Finalizers::Enqueue(object);
    }
    return freed;
}

// Garbage objects are destroyed together: first every reference they hold is cut without
// counting, so no destructor touches an object already destroyed. Trial deletion has already
// taken each of these references off its target's count, live targets included, so releasing
// them again would free a live object.
void FreeGarbage(const std::vector<Object*>& garbage) {
    for (Object* object : garbage) {
        if (ObjectAccess::Flags(object).load(std::memory_order_relaxed) & kObjectHasWeak) detail::ClearWeakTarget(object);
        SetColor(object, kWhite);
        ObjectAccess::Count(object).store(kCollectingCount, std::memory_order_relaxed);
        ObjectAccess::Flags(object).fetch_or(kObjectBuffered, std::memory_order_relaxed);  // keeps releases quiet
    }
    for (Object* object : garbage) {
        object->VisitReferences(
            [](Object** slot, void*) { *slot = nullptr; },
            nullptr);
    }
    for (Object* object : garbage) object->~Object();
    // The flags word outlives the destructors (see DestroyBufferedObject).
    for (Object* object : garbage)
        detail::FreeObjectMemory(object, ObjectAccess::FlagsAt(object).load(std::memory_order_relaxed));
}
}  // namespace

void Collector::AddCandidate(const Object* object) noexcept {
    uint32_t previous = ObjectAccess::Flags(object).fetch_or(kObjectBuffered, std::memory_order_acq_rel);
    if (previous & kObjectBuffered) return;
    CandidateList& list = Candidates();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.objects.push_back(object);
    if (list.objects.size() >= list.purgeThreshold) {
        PurgeDestroyedCandidates(list.objects);
        list.purgeThreshold = std::max(kMinimumPurgeThreshold, list.objects.size() * 2);
    }
}

void Collector::DestroyBufferedObject(const Object* object) noexcept {
    const void* memory = object;
    const uint32_t sourced = ObjectAccess::Flags(object).load(std::memory_order_relaxed) & kObjectSourcedMemory;
    object->~Object();
    // The memory stays allocated until the candidate list lets go of it. A purge on another thread
    // may free it as soon as it sees the flag: the release store orders every write of the
    // destructor before that free (IsDestroyed reads with acquire). The flags word outlives the
    // destructor (an atomic integer has nothing to destroy), so it is stored to, not constructed
    // again, which would be a plain write racing with the purge's read.
    ObjectAccess::FlagsAt(memory).store(kObjectDestroyed | kObjectBuffered | sourced, std::memory_order_release);
}

void Collector::PurgeDestroyedCandidates(std::vector<const Object*>& candidates) {
    auto live = std::remove_if(candidates.begin(), candidates.end(), [](const Object* memory) {
        if (!IsDestroyed(memory)) return false;
        void* freed = const_cast<void*>(static_cast<const void*>(memory));
        detail::FreeObjectMemory(freed, ObjectAccess::FlagsAt(memory).load(std::memory_order_relaxed));
        return true;
    });
    candidates.erase(live, candidates.end());
}

std::size_t Collector::GetCandidateCount() {
    CandidateList& list = Candidates();
    std::lock_guard<std::mutex> lock(list.mutex);
    return list.objects.size();
}

CollectionStatistics Collector::Collect() {
    CollectionStatistics statistics = CollectAtSafePoint();
    Finalizers::RunPending();
    return statistics;
}

CollectionStatistics Collector::CollectAtSafePoint() {
    SafePoint safePoint;
    if (!safePoint.IsHeld()) return {};
    std::vector<const Object*> candidates;
    {
        CandidateList& list = Candidates();
        std::lock_guard<std::mutex> lock(list.mutex);
        candidates.swap(list.objects);
        list.purgeThreshold = kMinimumPurgeThreshold;
    }
    CollectionStatistics statistics;
    statistics.candidates = candidates.size();

    PurgeDestroyedCandidates(candidates);

    std::vector<Object*> roots;
    roots.reserve(candidates.size());
    for (const Object* candidate : candidates) roots.push_back(const_cast<Object*>(candidate));

    Stack stack;
    Stack blackStack;
    for (Object* root : roots) MarkGray(root, stack);
    for (Object* root : roots) Scan(root, stack, blackStack);
    std::vector<Object*> garbage;
    for (Object* root : roots) {
        ObjectAccess::Flags(root).fetch_and(~kObjectBuffered, std::memory_order_relaxed);
        CollectWhite(root, stack, garbage);
    }
    std::vector<Object*> freed = KeepForFinalizers(garbage, stack);
    statistics.freed = freed.size();
    FreeGarbage(freed);
    return statistics;
}

}  // namespace managed
