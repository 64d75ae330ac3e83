/*
 * Orders the pairs of a clone operation and bisects them, so Find needs a Sort after the last Add.
 */
#include "Runtime/Objects/TempRemapTable.h"

#include <algorithm>

void TempRemapTable::Sort()
{
    // The stable sort keeps equal sources in the order they were added, and unique keeps the
    // first: (7, -2), (7, -4) leaves (7, -2).
    std::stable_sort(m_Pairs.begin(), m_Pairs.end(),
                     [](const Pair& a, const Pair& b) { return a.first < b.first; });
    m_Pairs.erase(std::unique(m_Pairs.begin(), m_Pairs.end(),
                              [](const Pair& a, const Pair& b) { return a.first == b.first; }),
                  m_Pairs.end());
}

int TempRemapTable::Find(int source) const
{
    auto found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source,
                                  [](const Pair& pair, int id) { return pair.first < id; });
    return found != m_Pairs.end() && found->first == source ? found->second : 0;
}

int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t instanceID, int32_t)
{
    int clone = m_Table.Find(instanceID);
    return clone != 0 ? clone : instanceID;
}
