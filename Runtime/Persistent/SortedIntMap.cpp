/*
 * Keeps pairs sorted by key, each key once, by bisecting to the first key not below the wanted
 * one; a failed look-up leaves the caller's value untouched.
 */
#include "Runtime/Persistent/SortedIntMap.h"

#include <algorithm>

std::vector<std::pair<int32_t, int32_t>>::const_iterator SortedIntMap::LowerBound(int32_t key) const
{
    return std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key,
                            [](const std::pair<int32_t, int32_t>& pair, int32_t k) { return pair.first < k; });
}

bool SortedIntMap::Find(int32_t key, int32_t& value) const
{
    auto found = LowerBound(key);
    if (found == m_Pairs.end() || found->first != key)
        return false;
    value = found->second;
    return true;
}

void SortedIntMap::Assign(int32_t key, int32_t value)
{
    auto found = LowerBound(key);
    if (found != m_Pairs.end() && found->first == key)
    {
        m_Pairs[static_cast<size_t>(found - m_Pairs.begin())].second = value;
        return;
    }
    // Inserting at the bisection point keeps the order: with keys 3 and 8, a 5 goes in before the
    // 8.
    m_Pairs.insert(m_Pairs.begin() + (found - m_Pairs.begin()), std::make_pair(key, value));
}
