/*
 * Walks a sample's length-prefixed units and hands each to the callback in place, without copying.
 */
#include "Platform/Media/NalUnits.h"

namespace media
{
bool ForEachNalUnit(const uint8_t* sample, size_t size, int lengthSize,
                    const std::function<void(const uint8_t* unit, size_t length)>& unit)
{
    const size_t fieldSize = size_t(lengthSize);
    size_t at = 0;
    while (at < size)
    {
        if (size - at < fieldSize)
            return false;
        size_t length = 0;
        for (size_t i = 0; i < fieldSize; ++i)
            length = length << 8 | sample[at + i];
        at += fieldSize;
        // Compared with what is left, so a huge length cannot overflow a sum. Units before a bad
        // one have already been handed over.
        if (length == 0 || length > size - at)
            return false;
        unit(sample + at, length);
        at += length;
    }
    return size > 0;
}
}  // namespace media
