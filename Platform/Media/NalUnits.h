#pragma once
// The NAL units of an MP4 sample, each after its size field of 1, 2 or 4 bytes.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace media
{
// Calls `unit` for each unit in turn; false when a size is 0 or runs past the sample, or the sample
// holds none.
bool ForEachNalUnit(const uint8_t* sample, size_t size, int lengthSize,
                    const std::function<void(const uint8_t* unit, size_t length)>& unit);
}  // namespace media
