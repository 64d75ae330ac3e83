/*
 * Writes strings, raw bytes and references in the layout the binary reader expects, sending counts
 * and reference words through Transfer so that they get the stream's byte order.
 */
#include "Runtime/Serialize/BinaryWriteTransfer.h"

#include "Runtime/Serialize/PersistentReferences.h"

void BinaryWriteTransfer::TransferTypelessData(int32_t byteCount, const void* source)
{
    // Source is not touched for a count of 0, so it may then be null.
    if (byteCount > 0)
        m_Writer.Write(source, static_cast<size_t>(byteCount));
    m_Writer.Align();
}

void BinaryWriteTransfer::TransferString(const std::string& text, const char*, int32_t)
{
    WriteArraySize(static_cast<int32_t>(text.size()));
    for (char c : text)
        m_Writer.WriteByte(static_cast<uint8_t>(c));
}

void BinaryWriteTransfer::TransferStringVector(const std::vector<std::string>& strings, const char*, int32_t)
{
    WriteArraySize(static_cast<int32_t>(strings.size()));
    for (const std::string& text : strings)
    {
        TransferString(text);
        Align();
    }
}

void BinaryWriteTransfer::TransferPPtr(int32_t instanceID, const char*, const char*, int32_t)
{
    // These defaults are what gets written when references are not file-relative; otherwise the
    // conversion replaces both.
    int fileID = instanceID;
    int pathID = 0;
    if (IsFileRelative())
        ConvertInstanceIDToLocalFileReference(instanceID, fileID, pathID);
    Transfer(int32_t(fileID));
    Transfer(int32_t(pathID));
}
