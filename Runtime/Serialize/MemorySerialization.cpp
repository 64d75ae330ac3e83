/*
 * Closes a transfer over a byte array and turns its end state into one result, logging failures.
 */
#include "Runtime/Serialize/MemorySerialization.h"

#include "Runtime/Core/Log.h"

bool FinishWritingToVector(BinaryWriteTransfer& transfer, const std::vector<uint8_t>& bytes)
{
    CacheBlockWriter& writer = transfer.GetCachedWriter();
    const uint64_t written = writer.GetPosition();
    const bool completed = writer.CompleteWriting();
    // This needs the array already trimmed: 300 written bytes occupy 512 in whole blocks until the
    // sink finishes.
    if (completed && written == bytes.size())
        return true;
    ErrorString("Error while writing serialized data.");
    return false;
}

bool FinishReadingFromVector(BinaryReadTransfer& transfer, const std::vector<uint8_t>& bytes)
{
    CacheBlockReader& reader = transfer.GetCachedReader();
    const uint64_t end = reader.End();
    if (end <= bytes.size() && !reader.IsOutOfBounds())
        return true;
    ErrorString("Error while reading serialized data.");
    return false;
}
