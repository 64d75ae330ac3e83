#pragma once
// PixelSprite: the size of a flat sprite in pixels of the 768-pixel-high layout, and that size in
// world units (20 units per 768 pixels) through its object's scale.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Texture.h"

namespace Game
{
class PixelSprite : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PixelSprite, ZelvoEngine::MonoBehaviour)
public:
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;

    // The pixel size through the object's scale and its parents' (lossy scale).
    ZelvoEngine::Vector2 GetWorldSize();
    // The pixel size through the object's own scale.
    ZelvoEngine::Vector2 GetLocalSize();
    // The pixel size becomes that of its renderer's main texture (unchanged without one), or of
    // the texture given.
    void RefreshFromTexture();
    void RefreshFromTexture(managed::Ref<ZelvoEngine::Texture> texture);
};
}  // namespace Game
