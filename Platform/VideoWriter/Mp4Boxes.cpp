#include "Platform/VideoWriter/Mp4Boxes.h"

namespace videowriter
{
void BoxBytes::Put16(uint32_t value)
{
    Put8(value >> 8);
    Put8(value);
}

void BoxBytes::Put32(uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        Put8(value >> shift);
}

void BoxBytes::Put64(uint64_t value)
{
    Put32(uint32_t(value >> 32));
    Put32(uint32_t(value));
}

void BoxBytes::PutCode(const char* code)
{
    // Byte by byte: a range insert from the text trips g++ 12's false overflow warnings.
    for (int i = 0; i < 4; ++i)
        Put8(uint8_t(code[i]));
}

void BoxBytes::PutMatrix()
{
    for (uint32_t value : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u})
        Put32(value);
}

void BoxBytes::PutBox(const char* type, const BoxBytes& payload)
{
    Put32(uint32_t(8 + payload.Size()));
    PutCode(type);
    PutBytes(payload.Bytes());
}
}  // namespace videowriter
