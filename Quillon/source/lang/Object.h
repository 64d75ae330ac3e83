#pragma once
// Base of every shared framework object. The reference count lives in the
// object and is a plain integer: a Ptr to one object is never copied or
// released on two threads at once.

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

    int32_t getRefCount() const { return m_refCount; }

    // Gives the caller one unit of the weak block, making the block if needed.
    WeakBlock* acquireWeakBlock();
    const WeakBlock* getWeakBlock() const { return m_weakBlock; }

    // Used by Ptr only.
    void addRef() { ++m_refCount; }
    void releaseRef()
    {
        if (--m_refCount == 0)
            delete this;
    }

private:
    int32_t m_refCount;
    WeakBlock* m_weakBlock;
};

}
