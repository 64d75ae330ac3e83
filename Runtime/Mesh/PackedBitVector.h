#pragma once
// Bit-packed vectors of the compressed stored forms. Item i of a vector with
// bit size b occupies stream bits i*b .. i*b + b - 1, least significant bit
// first; bit k of the stream is bit k % 8 of byte k / 8. Floats are quantised
// over their range; integers are stored unchanged in b bits.

#include <cstdint>
#include <vector>

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;

struct PackedFloatVector
{
    uint32_t m_NumItems = 0;
    float m_Range = 0;
    float m_Start = 0;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    // chunkCount chunks of itemsPerChunk floats, chunkStride bytes apart.
    // adjust grows the bit size by ceil(log2(range)).
    void PackFloats(const float* source, int itemsPerChunk, int chunkStride, int chunkCount, int bitSize,
                    bool adjust);
    // chunkCount -1: every item from firstItem on. Callers check the counts
    // first (IsConsistent and the item range).
    void UnpackFloats(float* destination, int itemsPerChunk, int chunkStride, int firstItem, int chunkCount) const;
    // The bit size is at most 32 and the data holds every item's bits.
    bool IsConsistent() const;

    void Transfer(BinaryWriteTransfer& transfer);
    void Transfer(BinaryReadTransfer& transfer);
    void Transfer(TypeTreeTransfer& transfer, const char* name);
};

struct PackedIntVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;

    void PackInts(const uint32_t* values, int count);
    void PackInts(const uint16_t* values, int count);
    void UnpackInts(uint32_t* destination) const;
    void UnpackInts(uint16_t* destination) const;
    bool IsConsistent() const;

    void Transfer(BinaryWriteTransfer& transfer);
    void Transfer(BinaryReadTransfer& transfer);
    void Transfer(TypeTreeTransfer& transfer, const char* name);
};

// The engine's float-colour-to-bytes rule: below 0 is 0, above 1 is 255,
// else trunc(c * 255 + 0.5); NaN gives 0.
void PackColorChannels(uint8_t out[4], const float rgba[4]);
