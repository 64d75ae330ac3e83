#include "Runtime/Persistent/InstanceIDRemapper.h"

#include <climits>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/Object.h"

namespace instanceidremapper_detail
{
// The largest even int32: the last instance ID that can be handed out.
constexpr int64_t kHighestInstanceID = INT32_MAX - 1;
constexpr int32_t kReservedManagerIDs = 10000;
}

using namespace instanceidremapper_detail;

int32_t InstanceIDRemapper::FileAndLocalIDToInstanceID(const FileAndLocalID& pair)
{
    if (pair.fileIndex == -1)
        return 0;
    if (pair.fileIndex == m_RangeFile && pair.localID >= 0)
    {
        // Local IDs above the range's top would collide with later hand-outs:
        // they take the ordinary mapping instead.
        int64_t id = static_cast<int64_t>(m_RangeStart) + 2 * static_cast<int64_t>(pair.localID);
        if (id <= m_RangeEnd)
            return static_cast<int32_t>(id);
    }
    auto inserted = m_ByFile.emplace(pair, 0);
    if (!inserted.second)
        return inserted.first->second;
    if (m_HighestID >= kHighestInstanceID)
    {
        m_ByFile.erase(inserted.first);
        ErrorString("No more instance IDs for file objects");
        return 0;
    }
    m_HighestID += 2;
    inserted.first->second = m_HighestID;
    m_ByID.emplace(m_HighestID, pair);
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
    auto found = m_ByID.find(instanceID);
    if (found == m_ByID.end())
    {
        pair = FileAndLocalID();
        return false;
    }
    pair = found->second;
    return true;
}

bool InstanceIDRemapper::IsInActiveRange(int32_t instanceID) const
{
    return m_RangeFile != -1 && instanceID >= m_RangeStart && instanceID <= m_RangeEnd;
}

void InstanceIDRemapper::RemoveFile(int32_t fileIndex, std::vector<int32_t>& removedIDs)
{
    auto begin = m_ByFile.lower_bound(FileAndLocalID{fileIndex, INT32_MIN});
    auto end = m_ByFile.upper_bound(FileAndLocalID{fileIndex, INT32_MAX});
    for (auto i = begin; i != end; ++i)
    {
        if (i->first.fileIndex != fileIndex)
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
        m_ByID.erase(i->second);
        removedIDs.push_back(i->second);
    }
    m_ByFile.erase(begin, end);
}

void InstanceIDRemapper::RemoveInstanceID(int32_t instanceID)
{
    auto found = m_ByID.find(instanceID);
    if (found == m_ByID.end())
        return;
    m_ByFile.erase(found->second);
    m_ByID.erase(found);
}

void InstanceIDRemapper::GetLoadedInstanceIDsOfFile(int32_t fileIndex, std::set<int32_t>& instanceIDs) const
{
    auto begin = m_ByFile.lower_bound(FileAndLocalID{fileIndex, INT32_MIN});
    auto end = m_ByFile.upper_bound(FileAndLocalID{fileIndex, INT32_MAX});
    for (auto i = begin; i != end; ++i)
        if (Object::IDToPointerLocked(i->second) != nullptr)
            instanceIDs.insert(i->second);
}

void InstanceIDRemapper::ReserveManagerInstanceIDs()
{
    if (m_HighestID < kReservedManagerIDs)
        m_HighestID = kReservedManagerIDs;
}

bool InstanceIDRemapper::OpenRange(int32_t fileIndex, int32_t highestLocalID)
{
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
    m_RangeStart = 0;
    m_RangeEnd = 0;
    m_RangeFile = -1;
}

void InstanceIDRemapper::Clear()
{
    m_ByFile.clear();
    m_ByID.clear();
}
