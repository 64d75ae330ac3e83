#pragma once
// The record of every call made to a device and the objects it made, kept
// when the backend asks for it: the call's name, the serial of the object it
// went to, and up to four numbers (serials of the objects passed, indices,
// offsets), in the order the calls were made.

#include <cstdint>
#include <cstring>
#include <vector>

namespace mtl
{
struct TraceEntry
{
    const char* call = "";
    uint64_t target = 0;
    uint64_t values[4] = {};
};

class Trace
{
public:
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    void Add(const char* call, uint64_t target, uint64_t a = 0, uint64_t b = 0, uint64_t c = 0, uint64_t d = 0)
    {
        if (!m_Enabled)
            return;
        TraceEntry entry;
        entry.call = call;
        entry.target = target;
        entry.values[0] = a;
        entry.values[1] = b;
        entry.values[2] = c;
        entry.values[3] = d;
        m_Entries.push_back(entry);
    }
    // Fills in the numbers of the call added last (when tracing).
    void Amend(uint64_t a, uint64_t b = 0, uint64_t c = 0, uint64_t d = 0)
    {
        if (!m_Enabled || m_Entries.empty())
            return;
        TraceEntry& entry = m_Entries.back();
        entry.values[0] = a;
        entry.values[1] = b;
        entry.values[2] = c;
        entry.values[3] = d;
    }
    const std::vector<TraceEntry>& Entries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }
    // How many calls of that name were made.
    size_t Count(const char* call) const
    {
        size_t count = 0;
        for (const TraceEntry& entry : m_Entries)
            if (std::strcmp(entry.call, call) == 0)
                ++count;
        return count;
    }
    // The last call of that name, or null.
    const TraceEntry* Last(const char* call) const
    {
        for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
            if (std::strcmp(it->call, call) == 0)
                return &*it;
        return nullptr;
    }

private:
    bool m_Enabled = false;
    std::vector<TraceEntry> m_Entries;
};
}  // namespace mtl
