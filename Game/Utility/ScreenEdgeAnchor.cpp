/*
 * Turns an edge distance in reference pixels into a world x relative to the tagged camera, taking
 * the view as 20 world units high. Place converts and stores the screen size it used; Update
 * compares that size each frame and calls Place again after a change. RefreshInEditor goes the
 * other way, from a hand-placed x to edgeOffset.
 */
#include "Game/Utility/ScreenEdgeAnchor.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/CameraUtil.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::ScreenEdgeAnchor, Game::kGameImage, "", "ScreenEdgeAnchor")
{
    MANAGED_FIELD(side);
    MANAGED_FIELD(edgeOffset);
    MANAGED_FIELD(screenWidth).Private();
    MANAGED_FIELD(screenHeight).Private();
    MANAGED_METHOD(IsNarrowerThan);
    MANAGED_METHOD(Place);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(RefreshInEditor);
}

namespace Game
{
using ZelvoEngine::Screen;

bool ScreenEdgeAnchor::IsNarrowerThan(float a, float b)
{
    return static_cast<float>(Screen::get_width()) / static_cast<float>(Screen::get_height()) < a / b - 0.01f;
}

void ScreenEdgeAnchor::Place()
{
    if (Screen::get_width() >= 1 && Screen::get_height() >= 1)
    {
        // Stored before the side test, so that an object with another side does not make Update
        // call Place every frame.
        screenWidth = Screen::get_width();
        screenHeight = Screen::get_height();
    }
    if (side != 0 && side != 1)
        return;
    managed::Ref<ZelvoEngine::Camera> camera = CameraUtil::FindTaggedCamera();
    const float cameraX = camera ? camera->get_transform()->get_position().x : 0.0f;
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float c = side == 1 ? 0.5f : -0.5f;
    // For 1024 x 768, side 1 and edgeOffset -100: 512 - 100 = 412 pixels from the centre, 412 /
    // 512 = 0.805 of the half width, times 13.333 gives 10.73 right of the camera.
    const float x = cameraX + ((w * c + edgeOffset * h / 768.0f) / (w * 0.5f)) * (w * 10.0f / h);
    managed::Ref<ZelvoEngine::Transform> transform = get_transform();
    ZelvoEngine::Vector3 position = transform->get_position();
    position.x = x;
    transform->set_position(position);
}

void ScreenEdgeAnchor::Update()
{
    if (Screen::get_width() != screenWidth || Screen::get_height() != screenHeight)
        Place();
}

void ScreenEdgeAnchor::RefreshInEditor()
{
    if (ZelvoEngine::Application::get_isPlaying() || (side != 0 && side != 1))
        return;
    const float origin = side == 1 ? -512.0f : 512.0f;
    // Undoes Place for a camera at x 0: 10.73 / 13.333 * 512 - 512 is about -100.
    edgeOffset = get_transform()->get_position().x / 13.333333f * 512.0f + origin;
}
}  // namespace Game
