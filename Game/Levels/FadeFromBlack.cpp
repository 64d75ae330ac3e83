/*
 * Adds each frame's share to the progress, blends the material's colour by it and destroys the
 * object once the progress reaches 1.
 */
#include "Game/Levels/FadeFromBlack.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::FadeFromBlack, Game::kGameImage, "", "FadeFromBlack")
{
    MANAGED_FIELD(targetColor);
    MANAGED_FIELD(progress);
    MANAGED_METHOD(Update);
}

namespace Game
{
void FadeFromBlack::Update()
{
    // At 0.02 seconds a frame this adds 0.2, so the fade takes about five frames.
    progress += ZelvoEngine::Time::get_deltaTime() * kRate;
    // The progress counts without a renderer or material too, so the object is still removed on
    // time.
    if (managed::Ref<ZelvoEngine::Renderer> renderer = get_renderer())
        if (managed::Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_material()))
            material->set_color(ZelvoEngine::Color::Lerp(ZelvoEngine::Color::get_black(), targetColor, std::min(progress, 1.0f)));
    if (progress >= 1)
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
