#pragma once
// The root of every script-level object: a 16-byte header (vtable pointer, reference count, flags)
// followed by the fields of the derived classes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace managed {

class Class;
class Exception;
class String;
template <class T> class Ref;
template <class T> class ClassBuilder;

// The 32 flag bits of the object header. The low byte belongs to the collector; the upper 24
// bits hold the object's slot in the registry of live objects (0: none).
enum ObjectHeaderFlags : uint32_t {
    kObjectColorMask = 0x3,        // collector colour while a collection runs
    kObjectBuffered = 1u << 2,     // listed as a possible cycle root
    kObjectDestroyed = 1u << 3,    // destructor has run; the memory waits in the candidate list
    kObjectAcyclic = 1u << 4,      // its class holds no references: it can never be part of a cycle
    kObjectHasWeak = 1u << 5,      // a weak reference block exists for it
    kObjectFinalizable = 1u << 6,  // its finalizer still has to run before it is freed
    kObjectSourcedMemory = 1u << 7,  // its memory came from an ObjectMemorySource and goes back to it
};
inline constexpr uint32_t kObjectRegistryShift = 8;

class Object;

// Where the memory of one object comes from instead of the global heap, and where it goes back.
// A source lives as long as the process (objects made from it may outlive everything else).
struct ObjectMemorySource {
    // Memory of that size, or null for the global heap.
    void* (*allocate)(std::size_t size);
    // Takes memory back when this source gave it; false (and nothing done) for any other memory.
    bool (*release)(void* memory);
};

namespace detail {
// The source the next object made on this thread takes its memory from (see ObjectMemoryScope).
[[gnu::tls_model("initial-exec")]] extern constinit thread_local const ObjectMemorySource* t_NextObjectMemory;
// Memory a source gave on this thread whose object has no header yet (see InitializeObjectHeader).
[[gnu::tls_model("initial-exec")]] extern constinit thread_local void* t_SourcedMemory;
// Takes the source (clearing it) and its memory, or the global heap's when it gives none.
void* NewFromNextSource(std::size_t size);
// Gives the memory of a destroyed object back where it came from; flags is its header's word.
void FreeObjectMemory(void* memory, uint32_t flags) noexcept;
// The memory of an object whose construction failed.
void FreeUnconstructedObjectMemory(void* memory) noexcept;
}  // namespace detail

// Called once for every non-null counted reference an object holds, with the address of the
// slot that holds it (a Ref<T> is one pointer to the object's header).
using ReferenceVisitor = void (*)(Object** slot, void* context);

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    static Class* StaticClass();
    static void RegisterMembers(ClassBuilder<Object>& builder);
    virtual Class* GetClass() const;

    // System.Object's overridable members.
    virtual Ref<String> ToString();
    virtual bool Equals(Object* other);
    virtual int32_t GetHashCode();

    // Script-level liveness: false when the object stands for something that is gone.
    // Engine-object proxies override both; everything else is alive and equal only to itself.
    virtual bool IsAliveForScript() const { return true; }
    virtual bool HasSameScriptIdentity(const Object& other) const { return this == &other; }
    // What script code gets for using an object that is gone (see RequireAlive in Ref.h):
    // NullReferenceException with an empty message unless a class says otherwise.
    virtual Ref<Exception> CreateMissingReferenceException() const;

    // System.Object.Finalize: runs once on the main thread after the object has become
    // unreachable, before it is freed (see Finalizer.h). A class that overrides it is finalizable.
    virtual void Finalize() {}

    // Reports every counted reference the object holds: the registered reference fields of its
    // class by default; classes that keep references elsewhere (arrays, delegates) add theirs.
    virtual void VisitReferences(ReferenceVisitor visit, void* context) const;

    void AddRef() const noexcept { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Safe when threads drop the last references at once: nothing of the object is touched after
    // a decrement that does not reach zero.
    inline void Release() const noexcept;
    // Adds a reference only while the object is still alive (count above zero).
    bool TryAddRef() const noexcept;

    uint32_t GetRefCount() const noexcept { return m_RefCount.load(std::memory_order_relaxed); }
    uint32_t GetHeaderFlags() const noexcept { return m_Flags.load(std::memory_order_relaxed); }
    bool IsInstanceOf(const Class* klass) const;

    // Objects are created through New<T>() or a class's own factory, never on the stack.
    // Variable-size objects (strings, arrays) allocate their payload right after the object.
    struct ExtraBytes { std::size_t count; };
    [[gnu::always_inline]] static void* operator new(std::size_t size) {
        if (detail::t_NextObjectMemory != nullptr) [[unlikely]] return detail::NewFromNextSource(size);
        return ::operator new(size);
    }
    static void* operator new(std::size_t size, ExtraBytes extra) { return ::operator new(size + extra.count); }
    // For a constructor that throws; a finished object is freed by its last release or by the
    // collector, which know from its header where its memory came from.
    static void operator delete(void* memory) { detail::FreeUnconstructedObjectMemory(memory); }
    static void operator delete(void* memory, ExtraBytes) { ::operator delete(memory); }

private:
    friend class Collector;
    friend class ObjectAccess;

    void OnLastRelease() const noexcept;
    void BufferBeforeRelease() const noexcept;

    // A new object starts with the one reference that New<T>() hands out.
    mutable std::atomic<uint32_t> m_RefCount{1};
    mutable std::atomic<uint32_t> m_Flags{0};
};

static_assert(sizeof(Object) == 16, "the object header is 16 bytes");

// While it lives, the next object made on this thread (not the objects its constructor makes)
// takes its memory from the source, and its memory goes back to the source when it is freed.
// Scopes do not nest.
class ObjectMemoryScope {
public:
    explicit ObjectMemoryScope(const ObjectMemorySource& source) { detail::t_NextObjectMemory = &source; }
    ~ObjectMemoryScope() {
        detail::t_NextObjectMemory = nullptr;
        detail::t_SourcedMemory = nullptr;
    }
    ObjectMemoryScope(const ObjectMemoryScope&) = delete;
    ObjectMemoryScope& operator=(const ObjectMemoryScope&) = delete;
};

inline void Object::Release() const noexcept {
    uint32_t flags = m_Flags.load(std::memory_order_relaxed);
    // A possible cycle root is listed while this reference still keeps the object alive.
    if ((flags & (kObjectBuffered | kObjectAcyclic)) == 0) [[unlikely]]
        BufferBeforeRelease();
    // The only reference, with no weak one that could revive it: nobody else can change the
    // count, so the last release needs no atomic decrement.
    if ((flags & kObjectHasWeak) == 0 && m_RefCount.load(std::memory_order_acquire) == 1)
        OnLastRelease();
    else if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        OnLastRelease();
}

// Script-level equality: null and gone objects equal each other; live ones compare by identity.
bool ScriptEquals(const Object* lhs, const Object* rhs);

namespace detail {
// Sets the header flags a new object of this class starts with and lists it among the live objects.
void InitializeObjectHeader(Object* object, Class* klass);
}

}  // namespace managed
