#pragma once
// The root of every script-level object: a 16-byte header (vtable pointer, reference count, flags)
// followed by the fields of the derived classes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace managed {

class Class;
class String;
template <class T> class Ref;
template <class T> class ClassBuilder;

// The 32 flag bits of the object header. The low byte belongs to the collector.
enum ObjectHeaderFlags : uint32_t {
    kObjectColorMask = 0x3,      // collector colour while a collection runs
    kObjectBuffered = 1u << 2,   // listed as a possible cycle root
    kObjectDestroyed = 1u << 3,  // destructor has run; the memory waits in the candidate list
    kObjectAcyclic = 1u << 4,    // its class holds no references: it can never be part of a cycle
    kObjectHasWeak = 1u << 5,    // a weak reference block exists for it
};

class Object;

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

    // Reports every counted reference the object holds: the registered reference fields of its
    // class by default; classes that keep references elsewhere (arrays, delegates) add theirs.
    virtual void VisitReferences(ReferenceVisitor visit, void* context) const;

    void AddRef() const noexcept { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    inline void Release() const noexcept;
    // Adds a reference only while the object is still alive (count above zero).
    bool TryAddRef() const noexcept;

    uint32_t GetRefCount() const noexcept { return m_RefCount.load(std::memory_order_relaxed); }
    uint32_t GetHeaderFlags() const noexcept { return m_Flags.load(std::memory_order_relaxed); }
    bool IsInstanceOf(const Class* klass) const;

    // Objects are created through New<T>() or a class's own factory, never on the stack.
    // Variable-size objects (strings, arrays) allocate their payload right after the object.
    struct ExtraBytes { std::size_t count; };
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void* operator new(std::size_t size, ExtraBytes extra) { return ::operator new(size + extra.count); }
    static void operator delete(void* memory) { ::operator delete(memory); }
    static void operator delete(void* memory, ExtraBytes) { ::operator delete(memory); }

private:
    friend class Collector;
    friend class ObjectAccess;

    void OnLastRelease() const noexcept;
    void BecomeCycleCandidate() const noexcept;

    // A new object starts with the one reference that New<T>() hands out.
    mutable std::atomic<uint32_t> m_RefCount{1};
    mutable std::atomic<uint32_t> m_Flags{0};
};

static_assert(sizeof(Object) == 16, "the object header is 16 bytes");

inline void Object::Release() const noexcept {
    uint32_t previous = m_RefCount.fetch_sub(1, std::memory_order_acq_rel);
    if (previous == 1)
        OnLastRelease();
    else if ((m_Flags.load(std::memory_order_relaxed) & (kObjectBuffered | kObjectAcyclic)) == 0)
        BecomeCycleCandidate();
}

// Script-level equality: null and gone objects equal each other; live ones compare by identity.
bool ScriptEquals(const Object* lhs, const Object* rhs);

namespace detail {
// Sets the header flags a new object of this class starts with.
void InitializeObjectHeader(Object* object, Class* klass);
}

}  // namespace managed
