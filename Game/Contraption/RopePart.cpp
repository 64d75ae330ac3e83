#include "Game/Contraption/RopePart.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::RopePart, Game::kGameImage, "", "RopePart")
{
    MANAGED_FIELD(startPart).Private();
    MANAGED_FIELD(endPart).Private();
    MANAGED_FIELD(cut).Private();
    MANAGED_METHOD(Build);
    MANAGED_METHOD(get_StartPart);
    MANAGED_METHOD(get_EndPart);
    MANAGED_METHOD(IsCut);
    MANAGED_METHOD(IsStartSideCollider);
}

namespace Game
{
void RopePart::Build(managed::Ref<PartBase> start, managed::Ref<PartBase> end)
{
    startPart = std::move(start);
    endPart = std::move(end);
}

bool RopePart::IsStartSideCollider(managed::Ref<ZelvoEngine::Collider>) const { return true; }
}  // namespace Game
