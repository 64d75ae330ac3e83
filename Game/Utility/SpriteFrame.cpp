/*
 * Registers an animation frame and prepares its UVs and duration text at construction; endTime and
 * mesh keep their defaults here.
 */
#include "Game/Utility/SpriteFrame.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Numbers.h"

MANAGED_REGISTER(Game::SpriteFrame, Game::kGameImage, "", "SpriteFrame")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(spriteId);
    MANAGED_FIELD(duration);
    MANAGED_FIELD(endTime).Private();
    MANAGED_FIELD(uvs).Private();
    MANAGED_FIELD(durationText).Private();
    MANAGED_FIELD(mesh).Private().NotSerialized();
}

namespace Game
{
SpriteFrame::SpriteFrame(managed::Ref<managed::String> spriteId_, float duration_, float x, float y, float w, float h)
    : spriteId(std::move(spriteId_)), duration(duration_), durationText(managed::Single::ToString(duration_))
{
    uvs = managed::Array<ZelvoEngine::Vector2>::New(4);
    // Same corner order as SpriteQuad's vertices. For x 0.25, y 0.5, w 0.25, h 0.25: (0.25, 0.5),
    // (0.25, 0.75), (0.5, 0.75), (0.5, 0.5).
    uvs->Data()[0] = ZelvoEngine::Vector2(x, y);
    uvs->Data()[1] = ZelvoEngine::Vector2(x, y + h);
    uvs->Data()[2] = ZelvoEngine::Vector2(x + w, y + h);
    uvs->Data()[3] = ZelvoEngine::Vector2(x + w, y);
}
}  // namespace Game
