#pragma once
// A recorded command sequence, ended by the end-of-list command, played by
// the worker in place of a stretch of the stream. Shared by reference: the
// caller's and the worker's call stack each hold one.

#include <atomic>
#include <cstdint>
#include <vector>

class ThreadedDisplayList
{
public:
    // depth: how deep calls nest when this list plays (1 for a list that calls no other).
    ThreadedDisplayList(const void* data, uint32_t size, int depth = 1);

    const uint8_t* GetData() const { return m_Data.data(); }
    uint32_t GetSize() const { return uint32_t(m_Data.size()); }
    int GetDepth() const { return m_Depth; }

    void AddRef() { m_References.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the list with the last reference.
    void Release();

private:
    ~ThreadedDisplayList() = default;

    std::vector<uint8_t> m_Data;
    int m_Depth;
    std::atomic<int32_t> m_References{1};
};
