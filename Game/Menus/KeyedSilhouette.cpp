/*
 * Checks once, at start, whether the object has a key, and turns it into a silhouette if not.
 */
#include "Game/Menus/KeyedSilhouette.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::KeyedSilhouette, Game::kGameImage, "", "KeyedSilhouette")
{
    MANAGED_FIELD(key);
    MANAGED_METHOD(get_Key);
    MANAGED_METHOD(Start);
}

namespace Game
{
void KeyedSilhouette::Start()
{
    if (!managed::IsNullOrEmpty(key))
        return;
    // The colour goes to the renderer's own material, not the shared one, so other objects keep
    // theirs. The renderer, the material and the animation may each be missing.
    if (managed::Ref<ZelvoEngine::Renderer> renderer = get_renderer())
        if (managed::Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_material()))
            material->SetColor(managed::String::FromUtf8(kColorProperty), ZelvoEngine::Color{0, 0, 0, 1});
    if (managed::Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>())
        animation->set_enabled(false);
}
}  // namespace Game
