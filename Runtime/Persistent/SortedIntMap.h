#pragma once
// A small map of int32 keys to int32 values kept as a sorted vector: the
// per-file reference tables are searched on every stored reference, and a
// bisection over 8-byte pairs beats a node-based map there.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class SortedIntMap
{
public:
    // False when the key is absent.
    bool Find(int32_t key, int32_t& value) const;
    // Inserts the key, or overwrites its value.
    void Assign(int32_t key, int32_t value);
    void Clear() { m_Pairs.clear(); }
    size_t Size() const { return m_Pairs.size(); }

private:
    std::vector<std::pair<int32_t, int32_t>>::const_iterator LowerBound(int32_t key) const;

    std::vector<std::pair<int32_t, int32_t>> m_Pairs;
};
