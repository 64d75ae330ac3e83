/*
 * Reads the directory at the start of a body. WalkDirectory does the bounds-checked parsing and
 * hands each entry to a callback: ParseDirectory uses it to rebuild a stream's file list,
 * ReadWebStreamDirectoryExtent just to measure. The public functions decide whether a failed parse
 * becomes the stream's error.
 */
#include "Runtime/WebStream/WebStreamDirectory.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamBlockTable.h"

const char kWebStreamDirectoryError[] = "Invalid Zelvo Web File (Can't read Directory).";

namespace
{
// Moves position past the number on success; with fewer than 4 bytes left, position and value stay
// as they were.
bool ReadBigEndian32(const uint8_t*& position, const uint8_t* end, uint32_t& value)
{
    if (end - position < 4)
        return false;
    value = (uint32_t)position[0] << 24 | (uint32_t)position[1] << 16 | (uint32_t)position[2] << 8 |
            (uint32_t)position[3];
    position += 4;
    return true;
}

// Walks the entries, calling visit(name, offset, end) for each; false when a
// field is missing or visit refuses an entry. The directory's own size comes
// back in directoryEnd.
template <class Visit>
bool WalkDirectory(const uint8_t* data, size_t length, uint64_t& directoryEnd, Visit visit)
{
    const uint8_t* position = data;
    const uint8_t* end = data + length;
    uint32_t count = 0;
    if (!ReadBigEndian32(position, end, count))
        return false;
    // The count is not checked up front and nothing is reserved for it, so a huge one ends at the
    // first missing field.
    for (uint32_t i = 0; i < count; ++i)
    {
        const void* nul = position < end ? memchr(position, 0, static_cast<size_t>(end - position)) : nullptr;
        if (nul == nullptr)
            return false;
        std::string name(reinterpret_cast<const char*>(position), static_cast<const uint8_t*>(nul) - position);
        position = static_cast<const uint8_t*>(nul) + 1;
        uint32_t offset = 0;
        uint32_t size = 0;
        if (!ReadBigEndian32(position, end, offset) || !ReadBigEndian32(position, end, size))
            return false;
        // In 64 bits, so that an end cannot wrap below its start and admit a
        // file whose bytes are not there.
        if (!visit(name, offset, (uint64_t)offset + size))
            return false;
    }
    directoryEnd = static_cast<uint64_t>(position - data);
    return true;
}

// Rebuilds the directory without touching the stream's error.
bool ParseDirectory(FileStream& stream, const uint8_t* data, size_t length)
{
    // Held over the clearing and all AddFile calls, so other users of the lock do not see a
    // half-built list. A parse that fails midway leaves the entries added before it.
    Mutex::AutoLock lock(stream.GetDirectoryMutex());
    stream.GetDirectory().clear();
    uint64_t total = stream.GetTotalSize();
    uint64_t directoryEnd = 0;
    return WalkDirectory(data, length, directoryEnd, [&](const std::string& name, uint64_t start, uint64_t fileEnd) {
        // Offset 0xFFFFFFF0 with size 0x20 ends at 0x100000010 and is refused; in 32 bits it would
        // be 0x10 and pass.
        if (fileEnd > total)
            return false;
        // A memory stream skips files whose bytes are not all stored, and the parse still
        // succeeds, so the directory has to be read again as data arrives.
        stream.AddFile(SimplifyPath(name, true), start, fileEnd);
        return true;
    });
}
}

bool ReadWebStreamDirectoryExtent(const uint8_t* data, size_t length, uint64_t& extent)
{
    uint64_t filesEnd = 0;
    uint64_t directoryEnd = 0;
    bool parsed = WalkDirectory(data, length, directoryEnd, [&](const std::string&, uint64_t, uint64_t fileEnd) {
        // The maximum, because entries need not be in offset order: files ending at 90 and then 40
        // give 90.
        filesEnd = std::max(filesEnd, fileEnd);
        return true;
    });
    // With no files this is the 4 bytes of the count. After a failed walk the value covers just
    // the entries read so far.
    extent = std::max(filesEnd, directoryEnd);
    return parsed;
}

bool ReadWebStreamDirectory(FileStream& stream, const uint8_t* data, size_t length)
{
    if (ParseDirectory(stream, data, length))
        return true;
    stream.SetError(kWebStreamDirectoryError);
    return false;
}

bool ReadDirectoryFromBlocks(FileStream& stream, bool tolerant)
{
    const StreamBlockTable* table = stream.GetBlockTable();
    if (table == nullptr || !table->IsCreated())
        return true;
    uint64_t stored = stream.GetProcessedSize();
    // Limited before the cast, so a 64-bit size cannot be cut short, and limited to what lies
    // contiguously in block 0.
    size_t length = static_cast<size_t>(stored < kWebStreamDirectoryMaxSize ? stored : kWebStreamDirectoryMaxSize);
    const uint8_t* block0 = table->GetBlocks()[0];
    // With no block 0 yet the length is 0, so the parse fails at the count, after the old
    // directory has been cleared.
    bool parsed = ParseDirectory(stream, block0, block0 != nullptr ? length : 0);
    if (!parsed && !tolerant)
        stream.SetError(kWebStreamDirectoryError);
    return parsed;
}
