#pragma once
// The identity of a network view: a level prefix, an id and whether it was given to a view placed
// in a level (scene identifiers, always the server's) or allocated at run time from a batch. Equal
// when all three are; the zero identifier means none.
//
// On the wire it is bit-packed in 16 or 32 bits (a size bit, in the long form a 0, then a kind bit:
// 1 allocated, 0 scene), then allocated: the id's low 14 (short) or 29 (long) bits; scene: the
// prefix's low 4 and the id's low 10 bits (short) or the prefix's low 15 and the id's low 14 bits.
#include <cstdint>
#include <string>

namespace peer
{
class BitStream;
}

struct NetworkViewID
{
    uint32_t levelPrefix = 0;
    uint32_t id = 0;
    uint8_t isSceneID = 0;

    static NetworkViewID Allocated(uint32_t id) { return NetworkViewID{0, id, 0}; }
    static NetworkViewID Scene(uint32_t levelPrefix, uint32_t id) { return NetworkViewID{levelPrefix, id, 1}; }

    bool operator==(const NetworkViewID& other) const
    {
        return levelPrefix == other.levelPrefix && id == other.id && isSceneID == other.isSceneID;
    }
    bool operator!=(const NetworkViewID& other) const { return !(*this == other); }
    bool IsZero() const { return levelPrefix == 0 && id == 0 && isSceneID == 0; }

    // "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    std::string ToString() const;
    // Bits the encoding takes: 16, 32, or 0 when the identifier is outside every form.
    int EncodedBits() const;
    // Nothing is written (false) for an identifier outside every form.
    bool Write(peer::BitStream& stream) const;
    // Starts from the zero identifier; false when fewer than 16 bits remain or the long form runs
    // short. The reserved 64-bit form reads as prefix and id 0.
    bool Read(peer::BitStream& stream);
};
