/*
 * Decodes counts, strings, raw bytes and references from the cached reader in stream order.
 * Numbers pass through ReadInt32, which applies the byte order, and container sizes go through
 * ReadArraySize before anything is allocated. Each function must consume exactly what its write
 * counterpart produced, because the next field is read from wherever the previous one stopped.
 */
#include "Runtime/Serialize/BinaryReadTransfer.h"

#include <cstring>

#include "Runtime/Serialize/PersistentReferences.h"

void BinaryReadTransfer::ReadInt32(int32_t& value)
{
    m_Reader.Read(&value, sizeof(value));
    if (SwapsEndianess())
        SwapEndianBytes(value);
}

bool BinaryReadTransfer::ReadArraySize(int32_t& count, size_t minimumElementSize)
{
    ReadInt32(count);
    if (m_Reader.CheckElementCount(count, minimumElementSize))
        return true;
    // Callers here ignore the result and rely on this zero, so a corrupt count reads as an empty
    // string or list.
    count = 0;
    return false;
}

bool BinaryReadTransfer::TransferTypelessData(int32_t byteCount, void* destination, size_t capacity)
{
    if (byteCount == 0)
        return true;
    if (!m_Reader.CheckElementCount(byteCount, 1))
        return false;
    size_t size = static_cast<size_t>(byteCount);
    if (destination == nullptr)
    {
        m_Reader.Skip(size);
    }
    else
    {
        // With 10 bytes stored and a capacity of 8, 8 are copied and 2 skipped, so the next field
        // still starts in the right place.
        size_t stored = size < capacity ? size : capacity;
        m_Reader.Read(destination, stored);
        if (stored < size)
            m_Reader.Skip(size - stored);
    }
    m_Reader.Align();
    return !m_Reader.IsOutOfBounds();
}

void BinaryReadTransfer::TransferString(std::string& text, const char*, int32_t)
{
    int32_t length = 0;
    ReadArraySize(length, 1);
    const size_t size = static_cast<size_t>(length);
    // Copied straight from the block when it holds them, without filling the string first.
    if (size > 0)
        if (const uint8_t* bytes = m_Reader.TakeFromBlock(size))
        {
            text.assign(reinterpret_cast<const char*>(bytes), size);
            return;
        }
    // Reached for an empty string, or when the block cannot supply all the bytes in one piece;
    // Read then fills the string.
    text.resize(size);
    if (length > 0)
        m_Reader.Read(text.data(), text.size());
}

void BinaryReadTransfer::TransferStringVector(std::vector<std::string>& strings, const char*, int32_t)
{
    int32_t count = 0;
    // Every stored string takes at least its 4-byte length.
    ReadArraySize(count, sizeof(int32_t));
    strings.clear();
    strings.resize(static_cast<size_t>(count));
    for (std::string& text : strings)
    {
        TransferString(text);
        Align();
    }
}

// Both words are read in either mode, which keeps the stream position right even when the second
// is unused.
void BinaryReadTransfer::TransferPPtr(int32_t& instanceID, const char*, const char*, int32_t)
{
    int32_t fileID = 0;
    int32_t pathID = 0;
    ReadInt32(fileID);
    ReadInt32(pathID);
    if (IsFileRelative())
        instanceID = ConvertLocalFileReferenceToInstanceID(fileID, pathID);
    else
        instanceID = fileID;
}

const uint8_t* BinaryReadTransfer::ReadResourceImageArray(size_t elementSize, int32_t& count)
{
    int32_t offset = 0;
    ReadInt32(count);
    ReadInt32(offset);
    const uint8_t* data = nullptr;
    // Tested before the casts: an offset of -1 would otherwise become 4294967295.
    if (count < 0 || offset < 0)
        count = 0;
    else
        data = m_Reader.ReadResourceImageData(static_cast<uint32_t>(offset), static_cast<uint64_t>(count) * elementSize);
    if (data == nullptr)
        count = 0;
    m_Reader.ClearActiveResourceImage();
    return data;
}
