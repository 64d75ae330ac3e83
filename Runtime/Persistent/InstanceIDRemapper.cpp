/*
 * Hands out instance IDs for file objects and resolves them back. A pair is answered from the open
 * range by arithmetic if it fits; otherwise its file's table is searched, and a miss takes the
 * next ID after m_HighestID and writes it to both the file table and m_ByID. These two must stay
 * in step, so each removal erases from both and drops the one-entry cache when it holds a removed
 * ID. m_HighestID never goes down, not even in Clear, so an ID is not handed out twice.
 */
#include "Runtime/Persistent/InstanceIDRemapper.h"

#include <climits>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/InstanceIDHashMap.h"

namespace instanceidremapper_detail
{
// The largest even int32: the last instance ID that can be handed out.
constexpr int64_t kHighestInstanceID = INT32_MAX - 1;
constexpr int32_t kReservedManagerIDs = 10000;
}

using namespace instanceidremapper_detail;

// Bound instance IDs are positive.
class InstanceIDRemapper::IDMap : public InstanceIDHashMap<FileAndLocalID, kMemSerialization>
{
};

InstanceIDRemapper::InstanceIDRemapper() : m_ByID(std::make_unique<IDMap>())
{
}

InstanceIDRemapper::~InstanceIDRemapper() = default;

const LocalIDTable* InstanceIDRemapper::FindFileTable(int32_t fileIndex) const
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_ByFile.size())
        return nullptr;
    return &m_ByFile[static_cast<size_t>(fileIndex)];
}

// Every ID bound or looked up passes here: the growth is kept out of line.
inline LocalIDTable& InstanceIDRemapper::FileTable(int32_t fileIndex)
{
    if (static_cast<size_t>(fileIndex) >= m_ByFile.size())
        AddFileTables(fileIndex);
    return m_ByFile[static_cast<size_t>(fileIndex)];
}

__attribute__((noinline)) void InstanceIDRemapper::AddFileTables(int32_t fileIndex)
{
    // Growing may move the tables, so a reference got from FileTable must not be kept across a
    // call with a higher file index.
    m_ByFile.resize(static_cast<size_t>(fileIndex) + 1);
}

int32_t InstanceIDRemapper::FileAndLocalIDToInstanceID(const FileAndLocalID& pair)
{
    if (pair.fileIndex < 0)
        return 0;
    if (pair.fileIndex == m_RangeFile && pair.localID >= 0)
    {
        // Local IDs above the range's top would collide with later hand-outs:
        // they take the ordinary mapping instead.
        int64_t id = static_cast<int64_t>(m_RangeStart) + 2 * static_cast<int64_t>(pair.localID);
        if (id <= m_RangeEnd)
            return static_cast<int32_t>(id);
    }
    LocalIDTable& table = FileTable(pair.fileIndex);
    if (int32_t bound = table.Find(pair.localID))
    {
        m_LastBoundID = bound;
        m_LastBoundPair = pair;
        return bound;
    }
    // m_HighestID is even, so below the limit adding 2 lands at most on 2147483646 and cannot
    // overflow.
    if (m_HighestID >= kHighestInstanceID)
    {
        ErrorString("No more instance IDs for file objects");
        return 0;
    }
    m_HighestID += 2;
    table.Insert(pair.localID, m_HighestID);
    (*m_ByID)[m_HighestID] = pair;
    m_LastBoundID = m_HighestID;
    m_LastBoundPair = pair;
    return m_HighestID;
}

bool InstanceIDRemapper::InstanceIDToFileAndLocalID(int32_t instanceID, FileAndLocalID& pair) const
{
    if (IsInActiveRange(instanceID))
    {
        pair.fileIndex = m_RangeFile;
        pair.localID = (instanceID - m_RangeStart) / 2;
        return true;
    }
    // The map's reserved keys 0 and -1 must not be looked up, and 0 would also match an empty
    // m_LastBoundID.
    if (instanceID > 0)
    {
        if (instanceID == m_LastBoundID)
        {
            pair = m_LastBoundPair;
            return true;
        }
        auto found = m_ByID->find(instanceID);
        if (found != m_ByID->end())
        {
            pair = found->second;
            return true;
        }
    }
    pair = FileAndLocalID();
    return false;
}

bool InstanceIDRemapper::IsInActiveRange(int32_t instanceID) const
{
    return m_RangeFile != -1 && instanceID >= m_RangeStart && instanceID <= m_RangeEnd;
}

void InstanceIDRemapper::ReserveFileIDs(int32_t fileIndex, int64_t objectCount)
{
    if (fileIndex < 0)
        return;
    const LocalIDTable* table = FindFileTable(fileIndex);
    int64_t unbound = objectCount - (table != nullptr ? table->GetCount() : 0);
    // On this map resize makes buckets for that many elements and adds none.
    if (unbound > 0)
        m_ByID->resize(m_ByID->size() + static_cast<size_t>(unbound));
}

void InstanceIDRemapper::RemoveFile(int32_t fileIndex, std::vector<int32_t>& removedIDs)
{
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_ByFile.size())
        return;
    // The cache is asked before m_ByID, so a stale entry would still resolve a removed ID.
    if (m_LastBoundID != 0 && m_LastBoundPair.fileIndex == fileIndex)
        ForgetLastBound();
    LocalIDTable& table = m_ByFile[static_cast<size_t>(fileIndex)];
    std::vector<std::pair<int32_t, int32_t>> entries;
    table.GetEntries(entries);
    // IDs are appended to removedIDs without clearing it. IDs given out by a range have no entries
    // and are not reported.
    for (const auto& entry : entries)
    {
        m_ByID->erase(entry.second);
        removedIDs.push_back(entry.second);
    }
    table.Clear();
}

void InstanceIDRemapper::RemoveInstanceID(int32_t instanceID)
{
    if (instanceID <= 0)
        return;
    if (instanceID == m_LastBoundID)
        ForgetLastBound();
    auto found = m_ByID->find(instanceID);
    if (found == m_ByID->end())
        return;
    // found must be read before the erase below invalidates it. The table exists, since binding
    // the ID created it.
    m_ByFile[static_cast<size_t>(found->second.fileIndex)].Erase(found->second.localID);
    m_ByID->erase(found);
}

void InstanceIDRemapper::GetLoadedInstanceIDsOfFile(int32_t fileIndex, std::set<int32_t>& instanceIDs) const
{
    const LocalIDTable* table = FindFileTable(fileIndex);
    if (table == nullptr)
        return;
    std::vector<std::pair<int32_t, int32_t>> entries;
    table->GetEntries(entries);
    for (const auto& entry : entries)
        if (Object::IDToPointerLocked(entry.second) != nullptr)
            instanceIDs.insert(entry.second);
}

void InstanceIDRemapper::ReserveManagerInstanceIDs()
{
    if (m_HighestID < kReservedManagerIDs)
        m_HighestID = kReservedManagerIDs;
}

bool InstanceIDRemapper::OpenRange(int32_t fileIndex, int32_t highestLocalID)
{
    // Worked out in 64 bits so the limit test cannot overflow. With m_HighestID at 100 and
    // highestLocalID 5 the range is 102 to 112: local ID 3 becomes 108, while 6 would give 114,
    // the next ID the maps hand out.
    int64_t top = highestLocalID > 0 ? highestLocalID : 0;
    int64_t start = static_cast<int64_t>(m_HighestID) + 2;
    int64_t end = start + 2 * top;
    if (end > kHighestInstanceID)
        return false;
    m_RangeStart = static_cast<int32_t>(start);
    m_RangeEnd = static_cast<int32_t>(end);
    m_HighestID = m_RangeEnd;
    m_RangeFile = fileIndex;
    return true;
}

void InstanceIDRemapper::CloseRange()
{
    // m_HighestID stays at the range's top, so these IDs are not reused; from here on they no
    // longer resolve arithmetically.
    m_RangeStart = 0;
    m_RangeEnd = 0;
    m_RangeFile = -1;
}

void InstanceIDRemapper::Clear()
{
    ForgetLastBound();
    m_ByFile.clear();
    m_ByID->clear();
}
