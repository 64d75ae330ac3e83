#pragma once
// The material the promotion panel's downloaded atlases and fonts draw with: an unlit, blended
// sprite material over the downloaded texture, made at load and destroyed with it.
#include "Platform/Managed/Ref.h"

namespace ZelvoEngine
{
class Material;
class Texture2D;
}  // namespace ZelvoEngine

namespace Game
{
// Null when there is no texture or the shader is missing.
managed::Ref<ZelvoEngine::Material> MakePromoMaterial(const managed::Ref<ZelvoEngine::Texture2D>& texture);
// Destroys the material's main texture and the material; nothing for null.
void DestroyPromoMaterial(const managed::Ref<ZelvoEngine::Material>& material);
}  // namespace Game
