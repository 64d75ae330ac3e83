#pragma once
// Base of every shared framework object. The reference count lives in the
// object and is atomic, so Ptrs to one object may be copied and released on
// several threads at once (a worker keeps what it uses alive). Weak blocks are
// counted plainly: weak holders of one object stay on one thread.

#include <atomic>
#include <cstdint>

namespace lang {

class Object;

// Shared between an object and its weak holders. The living object holds one
// unit of the count; whoever drops the count to 0 frees the block.
struct WeakBlock
{
    int32_t count;
    Object* object;  // null once the object's destructor ran

    // Drops one unit; frees the block at 0.
    void release();
};

class Object
{
public:
    Object() : m_refCount(0), m_weakBlock(nullptr) {}
    // Copies are new objects: they start unshared and without a weak block.
    Object(const Object&) noexcept : m_refCount(0), m_weakBlock(nullptr) {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object();

    int32_t getRefCount() const { return m_refCount.load(std::memory_order_acquire); }

    // Gives the caller one unit of the weak block, making the block if needed.
    WeakBlock* acquireWeakBlock();
    const WeakBlock* getWeakBlock() const { return m_weakBlock; }

    // Used by Ptr only.
    void addRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void releaseRef()
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    std::atomic<int32_t> m_refCount;
    WeakBlock* m_weakBlock;
};

}
