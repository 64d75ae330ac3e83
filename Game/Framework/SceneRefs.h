#pragma once
// SceneRefs: the scene references every game component shares, each looked up once per scene.
// A getter answers its slot while the object lives and looks it up again when it is gone, so the
// slots follow scene loads by themselves; a lookup that finds nothing leaves the slot as it was.
// Also the conversions between screen, viewport and world points that the game's cameras need.
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class EffectSpawner;
class GameCameraController;
class GameDataRegistry;
class GameplayDirector;

class SceneRefs final : public managed::Object
{
    MANAGED_CLASS(SceneRefs, managed::Object)
public:
    static managed::Ref<GameCameraController> cameraController;
    static managed::Ref<ZelvoEngine::Camera> taggedCamera;
    static managed::Ref<GameplayDirector> gameplayDirector;
    static managed::Ref<GameDataRegistry> gameData;
    static managed::Ref<EffectSpawner> effectSpawner;

    static managed::Ref<GameCameraController> GetCameraController();
    // The camera of the first active object with the interface-camera tag.
    static managed::Ref<ZelvoEngine::Camera> GetTaggedCamera();
    static managed::Ref<GameplayDirector> GetGameplayDirector();
    // The level context's game data.
    static managed::Ref<GameDataRegistry> GetGameData();
    static managed::Ref<EffectSpawner> GetEffectSpawner();
    // The view object the interface tracks: the game camera's controller.
    static managed::Ref<GameCameraController> GetTrackedObject();

    // The world point (z = 0) seen at a screen point through the world-tagged camera, taken at its
    // far plane.
    static ZelvoEngine::Vector3 ScreenToWorldWithTaggedCamera(float x, float y);
    // The same for a point whose y counts from the top of the screen.
    static ZelvoEngine::Vector3 GuiToWorld(float x, float y);
    // The point of the plane z = 0 seen at a viewport point of the main camera.
    static ZelvoEngine::Vector3 ViewportToWorldOnPlane(float vx, float vy);
    // Where the segment from a towards b leaves the main camera's view, or b when it stays inside.
    static ZelvoEngine::Vector3 ClampWorldSegmentToViewport(ZelvoEngine::Vector3 a, ZelvoEngine::Vector3 b);
    // The highest set bit among bits 30 down to 0, or -1.
    static int32_t HighestSetBit(int32_t value);
};
}  // namespace Game
