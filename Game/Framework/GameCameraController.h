#pragma once
// GameCameraController: the behaviour on the level's main (orthographic) camera. Each frame it picks
// where the camera looks and how much it shows from the director's game state: the intro flight over
// the level, the build view, the overviews the player opens with a pinch, and, while the contraption
// runs, the follow view that leads it, zooms out to keep it in view and lets the player drag the view
// away for a while.
//
// Its work is split over GameCameraController.cpp (set-up, the per-state views, the level bounds),
// GameCameraGestures.cpp (zoom, drag and fling input, the free look and the state gestures) and
// GameCameraFollow.cpp (the follow view).
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "Platform/Managed/Collections/Queue.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class CameraFlyPath;
class SnapshotFlash;

// The controller's modes (plain ints, as the game states are).
struct CameraMode
{
    static constexpr int32_t Follow = 0;
    static constexpr int32_t BuildView = 4;
    static constexpr int32_t FreeLook = 5;
};

// One drag movement: when it happened and how far it moved the view (world units).
class DragSample final : public managed::Object
{
    MANAGED_CLASS(DragSample, managed::Object)
public:
    float time = 0;
    ZelvoEngine::Vector3 delta;
    DragSample() = default;
    DragSample(float time_, float x, float y, float z) : time(time_), delta(x, y, z) {}
};

class GameCameraController : public BaseBehaviour
{
    MANAGED_CLASS(GameCameraController, BaseBehaviour)
public:
    static constexpr float kDragThresholdPixels = 30.0f;
    static constexpr float kFlingThreshold = 10.0f;
    static constexpr float kFlingDecay = 0.925f;
    static constexpr float kSampleWindow = 0.1f;
    static constexpr float kBuildViewRate = 4.0f;
    static constexpr float kCameraZ = -15.0f;
    static constexpr float kPinchThreshold = 0.25f;
    static constexpr float kOverviewSize = 9.0f;
    static constexpr float kOverviewRate = 4.0f;
    static constexpr float kLargestSize = 20.0f;
    static constexpr float kDefaultSize = 7.0f;
    static constexpr int32_t kZoomOutKey = 269;
    static constexpr int32_t kZoomInKey = 270;
    static constexpr const char* kZoomOutRoutineName = "ZoomOutRoutine";
    static constexpr const char* kZoomAxisName = "Mouse ScrollWheel";
    // Follow mode.
    static constexpr float kLeadFactor = 1.5f;
    static constexpr float kLeadLimit = 20.0f;
    static constexpr float kIdleSeconds = 4.0f;

    using SampleQueue = managed::Queue<managed::Ref<DragSample>>;
    using ObjectArray = managed::Array<managed::Ref<ZelvoEngine::GameObject>>;

    // The director's level rectangle: left edge x, top edge y, width, height.
    ZelvoEngine::Rect levelBounds;
    managed::Ref<CameraFlyPath> flyPath;
    managed::Ref<SnapshotFlash> sequenceEffect;
    ZelvoEngine::Vector3 position;
    ZelvoEngine::Vector3 panOffset;
    bool freeLook = false;
    float zoomVelocity = 0;
    float keyZoomInput = 0;
    float pinchAccumulator = 0;
    bool dragging = false;
    float size = 0;
    float autoZoomAmount = 0;
    bool autoZoomEnabled = true;
    float buildViewSize = 0;
    float maxSize = 0;
    float defaultSize = 0;
    int32_t mode = CameraMode::Follow;
    ZelvoEngine::Vector3 pressStart;
    int32_t pressFingerId = 0;
    bool pressed = false;
    bool zoomOutRunning = false;
    float idleTime = 0;
    float returnSpeed = 0;
    managed::Ref<SampleQueue> dragSamples;
    float flingSpeed = 0;
    ZelvoEngine::Vector3 flingVelocity;
    bool returning = false;
    managed::Ref<ObjectArray> interestObjects;

    void Construct();

    // ---- engine messages ----
    void Start() { Setup(); }
    void Setup();
    void OnEnable();
    void OnDisable();
    void Update();

    // ---- queries and requests ----
    int32_t get_Mode() const { return mode; }
    bool IsAtBuildView(float tolerance);
    void StartSequence(managed::Ref<managed::Delegate<void()>> callback);
    void ClampToLevelBounds(ZelvoEngine::Vector3& at, float& viewSize);
    void OnPartAlerted(PartAlerted alerted);
    void OnKey(int32_t code);
    managed::IEnumerator ZoomOutRoutine();
    void StopZoomOutRoutine();

    // ---- per-frame work ----
    void UpdateForGameState();
    void HandleStateGestures();
    void ApplyMode();
    void MoveToBuildView();
    void UpdateFreeLook();

    // ---- input ----
    float HandleZoomInput();
    void DetectDragStart();
    ZelvoEngine::Vector3 GetDragDelta();
    void TrackDragVelocity(ZelvoEngine::Vector3 delta);
    ZelvoEngine::Vector3 FlingStep();
    // Moves the view by `delta` as far as the level bounds let it; the move counts as a pan.
    void MoveWithinBounds(ZelvoEngine::Vector3 delta);
    // After a zoom in from `oldSize`: moves the view towards the world point under the pointer.
    void PullTowardsPointer(float oldSize);

    // ---- follow mode ----
    void FollowTarget(ZelvoEngine::Vector3& at, float& viewSize);
    void AutoZoom(ZelvoEngine::Vector3& at, float& viewSize);
    void AddInterestObjects(ZelvoEngine::Rect& rect);
    void ClampRectToLevel(ZelvoEngine::Rect& rect);

    // The screen's width over its height.
    static float Aspect();

private:
    void GenerateFlyPath(managed::Ref<ZelvoEngine::Transform> goal);
    bool HasPathPoints() const;
    ZelvoEngine::Vector3 LastPathPoint() const;
    float TouchPinchChange(bool requireFreePresses);
    void PlaySound(bool open);
    ZelvoEngine::Vector3 ScreenToWorld(ZelvoEngine::Vector3 screen);
    void ReturnStep(float zoom);
    void IdleStep(float zoom);

    managed::Ref<ZelvoEngine::Camera> m_Camera;
};
}  // namespace Game
