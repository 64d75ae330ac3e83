/*
 * Welds in one pass: a position is hashed to a bucket and compared along that bucket's chain of
 * kept positions, then takes the match's number or is packed behind the kept ones. The indices are
 * rewritten through remap once the pass is over.
 */
#include "Runtime/Utilities/WeldVertices.h"

#include <cstring>

namespace weldvertices_detail
{
constexpr size_t kMaximumVertexCount = 65536;
constexpr int32_t kEndOfChain = -1;

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The sign bits land in bit 31 only, which the mask drops: 0 and -0 share a bucket.
uint32_t PositionBucket(const Vector3f& position, uint32_t mask)
{
    const uint32_t h = (FloatBits(position.x) + 11u * FloatBits(position.y) - 17u * FloatBits(position.z)) &
                       0x7fffffffu;
    // Small whole numbers have zeros in their low float bits, so the high bits are folded down
    // before the mask cuts them off.
    return (h ^ (h >> 12) ^ (h >> 22)) & mask;
}

uint32_t BucketMask(size_t count)
{
    // Rounds up to a power of two: a count of 5 gives mask 7, and 0 gives mask 0, a single bucket.
    uint32_t size = 1;
    while (size < count)
        size <<= 1;
    return size - 1;
}
}  // namespace weldvertices_detail

using namespace weldvertices_detail;

bool WeldVertices(std::vector<Vector3f>& positions, std::vector<uint16_t>& indices, std::vector<uint16_t>& remap)
{
    const size_t count = positions.size();
    if (count > kMaximumVertexCount)
    {
        remap.clear();
        return false;
    }
    const uint32_t mask = BucketMask(count);
    std::vector<int32_t> chainHeads(size_t(mask) + 1, kEndOfChain);
    std::vector<int32_t> nextInChain(count, kEndOfChain);
    remap.resize(count);

    int32_t uniqueCount = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f position = positions[i];
        const uint32_t bucket = PositionBucket(position, mask);
        int32_t match = chainHeads[bucket];
        while (match != kEndOfChain && !(positions[size_t(match)] == position))
            match = nextInChain[size_t(match)];
        if (match != kEndOfChain)
        {
            remap[i] = static_cast<uint16_t>(match);
            continue;
        }
        // uniqueCount is at most i, so packing in place overwrites no position still to be read,
        // and the chains can compare against the packed ones.
        positions[size_t(uniqueCount)] = position;
        remap[i] = static_cast<uint16_t>(uniqueCount);
        nextInChain[size_t(uniqueCount)] = chainHeads[bucket];
        chainHeads[bucket] = uniqueCount;
        ++uniqueCount;
    }

    if (size_t(uniqueCount) == count)
        return false;
    positions.resize(size_t(uniqueCount));
    for (uint16_t& index : indices)
    {
        // remap has one entry per old position, so the old count is the limit here.
        if (index < count)
            index = remap[index];
    }
    return true;
}
