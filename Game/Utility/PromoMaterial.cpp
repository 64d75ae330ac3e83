/*
 * Makes a sprite material over a downloaded texture and destroys the two together. The material is
 * the only handle to the texture at that point, so its main texture must still be the one it was
 * made with.
 */
#include "Game/Utility/PromoMaterial.h"

#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace Game
{
namespace
{
const char* const kPromoShader = "Sprites/Default";
}  // namespace

managed::Ref<ZelvoEngine::Material> MakePromoMaterial(const managed::Ref<ZelvoEngine::Texture2D>& texture)
{
    if (!texture)
        return nullptr;
    managed::Ref<ZelvoEngine::Shader> shader = ZelvoEngine::Shader::Find(managed::String::FromUtf8(kPromoShader));
    if (!shader)
        return nullptr;
    managed::Ref<ZelvoEngine::Material> material = ZelvoEngine::Material::Create(shader);
    material->set_mainTexture(texture);
    return material;
}

void DestroyPromoMaterial(const managed::Ref<ZelvoEngine::Material>& material)
{
    if (!material)
        return;
    // The texture goes first, because it is reached through the material.
    if (managed::Ref<ZelvoEngine::Texture> texture = material->get_mainTexture())
        ZelvoEngine::Object::DestroyImmediate(texture.Get());
    ZelvoEngine::Object::DestroyImmediate(material.Get());
}
}  // namespace Game
