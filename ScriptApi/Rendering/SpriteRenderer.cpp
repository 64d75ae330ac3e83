/*
 * Gets and sets the sprite of a renderer in two steps: the property accessors call the INTERNAL
 * methods, and those make the internal calls. Both pairs are registered, so scripts can use either
 * name with the same effect.
 */
#include "ScriptApi/Rendering/SpriteRenderer.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Rendering/Sprite.h"

namespace
{
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_SpriteRendererGetSprite(
    "ZelvoEngine.SpriteRenderer::GetSprite_INTERNAL()");
const InternalCall<void(managed::Object*, managed::Object*)> s_SpriteRendererSetSprite(
    "ZelvoEngine.SpriteRenderer::SetSprite_INTERNAL(ZelvoEngine.Sprite)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::SpriteRenderer, ZelvoEngine::kEngineImage, "ZelvoEngine", "SpriteRenderer")
{
    builder.Sealed();
    MANAGED_METHOD(get_sprite);
    MANAGED_METHOD(set_sprite);
    MANAGED_METHOD(GetSprite_INTERNAL);
    MANAGED_METHOD(SetSprite_INTERNAL);
}

namespace ZelvoEngine
{
managed::Ref<Sprite> SpriteRenderer::get_sprite() { return GetSprite_INTERNAL(); }
// The reference is moved on, since value is not needed after this.
void SpriteRenderer::set_sprite(managed::Ref<Sprite> value) { SetSprite_INTERNAL(std::move(value)); }
// The call returns a plain managed object, which is cast to Sprite here.
managed::Ref<Sprite> SpriteRenderer::GetSprite_INTERNAL() { return managed::Cast<Sprite>(s_SpriteRendererGetSprite(this)); }
void SpriteRenderer::SetSprite_INTERNAL(managed::Ref<Sprite> sprite) { s_SpriteRendererSetSprite(this, sprite.Get()); }
}  // namespace ZelvoEngine
