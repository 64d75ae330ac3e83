#include "Runtime/Serialize/BlobWrite.h"

#include "Runtime/Core/Log.h"

namespace blobwrite_detail
{
// Bit k marks the target k - 2: -2, 19, 22, 24 and 25.
constexpr uint32_t kWideOffsetTargetMask = 0xd200001;
constexpr int64_t kWideOffsetTargetLimit = 27;
// The running device keeps an 8-byte slot after each offset.
constexpr uint64_t kCurrentPlatformPointerPadding = 8;
constexpr int32_t kRunningDeviceTarget = -2;
}  // namespace blobwrite_detail

using namespace blobwrite_detail;

bool IsWideOffsetTarget(int32_t targetPlatform)
{
    const int64_t k = int64_t(targetPlatform) + 2;
    return k >= 0 && k <= kWideOffsetTargetLimit && ((kWideOffsetTargetMask >> k) & 1u) != 0;
}

BlobWrite::BlobWrite(std::vector<uint8_t>& data, uint32_t flags, int32_t targetPlatform)
    : TransferBase(flags),
      m_Data(data),
      m_TargetPlatform(targetPlatform),
      m_Use64BitPointers(IsWideOffsetTarget(targetPlatform))
{
}

uint64_t BlobWrite::AlignedLength(size_t alignment) const
{
    const uint64_t mask = alignment == 0 ? 0 : uint64_t(alignment) - 1;
    return (uint64_t(m_Data.size()) + mask) & ~mask;
}

void BlobWrite::Push(size_t size, const void* source, size_t alignment)
{
    const uint64_t base = AlignedLength(alignment);
    m_Regions.push_back(Region{base, 0, source, size});
    m_Data.resize(size_t(base + size), 0);
    m_LastPtrNonNull = false;
    m_TargetAlignment = 0;
}

void BlobWrite::Pop()
{
    if (!m_Regions.empty())
        m_Regions.pop_back();
}

void BlobWrite::TransferPtr(bool hasTarget, ReduceCopyData* out, size_t alignment)
{
    m_LastPtrNonNull = hasTarget;
    m_TargetAlignment = hasTarget ? alignment : 0;
    if (m_Regions.empty())
    {
        ErrorString("BlobWrite: a pointer written outside every structure was dropped.");
        return;
    }
    Region& region = m_Regions.back();
    const uint64_t target = AlignedLength(alignment);
    const uint64_t location = region.base + region.cursor;
    WritePtrValue(location, hasTarget ? int64_t(target - location) : 0);
    if (out != nullptr)
    {
        *out = ReduceCopyData();
        if (hasTarget)
            *out = ReduceCopyData{location, target, uint64_t(m_Data.size())};
    }
    region.cursor += m_Use64BitPointers ? 8 : 4;
    if (m_TargetPlatform == kRunningDeviceTarget)
        region.cursor += kCurrentPlatformPointerPadding;
}

void BlobWrite::WritePtrValue(uint64_t position, int64_t value)
{
    if (m_Use64BitPointers)
    {
        StoreBytes(position, &value, sizeof(value));
        return;
    }
    const int32_t low = static_cast<int32_t>(value);
    StoreBytes(position, &low, sizeof(low));
}

void BlobWrite::ReduceCopy(const ReduceCopyData&, size_t) {}

void BlobWrite::WriteValue(const void* value, size_t size)
{
    if (m_Regions.empty())
    {
        ErrorString("BlobWrite: a value written outside every structure was dropped.");
        return;
    }
    Region& region = m_Regions.back();
    StoreBytes(region.base + region.cursor, value, size);
    region.cursor += size;
}

void BlobWrite::StoreBytes(uint64_t position, const void* value, size_t size)
{
    if (position > m_Data.size() || size > m_Data.size() - position)
    {
        ErrorString("BlobWrite: a value past the end of the blob was dropped.");
        return;
    }
    uint8_t* destination = m_Data.data() + position;
    const uint8_t* bytes = static_cast<const uint8_t*>(value);
    if (!SwapsEndianess())
    {
        std::memcpy(destination, bytes, size);
        return;
    }
    for (size_t i = 0; i < size; ++i)
        destination[i] = bytes[size - 1 - i];
}
