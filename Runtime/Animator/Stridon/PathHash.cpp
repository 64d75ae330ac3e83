/*
 * Hashes a path in pieces: "Hips" and then "Spine", from kRootPathState, feed the CRC the bytes of
 * "Hips/Spine".
 */
#include "Runtime/Animator/Stridon/PathHash.h"

#include <cstring>

#include "Runtime/Core/Hash.h"

namespace stridon
{
uint32_t AppendPathHash(uint32_t parentState, const char* name)
{
    uint32_t state = parentState;
    if (state != kRootPathState)
        state = Crc32Update(state, "/", 1);
    return Crc32Update(state, name, std::strlen(name));
}
}  // namespace stridon
