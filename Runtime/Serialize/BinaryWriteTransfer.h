#pragma once
// The binary write kind: the mirror of BinaryReadTransfer, writing the same
// encoding through a CacheBlockWriter, numbers byte-swapped with
// kSerializedFileIsBigEndian. WriteDirect and typeless data stay as given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/CacheBlockWriter.h"
#include "Runtime/Serialize/SwapEndianBytes.h"
#include "Runtime/Serialize/TransferBase.h"

// The target platform value for the running system.
inline constexpr int32_t kCurrentTargetPlatform = -2;

class BinaryWriteTransfer : public TransferBase
{
public:
    explicit BinaryWriteTransfer(uint32_t flags = kNoTransferInstructionFlags,
                                 int32_t targetPlatform = kCurrentTargetPlatform)
        : TransferBase(flags), m_TargetPlatform(targetPlatform)
    {
    }

    CacheBlockWriter& GetCachedWriter() { return m_Writer; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }

    void WriteDirect(const void* source, size_t size) { m_Writer.Write(source, size); }
    void Align() { m_Writer.Align(); }

    template <class T>
    void Transfer(const T& value, const char* name = nullptr, int32_t fieldFlags = kNoFieldFlags)
    {
        static_assert(std::is_arithmetic<T>::value, "plain values only");
        (void)name;
        (void)fieldFlags;
        if constexpr (sizeof(T) == 1)
            m_Writer.WriteByte(*reinterpret_cast<const uint8_t*>(&value));
        else if (SwapsEndianess())
        {
            T swapped = value;
            SwapEndianBytes(swapped);
            m_Writer.Write(&swapped, sizeof(T));
        }
        else
            m_Writer.Write(&value, sizeof(T));
    }

    void WriteArraySize(int32_t count) { Transfer(count); }

    template <class T>
    void TransferVectorOfValues(const std::vector<T>& values, const char* name = nullptr, int32_t fieldFlags = 0)
    {
        static_assert(std::is_arithmetic<T>::value, "plain values only");
        (void)name;
        (void)fieldFlags;
        WriteArraySize(static_cast<int32_t>(values.size()));
        if (sizeof(T) > 1 && SwapsEndianess())
        {
            for (const T& value : values)
                Transfer(value);
        }
        else if (!values.empty())
            m_Writer.Write(values.data(), values.size() * sizeof(T));
    }

    // The bytes after their count (written by the caller with WriteArraySize), then alignment.
    void TransferTypelessData(int32_t byteCount, const void* source);

    // 32-bit byte count, then the bytes; the caller aligns afterwards.
    void TransferString(const std::string& text, const char* name = nullptr, int32_t fieldFlags = kNoFieldFlags);
    void TransferStringVector(const std::vector<std::string>& strings, const char* name = nullptr,
                              int32_t fieldFlags = kNoFieldFlags);

    // (m_FileID, m_PathID) when file-relative, else (instance ID, 0).
    void TransferPPtr(int32_t instanceID, const char* name = nullptr, const char* typeName = nullptr,
                      int32_t fieldFlags = kNoFieldFlags);

    void PushFieldFlags(int32_t) {}
    void PopFieldFlags() {}

private:
    CacheBlockWriter m_Writer;
    int32_t m_TargetPlatform;
};
