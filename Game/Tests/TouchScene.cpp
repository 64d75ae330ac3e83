/*
 * Writes the scene of a touch test as JSON text and turns world points into finger contacts once
 * that scene runs. Scene, script list, assets and prefabs belong together, because the router
 * refers to the Click sound that the asset and prefab functions supply.
 */
#include "Game/Tests/TouchScene.h"

#include "Game/Framework/GameTags.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/UIKit/Device.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Rendering/Screen.h"

namespace gametest
{
std::string Placed(float x, float y, float z)
{
    // std::to_string writes six decimals, so smaller fractions are lost.
    return R"({"class": "Transform", "fields": {"m_LocalPosition": {"x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + R"(, "z": )" + std::to_string(z) + "}}}";
}

std::string BoxCollider(float width, float height)
{
    return R"({"class": "BoxCollider", "fields": {"m_Size": {"x": )" + std::to_string(width) + R"(, "y": )" +
           std::to_string(height) + R"(, "z": 1}}})";
}

std::string TouchServices()
{
    const std::string camera = R"({"name": "Interface Camera", "fields": {"m_Tag": )" +
                               std::to_string(TagValue(Game::kInterfaceCameraTag)) + R"(}, "components": [)" +
                               Placed(0, 0, -10) +
                               R"(, {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 10,
                                  "near clip plane": 0.3, "far clip plane": 1000}}]})";
    return ScriptObject("Settings", "SaveFileStoreHost") + "," + ScriptObject("Sound", "SoundPlayer") + "," +
           ScriptObject("Clock", "TimeScaleControl") + "," +
           ScriptObject("Router", "InputRouter", R"("clickSound": {"ref": "Click.source"})") + "," + camera;
}

std::vector<std::string> TouchServiceScripts()
{
    // Lower orders run first: the store host, then the clock, then the router.
    return {"SaveFileStoreHost@-100", "TimeScaleControl@-50", "InputRouter@-40", "SoundPlayer"};
}

std::string TouchAssets() { return SilentClip("Click.clip", "click", 1.0f); }

std::string TouchPrefabs() { return SoundPrefab("Click"); }

TouchSceneTest::~TouchSceneTest()
{
    // These statics outlive the scene, so a leftover block or pause would reach the next test.
    Game::InputRouter::instance = nullptr;
    Game::InputRouter::blockCount = 0;
    Game::TimeScaleControl::paused = false;
}

uikit::TouchInput TouchSceneTest::At(int64_t finger, int phase, ZelvoEngine::Vector3 world)
{
    const ZelvoEngine::Vector3 pixel = Game::CameraUtil::FindTaggedCamera()->WorldToScreenPoint(world);
    const double pointsPerPixel = 1.0 / uikit::GetDeviceProfile().scale;
    // Pixels count up from the bottom, touch points down from the top. At scale 2 and height 1000,
    // pixel (200, 300) becomes point (100, 350).
    return Contact(finger, phase, pixel.x * pointsPerPixel, (ZelvoEngine::Screen::get_height() - pixel.y) * pointsPerPixel);
}

void TouchSceneTest::Touch(const std::vector<uikit::TouchInput>& contacts)
{
    Inject(contacts);
    RunFrames(1);
}
}  // namespace gametest
