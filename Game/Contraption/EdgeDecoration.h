#pragma once
// EdgeDecoration: the edge pieces a contraption shows along its frame parts where they border
// connecting neighbours. Declared here with what the contraption calls; placing the pieces comes
// with its own work, so for now it builds none.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class Contraption;

class EdgeDecoration : public BaseBehaviour
{
    MANAGED_CLASS(EdgeDecoration, BaseBehaviour)
public:
    int32_t pieceCount = 0;

    // Places the pieces for the contraption's current frames.
    void Rebuild(managed::Ref<Contraption> contraption);
    int32_t get_PieceCount() const { return pieceCount; }
};
}  // namespace Game
