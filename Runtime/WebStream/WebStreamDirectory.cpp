#include "Runtime/WebStream/WebStreamDirectory.h"

#include <cstring>
#include <string>

#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamBlockTable.h"

const char kWebStreamDirectoryError[] = "Invalid Zelvo Web File (Can't read Directory).";

namespace
{
bool ReadBigEndian32(const uint8_t*& position, const uint8_t* end, uint32_t& value)
{
    if (end - position < 4)
        return false;
    value = (uint32_t)position[0] << 24 | (uint32_t)position[1] << 16 | (uint32_t)position[2] << 8 |
            (uint32_t)position[3];
    position += 4;
    return true;
}

// Rebuilds the directory without touching the stream's error.
bool ParseDirectory(FileStream& stream, const uint8_t* data, size_t length)
{
    Mutex::AutoLock lock(stream.GetDirectoryMutex());
    stream.GetDirectory().clear();

    const uint8_t* position = data;
    const uint8_t* end = data + length;
    uint32_t count = 0;
    if (!ReadBigEndian32(position, end, count))
        return false;
    uint64_t total = stream.GetTotalSize();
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
        uint64_t fileEnd = (uint64_t)offset + size;
        if (fileEnd > total)
            return false;
        stream.AddFile(SimplifyPath(name, true), offset, fileEnd);
    }
    return true;
}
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
    size_t length = static_cast<size_t>(stored < kWebStreamDirectoryMaxSize ? stored : kWebStreamDirectoryMaxSize);
    const uint8_t* block0 = table->GetBlocks()[0];
    bool parsed = ParseDirectory(stream, block0, block0 != nullptr ? length : 0);
    if (!parsed && !tolerant)
        stream.SetError(kWebStreamDirectoryError);
    return parsed;
}
