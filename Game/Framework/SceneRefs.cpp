/*
 * Keeps shared scene references in static slots, filled on first use, and converts points between
 * screen, viewport and world. The getters test their slot first and search only when it is empty
 * or its object is gone. The conversions do not use these slots: they ask for the main or the
 * world-tagged camera on each call, so they follow a camera change at once.
 */
#include "Game/Framework/SceneRefs.h"

#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameCameraController.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Utility/CameraUtil.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

// Abstract and sealed together is how the managed runtime marks a static class: it can be neither
// created nor derived from.
MANAGED_REGISTER(Game::SceneRefs, Game::kGameImage, "", "SceneRefs")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(cameraController);
    MANAGED_STATIC_FIELD(taggedCamera);
    MANAGED_STATIC_FIELD(gameplayDirector);
    MANAGED_STATIC_FIELD(gameData);
    MANAGED_STATIC_FIELD(effectSpawner);
    MANAGED_METHOD(GetCameraController);
    MANAGED_METHOD(GetTaggedCamera);
    MANAGED_METHOD(GetGameplayDirector);
    MANAGED_METHOD(GetGameData);
    MANAGED_METHOD(GetEffectSpawner);
    MANAGED_METHOD(GetTrackedObject);
    MANAGED_METHOD(ScreenToWorldWithTaggedCamera);
    MANAGED_METHOD(GuiToWorld);
    MANAGED_METHOD(ViewportToWorldOnPlane);
    MANAGED_METHOD(ClampWorldSegmentToViewport);
    MANAGED_METHOD(HighestSetBit);
}

namespace Game
{
using ZelvoEngine::Camera;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
// The first object of the type the engine lists, into the slot; a failed lookup keeps the slot.
template <class T>
managed::Ref<T> RefreshFromScene(managed::Ref<T>& slot)
{
    // A destroyed object tests false here, so a slot left from an earlier scene leads to a new
    // search. The search covers the scene's objects, which is why its result is kept.
    if (slot)
        return slot;
    managed::Ref<managed::Array<managed::Ref<T>>> found = ZelvoEngine::Object::FindObjectsOfType<T>();
    if (!found.IsNull() && found->GetLength() > 0)
        slot = found->Data()[0];
    return slot;
}

managed::Ref<Camera> CameraWithTag(const char* tag)
{
    managed::Ref<GameObject> tagged = GameObject::FindGameObjectWithTag(managed::String::FromUtf8(tag));
    return tagged ? tagged->GetComponent<Camera>() : managed::Ref<Camera>();
}
}  // namespace

managed::Ref<GameCameraController> SceneRefs::cameraController;
managed::Ref<Camera> SceneRefs::taggedCamera;
managed::Ref<GameplayDirector> SceneRefs::gameplayDirector;
managed::Ref<GameDataRegistry> SceneRefs::gameData;
managed::Ref<EffectSpawner> SceneRefs::effectSpawner;

managed::Ref<GameCameraController> SceneRefs::GetCameraController() { return RefreshFromScene(cameraController); }

// The slot is written only on success. While no camera is found, each call searches again.
managed::Ref<Camera> SceneRefs::GetTaggedCamera()
{
    if (!taggedCamera)
        if (managed::Ref<Camera> found = CameraUtil::FindTaggedCamera())
            taggedCamera = found;
    return taggedCamera;
}

managed::Ref<GameplayDirector> SceneRefs::GetGameplayDirector() { return RefreshFromScene(gameplayDirector); }

managed::Ref<GameDataRegistry> SceneRefs::GetGameData()
{
    // Taken from the level context instead of a scene search; each link is tested, so a call
    // before the context or its data exists returns the slot unchanged.
    if (!gameData)
        if (managed::Ref<LevelContext> context = LevelContext::get_Instance())
            if (context->gameData)
                gameData = context->gameData;
    return gameData;
}

managed::Ref<EffectSpawner> SceneRefs::GetEffectSpawner() { return RefreshFromScene(effectSpawner); }

managed::Ref<GameCameraController> SceneRefs::GetTrackedObject() { return GetCameraController(); }

// The z given to ScreenToWorldPoint is the distance from the camera. Setting z to 0 afterwards
// keeps the far plane's x and y, so with a perspective camera this is not where the view ray meets
// z = 0; ViewportToWorldOnPlane computes that. A camera with the world tag must exist.
Vector3 SceneRefs::ScreenToWorldWithTaggedCamera(float x, float y)
{
    managed::Ref<Camera> camera = CameraWithTag(kWorldCameraTag);
    Vector3 world = camera->ScreenToWorldPoint(Vector3(x, y, camera->get_farClipPlane()));
    return Vector3(world.x, world.y, 0.0f);
}

Vector3 SceneRefs::GuiToWorld(float x, float y)
{
    // Turns a y counted from the top into one counted from the bottom: on a screen 600 high, 100
    // becomes 500.
    return ScreenToWorldWithTaggedCamera(x, static_cast<float>(ZelvoEngine::Screen::get_height()) - y);
}

Vector3 SceneRefs::ViewportToWorldOnPlane(float vx, float vy)
{
    managed::Ref<Camera> camera = Camera::get_main();
    Vector3 c = camera->get_transform()->get_position();
    Vector3 p = camera->ViewportToWorldPoint(Vector3(vx, vy, camera->get_farClipPlane()));
    Vector3 toPoint = p - c;
    // Scales the ray so that its z is 1; going -c.z along it then ends at z = 0. With the camera
    // at (0, 0, -10) and the far point at (50, 20, 90), d is (0.5, 0.2, 1) and the result (5, 2,
    // 0).
    Vector3 d = toPoint / toPoint.z;
    return c + d * (-c.z);
}

Vector3 SceneRefs::ClampWorldSegmentToViewport(Vector3 a, Vector3 b)
{
    // A level whose world camera is not tagged as the main one clips to the world camera.
    managed::Ref<Camera> camera = Camera::get_main();
    if (!camera)
        camera = CameraWithTag(kWorldCameraTag);
    // Without a camera there is no view to clip to, so the end point is handed back as it is.
    if (!camera)
        return b;
    Vector3 va = camera->WorldToViewportPoint(a);
    Vector3 vb = camera->WorldToViewportPoint(b);
    Vector3 m = vb - va;
    // t is the share of the way from a to b that stays in view, where the view runs from 0 to 1 on
    // both axes; 1 means b itself. Each edge the segment heads for can only lower it. From (0.5,
    // 0.5) to (1.5, 0.75), the right edge gives 0.5 and the top edge 2, so t is 0.5 and the point
    // (1, 0.625). Point a must lie in view, or t can turn negative.
    float t = 1.0f;
    // The strict comparisons also keep a zero component of m from being divided by.
    if (m.x < 0.0f)
        t = std::min(va.x / -m.x, 1.0f);
    if (m.y < 0.0f)
        t = std::min(t, va.y / -m.y);
    if (m.x > 0.0f)
        t = std::min(t, (1.0f - va.x) / m.x);
    if (m.y > 0.0f)
        t = std::min(t, (1.0f - va.y) / m.y);
    return camera->ViewportToWorldPoint(va + m * t);
}

// Gives the bit's index, not its value: 10 is binary 1010 and gives 3. The sign bit is left out,
// so -1 gives 30, and 0 gives -1.
int32_t SceneRefs::HighestSetBit(int32_t value)
{
    for (int32_t bit = 30; bit >= 0; --bit)
        if ((value >> bit) & 1)
            return bit;
    return -1;
}
}  // namespace Game
