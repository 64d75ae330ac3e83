#pragma once
// PromoAtlas: a downloaded sprite atlas: a JSON frame list over a texture, drawn with a material
// made at load. The document is an object with "format" ("frames": names lose their extension,
// the pivot is the frame's centre; "frames-pivot" or "frames-2": names as they are, an optional
// "pivot" {"x", "y"}) and "frames", an array of {"filename", "frame": {"x", "y", "w", "h"}}
// ("rotated", a boolean, is read in the first form and not used).
#include <map>
#include <string>

#include "Game/Utility/SpriteRegion.h"
#include "Platform/Managed/Registration.h"

namespace managed
{
struct JsonValue;
}

namespace ZelvoEngine
{
class Material;
class Texture2D;
}  // namespace ZelvoEngine

namespace Game
{
class PromoAtlas final : public managed::Object
{
    MANAGED_CLASS(PromoAtlas, managed::Object)
public:
    // False for a document that is not read whole (bad JSON, a missing key, a value of the wrong
    // type, a negative size, a frame outside the texture or a name given twice): no sprite is kept.
    bool Load(managed::Ref<managed::String> json, managed::Ref<ZelvoEngine::Texture2D> texture);
    void AddSprite(managed::Ref<managed::String> spriteName, int32_t x, int32_t y, int32_t w, int32_t h, int32_t px,
                   int32_t py);
    bool TryGetSprite(managed::Ref<managed::String> spriteName, SpriteRegion& region) const;
    // The sprite names in name order.
    std::vector<std::u16string> SpriteNames() const;
    // Destroys the material and its texture.
    void Unload();

    managed::Ref<ZelvoEngine::Texture2D> texture;
    managed::Ref<ZelvoEngine::Material> material;

private:
    bool ReadFrame(const managed::JsonValue& frame, bool pivotForm);

    std::map<std::u16string, SpriteRegion> m_Sprites;
};
}  // namespace Game
