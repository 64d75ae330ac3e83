/*
 * Keeps loading-thread reads in arrival order in a deque, beside a map from positive instance IDs
 * to the same entries. Removal takes an entry out of the count and the map at once, but out of the
 * deque only when it is at the front.
 */
#include "Runtime/Persistent/PendingThreadLoads.h"

#include "Runtime/Persistent/InstanceIDHashMap.h"

class PendingThreadLoads::IDMap : public InstanceIDHashMap<ThreadLoadedEntry*, kMemSerialization>
{
};

PendingThreadLoads::PendingThreadLoads() : m_ByID(std::make_unique<IDMap>())
{
}

PendingThreadLoads::~PendingThreadLoads() = default;

ThreadLoadedEntry& PendingThreadLoads::Add(int32_t instanceID)
{
    // A deque leaves references to its other elements valid when it grows at the back or shrinks
    // at the front, so the map can hold plain pointers.
    ThreadLoadedEntry& entry = m_Entries.emplace_back();
    entry.instanceID = instanceID;
    if (instanceID > 0)
        (*m_ByID)[instanceID] = &entry;
    // Changed only under the lock: plain stores, no read-modify-write.
    m_Count.store(GetCount() + 1, std::memory_order_relaxed);
    return entry;
}

ThreadLoadedEntry* PendingThreadLoads::Find(int32_t instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    auto found = m_ByID->find(instanceID);
    return found != m_ByID->end() ? found->second : nullptr;
}

ThreadLoadedEntry* PendingThreadLoads::GetFirst()
{
    DropRemovedFront();
    return m_Entries.empty() ? nullptr : &m_Entries.front();
}

void PendingThreadLoads::Remove(ThreadLoadedEntry& entry)
{
    if (entry.removed)
        return;
    entry.removed = true;
    m_Count.store(GetCount() - 1, std::memory_order_relaxed);
    if (entry.instanceID > 0)
    {
        auto found = m_ByID->find(entry.instanceID);
        // If ID 7 was added twice, the map names the second entry; removing the first must not
        // take that one out of the look-up.
        if (found != m_ByID->end() && found->second == &entry)
            m_ByID->erase(found);
    }
    // Holes at the front go at once; one further back waits for its turn.
    if (&entry == &m_Entries.front())
        DropRemovedFront();
}

void PendingThreadLoads::DropRemovedFront()
{
    while (!m_Entries.empty() && m_Entries.front().removed)
        m_Entries.pop_front();
}

void PendingThreadLoads::Clear()
{
    m_Entries.clear();
    m_ByID->clear();
    m_Count.store(0, std::memory_order_relaxed);
}
