/*
 * Converts view identifiers to text and to their bit-packed wire form and back. EncodedBits picks
 * the shortest form that holds the identifier, Write follows that choice, and Read finds the form
 * from the leading bits. The limits, Write and Read must agree on the field widths.
 */
#include "Runtime/Networking/NetworkViewID.h"

#include <cstdio>

#include "Platform/Peer/BitStream.h"

namespace networkviewid_detail
{
// Each limit is the largest number its field holds: 14 bits give 16383, 29 give 536870911, 10 give
// 1023, 4 give 15 and 15 give 32767.
constexpr uint32_t kShortAllocatedMax = 16383;
constexpr uint32_t kLongAllocatedMax = 536870911;
constexpr uint32_t kShortSceneIDMax = 1023;
constexpr uint32_t kShortScenePrefixMax = 15;
constexpr uint32_t kLongSceneIDMax = 16383;
constexpr uint32_t kLongScenePrefixMax = 32767;

// The low bits of a value, from its little-endian memory form.
void WriteLowBits(peer::BitStream& stream, uint32_t value, uint32_t bits)
{
    // Split by shifts, so the wire order does not depend on the machine: 300 (0x12C) becomes 2C 01
    // 00 00.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    stream.WriteBits(bytes, bits);
}

uint32_t ReadLowBits(peer::BitStream& stream, uint32_t bits)
{
    // Zeroed first, because a read of 14 bits fills two bytes and the others still go into the
    // result.
    uint8_t bytes[4] = {0, 0, 0, 0};
    stream.ReadBits(bytes, bits);
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
}  // namespace networkviewid_detail

using namespace networkviewid_detail;

std::string NetworkViewID::ToString() const
{
    // The longest text, with two ten-digit numbers, is 44 characters.
    char text[64];
    if (isSceneID != 0)
        std::snprintf(text, sizeof(text), "SceneID: %u Level Prefix: %u", id, levelPrefix);
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %u", id);
    return text;
}

// Allocated 16383 takes 16 bits and 16384 takes 32. A scene identifier needs both parts to fit: id
// 5 with prefix 16 already takes the long form.
int NetworkViewID::EncodedBits() const
{
    if (isSceneID == 0)
        return id <= kShortAllocatedMax ? 16 : id <= kLongAllocatedMax ? 32 : 0;
    if (id <= kShortSceneIDMax && levelPrefix <= kShortScenePrefixMax)
        return 16;
    return id <= kLongSceneIDMax && levelPrefix <= kLongScenePrefixMax ? 32 : 0;
}

bool NetworkViewID::Write(peer::BitStream& stream) const
{
    const int bits = EncodedBits();
    if (bits == 0)
        return false;
    const bool isLong = bits == 32;
    stream.WriteBit(isLong);
    if (isLong)
        stream.Write0();
    stream.WriteBit(isSceneID == 0);
    if (isSceneID == 0)
        WriteLowBits(stream, id, isLong ? 29 : 14);
    else
    {
        WriteLowBits(stream, levelPrefix, isLong ? 15 : 4);
        WriteLowBits(stream, id, isLong ? 14 : 10);
    }
    return true;
}

bool NetworkViewID::Read(peer::BitStream& stream)
{
    *this = NetworkViewID();
    // No form is shorter than 16 bits.
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool isLong = false, reserved = false, allocated = false;
    stream.ReadBit(isLong);
    if (isLong)
    {
        stream.ReadBit(reserved);
        // Two bits are read by now, so 30 of the long form's 32 must remain, or 62 of the reserved
        // form's 64.
        if (stream.GetNumberOfUnreadBits() < (reserved ? 62u : 30u))
            return false;
    }
    stream.ReadBit(allocated);
    isSceneID = allocated ? 0 : 1;
    if (reserved)
        return true;
    if (allocated)
        id = ReadLowBits(stream, isLong ? 29 : 14);
    else
    {
        levelPrefix = ReadLowBits(stream, isLong ? 15 : 4);
        id = ReadLowBits(stream, isLong ? 14 : 10);
    }
    return true;
}
