#pragma once
// The objects read on the loading thread that wait for the main thread, oldest
// first, with a look-up by instance ID. An entry keeps its address until it
// leaves, so the loading thread can fill it in while others are added behind
// it. Not locked: the persistent manager's integration mutex guards it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

class Object;

// One object read on the loading thread, waiting for the main thread.
struct ThreadLoadedEntry
{
    int32_t instanceID = 0;
    Object* object = nullptr;
    // The object's class ID, kept so that the main thread need not read the object to queue it.
    int32_t classID = 0;
    // Set by the loading thread once the read and the object's threaded awake finished.
    std::atomic<bool> completed{false};
    // Taken before its turn: it stays as a hole until it reaches the front.
    bool removed = false;
};

class PendingThreadLoads
{
public:
    PendingThreadLoads();
    ~PendingThreadLoads();
    PendingThreadLoads(const PendingThreadLoads&) = delete;
    PendingThreadLoads& operator=(const PendingThreadLoads&) = delete;

    // Instance IDs of pending objects are positive. A second entry for an ID
    // replaces the first in the look-up; both stay in the order.
    ThreadLoadedEntry& Add(int32_t instanceID);
    // Null when the ID has no pending entry.
    ThreadLoadedEntry* Find(int32_t instanceID);
    // The oldest entry, or null when none waits.
    ThreadLoadedEntry* GetFirst();
    // The entry is no longer pending and may be freed at once: read it first.
    void Remove(ThreadLoadedEntry& entry);
    // May be read without the lock; it is exact for a thread that keeps
    // entries from being added or removed meanwhile.
    bool IsEmpty() const { return GetCount() == 0; }
    size_t GetCount() const { return m_Count.load(std::memory_order_relaxed); }
    void Clear();

    // Visits every waiting entry, oldest first.
    template <class Visitor>
    void ForEach(Visitor&& visit)
    {
        for (ThreadLoadedEntry& entry : m_Entries)
            if (!entry.removed)
                visit(entry);
    }

private:
    class IDMap;

    void DropRemovedFront();

    std::deque<ThreadLoadedEntry> m_Entries;
    std::unique_ptr<IDMap> m_ByID;
    std::atomic<size_t> m_Count{0};
};
