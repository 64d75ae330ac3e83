/*
 * Implements a byte stream with separate read and write positions over one buffer, which it either
 * owns and grows or borrows from the caller. m_OwnsData decides whether stores are accepted and
 * whether the destructor frees the buffer.
 */
#include "Runtime/Physics/MemoryStream.h"

#include <cstring>

#include "Runtime/Core/MemoryManager.h"

namespace memorystream_detail
{
constexpr size_t kAlignment = 16;
constexpr uint32_t kSmallGrowth = 4096;

uint8_t* Allocate(uint32_t size)
{
    // A capacity of 0 still allocates one byte.
    return static_cast<uint8_t*>(AllocateWithLabel(size > 0 ? size : 1, kAlignment, kMemPhysics));
}
}

using namespace memorystream_detail;

MemoryStream::MemoryStream(const uint8_t* data, uint32_t length)
{
    if (data != nullptr)
    {
        // Never written through: the caller's bytes are only read.
        m_Data = const_cast<uint8_t*>(data);
        m_Capacity = length;
        return;
    }
    m_Data = Allocate(length);
    m_Capacity = length;
    m_OwnsData = true;
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsData)
        FreeWithLabel(m_Data, kMemPhysics);
}

void MemoryStream::readBuffer(void* destination, uint32_t size)
{
    // Summed in 64 bits, since a 32-bit sum could wrap and pass the check.
    if (uint64_t(m_ReadPosition) + size > ReadableLength())
        return;
    std::memcpy(destination, m_Data + m_ReadPosition, size);
    m_ReadPosition += size;
}

physics3d::Stream& MemoryStream::storeBuffer(const void* source, uint32_t size)
{
    if (!m_OwnsData || size == 0)
        return *this;
    if (uint64_t(m_WrittenLength) + size >= m_Capacity)
    {
        // One step is always enough, as the written length never exceeds the capacity: at capacity
        // 100 with 90 written, storing 10 grows to 4196, storing 5000 to 10100.
        const uint64_t grown = uint64_t(m_Capacity) + (size <= kSmallGrowth ? kSmallGrowth : 2ull * size);
        // A store that would need a larger buffer is dropped whole, and the written length stays.
        if (grown > UINT32_MAX)
            return *this;
        uint8_t* data = Allocate(static_cast<uint32_t>(grown));
        std::memcpy(data, m_Data, m_WrittenLength);
        FreeWithLabel(m_Data, kMemPhysics);
        m_Data = data;
        m_Capacity = static_cast<uint32_t>(grown);
    }
    std::memcpy(m_Data + m_WrittenLength, source, size);
    m_WrittenLength += size;
    return *this;
}
