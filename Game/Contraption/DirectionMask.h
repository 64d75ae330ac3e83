#pragma once
// DirectionMask: which edges of a frame part carry an edge piece, one bit per edge
// (1 left, 2 right, 4 upper, 8 lower), with the conversions between edge bits and the part
// directions (0 +x, 1 +y, 2 -x, 3 -y). The edge decoration adds it and keeps its mask.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class DirectionMask : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DirectionMask, ZelvoEngine::MonoBehaviour)
public:
    int32_t mask = 0;

    // The bit of the edge that faces against direction d: where a neighbour joined in direction d meets the part.
    static int32_t MaskOfSide(int32_t direction);
    static int32_t OppositeMask(int32_t bit);
    // The direction that leads out through that edge; a bit outside 0-8 throws IndexOutOfRangeException.
    static int32_t EdgeDirection(int32_t bit);
};
}  // namespace Game
