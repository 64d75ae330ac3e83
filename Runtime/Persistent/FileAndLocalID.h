#pragma once
// The two forms of a stored object's address.

#include <cstdint>

// fileIndex is a global file index of the persistent manager (-1: no file).
struct FileAndLocalID
{
    int32_t fileIndex = -1;
    int32_t localID = 0;

    bool operator<(const FileAndLocalID& other) const
    {
        return fileIndex != other.fileIndex ? fileIndex < other.fileIndex : localID < other.localID;
    }
    bool operator==(const FileAndLocalID& other) const
    {
        return fileIndex == other.fileIndex && localID == other.localID;
    }
};

// fileIndex counts from one file: 0 is the file itself, n its n-th external
// reference. This is the (m_FileID, m_PathID) pair a stored reference holds.
struct LocalFileReference
{
    int32_t fileIndex = 0;
    int32_t localID = 0;

    bool operator==(const LocalFileReference& other) const
    {
        return fileIndex == other.fileIndex && localID == other.localID;
    }
};
