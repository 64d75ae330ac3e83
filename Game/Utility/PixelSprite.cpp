/*
 * Converts a sprite's pixel size to world units by its scale, and can take the pixel size from a
 * texture. Both size methods compute from the stored size at each call, so a changed texture
 * counts only after RefreshFromTexture.
 */
#include "Game/Utility/PixelSprite.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture.h"

MANAGED_REGISTER(Game::PixelSprite, Game::kGameImage, "", "PixelSprite")
{
    MANAGED_FIELD(pixelWidth);
    MANAGED_FIELD(pixelHeight);
    MANAGED_METHOD(GetWorldSize);
    MANAGED_METHOD(GetLocalSize);
    MANAGED_METHOD_OVERLOAD(RefreshFromTexture, void (Game::PixelSprite::*)());
    MANAGED_METHOD_OVERLOAD(RefreshFromTexture, void (Game::PixelSprite::*)(managed::Ref<ZelvoEngine::Texture>));
}

namespace Game
{
ZelvoEngine::Vector2 PixelSprite::GetWorldSize()
{
    float x = 1.0f;
    float y = 1.0f;
    // Multiplies the local scales from this object up to the root; rotations play no part. A
    // sprite 384 pixels wide with scale 2 under a parent of scale 0.5 gives 384 * 1 / 768 * 20 =
    // 10 units, where GetLocalSize gives 20.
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

void PixelSprite::RefreshFromTexture()
{
    managed::Ref<ZelvoEngine::Renderer> renderer = get_renderer();
    if (!renderer)
        return;
    // The shared material is only read here, and a renderer without one leaves the size as it is.
    managed::Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_sharedMaterial());
    if (!material)
        return;
    RefreshFromTexture(material->get_mainTexture());
}

void PixelSprite::RefreshFromTexture(managed::Ref<ZelvoEngine::Texture> texture)
{
    if (!texture)
        return;
    pixelWidth = texture->get_width();
    pixelHeight = texture->get_height();
}
}  // namespace Game
