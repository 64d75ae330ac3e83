#pragma once
// Binds (file index, local ID) pairs to the instance IDs of file objects and
// back. IDs are positive and even, handed out in increasing order. While one
// level file is read on the loading thread, a pre-allocated range gives its
// objects IDs arithmetically, without entries in the maps.
// Both directions are hash lookups: a table per file indexed by local ID, and
// one map from instance ID to its pair.
// Not locked: the persistent manager's main mutex guards it.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "Runtime/Persistent/FileAndLocalID.h"
#include "Runtime/Persistent/LocalIDTable.h"

class InstanceIDRemapper
{
public:
    InstanceIDRemapper();
    ~InstanceIDRemapper();
    InstanceIDRemapper(const InstanceIDRemapper&) = delete;
    InstanceIDRemapper& operator=(const InstanceIDRemapper&) = delete;

    // File indices are the manager's, counted from 0. 0 for file -1 (and any
    // other negative index), and 0 (logged) once the IDs are exhausted.
    int32_t FileAndLocalIDToInstanceID(const FileAndLocalID& pair);
    // On failure the result is (-1, 0).
    bool InstanceIDToFileAndLocalID(int32_t instanceID, FileAndLocalID& pair) const;

    // Makes room for the file's objects that have no instance ID yet, so that
    // binding them one by one does not rebuild the map as it grows.
    void ReserveFileIDs(int32_t fileIndex, int64_t objectCount);

    void RemoveFile(int32_t fileIndex, std::vector<int32_t>& removedIDs);
    void RemoveInstanceID(int32_t instanceID);
    // The IDs of the file whose objects are in the object table.
    void GetLoadedInstanceIDsOfFile(int32_t fileIndex, std::set<int32_t>& instanceIDs) const;

    // Raises the last handed-out ID to 10000 when it is below.
    void ReserveManagerInstanceIDs();

    // Opens a range for the local IDs 0..highestLocalID of the file; false (and
    // no range) when it would leave the positive int32 range: those objects
    // then go through the maps.
    bool OpenRange(int32_t fileIndex, int32_t highestLocalID);
    void CloseRange();
    bool IsRangeActive() const { return m_RangeFile != -1; }
    bool IsInActiveRange(int32_t instanceID) const;

    int32_t GetHighestID() const { return m_HighestID; }
    void Clear();

private:
    class IDMap;

    // Null when the file has no table yet.
    const LocalIDTable* FindFileTable(int32_t fileIndex) const;
    LocalIDTable& FileTable(int32_t fileIndex);
    // Tables up to the file index.
    void AddFileTables(int32_t fileIndex);

    void ForgetLastBound() { m_LastBoundID = 0; }

    // Index: file index.
    std::vector<LocalIDTable> m_ByFile;
    std::unique_ptr<IDMap> m_ByID;
    // The pair last bound or asked for by pair: an ID is mostly turned back into its pair
    // (to load the object) right after it was handed out. 0: none.
    int32_t m_LastBoundID = 0;
    FileAndLocalID m_LastBoundPair;
    int32_t m_HighestID = 0;
    int32_t m_RangeStart = 0;
    int32_t m_RangeEnd = 0;
    int32_t m_RangeFile = -1;
};
