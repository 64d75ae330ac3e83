#pragma once
// Path IDs, built a name at a time: the running CRC-32 state of a path, extended by a slash and
// the next name (no slash at the root, whose state is 0xFFFFFFFF). A path's ID is the complement
// of its state, so it equals the CRC-32 of the path's text.

#include <cstdint>

namespace stridon
{
inline constexpr uint32_t kRootPathState = 0xFFFFFFFFu;

uint32_t AppendPathHash(uint32_t parentState, const char* name);
inline uint32_t PathIDFromState(uint32_t state) { return ~state; }
}  // namespace stridon
