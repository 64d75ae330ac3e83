/*
 * Keeps the IDs ascending and unique by inserting at the lower bound, which the binary search
 * relies on.
 */
#include "Runtime/Shaders/SortedIntSet.h"

#include <algorithm>

std::pair<size_t, bool> SortedIntSet::Insert(int32_t id)
{
    auto it = std::lower_bound(m_Values.begin(), m_Values.end(), id);
    // An index stays usable after the insertion, which invalidates the iterator.
    const size_t position = size_t(it - m_Values.begin());
    if (it != m_Values.end() && *it == id)
        return { position, false };
    m_Values.insert(it, id);
    return { position, true };
}

bool SortedIntSet::Contains(int32_t id) const
{
    return std::binary_search(m_Values.begin(), m_Values.end(), id);
}
