#pragma once
// Lays out an offset-pointer blob: one contiguous buffer in which structures
// refer to each other by the signed distance from a pointer field to its
// target, so the blob can be copied with one memory copy and read in place.
//
// A blob's transfer functions walk the structure graph depth first: plain
// fields are written at the cursor of the structure being written, a pointer
// with TransferPtr, and its target right after it. A value that follows a
// pointer with a target opens a region of its own at the aligned end of the
// blob, at the alignment the pointer gave. The root is the first value written. Every structure starts at its
// alignment; padding is zero.
//
// For the running device (target -2) pointers are 8-byte offsets in 16-byte
// fields; other targets may use 4-byte offsets and the swapped byte order.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/TransferBase.h"

// True for the targets whose blob pointers are 8 bytes wide: -2 (the running
// device), 19, 22, 24 and 25.
bool IsWideOffsetTarget(int32_t targetPlatform);

// What TransferPtr reports; all three are kNoReduceCopyData for a null pointer.
struct ReduceCopyData
{
    static constexpr uint64_t kNoReduceCopyData = 0xfffff;

    uint64_t ptrLocation = kNoReduceCopyData;
    uint64_t targetOffset = kNoReduceCopyData;
    uint64_t blobLengthBeforeTarget = kNoReduceCopyData;
};

class BlobWrite : public TransferBase
{
public:
    // data is the output (not owned); the blob is its whole contents.
    BlobWrite(std::vector<uint8_t>& data, uint32_t flags, int32_t targetPlatform);

    // Opens a region of size bytes for the structure at source, at the blob's
    // length rounded up to alignment (a power of two).
    void Push(size_t size, const void* source, size_t alignment);
    // Closes the structure just written.
    void Pop();

    // Writes the pointer field at the cursor: the distance to where its target
    // will be pushed (0 without target). The next value written is that target.
    void TransferPtr(bool hasTarget, ReduceCopyData* out, size_t alignment);
    void WritePtrValue(uint64_t position, int64_t value);
    // Called once a pointer's target is laid out; blobs here are never shared.
    void ReduceCopy(const ReduceCopyData& data, size_t alignment);

    // A plain value, or a structure with a Transfer(BlobWrite&) member.
    template <class T>
    void Transfer(T& value, const char* name = nullptr, int32_t fieldFlags = kNoFieldFlags)
    {
        (void)name;
        (void)fieldFlags;
        const bool ownRegion = m_LastPtrNonNull;
        if (ownRegion)
            Push(sizeof(T), &value, m_TargetAlignment != 0 ? m_TargetAlignment : alignof(T));
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            WriteValue(&value, sizeof(T));
        else
            value.Transfer(*this);
        if (ownRegion)
            Pop();
    }

    bool Uses64BitPointers() const { return m_Use64BitPointers; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    // The structure being written: its cursor is where the next field goes.
    size_t GetRegionDepth() const { return m_Regions.size(); }
    uint64_t GetCursor() const { return m_Regions.empty() ? 0 : m_Regions.back().cursor; }

private:
    struct Region
    {
        uint64_t base;
        uint64_t cursor;
        const void* source;
        uint64_t size;
    };

    // Writes size bytes at the top region's cursor and advances it. A write
    // outside every region, or past the blob, is a fault of the transfer
    // function: it is reported and dropped.
    void WriteValue(const void* value, size_t size);
    void StoreBytes(uint64_t position, const void* value, size_t size);
    uint64_t AlignedLength(size_t alignment) const;

    std::vector<uint8_t>& m_Data;
    int32_t m_TargetPlatform;
    bool m_LastPtrNonNull = true;
    // The alignment the last pointer placed its target at, until the target is pushed:
    // the target must land where the pointer says.
    size_t m_TargetAlignment = 0;
    bool m_Use64BitPointers;
    std::deque<Region> m_Regions;
};
