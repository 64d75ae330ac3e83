/*
 * Carries a managed object from allocation to the return of its memory, and supplies the default
 * behaviour that classes inherit. A thread-local source can provide the memory. The finished
 * object then gets its header word, which packs the registry slot above the flag bits, and that
 * word later decides how the last release proceeds: clear weak references, queue the finalizer,
 * hand over to the collector, or destroy and free. The sources sit in a fixed lock-free table
 * shared by the threads, while the pending source and its memory are tracked per thread.
 */
#include "Platform/Managed/Object.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Collector.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Finalizer.h"
#include "Platform/Managed/ObjectAccess.h"
#include "Platform/Managed/ObjectRegistry.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"
#include "Platform/Managed/WeakRef.h"

namespace managed {

namespace detail {
[[gnu::tls_model("initial-exec")]] constinit thread_local const ObjectMemorySource* t_NextObjectMemory = nullptr;
[[gnu::tls_model("initial-exec")]] constinit thread_local void* t_SourcedMemory = nullptr;

namespace {
// Every source that has given memory, asked in turn to take back the memory of a sourced object.
constexpr int kMaxSources = 8;
std::atomic<const ObjectMemorySource*> g_Sources[kMaxSources] = {};
std::atomic<int> g_SourceCount{0};

bool IsListed(const ObjectMemorySource* source, int count) {
    for (int i = 0; i < count; ++i)
        if (g_Sources[i].load(std::memory_order_acquire) == source) return true;
    return false;
}

// False when the list is full. Two threads listing the same source at once may list it twice,
// which costs nothing but a second look.
bool List(const ObjectMemorySource* source) {
    // The counter keeps growing after the table is full, so readers clamp it to kMaxSources before
    // indexing.
    if (IsListed(source, std::min(g_SourceCount.load(std::memory_order_acquire), kMaxSources))) return true;
    // The slot is claimed before it is filled: with a count of 7 this call takes index 7, the last
    // one, and the next call gets 8 and fails. Until the store below, another thread can see a
    // null entry, which readers must tolerate.
    const int index = g_SourceCount.fetch_add(1, std::memory_order_acq_rel);
    if (index >= kMaxSources) return false;
    g_Sources[index].store(source, std::memory_order_release);
    return true;
}

void ReleaseToSource(void* memory) noexcept {
    const int count = std::min(g_SourceCount.load(std::memory_order_acquire), kMaxSources);
    for (int i = 0; i < count; ++i) {
        const ObjectMemorySource* source = g_Sources[i].load(std::memory_order_acquire);
        if (source != nullptr && source->release(memory)) return;
    }
    // Memory from a source must not reach the global operator delete, so there is no fallback
    // here.
    std::fprintf(stderr, "An object's memory is marked as a source's, but no source takes it back\n");
    std::abort();
}
}  // namespace

void* NewFromNextSource(std::size_t size) {
    const ObjectMemorySource* source = t_NextObjectMemory;
    // Cleared before anything else, so that objects made by the new object's constructor don't use
    // the source too.
    t_NextObjectMemory = nullptr;
    // Listing comes before allocating, because memory from an unlisted source could never be given
    // back. A full table therefore means the global heap.
    if (List(source)) {
        if (void* memory = source->allocate(size)) {
            t_SourcedMemory = memory;
            return memory;
        }
    }
    return ::operator new(size);
}

void FreeObjectMemory(void* memory, uint32_t flags) noexcept {
    if (flags & kObjectSourcedMemory) [[unlikely]]
        ReleaseToSource(memory);
    else
        ::operator delete(memory);
}

// A failed construction never reached InitializeObjectHeader, so no flag tells where the memory
// came from; the address recorded on this thread decides instead.
void FreeUnconstructedObjectMemory(void* memory) noexcept {
    if (memory == t_SourcedMemory) [[unlikely]] {
        t_SourcedMemory = nullptr;
        ReleaseToSource(memory);
    } else {
        ::operator delete(memory);
    }
}
}  // namespace detail

Object::~Object() {
    // The shift drops the flag byte and leaves the registry slot. If a constructor threw, the
    // header has no slot yet and this passes 0.
    ObjectRegistry::Remove(this, m_Flags.load(std::memory_order_relaxed) >> kObjectRegistryShift);
}

Class* Object::StaticClass() {
    static ClassSlot s_Slot;
    return s_Slot.Get<Object>(kCorlibImageName, "System", "Object", TypeCode::Object, true, __FILE__);
}

void Object::RegisterMembers(ClassBuilder<Object>& builder) {
    builder.Method<&Object::ToString>("ToString").Virtual();
    builder.Method<&Object::Equals>("Equals").Virtual();
    builder.Method<&Object::GetHashCode>("GetHashCode").Virtual();
}

Class* Object::GetClass() const { return StaticClass(); }

Ref<String> Object::ToString() { return String::FromUtf8(GetClass()->GetFullName()); }

bool Object::Equals(Object* other) { return other == this; }

Ref<Exception> Object::CreateMissingReferenceException() const {
    return Ref<Exception>(New<NullReferenceException>(String::FromUtf8("")));
}

int32_t Object::GetHashCode() {
    auto bits = reinterpret_cast<std::uintptr_t>(this);
    // The cast keeps 32 bits of the pointer's hash, so different objects can share a code, but one
    // object's code stays the same.
    return static_cast<int32_t>(std::hash<std::uintptr_t>()(bits));
}

void Object::VisitReferences(ReferenceVisitor visit, void* context) const {
    Class* klass = GetClass();
    // Offsets of a value type count from the start of the value, which lies behind the 16-byte
    // header: offset 0 there and offset 16 in an ordinary class both mean byte 16 of the object.
    char* base = reinterpret_cast<char*>(const_cast<Object*>(this)) + (klass->IsValueType() ? sizeof(Object) : 0);
    for (uint32_t offset : klass->GetReferenceOffsets()) {
        auto** slot = reinterpret_cast<Object**>(base + offset);
        if (*slot != nullptr) visit(slot, context);
    }
}

bool Object::TryAddRef() const noexcept {
    uint32_t count = m_RefCount.load(std::memory_order_relaxed);
    while (count != 0) {
        // On failure the exchange reloads count, so the loop notices when it has dropped to zero
        // and doesn't revive the object.
        if (m_RefCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) return true;
    }
    return false;
}

bool Object::IsInstanceOf(const Class* klass) const { return GetClass()->IsSubclassOf(klass); }

// The count may be 1 or 0 on entry, since Release skips the decrement for a sole reference. Weak
// references are cleared first, so this also happens before a finalizer is queued.
void Object::OnLastRelease() const noexcept {
    uint32_t flags = m_Flags.load(std::memory_order_acquire);
    if (flags & kObjectHasWeak) detail::ClearWeakTarget(this);
    if (flags & kObjectFinalizable) {
        // Nobody else holds it any more: the queue takes the one reference, until the finalizer ran.
        m_RefCount.store(1, std::memory_order_relaxed);
        Finalizers::Enqueue(this);
        return;
    }
    if (flags & kObjectBuffered) {
        Collector::DestroyBufferedObject(this);  // the candidate list still points at the memory
    } else {
        void* memory = const_cast<Object*>(this);
        // The destructor is called directly because a delete expression would end in
        // FreeUnconstructedObjectMemory, which ignores the header. The flags were copied earlier,
        // as the header can't be read after this.
        this->~Object();
        detail::FreeObjectMemory(memory, flags);
    }
}

void Object::BufferBeforeRelease() const noexcept {
    // Only an object that outlives this release can become a garbage cycle.
    if (m_RefCount.load(std::memory_order_relaxed) > 1) Collector::AddCandidate(this);
}

bool ScriptEquals(const Object* lhs, const Object* rhs) {
    bool lhsNull = lhs == nullptr || !lhs->IsAliveForScript();
    if (rhs == nullptr) return lhsNull;
    bool rhsAlive = rhs->IsAliveForScript();
    // With at least one side gone, the result is true only if both are: null against a gone object
    // gives true != false, a live one against a gone one false != false.
    if (lhsNull || !rhsAlive) return lhsNull != rhsAlive;
    return lhs->HasSameScriptIdentity(*rhs);
}

namespace detail {
void InitializeObjectHeader(Object* object, Class* klass) {
    // Slot 5 gives 0x500, leaving the low byte free for the flags; an acyclic class makes it
    // 0x510.
    uint32_t flags = ObjectRegistry::Add(object) << kObjectRegistryShift;
    if (klass->IsAcyclic()) flags |= kObjectAcyclic;
    if (klass->HasFinalizer()) flags |= kObjectFinalizable;
    // Objects created inside the constructor get here first, but their addresses differ, so the
    // record stays for the object it belongs to.
    if (object == t_SourcedMemory) [[unlikely]] {
        flags |= kObjectSourcedMemory;
        t_SourcedMemory = nullptr;
    }
    // Or-ed in: the constructor may already have listed the object as a cycle candidate. No other
    // thread can reach the object yet, so no atomic read-modify-write is needed.
    std::atomic<uint32_t>& header = ObjectAccess::Flags(object);
    header.store(header.load(std::memory_order_relaxed) | flags, std::memory_order_relaxed);
}
}  // namespace detail

}  // namespace managed
