#include "Runtime/Core/ThreadStateOwner.h"

#include <atomic>
#include <mutex>

constinit thread_local ThreadStateOwner::Entry ThreadStateOwner::t_Entries[kSlotCount + 1] = {};

namespace threadstate_detail
{
// The owners holding a slot. The mutex also keeps an owner from going away
// while an ending thread hands its state back.
struct Registered
{
    uint64_t identity;
    ThreadStateOwner* owner;
};
constinit std::mutex g_OwnersMutex;
constinit Registered g_Owners[ThreadStateOwner::kSlotCount] = {};
constinit uint64_t g_NextOwnerIdentity = 1;

// Set once the thread's exit hook ran: later calls get no state.
constinit thread_local bool t_Ending = false;
}

using namespace threadstate_detail;

// Hands every state of the ending thread back to its owner.
struct ThreadStateExit
{
    ~ThreadStateExit()
    {
        t_Ending = true;
        for (int slot = 0; slot < ThreadStateOwner::kSlotCount; ++slot)
        {
            ThreadStateOwner::Entry& entry = ThreadStateOwner::t_Entries[slot];
            if (entry.owner == 0)
                continue;
            {
                std::lock_guard<std::mutex> lock(g_OwnersMutex);
                if (g_Owners[slot].identity == entry.owner)
                    g_Owners[slot].owner->ReleaseThreadState(entry.state);
            }
            entry = ThreadStateOwner::Entry{0, nullptr};
        }
    }
};

ThreadStateOwner::ThreadStateOwner() : m_Slot(kSlotCount), m_Identity(0)
{
    std::lock_guard<std::mutex> lock(g_OwnersMutex);
    m_Identity = g_NextOwnerIdentity++;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (g_Owners[slot].identity == 0)
        {
            g_Owners[slot] = Registered{m_Identity, this};
            m_Slot = slot;
            return;
        }
    }
}

ThreadStateOwner::~ThreadStateOwner()
{
    StopThreadStates();
}

void ThreadStateOwner::StopThreadStates()
{
    std::lock_guard<std::mutex> lock(g_OwnersMutex);
    if (m_Slot < kSlotCount && g_Owners[m_Slot].identity == m_Identity)
        g_Owners[m_Slot] = Registered{0, nullptr};
    m_Slot = kSlotCount;
}

void* ThreadStateOwner::MakeThreadState()
{
    if (m_Slot == kSlotCount || t_Ending)
        return nullptr;
    // Registers the exit hook of this thread on its first state.
    static thread_local ThreadStateExit exitHook;
    (void)exitHook;
    void* state = CreateThreadState();
    if (state != nullptr)
        t_Entries[m_Slot] = Entry{m_Identity, state};
    return state;
}
