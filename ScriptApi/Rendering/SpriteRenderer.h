#pragma once
// ZelvoEngine.SpriteRenderer: draws its sprite with the renderer's material.
#include "ScriptApi/Core/ComponentClasses.h"

namespace ZelvoEngine
{
class Sprite;

class SpriteRenderer final : public Renderer
{
    MANAGED_CLASS(SpriteRenderer, Renderer)
public:
    managed::Ref<Sprite> get_sprite();
    // Null leaves the renderer without a sprite.
    void set_sprite(managed::Ref<Sprite> value);
    managed::Ref<Sprite> GetSprite_INTERNAL();
    void SetSprite_INTERNAL(managed::Ref<Sprite> sprite);
};
}  // namespace ZelvoEngine
