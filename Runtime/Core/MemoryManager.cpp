/*
 * Routes labelled allocations to one of several allocators and finds the owner again when a block
 * is freed or resized. The manager starts with a fallback heap serving all labels, so allocation
 * works before any set-up. The main thread's first attach builds the real allocators and remaps
 * the labels; its detach retires them and returns the labels to the fallback heap. A free asks the
 * label's allocator first and searches the others only when that one declines. The global new and
 * delete operators pass through the same paths, and a separate locked register tracks allocations
 * made elsewhere.
 */
#include "Runtime/Core/MemoryManager.h"

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/DynamicHeapAllocator.h"
#include "Runtime/Core/IphoneNewLabelAllocator.h"
#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StackAllocator.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Core/TLSAllocator.h"
#include "Runtime/Core/TempString.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Core/ZelvoDefaultAllocator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

// The global operator new and delete live in this file on purpose: every
// program that allocates through the manager links this object, and with it
// the replacements. A ThreadSanitizer build (ENGINE_THREAD_SANITIZER) leaves
// them out, so that the sanitizer's own stand.

namespace memorymanager_detail
{
// One StackAllocator per attached thread, behind the common allocator interface.
typedef TLSAllocator<StackAllocator> ThreadLocalAllocator;

// The manager and the allocators it builds never come from a heap: they are
// placed in this area, so operator new works from the first static
// initialiser on.
constexpr size_t kStaticAreaSize = 32 * 1024;
// Offsets are aligned relative to the start of this array, so its own alignment of 64 is the
// largest an object placed here can rely on.
alignas(64) unsigned char s_StaticArea[kStaticAreaSize];
// Constant-initialised, so it is already 0 when the first static initialiser allocates.
size_t s_StaticAreaUsed = 0;

// A bump allocator whose space is never given back. The alignment must be a power of two, as the
// mask relies on it: with 100 bytes used and an alignment of 64, (100 + 63) & ~63 puts the object
// at offset 128.
void* PlaceInStaticArea(size_t size, size_t alignment)
{
    size_t start = (s_StaticAreaUsed + alignment - 1) & ~(alignment - 1);
    if (start + size > kStaticAreaSize)
    {
        // Prints with fputs and aborts, because a message built on the heap would need the very
        // manager that is still being constructed.
        fputs("The memory manager ran out of its static area\n", stderr);
        abort();
    }
    s_StaticAreaUsed = start + size;
    return s_StaticArea + start;
}

// Nothing here runs the destructor, so the object stays usable until the process ends, including
// during static destruction.
template <class T, class... Args>
T* ConstructInStaticArea(Args... args)
{
    return new (PlaceInStaticArea(sizeof(T), alignof(T))) T(args...);
}

// The cast is unchecked. It holds because m_ThreadLocalAllocator is assigned only in
// SetupAllocators, from an object of this type, or set to null.
ThreadLocalAllocator* AsThreadLocal(BaseAllocator* allocator)
{
    return static_cast<ThreadLocalAllocator*>(allocator);
}

// The register of externally tracked allocations; its nodes carry the
// "MemoryProfiler" label.
typedef std::map<uint64_t, RegisteredAllocation, std::less<uint64_t>,
                 LabelledStlAllocator<std::pair<const uint64_t, RegisteredAllocation>, kMemMemoryProfiler>>
    AllocationRegister;

Mutex& RegisterMutex()
{
    // Never destroyed: registration may come from static destructors.
    alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
    // Placement into static storage means that obtaining the mutex needs no heap block.
    static Mutex* mutex = new (storage) Mutex();
    return *mutex;
}

// Call with RegisterMutex held, as the three register functions do. The map is created on first
// use and never deleted, so it can still be reached at exit.
AllocationRegister& GetAllocationRegister()
{
    static AllocationRegister* allocations = new AllocationRegister();
    return *allocations;
}

// The shared body of the throwing operators. The file argument is a text naming the operator,
// which the out-of-memory report prints where a source file would stand.
void* GlobalNew(size_t size, size_t alignment, const char* file)
{
    void* block = GetMemoryManager().Allocate(size, alignment, kMemNewDelete, kAllocateOptionNone, file, 0);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

// Returns null instead of throwing. The report is still printed, because kAllocateOptionNone does
// not ask for a quiet failure.
void* GlobalNewNoThrow(size_t size, size_t alignment) noexcept
{
    return GetMemoryManager().Allocate(size, alignment, kMemNewDelete, kAllocateOptionNone, "Overloaded New", 0);
}
}

using namespace memorymanager_detail;

MemoryManager& GetMemoryManager()
{
    // The first call may come from any thread (a program may start threads before it first
    // allocates): a local static is built once, under the guard of the language, which allocates
    // nothing. The static area is used only by this construction and by the set-up that follows.
    static MemoryManager* const manager = ConstructInStaticArea<MemoryManager>();
    return *manager;
}

MemoryManager::MemoryManager()
{
    m_FallbackAllocator = ConstructInStaticArea<DynamicHeapAllocator>(uint32_t(1024 * 1024), size_t(0), true,
                                                                       "ALLOC_FALLBACK");
    // From here on each valid label has a non-null allocator, which lets the routing code call it
    // without a further test.
    MapAllLabelsTo(m_FallbackAllocator);
}

// Overwrites all entries, so label-specific choices have to be made after this call.
void MemoryManager::MapAllLabelsTo(BaseAllocator* allocator)
{
    for (BaseAllocator*& entry : m_LabelAllocators)
        entry = allocator;
}

// The order of registration is the order in which FindOwningAllocator searches. The fallback and
// thread-local allocators are not registered here and are handled separately by the other methods.
void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (m_AllocatorCount >= kMaxAllocators)
    {
        fputs("Too many allocators registered with the memory manager\n", stderr);
        abort();
    }
    m_Allocators[m_AllocatorCount++] = allocator;
}

// Meant to run once, on the main thread, through AttachCurrentThread. Until the flags are set at
// the end, allocations made meanwhile still go to the fallback heap, so a half-filled label table
// is not used for routing.
void MemoryManager::SetupAllocators()
{
    m_ThreadLocalAllocator = ConstructInStaticArea<ThreadLocalAllocator>("ALLOC_TEMP_THREAD");

    BaseAllocator* defaultAllocator = ConstructInStaticArea<ZelvoDefaultAllocator>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    // Gives all labels a general allocator first; the assignments that follow replace single
    // entries and would be lost if they came earlier.
    MapAllLabelsTo(defaultAllocator);
    m_LabelAllocators[kMemTempAlloc] = m_ThreadLocalAllocator;
    m_LabelAllocators[kMemStaticString] = m_FallbackAllocator;

    // Plain new and delete get their own allocator, so a delete normally finds its block at the
    // first one asked.
    BaseAllocator* newDelete = ConstructInStaticArea<IphoneNewLabelAllocator>("IOS new_delete");
    RegisterAllocator(newDelete);
    m_LabelAllocators[kMemNewDelete] = newDelete;

    BaseAllocator* gameObjects = ConstructInStaticArea<ZelvoDefaultAllocator>("ALLOC_GAMEOBJECT");
    RegisterAllocator(gameObjects);
    BaseAllocator* graphics = ConstructInStaticArea<ZelvoDefaultAllocator>("ALLOC_GFX");
    RegisterAllocator(graphics);
    BaseAllocator* profiler = ConstructInStaticArea<ZelvoDefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(profiler);

    m_LabelAllocators[kMemBaseObject] = gameObjects;
    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                              kMemBatchedGeometry, kMemTexture})
        m_LabelAllocators[label] = graphics;
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_LabelAllocators[label] = profiler;

    // Stays true after tear-down, unlike m_Initialized, so a later attach of the main thread does
    // not build the allocators a second time.
    m_SetupDone = true;
    m_Initialized = true;
    // Set last: a non-null pointer opens the inline paths in the header, which use the label table
    // without asking m_Initialized.
    g_RoutingManager = this;
}

// Runs after the main thread has detached from the allocators, since it clears the pointers that
// the detach needs.
void MemoryManager::TearDownAllocators()
{
    // A null here makes later attaches return early and takes the thread stacks out of the owner
    // search.
    m_ThreadLocalAllocator = nullptr;
    m_Initialized = false;
    g_RoutingManager = nullptr;
    // The allocators stay alive (they live in the static area) so that blocks
    // freed later, by static destructors at exit, still reach their owner.
    for (int i = m_AllocatorCount - 1; i >= 0; --i)
    {
        // Walks backwards, so the five allocators from set-up are retired in the reverse of their
        // registration order.
        if (m_RetiredCount < kMaxAllocators)
            m_RetiredAllocators[m_RetiredCount++] = m_Allocators[i];
        m_Allocators[i] = nullptr;
    }
    m_AllocatorCount = 0;
    // Allocation remains possible after tear-down and is served by the fallback heap, as it was
    // before set-up.
    MapAllLabelsTo(m_FallbackAllocator);
}

// Shared by Allocate and the inline AllocateWithLabel, so both treat a refused request alike. The
// option is tested as a bit, and the result is null whether or not a report was printed.
void* MemoryManager::FailAllocation(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                                    int line)
{
    if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, alignment, label, line, file);
    return nullptr;
}

void* MemoryManager::Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                              int line)
{
    // Rounds up to a multiple of 16 with a minimum of 16: 4 becomes 16, while 64 stays 64.
    alignment = RoundAlignment(alignment);
    // Outside the span between set-up and tear-down the label is not looked at, and a failure
    // returns null without a report.
    if (!m_Initialized)
        return m_FallbackAllocator->Allocate(size, alignment);

    if (label == kMemTempAlloc)
    {
        // A null here is not yet a failure: the request goes on to the heap of kMemDefault, and
        // only a refusal there is reported.
        if (void* block = m_ThreadLocalAllocator->Allocate(size, alignment))
            return block;
        label = kMemDefault;
    }

    BaseAllocator* allocator = GetAllocatorForLabel(label);
    // Null only for a label outside the table, such as 87 or -1.
    if (allocator == nullptr)
    {
        ErrorString(FormatString("Memory label %d is not a valid label; nothing was allocated", label));
        return nullptr;
    }
    if (void* block = allocator->Allocate(size, alignment))
        return block;
    return FailAllocation(size, alignment, label, options, file, line);
}

// The label is a hint about whom to ask first. TryDeallocate reports whether the block was the
// allocator's own, so a wrong label costs a search but the block still reaches its owner.
void MemoryManager::Deallocate(void* block, MemoryLabel label)
{
    if (block == nullptr)
        return;
    if (!m_Initialized)
    {
        // Before set-up every block is the fallback heap's, which answers and
        // frees in one step; after tear-down a block may be a retired allocator's.
        if (!m_FallbackAllocator->TryDeallocate(block))
            DeallocateByOwner(block);
        return;
    }
    if (label == kMemTempAlloc)
    {
        if (m_ThreadLocalAllocator->TryDeallocate(block))
            return;
        // Mirrors the overflow in Allocate: a temporary block that is not on this thread's stack
        // most likely came from the default heap, so that one is asked next.
        label = kMemDefault;
    }
    BaseAllocator* allocator = GetAllocatorForLabel(label);
    // An invalid label is tolerated here, unlike in Allocate, because the owner can be found
    // without it.
    if (allocator == nullptr || !allocator->TryDeallocate(block))
        DeallocateByOwner(block);
}

// Asks the allocators one at a time and returns null when none claims the address. It compares
// ownership only and does not free or change anything.
BaseAllocator* MemoryManager::FindOwningAllocator(const void* pointer) const
{
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsUsable() && allocator->Contains(pointer))
            return allocator;
    }
    // The fallback heap is not in the registered list, yet it holds blocks from before set-up and
    // those labelled kMemStaticString.
    if (m_FallbackAllocator->Contains(pointer))
        return m_FallbackAllocator;
    if (m_ThreadLocalAllocator != nullptr && m_ThreadLocalAllocator->Contains(pointer))
        return m_ThreadLocalAllocator;
    // After tear-down the registered list is empty, so blocks from the former allocators are found
    // only here.
    for (int i = 0; i < m_RetiredCount; ++i)
    {
        if (m_RetiredAllocators[i]->Contains(pointer))
            return m_RetiredAllocators[i];
    }
    return nullptr;
}

// The slow path of a free, taken when the label's allocator did not own the block. With
// m_Initialized false, which holds after tear-down as well as before set-up, a block without an
// owner is left alone.
void MemoryManager::DeallocateByOwner(void* block)
{
    if (block == nullptr)
        return;
    if (BaseAllocator* owner = FindOwningAllocator(block))
    {
        owner->Deallocate(block);
        return;
    }
    // No allocator of ours owns it, so it came from the system heap (plain
    // malloc): that is where it goes back. Before set-up such frees are ignored.
    if (!m_Initialized)
        return;
    ErrorString(FormatString("Freeing %p with the system allocator: no allocator owns it", block));
    std::free(block);
}

// Resizes in place of ownership where possible: the label's allocator does the work if it holds
// the block, otherwise the contents move to a new block under this label. A null block is a plain
// allocation.
void* MemoryManager::Reallocate(void* block, size_t size, size_t alignment, MemoryLabel label, int options,
                                const char* file, int line)
{
    if (block == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    alignment = RoundAlignment(alignment);
    if (!m_Initialized)
        return m_FallbackAllocator->Reallocate(block, size, alignment);

    if (label == kMemTempAlloc)
    {
        // If the thread's stack cannot do it, the label becomes kMemDefault. A block still on the
        // stack is then foreign to that heap and takes the move at the end.
        if (void* moved = m_ThreadLocalAllocator->Reallocate(block, size, alignment))
            return moved;
        label = kMemDefault;
    }

    BaseAllocator* allocator = GetAllocatorForLabel(label);
    if (allocator == nullptr)
    {
        ErrorString(FormatString("Memory label %d is not a valid label; nothing was reallocated", label));
        return nullptr;
    }
    // Ownership is checked first, because an allocator can only resize a block of its own.
    if (allocator->Contains(block))
    {
        if (void* moved = allocator->Reallocate(block, size, alignment))
            return moved;
        if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            ReportOutOfMemory(size, alignment, label, line, file);
        return nullptr;
    }

    // The block belongs to another allocator: move it to this label's.
    BaseAllocator* owner = FindOwningAllocator(block);
    // Without an owner the old size is unknown, so there is no way to tell how much to copy.
    if (owner == nullptr)
    {
        ErrorString(FormatString("Could not reallocate %p: no allocator owns it", block));
        return nullptr;
    }
    // Allocate has already reported a failure at this point, if one was to be reported. Returning
    // null leaves the old block allocated and its contents intact.
    void* moved = Allocate(size, alignment, label, options, file, line);
    if (moved == nullptr)
        return nullptr;
    // Copies the smaller of the two sizes: a 64-byte block grown to 256 copies 64 bytes, and
    // shrunk to 32 copies 32. This has to precede the free, which ends the life of both the
    // contents and the recorded size.
    std::memcpy(moved, block, std::min(size, owner->GetBlockSize(block)));
    DeallocateByOwner(block);
    return moved;
}

// Gives the calling thread its temporary stack. The main thread should attach first, because a
// thread that attaches before set-up gets no stack and returns without an error.
void MemoryManager::AttachCurrentThread(size_t stackBufferSize)
{
    size_t defaultSize = kOtherThreadStackSize;
    // The larger default applies only to the attach that performs the set-up; a later attach of
    // the main thread gets the 64 KiB default.
    if (CurrentThreadIsMainThread() && !m_SetupDone)
    {
        SetupAllocators();
        defaultSize = kMainThreadStackSize;
    }
    if (m_ThreadLocalAllocator == nullptr)
        return;  // before set-up or after tear-down there are no thread stacks
    // A size given by the caller wins over either default, also on the main thread.
    size_t size = stackBufferSize != 0 ? stackBufferSize : defaultSize;

    // Allocated after set-up, so the stack object comes from the default allocator and not from
    // the fallback heap.
    void* memory = Allocate(sizeof(StackAllocator), 16, kMemManager, kAllocateOptionNone, "", 816);
    if (memory == nullptr)
        return;
    StackAllocator* stack;
    try
    {
        stack = new (memory) StackAllocator(size, "ALLOC_TEMP_THREAD");
    }
    catch (...)
    {
        // The placement new does not release the memory when the constructor throws, so it is
        // given back here before the exception travels on.
        Deallocate(memory, kMemManager);
        throw;
    }
    m_ThreadLocalAllocator->AttachThread(stack);
}

// The order matters: the allocators detach while they are still listed, and tear-down then empties
// the lists. Other threads have to detach before the main thread, as afterwards there is nothing
// left here to call.
void MemoryManager::DetachCurrentThread()
{
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->DetachThread();
    if (m_ThreadLocalAllocator != nullptr)
        m_ThreadLocalAllocator->DetachThread();
    if (CurrentThreadIsMainThread() && m_Initialized)
        TearDownAllocators();
}

// Does nothing before set-up, after tear-down or on a thread without a stack.
void MemoryManager::SetThreadStackBlockSize(size_t size)
{
    if (m_ThreadLocalAllocator == nullptr)
        return;
    if (StackAllocator* stack = AsThreadLocal(m_ThreadLocalAllocator)->GetCurrentAllocator())
        stack->SetBlockSize(size);
}

// Covers the thread-local, registered and fallback allocators; retired ones are no longer
// maintained.
void MemoryManager::FrameMaintenance(bool shuttingDown)
{
    if (m_ThreadLocalAllocator != nullptr)
        m_ThreadLocalAllocator->FrameMaintenance(shuttingDown);
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->FrameMaintenance(shuttingDown);
    m_FallbackAllocator->FrameMaintenance(shuttingDown);
}

// Building the report needs memory at a moment when there may be none, so a bad_alloc on the way
// switches to a short text in a stack buffer.
void MemoryManager::ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file)
{
    try
    {
        TempString text;
        // Reserving up front makes a shortage show at once and spares repeated growth while the
        // lines are appended.
        text.reserve(30720);
        text += "Could not allocate memory: System out of memory!\n";
        text += FormatTempString("Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size,
                                 static_cast<int>(alignment), GetMemoryLabelName(label));
        text += FormatTempString("Allocation happend at: Line:%d in %s\n", line, file);
        text += "Memory overview\n\n";
        // Lists the registered allocators only, so figures for the fallback heap and the thread
        // stacks do not appear.
        for (int i = 0; i < m_AllocatorCount; ++i)
        {
            BaseAllocator* allocator = m_Allocators[i];
            text += FormatTempString("\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                                     allocator->GetAllocatedBytes(), allocator->GetPeakAllocatedBytes(),
                                     allocator->GetReservedBytes());
        }
        ConsolePrintf("%s", text.c_str());
        LogMessage(text.c_str(), 0, "", 920, 0x8011, 0, 0);
    }
    catch (const std::bad_alloc&)
    {
        // No memory left even for the report: print its first lines from the stack.
        char text[512];
        // Output is cut to 511 characters and a terminator, so a long label name cannot overrun
        // the buffer.
        snprintf(text, sizeof(text),
                 "Could not allocate memory: System out of memory!\n"
                 "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n",
                 size, static_cast<int>(alignment), GetMemoryLabelName(label));
        ConsolePrintf("%s", text);
    }
}

// The first record for a key wins: a second registration is logged with both places and then
// dropped. Only the file pointer is stored, so the string must outlive the record.
void MemoryManager::RegisterAllocation(uint64_t key, size_t size, const void* owner, const char* file, int line)
{
    Mutex::AutoLock lock(RegisterMutex());
    AllocationRegister& allocations = GetAllocationRegister();
    auto found = allocations.find(key);
    if (found != allocations.end())
    {
        const RegisteredAllocation& recorded = found->second;
        LogAtLine(kLogModeError,
                  FormatString("allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                               reinterpret_cast<void*>(static_cast<uintptr_t>(key)), recorded.file, recorded.line,
                               static_cast<int>(recorded.size), file, line, static_cast<int>(size)),
                  1151);
        return;
    }
    RegisteredAllocation record;
    record.size = size;
    // Without an owner the key itself stands in as the address: key 0x1000 with a null owner
    // records 0x1000.
    record.owner = owner != nullptr ? owner : reinterpret_cast<const void*>(static_cast<uintptr_t>(key));
    record.file = file;
    record.line = line;
    allocations.emplace(key, record);
}

// Key 0 returns before taking the lock, and erasing an unknown key changes nothing, so a repeated
// call is harmless.
void MemoryManager::UnregisterAllocation(uint64_t key)
{
    if (key == 0)
        return;
    Mutex::AutoLock lock(RegisterMutex());
    GetAllocationRegister().erase(key);
}

// Copies the record out under the lock, so the caller's copy is unaffected by a later removal.
// When the key is unknown, the caller's record stays untouched.
bool MemoryManager::FindRegisteredAllocation(uint64_t key, RegisteredAllocation* record)
{
    Mutex::AutoLock lock(RegisterMutex());
    AllocationRegister& allocations = GetAllocationRegister();
    auto found = allocations.find(key);
    if (found == allocations.end())
        return false;
    *record = found->second;
    return true;
}

// Leaves out the fallback heap and the thread stacks, and gives 0 after tear-down because the
// registered list is then empty.
int64_t MemoryManager::GetHeapAllocationCount() const
{
    int64_t count = 0;
    for (int i = 0; i < m_AllocatorCount; ++i)
        count += m_Allocators[i]->GetAllocationCount();
    return count;
}

void* ReallocateWithLabel(void* block, size_t size, size_t alignment, MemoryLabel label, int options,
                          const char* file, int line)
{
    return GetMemoryManager().Reallocate(block, size, alignment, label, options, file, line);
}

// The unnamed flag is ignored. A failure prints the report and returns null, which NewObject
// checks before constructing.
void* NewWithLabel(size_t size, MemoryLabel label, bool, size_t alignment, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, kAllocateOptionNone, file, line);
}

void DeleteWithLabel(void* block, MemoryLabel label)
{
    GetMemoryManager().Deallocate(block, label);
}

// A zero size becomes 4 bytes. Failure comes back as null here; operator new[] turns it into an
// exception.
void* GlobalArrayNew(size_t size)
{
    return GetMemoryManager().Allocate(size == 0 ? 4 : size, 16, kMemNewDelete, kAllocateOptionNone,
                                       "Overloaded New[]", 0);
}

void GlobalArrayDelete(void* block)
{
    GetMemoryManager().Deallocate(block, kMemNewDelete);
}

void AttachThreadToMemoryManager()
{
    // Zero asks for the default stack size.
    GetMemoryManager().AttachCurrentThread(0);
}

void DetachThreadFromMemoryManager()
{
    GetMemoryManager().DetachCurrentThread();
}

#if !defined(ENGINE_NO_GLOBAL_OPERATORS)
// The replacement global new and delete. A failed throwing new reports the
// failure (label and place) and throws; only the no-throw forms return null.

void* operator new(size_t size)
{
    // The language wants a distinct non-null pointer even for a zero size, so 4 bytes are
    // requested.
    return GlobalNew(size == 0 ? 4 : size, 16, "Overloaded New");
}

void* operator new[](size_t size)
{
    void* block = GlobalArrayNew(size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return GlobalNewNoThrow(size, 16);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return GlobalNewNoThrow(size, 16);
}

void* operator new(size_t size, std::align_val_t alignment)
{
    // The requested alignment still passes through the rounding in Allocate: 8 becomes 16 and 64
    // is kept.
    return GlobalNew(size == 0 ? 4 : size, static_cast<size_t>(alignment), "Overloaded New");
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return GlobalNew(size == 0 ? 4 : size, static_cast<size_t>(alignment), "Overloaded New[]");
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return GlobalNewNoThrow(size, static_cast<size_t>(alignment));
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return GlobalNewNoThrow(size, static_cast<size_t>(alignment));
}

void operator delete(void* block) noexcept
{
    // A null block is accepted, since Deallocate returns at once for it.
    GetMemoryManager().Deallocate(block, kMemNewDelete);
}

void operator delete[](void* block) noexcept
{
    GlobalArrayDelete(block);
}

// The language calls this form when a constructor throws after a no-throw new, so the block is not
// lost.
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    GetMemoryManager().Deallocate(block, kMemNewDelete);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    GlobalArrayDelete(block);
}

// The size is not used: the block is found by its address, so an inexact size would make no
// difference.
void operator delete(void* block, size_t) noexcept
{
    GetMemoryManager().Deallocate(block, kMemNewDelete);
}

void operator delete[](void* block, size_t) noexcept
{
    GlobalArrayDelete(block);
}

// The alignment can be ignored as well, because blocks of any alignment are freed through the same
// ownership test.
void operator delete(void* block, std::align_val_t) noexcept
{
    GetMemoryManager().Deallocate(block, kMemNewDelete);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    GlobalArrayDelete(block);
}

void operator delete(void* block, size_t, std::align_val_t) noexcept
{
    GetMemoryManager().Deallocate(block, kMemNewDelete);
}

void operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    GlobalArrayDelete(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    GetMemoryManager().Deallocate(block, kMemNewDelete);
}

// Array and single forms both end in Deallocate with the label kMemNewDelete.
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    GlobalArrayDelete(block);
}
#endif  // !ENGINE_NO_GLOBAL_OPERATORS
