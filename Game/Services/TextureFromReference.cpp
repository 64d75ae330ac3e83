/*
 * Runs once in Start through a row of checks on renderer, index, material and reference before it
 * sets the main texture.
 */
#include "Game/Services/TextureFromReference.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture.h"

MANAGED_REGISTER(Game::TextureFromReference, Game::kGameImage, "", "TextureFromReference")
{
    MANAGED_FIELD(Texture);
    MANAGED_FIELD(TargetRenderer);
    MANAGED_FIELD(MaterialIndex);
    MANAGED_METHOD(Start);
}

namespace Game
{
void TextureFromReference::Start()
{
    if (!TargetRenderer || !ZelvoEngine::Application::get_isPlaying())
        return;
    // These are the shared materials, not copies for this renderer, so other renderers with the
    // same material show the new texture too.
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Object>>> materials = TargetRenderer->get_sharedMaterials();
    if (!materials || MaterialIndex < 0 || MaterialIndex >= materials->GetLength())
        return;
    managed::Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(materials->Data()[MaterialIndex]);
    if (!material || !Texture)
        return;
    // A reference that selects no texture leaves the present one in place instead of clearing it.
    if (managed::Ref<ZelvoEngine::Texture> texture = Texture->Select<ZelvoEngine::Texture>())
        material->set_mainTexture(texture);
}
}  // namespace Game
