/*
 * Recomputes the camera's viewport when the screen's aspect ratio changes, remembering the last
 * ratio so that unchanged frames cost only a comparison.
 */
#include "Game/Utility/CameraAspectFitter.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::CameraAspectFitter, Game::kGameImage, "", "CameraAspectFitter")
{
    MANAGED_FIELD(lastAspect).Private();
    MANAGED_METHOD(Update);
}

namespace Game
{
void CameraAspectFitter::Update()
{
    const float aspect = static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());
    // The remembered ratio starts at 0, which no real screen has, so the first update applies a
    // viewport.
    if (aspect == lastAspect)
        return;
    lastAspect = aspect;
    managed::Ref<ZelvoEngine::Camera> camera = GetComponent<ZelvoEngine::Camera>();
    if (aspect < kLayoutAspect)
    {
        ZelvoEngine::Rect viewport = camera->get_rect();
        // A square screen gives height 0.75 and y 0.125; x and width keep their current values.
        viewport.height = aspect / kLayoutAspect;
        viewport.y = (1 - viewport.height) * 0.5f;
        camera->set_rect(viewport);
    }
    else
    {
        camera->set_rect(ZelvoEngine::Rect(0, 0, 1, 1));
    }
}
}  // namespace Game
