#pragma once
// A kit stream over a byte vector, for tests of cooking and mesh creation
// below the engine (which has its own memory stream).

#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/Physics3D/Stream.h"

class ByteStream : public physics3d::Stream
{
public:
    void readBuffer(void* destination, uint32_t size) override
    {
        if (m_Read + size > bytes.size())
            return;
        std::memcpy(destination, bytes.data() + m_Read, size);
        m_Read += size;
    }
    physics3d::Stream& storeBuffer(const void* source, uint32_t size) override
    {
        const uint8_t* begin = static_cast<const uint8_t*>(source);
        bytes.insert(bytes.end(), begin, begin + size);
        return *this;
    }
    void Rewind() { m_Read = 0; }

    std::vector<uint8_t> bytes;

private:
    size_t m_Read = 0;
};
