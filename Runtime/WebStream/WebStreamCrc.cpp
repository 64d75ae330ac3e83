/*
 * Computes a CRC-32 over the stored file contents in directory order, leaving out the directory
 * bytes themselves, and fails the stream if it differs from the expected one.
 */
#include "Runtime/WebStream/WebStreamCrc.h"

#include "Runtime/Core/Hash.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamBlockTable.h"

void VerifyWebStreamCrc(FileStream& stream)
{
    uint32_t expected = stream.GetExpectedCrc();
    if (expected == 0)
        return;
    uint32_t crc = 0xFFFFFFFFu;
    {
        // Keeps the directory from being rebuilt during the walk. The lock ends before SetError is
        // called.
        Mutex::AutoLock lock(stream.GetDirectoryMutex());
        for (const FileStreamEntry& entry : stream.GetDirectory())
        {
            if (entry.blocks != nullptr && entry.start < entry.end)
            {
                // A file may span several blocks, so it is fed in pieces; the running crc makes
                // the result the same as over one contiguous buffer.
                VisitStreamBlockPieces(entry.start, entry.end - entry.start,
                                       [&](uint64_t index, uint32_t within, size_t count) {
                                           crc = Crc32Update(crc, entry.blocks[index] + within, count);
                                           return true;
                                       });
            }
        }
    }
    crc = ~crc;
    if (crc != expected)
        stream.SetError(FormatString(
            "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle", expected, crc));
}
