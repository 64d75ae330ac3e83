#include "Game/Utility/PixelSprite.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::PixelSprite, Game::kGameImage, "", "PixelSprite")
{
    MANAGED_FIELD(pixelWidth);
    MANAGED_FIELD(pixelHeight);
    MANAGED_METHOD(GetWorldSize);
    MANAGED_METHOD(GetLocalSize);
}

namespace Game
{
ZelvoEngine::Vector2 PixelSprite::GetWorldSize()
{
    float x = 1.0f;
    float y = 1.0f;
    for (managed::Ref<ZelvoEngine::Transform> node = get_transform(); node; node = node->get_parent())
    {
        const ZelvoEngine::Vector3 scale = node->get_localScale();
        x *= scale.x;
        y *= scale.y;
    }
    return ZelvoEngine::Vector2(static_cast<float>(pixelWidth) * x / 768.0f * 20.0f,
                                static_cast<float>(pixelHeight) * y / 768.0f * 20.0f);
}

ZelvoEngine::Vector2 PixelSprite::GetLocalSize()
{
    const ZelvoEngine::Vector3 scale = get_transform()->get_localScale();
    return ZelvoEngine::Vector2(static_cast<float>(pixelWidth) * scale.x / 768.0f * 20.0f,
                                static_cast<float>(pixelHeight) * scale.y / 768.0f * 20.0f);
}
}  // namespace Game
