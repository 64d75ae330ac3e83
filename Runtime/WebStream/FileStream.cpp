/*
 * Looks up directory entries and copies a contained file's bytes out of the stream's blocks.
 * Lookups return copies made under the directory mutex, so they outlast a rebuild of the list,
 * though their block pointer still refers to the stream's own table.
 */
#include "Runtime/WebStream/FileStream.h"

#include "Runtime/Core/StringUtility.h"
#include "Runtime/WebStream/StreamBlockTable.h"

const char kWebStreamBlockAllocationError[] = "Could not allocate small decompress buffer block (size 102400)";

std::string WebStreamSizeLimitError(uint64_t bodySize)
{
    return FormatString("Invalid Zelvo Web File (Body of %llu bytes is larger than the limit of %llu bytes).",
                        (unsigned long long)bodySize, (unsigned long long)kWebStreamMaxBodySize);
}

FileStream::~FileStream() = default;

std::vector<FileStreamEntry> FileStream::CopyDirectory()
{
    Mutex::AutoLock lock(m_DirectoryMutex);
    return m_Directory;
}

bool FileStream::FindFile(const std::string& name, FileStreamEntry& entry)
{
    Mutex::AutoLock lock(m_DirectoryMutex);
    for (const FileStreamEntry& candidate : m_Directory)
    {
        // The match is exact, and the first of two equal names wins.
        if (candidate.name == name)
        {
            entry = candidate;
            return true;
        }
    }
    return false;
}

bool CopyFileStreamEntry(const FileStreamEntry& entry, std::vector<uint8_t>& bytes)
{
    // A start past the end would wrap the unsigned size below.
    if (entry.blocks == nullptr || entry.start > entry.end)
        return false;
    bytes.resize(static_cast<size_t>(entry.end - entry.start));
    // An empty file succeeds without touching a block.
    if (!bytes.empty())
        ReadStreamBlocks(entry.blocks, entry.start, bytes.data(), bytes.size());
    return true;
}
