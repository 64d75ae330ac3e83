#pragma once
// Which vertex data channel (source) feeds which shader input (target), as the
// shader text binds them. Sources: 0 VERTEX, 1 NORMAL, 2 COLOR, 3 TEXCOORD,
// 4 TEXCOORD1, 5 TANGENT.

#include <cstdint>

class ShaderErrorList;

namespace Tintforge
{
struct ParserChannelBinding
{
    enum { kTargetCount = 29 };

    int32_t sourceOfTarget[kTargetCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;

    // With validate set an invalid pair adds "Invalid channel binding (%d to %d)"
    // as an error on line 0 and changes nothing. Target 0 only marks the source.
    bool Bind(int source, int target, bool validate, ShaderErrorList* errors);
    // Copies every bound entry of other and marks its sources.
    void Merge(const ParserChannelBinding& other);
};

// The source number of a channel name (any letter case); -1 when unknown.
int VertexChannelFromName(const char* name);
}
