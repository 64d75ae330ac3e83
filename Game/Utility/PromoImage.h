#pragma once
// PromoImage: one sprite of the promotion panel's atlases: the atlas's material, the texture and
// pixel rectangles, the pivot, and the quad mesh built for it with the rectangle it covers (used for
// hit tests). The quad stays readable: a press tints its vertex colours.
#include "Game/Utility/SpriteRegion.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"

namespace ZelvoEngine
{
class Material;
class Mesh;
}  // namespace ZelvoEngine

namespace Game
{
class PromoImage final : public managed::Object
{
    MANAGED_CLASS(PromoImage, managed::Object)
public:
    PromoImage() = default;
    PromoImage(managed::Ref<ZelvoEngine::Material> atlasMaterial, const SpriteRegion& region);

    float Width() const { return float(pixelRect[2]); }
    float Height() const { return float(pixelRect[3]); }
    // A new quad with its pivot at (x, y), depth z, texture v flipped; replaces (does not destroy)
    // the image's mesh and sets the drawn rectangle.
    managed::Ref<ZelvoEngine::Mesh> BuildQuad(float x, float y, float z);
    // The quad's vertex colour (the sprite shader tints by it): white, or half bright when pressed.
    void SetPressed(bool pressed);
    bool IsPressed() const;
    // Destroys the quad.
    void DestroyQuad();
    bool Contains(ZelvoEngine::Vector2 point) const;

    managed::Ref<ZelvoEngine::Material> material;
    managed::Ref<ZelvoEngine::Mesh> mesh;
    float uvRect[4] = {0, 0, 0, 0};
    int32_t pixelRect[4] = {0, 0, 0, 0};
    ZelvoEngine::Vector2 pivot;
    ZelvoEngine::Rect drawnRect;
};
}  // namespace Game
