#pragma once
// The labelled allocation API that all engine code uses, and the memory
// manager that routes each label to its allocator. Plain new and delete land
// here too, with the label kMemNewDelete.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Core/StackAllocator.h"

class BaseAllocator;
class SlotPool;

// Option bits of the allocation calls.
enum AllocateOptions
{
    kAllocateOptionNone = 0,
    // A failed allocation returns null quietly instead of printing the
    // out-of-memory report.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

// Every block is at least 16-byte aligned; larger alignments are powers of two.
inline constexpr size_t kDefaultMemoryAlignment = 16;

inline void* AllocateWithLabel(size_t size, size_t alignment, MemoryLabel label, int options = kAllocateOptionNone,
                               const char* file = "", int line = 0);
void* ReallocateWithLabel(void* block, size_t size, size_t alignment, MemoryLabel label,
                          int options = kAllocateOptionNone, const char* file = "", int line = 0);
// A block may be freed with any label: it goes back to the allocator that owns it.
inline void FreeWithLabel(void* block, MemoryLabel label);

// The pair behind labelled new-expressions of engine objects; the flag has no effect.
void* NewWithLabel(size_t size, MemoryLabel label, bool flag = true, size_t alignment = kDefaultMemoryAlignment,
                   const char* file = "", int line = 0);
void DeleteWithLabel(void* block, MemoryLabel label);

// Frees a block of the calling thread's temporary stack (label kMemTempAlloc).
inline void FreeTempAlloc(void* block);

// new[] and delete[] with the label kMemNewDelete.
void* GlobalArrayNew(size_t size);
void GlobalArrayDelete(void* block);

// Constructs a T in a block of the given label; destroy it with DeleteObject
// and any label.
template <class T, class... Args>
T* NewObject(MemoryLabel label, Args&&... args)
{
    size_t alignment = alignof(T) > kDefaultMemoryAlignment ? alignof(T) : kDefaultMemoryAlignment;
    void* block = NewWithLabel(sizeof(T), label, true, alignment);
    if (block == nullptr)
        return nullptr;
    try
    {
        return new (block) T(std::forward<Args>(args)...);
    }
    catch (...)
    {
        DeleteWithLabel(block, label);
        throw;
    }
}

template <class T>
void DeleteObject(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    DeleteWithLabel(object, label);
}

// Every engine thread attaches when it starts and detaches when it ends. On
// the main thread the first attach sets the allocators up (512 KiB temporary
// stack) and the detach tears them down; other threads get a 64 KiB stack.
void AttachThreadToMemoryManager();
void DetachThreadFromMemoryManager();

// An externally tracked allocation (graphics buffers) in the allocation register.
struct RegisteredAllocation
{
    size_t size = 0;
    const void* owner = nullptr;
    const char* file = "";
    int line = 0;
};

class MemoryManager
{
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr size_t kMainThreadStackSize = 512 * 1024;
    static constexpr size_t kOtherThreadStackSize = 64 * 1024;

    MemoryManager();

    void* Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void Deallocate(void* block, MemoryLabel label);
    void* Reallocate(void* block, size_t size, size_t alignment, MemoryLabel label, int options,
                     const char* file, int line);

    // Null for a label outside 0 .. kMemLabelCount - 1.
    BaseAllocator* GetAllocatorForLabel(MemoryLabel label) const
    {
        return IsValidMemoryLabel(label) ? m_LabelAllocators[label] : nullptr;
    }
    // The end of an allocation the label's allocator refused: the report
    // (unless the may-fail option is set), and null.
    void* FailAllocation(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    BaseAllocator* FindOwningAllocator(const void* pointer) const;
    // Frees through the allocator that owns the block, else through the slot
    // pool it is a slot of. A block none owns came from plain malloc: it is
    // reported and given to the system free (ignored before set-up).
    void DeallocateByOwner(void* block);
    // A slot pool's slots live inside blocks of an allocator; once added, a
    // slot freed through the manager (with any label) goes back to its pool.
    // A pool is added once and must outlive the manager's use of it.
    void AddSlotPool(SlotPool* pool);

    void SetupAllocators();
    // A buffer size of 0 picks the default (512 KiB for the main thread's
    // first attach, else 64 KiB).
    void AttachCurrentThread(size_t stackBufferSize);
    void DetachCurrentThread();
    // Resizes the calling thread's (empty) temporary stack.
    void SetThreadStackBlockSize(size_t size);
    void FrameMaintenance(bool shuttingDown);

    void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);

    static void RegisterAllocation(uint64_t key, size_t size, const void* owner, const char* file, int line);
    static void UnregisterAllocation(uint64_t key);
    static bool FindRegisteredAllocation(uint64_t key, RegisteredAllocation* record);

    // Called around the scan of the managed heap; nothing to do here.
    void EnterHeapScan() {}
    void LeaveHeapScan() {}

    bool IsInitialized() const { return m_Initialized; }
    bool IsSetupDone() const { return m_SetupDone; }
    int GetRegisteredAllocatorCount() const { return m_AllocatorCount; }
    // The heap blocks the registered allocators handed out so far (temporary blocks that fit the
    // thread stacks do not count); a benchmark compares it before and after a piece of work.
    int64_t GetHeapAllocationCount() const;
    BaseAllocator* GetRegisteredAllocator(int index) const { return m_Allocators[index]; }
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }
    BaseAllocator* GetThreadLocalAllocator() const { return m_ThreadLocalAllocator; }

private:
    void RegisterAllocator(BaseAllocator* allocator);
    void MapAllLabelsTo(BaseAllocator* allocator);
    void TearDownAllocators();
    BaseAllocator* AllocatorForRouting(MemoryLabel label) const;

    int32_t m_AllocatorCount = 0;
    bool m_SetupDone = false;
    bool m_Initialized = false;
    BaseAllocator* m_ThreadLocalAllocator = nullptr;
    BaseAllocator* m_FallbackAllocator = nullptr;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    BaseAllocator* m_LabelAllocators[kMemLabelCount] = {};
    // Allocators taken out of service at tear-down: no longer routed to, but
    // blocks they handed out still go back to them when freed.
    BaseAllocator* m_RetiredAllocators[kMaxAllocators] = {};
    int32_t m_RetiredCount = 0;
    static constexpr int kMaxSlotPools = 16;
    std::atomic<SlotPool*> m_SlotPools[kMaxSlotPools] = {};
    std::atomic<int32_t> m_SlotPoolCount{0};
};

// The manager; it builds itself on the first call.
MemoryManager& GetMemoryManager();

// The common cases run inline: temporary blocks that fit the calling
// thread's stack (and the free of its top block), and blocks of the other
// labels once the manager routes them, straight to the label's allocator.
// Everything else goes through the manager.
namespace memorymanager_detail
{
// The manager while labels route to the real allocators (it is initialised).
inline MemoryManager* g_RoutingManager = nullptr;

inline size_t RoundAlignment(size_t alignment)
{
    if (alignment > size_t(-1) - 15)
        return alignment;  // not a usable power of two; the allocator refuses it
    size_t rounded = (alignment + 15) & ~size_t(15);
    return rounded < 16 ? 16 : rounded;
}

inline void* TryAllocateTemp(size_t size, size_t alignment)
{
    StackAllocator* stack = t_ThreadTempStack;
    if (stack == nullptr || alignment > kDefaultMemoryAlignment || g_RoutingManager == nullptr)
        return nullptr;
    return stack->TryAllocateInBuffer(size);
}

inline bool TryFreeTemp(void* block)
{
    StackAllocator* stack = t_ThreadTempStack;
    return stack != nullptr && g_RoutingManager != nullptr && stack->TryReleaseTop(block);
}
}

inline void* AllocateWithLabel(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                               int line)
{
    MemoryManager* manager = memorymanager_detail::g_RoutingManager;
    if (label == kMemTempAlloc)
    {
        if (void* block = memorymanager_detail::TryAllocateTemp(size, alignment))
            return block;
    }
    else if (manager != nullptr && IsValidMemoryLabel(label))
    {
        size_t rounded = memorymanager_detail::RoundAlignment(alignment);
        if (void* block = manager->GetAllocatorForLabel(label)->Allocate(size, rounded))
            return block;
        return manager->FailAllocation(size, rounded, label, options, file, line);
    }
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

inline void FreeWithLabel(void* block, MemoryLabel label)
{
    MemoryManager* manager = memorymanager_detail::g_RoutingManager;
    if (label == kMemTempAlloc)
    {
        if (memorymanager_detail::TryFreeTemp(block))
            return;
    }
    else if (manager != nullptr && block != nullptr && IsValidMemoryLabel(label))
    {
        // A block freed with another label than its own still reaches its owner.
        if (!manager->GetAllocatorForLabel(label)->TryDeallocate(block))
            manager->DeallocateByOwner(block);
        return;
    }
    GetMemoryManager().Deallocate(block, label);
}

inline void FreeTempAlloc(void* block)
{
    if (!memorymanager_detail::TryFreeTemp(block))
        GetMemoryManager().Deallocate(block, kMemTempAlloc);
}
