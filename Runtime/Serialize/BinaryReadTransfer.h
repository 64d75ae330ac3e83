#pragma once
// The binary read kind: an object's read function pulls its fields from the
// stream in the order of its type tree. Values are little-endian at their
// natural width (big-endian with kSerializedFileIsBigEndian); arrays are a
// 32-bit count then the elements; strings a 32-bit byte count then the bytes;
// references two 32-bit ints (m_FileID, m_PathID). Raw bytes (ReadDirect,
// typeless data) are never swapped.
//
// Counts read from the stream are checked against the bytes that remain
// (ReadArraySize, CheckElementCount), so a corrupt count never sizes a container.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/CacheBlockReader.h"
#include "Runtime/Serialize/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferBase.h"

class BinaryReadTransfer : public TransferBase
{
public:
    explicit BinaryReadTransfer(uint32_t flags = kNoTransferInstructionFlags) : TransferBase(flags) {}

    CacheBlockReader& GetCachedReader() { return m_Reader; }

    void ReadDirect(void* destination, size_t size) { m_Reader.Read(destination, size); }
    void Align() { m_Reader.Align(); }

    // A plain value (bool, integers, floats); the name and field flags are for the type tree.
    template <class T>
    void Transfer(T& value, const char* name = nullptr, int32_t fieldFlags = kNoFieldFlags)
    {
        static_assert(std::is_arithmetic<T>::value, "plain values only");
        (void)name;
        (void)fieldFlags;
        if constexpr (std::is_same<T, bool>::value)
        {
            // A stored byte other than 0 or 1 must still give a valid bool.
            uint8_t byte = 0;
            m_Reader.ReadByte(&byte);
            value = byte != 0;
        }
        else if constexpr (sizeof(T) == 1)
            m_Reader.ReadByte(&value);
        else
        {
            m_Reader.Read(&value, sizeof(T));
            if (SwapsEndianess())
                SwapEndianBytes(value);
        }
    }

    // Reads a 32-bit count; a count that cannot fit in the remaining bytes with at
    // least minimumElementSize bytes per element is reported as corruption and
    // yields 0 (false).
    bool ReadArraySize(int32_t& count, size_t minimumElementSize = 1);
    // The same check for a count the caller read itself.
    bool CheckElementCount(int64_t count, size_t minimumElementSize)
    {
        return m_Reader.CheckElementCount(count, minimumElementSize);
    }

    // A count of plain values followed by the values, read as one block.
    template <class T>
    bool TransferVectorOfValues(std::vector<T>& values, const char* name = nullptr, int32_t fieldFlags = 0)
    {
        static_assert(std::is_arithmetic<T>::value, "plain values only");
        (void)name;
        (void)fieldFlags;
        int32_t count = 0;
        bool ok = ReadArraySize(count, sizeof(T));
        values.resize(static_cast<size_t>(count));
        if (count > 0)
            m_Reader.Read(values.data(), values.size() * sizeof(T));
        if constexpr (sizeof(T) > 1)
        {
            if (SwapsEndianess())
                for (T& value : values)
                    SwapEndianBytes(value);
        }
        return ok;
    }

    // A 32-bit byte count, then the bytes (skipped when destination is null),
    // then alignment; a count of 0 reads nothing more. At most capacity bytes are
    // stored; a larger stored count is corruption.
    bool TransferTypelessData(int32_t byteCount, void* destination, size_t capacity);

    // 32-bit byte count, then the bytes; the caller aligns afterwards.
    void TransferString(std::string& text, const char* name = nullptr, int32_t fieldFlags = kNoFieldFlags);
    // 32-bit count, then each string followed by alignment.
    void TransferStringVector(std::vector<std::string>& strings, const char* name = nullptr,
                              int32_t fieldFlags = kNoFieldFlags);

    // A reference: the instance ID from (m_FileID, m_PathID) when file-relative,
    // else the first int itself.
    void TransferPPtr(int32_t& instanceID, const char* name = nullptr, const char* typeName = nullptr,
                      int32_t fieldFlags = kNoFieldFlags);

    // With an active resource image: a 32-bit element count and a 32-bit byte offset,
    // then a pointer to the elements inside the image (null when they do not fit).
    // Clears the active image.
    const uint8_t* ReadResourceImageArray(size_t elementSize, int32_t& count);

    // Field-flag scopes matter only to the reference remap; kept here so one
    // transfer function can serve every kind.
    void PushFieldFlags(int32_t) {}
    void PopFieldFlags() {}

private:
    // A count, offset or reference word, in the stream's byte order.
    void ReadInt32(int32_t& value);

    CacheBlockReader m_Reader;
};
