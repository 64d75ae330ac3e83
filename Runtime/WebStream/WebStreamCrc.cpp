#include "Runtime/WebStream/WebStreamCrc.h"

#include "Runtime/Core/Hash.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamBlockTable.h"

namespace
{
uint32_t UpdateCrcOverBlocks(uint32_t crc, uint8_t* const* blocks, uint64_t start, uint64_t end)
{
    while (start < end)
    {
        uint64_t index = start / kWebStreamBlockSize;
        uint32_t within = static_cast<uint32_t>(start % kWebStreamBlockSize);
        uint64_t count = kWebStreamBlockSize - within;
        if (count > end - start)
            count = end - start;
        crc = Crc32Update(crc, blocks[index] + within, static_cast<size_t>(count));
        start += count;
    }
    return crc;
}
}

void VerifyWebStreamCrc(FileStream& stream)
{
    uint32_t expected = stream.GetExpectedCrc();
    if (expected == 0)
        return;
    uint32_t crc = 0xFFFFFFFFu;
    {
        Mutex::AutoLock lock(stream.GetDirectoryMutex());
        for (const FileStreamEntry& entry : stream.GetDirectory())
        {
            if (entry.blocks != nullptr && entry.start < entry.end)
                crc = UpdateCrcOverBlocks(crc, entry.blocks, entry.start, entry.end);
        }
    }
    crc = ~crc;
    if (crc != expected)
        stream.SetError(FormatString(
            "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle", expected, crc));
}
