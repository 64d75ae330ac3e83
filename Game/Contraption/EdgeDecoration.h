#pragma once
// EdgeDecoration: the edge pieces a contraption shows along its frame parts (kinds 5 and 18) where
// they border connecting neighbours. Each frame part keeps a DirectionMask of the edges that carry
// a piece; two neighbouring frames share one piece on their common edge. Pieces are children of
// their frame named after the game data's edge-piece prefab.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class Contraption;
class DirectionMask;
class PartBase;

class EdgeDecoration : public BaseBehaviour
{
    MANAGED_CLASS(EdgeDecoration, BaseBehaviour)
public:
    // Edge bits of a frame part.
    static constexpr int32_t kLeft = 1;
    static constexpr int32_t kRight = 2;
    static constexpr int32_t kUp = 4;
    static constexpr int32_t kDown = 8;

    // Places and removes pieces for every frame part of the contraption.
    void Rebuild(managed::Ref<Contraption> contraption);
    // Removes every piece and every mask from the contraption's frame parts.
    void RemoveAll(managed::Ref<Contraption> contraption);
    // Some part of the contraption carries a mask.
    bool AnyPartHasMask(managed::Ref<Contraption> contraption);

    static bool IsFrameKind(int32_t kind) { return kind == 5 || kind == 18; }
    static bool HasMask(managed::Ref<ZelvoEngine::Component> part);
    // Whether the neighbour's connecting side faces a part on the given edge of it.
    static bool Connects(const managed::Ref<PartBase>& neighbour, int32_t side);
    static void UpdateSide(managed::Ref<PartBase> part, managed::Ref<PartBase> neighbour, int32_t side);
    static void AddPiece(managed::Ref<DirectionMask> mask, int32_t side);
    static void RemovePiece(managed::Ref<DirectionMask> mask, int32_t side);
};
}  // namespace Game
