#include "Runtime/Persistent/LocalIDTable.h"

#include <algorithm>
#include <climits>

#include "Runtime/Persistent/LabelledDenseHashMap.h"

namespace localidtable_detail
{
// The plain array may hold this many unused slots beyond twice the entry count.
constexpr int64_t kDirectSlack = 1024;
constexpr size_t kFirstDirectSize = 64;

// Local IDs are widened so that the two reserved keys are never local IDs.
constexpr int64_t kEmptyKey = INT64_MIN;
constexpr int64_t kDeletedKey = INT64_MIN + 1;

// Scattered local IDs may come from any file: a full mix keeps strided or
// crafted IDs from piling into a few buckets.
struct ScatteredHash
{
    size_t operator()(int64_t key) const
    {
        uint32_t h = static_cast<uint32_t>(key);
        h ^= h >> 16;
        h *= 0x85ebca6bu;
        h ^= h >> 13;
        h *= 0xc2b2ae35u;
        h ^= h >> 16;
        return h;
    }
};
}

using namespace localidtable_detail;

class LocalIDTable::ScatteredMap : public LabelledDenseHashMap<int64_t, int32_t, ScatteredHash, kMemSerialization>
{
public:
    ScatteredMap()
    {
        set_empty_key(kEmptyKey);
        set_deleted_key(kDeletedKey);
    }
};

LocalIDTable::LocalIDTable() = default;
LocalIDTable::~LocalIDTable() = default;
LocalIDTable::LocalIDTable(LocalIDTable&&) noexcept = default;
LocalIDTable& LocalIDTable::operator=(LocalIDTable&&) noexcept = default;

int32_t LocalIDTable::Find(int32_t localID) const
{
    if (static_cast<uint32_t>(localID) < m_Direct.size())
        return m_Direct[static_cast<uint32_t>(localID)];
    if (m_Scattered == nullptr)
        return 0;
    auto found = m_Scattered->find(localID);
    return found != m_Scattered->end() ? found->second : 0;
}

// The array never grows past twice the entry count plus a little slack.
int64_t LocalIDTable::DirectLimit() const
{
    return 2 * (static_cast<int64_t>(m_Count) + 1) + kDirectSlack;
}

bool LocalIDTable::FitsDirect(int32_t localID) const
{
    return localID >= 0 && static_cast<int64_t>(localID) < DirectLimit();
}

void LocalIDTable::Insert(int32_t localID, int32_t instanceID)
{
    if (static_cast<uint32_t>(localID) >= m_Direct.size() && FitsDirect(localID))
        GrowDirect(localID);
    ++m_Count;
    if (static_cast<uint32_t>(localID) < m_Direct.size())
    {
        m_Direct[static_cast<uint32_t>(localID)] = instanceID;
        return;
    }
    if (m_Scattered == nullptr)
        m_Scattered = std::make_unique<ScatteredMap>();
    (*m_Scattered)[localID] = instanceID;
}

// Doubles the array, or more to reach the local ID, within the fill limit.
void LocalIDTable::GrowDirect(int32_t localID)
{
    int64_t wanted = std::max<int64_t>({static_cast<int64_t>(localID) + 1, static_cast<int64_t>(m_Direct.size()) * 2,
                                        static_cast<int64_t>(kFirstDirectSize)});
    m_Direct.resize(static_cast<size_t>(std::min(wanted, DirectLimit())), 0);
    MoveScatteredIntoDirect();
}

// Keeps every local ID in exactly one place: below the array's size, in the array.
void LocalIDTable::MoveScatteredIntoDirect()
{
    if (m_Scattered == nullptr || m_Scattered->empty())
        return;
    std::vector<int64_t> moved;
    for (const auto& entry : *m_Scattered)
    {
        if (entry.first >= 0 && entry.first < static_cast<int64_t>(m_Direct.size()))
        {
            m_Direct[static_cast<size_t>(entry.first)] = entry.second;
            moved.push_back(entry.first);
        }
    }
    for (int64_t key : moved)
        m_Scattered->erase(key);
}

int32_t LocalIDTable::Erase(int32_t localID)
{
    int32_t removed = 0;
    if (static_cast<uint32_t>(localID) < m_Direct.size())
    {
        removed = m_Direct[static_cast<uint32_t>(localID)];
        m_Direct[static_cast<uint32_t>(localID)] = 0;
    }
    else if (m_Scattered != nullptr)
    {
        auto found = m_Scattered->find(localID);
        if (found != m_Scattered->end())
        {
            removed = found->second;
            m_Scattered->erase(found);
        }
    }
    if (removed != 0)
        --m_Count;
    return removed;
}

void LocalIDTable::GetEntries(std::vector<std::pair<int32_t, int32_t>>& entries) const
{
    entries.clear();
    entries.reserve(static_cast<size_t>(m_Count));
    for (size_t i = 0; i < m_Direct.size(); ++i)
        if (m_Direct[i] != 0)
            entries.emplace_back(static_cast<int32_t>(i), m_Direct[i]);
    if (m_Scattered == nullptr)
        return;
    for (const auto& entry : *m_Scattered)
        entries.emplace_back(static_cast<int32_t>(entry.first), entry.second);
    std::sort(entries.begin(), entries.end());
}

void LocalIDTable::Clear()
{
    decltype(m_Direct)().swap(m_Direct);
    m_Scattered.reset();
    m_Count = 0;
}
