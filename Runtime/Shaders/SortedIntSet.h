#pragma once
// A sorted set of property IDs kept in a vector, with a byte counter that
// program creation raises for every ID it adds.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class SortedIntSet
{
public:
    // The position of the ID and whether it was inserted now.
    std::pair<size_t, bool> Insert(int32_t id);
    bool Contains(int32_t id) const;

    const std::vector<int32_t>& GetValues() const { return m_Values; }
    int32_t byteCount = 0;

private:
    std::vector<int32_t> m_Values;
};
