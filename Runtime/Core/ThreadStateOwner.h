#pragma once
// Per-thread state of an allocator: each thread finds its own state through
// a thread-local table, with no lock and no atomic operation. The owner makes
// a state on a thread's first call, and is told on that thread when it ends,
// so that it can give back what the state holds.
//
// A few dozen owners can hold a slot at once; an owner without one, and a
// thread that is ending, get no state and take the owner's shared path.

#include <cstdint>

class ThreadStateOwner
{
public:
    static constexpr int kSlotCount = 64;

    ThreadStateOwner();
    ThreadStateOwner(const ThreadStateOwner&) = delete;
    ThreadStateOwner& operator=(const ThreadStateOwner&) = delete;

    // The calling thread's state, made on first use; null when there is none.
    void* GetThreadState()
    {
        if (void* state = PeekThreadState())
            return state;
        return MakeThreadState();
    }

    // The calling thread's state when it has one already.
    void* PeekThreadState() const
    {
        // An owner without a slot looks at the spare entry, which no owner matches.
        const Entry& entry = t_Entries[m_Slot];
        return entry.owner == m_Identity ? entry.state : nullptr;
    }

protected:
    // Destruction must begin with StopThreadStates.
    ~ThreadStateOwner();

    // Makes the calling thread's state; null when it cannot.
    virtual void* CreateThreadState() = 0;
    // The thread that used the state ends; called on that thread.
    virtual void ReleaseThreadState(void* state) = 0;

    // After this no thread asks for a state or releases one: the owner
    // frees whatever states remain. The first thing a derived destructor does.
    void StopThreadStates();

private:
    struct Entry
    {
        uint64_t owner;
        void* state;
    };
    friend struct ThreadStateExit;

    void* MakeThreadState();

    // Identities are never reused, so an entry of an owner that is gone
    // never matches a later owner of the same slot.
    // One more than the slots: the spare entry stays empty.
    static constinit thread_local Entry t_Entries[kSlotCount + 1];

    // kSlotCount when the owner has no slot.
    int m_Slot;
    uint64_t m_Identity;
};
