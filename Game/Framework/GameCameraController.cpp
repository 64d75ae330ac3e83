/*
 * Sets the level camera's position and size from the director's game state. Setup works out the
 * bounds, the sizes and the fly path, whose last point doubles as the build view. Each Update then
 * reads the transform and camera into position and size, lets the state or the current mode change
 * them, clamps them to the level and writes them back, before the gestures are handled. Code that
 * changes the view between frames must therefore write to the camera or the transform, since the
 * two fields are overwritten on the next read.
 */
#include "Game/Framework/GameCameraController.h"

#include <algorithm>
#include <cmath>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/SnapshotFlash.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/StartPoint.h"
#include "Game/Utility/CameraFlyPath.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::DragSample, Game::kGameImage, "", "DragSample")
{
    builder.Sealed();
    MANAGED_FIELD(time);
    MANAGED_FIELD(delta);
}

MANAGED_REGISTER(Game::GameCameraController, Game::kGameImage, "", "GameCameraController")
{
    MANAGED_FIELD(levelBounds).Private().NotSerialized();
    MANAGED_FIELD(flyPath).Private().NotSerialized();
    MANAGED_FIELD(sequenceEffect).Private().NotSerialized();
    MANAGED_FIELD(position).Private().NotSerialized();
    MANAGED_FIELD(panOffset).Private().NotSerialized();
    MANAGED_FIELD(freeLook).Private().NotSerialized();
    MANAGED_FIELD(zoomVelocity).Private().NotSerialized();
    MANAGED_FIELD(keyZoomInput).Private().NotSerialized();
    MANAGED_FIELD(pinchAccumulator).Private().NotSerialized();
    MANAGED_FIELD(dragging).Private().NotSerialized();
    MANAGED_FIELD(size).Private().NotSerialized();
    MANAGED_FIELD(autoZoomAmount).Private().NotSerialized();
    MANAGED_FIELD(autoZoomEnabled).Private().NotSerialized();
    MANAGED_FIELD(buildViewSize).Private().NotSerialized();
    MANAGED_FIELD(maxSize).Private().NotSerialized();
    MANAGED_FIELD(defaultSize).Private().NotSerialized();
    MANAGED_FIELD(mode).Private().NotSerialized();
    MANAGED_FIELD(pressStart).Private().NotSerialized();
    MANAGED_FIELD(pressFingerId).Private().NotSerialized();
    MANAGED_FIELD(pressed).Private().NotSerialized();
    MANAGED_FIELD(zoomOutRunning).Private().NotSerialized();
    MANAGED_FIELD(idleTime).Private().NotSerialized();
    MANAGED_FIELD(returnSpeed).Private().NotSerialized();
    MANAGED_FIELD(dragSamples).Private().NotSerialized();
    MANAGED_FIELD(flingSpeed).Private().NotSerialized();
    MANAGED_FIELD(flingVelocity).Private().NotSerialized();
    MANAGED_FIELD(returning).Private().NotSerialized();
    MANAGED_FIELD(interestObjects).Private().NotSerialized();
    MANAGED_FIELD(m_Camera).Private().NotSerialized();
    MANAGED_METHOD(Setup);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(get_Mode);
    MANAGED_METHOD(IsAtBuildView);
    MANAGED_METHOD(StartSequence);
    MANAGED_METHOD(OnPartAlerted);
    MANAGED_METHOD(OnKey);
    // The coroutine is started and stopped by the text in kZoomOutRoutineName, so a new name for
    // the method has to be given there too.
    MANAGED_METHOD(ZoomOutRoutine);
    MANAGED_METHOD(StopZoomOutRoutine);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Mathf;
using ZelvoEngine::Rect;
using ZelvoEngine::Vector3;

void GameCameraController::Construct()
{
    BaseBehaviour::Construct();
    dragSamples = managed::New<SampleQueue>();
}

float GameCameraController::Aspect()
{
    const int32_t height = ZelvoEngine::Screen::get_height();
    // A screen without height counts as square, which avoids a division by zero.
    return height > 0 ? static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(height) : 1.0f;
}

// ---- set-up ----

void GameCameraController::Setup()
{
    m_Camera = GetComponent<ZelvoEngine::Camera>();
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (m_Camera)
        m_Camera->set_orthographic(true);
    if (director)
        levelBounds = director->levelBounds;
    // Half the level's shorter side, but no more than kLargestSize: a 60 by 30 level gives 15, a
    // 100 by 50 one gives 20 instead of 25.
    maxSize = std::min(std::min(levelBounds.get_width(), levelBounds.get_height()) * 0.5f, kLargestSize);
    defaultSize = kDefaultSize;
    // Narrow screens get the larger view: 4:3 (about 1.33) takes 8.4, 16:9 takes 7.7. The 0.01
    // margin keeps a 3:2 screen that comes out slightly under 1.5 with the wide ones.
    if (GameConfig::get_FlagB())
        defaultSize = Aspect() < 1.5f - 0.01f ? 8.4f : 7.7f;
    if (m_Camera)
        m_Camera->set_orthographicSize(defaultSize);

    flyPath = GetComponent<CameraFlyPath>();
    sequenceEffect = GetComponent<SnapshotFlash>();
    // A path already on the object wins; one is generated only when there is none and both a
    // director and a goal exist.
    if (!flyPath && director)
        if (Ref<ZelvoEngine::Transform> goal = GameplayDirector::FindGoalTransform())
            GenerateFlyPath(goal);
    // The director's intro time follows the path, whether prepared or just generated.
    if (flyPath && director)
        director->introPanDuration = flyPath->duration;
    buildViewSize = HasPathPoints() ? LastPathPoint().z : (m_Camera ? m_Camera->get_orthographicSize() : defaultSize);
    get_gameObject()->SetActive(true);
}

// Goal twice, the level centre, the build point twice: the repeated ends a prepared path would have.
void GameCameraController::GenerateFlyPath(Ref<ZelvoEngine::Transform> goal)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    flyPath = get_gameObject()->AddComponent<CameraFlyPath>();
    const Vector3 goalAt = goal->get_position() + director->goalCameraPreset;
    // The preset's x and y shift the view point, while its depth sets the view size: halved for
    // the goal, whole for the build view. A z of -10 gives 5 here and would give 10 there.
    const float goalSize = std::fabs(director->goalCameraPreset.z) * 0.5f;
    // The rectangle's y is its top edge, so the centre lies half a height below it.
    const ZelvoEngine::Vector2 centre(levelBounds.get_x() + levelBounds.get_width() * 0.5f,
                                      levelBounds.get_y() - levelBounds.get_height() * 0.5f);
    Ref<StartPoint> start = director->get_StartPoint();
    if (!start)
        start = ZelvoEngine::Object::FindObjectOfType<StartPoint>();
    const Vector3 buildAt = (start ? start->get_transform()->get_position() : Vector3()) + director->buildCameraPreset;
    const float buildSize = std::fabs(director->buildCameraPreset.z);

    auto add = [this](float x, float y, float pointSize)
    { flyPath->points->Add(managed::New<CameraPathPoint>(ZelvoEngine::Vector2(x, y), pointSize)); };
    add(goalAt.x, goalAt.y, goalSize);
    add(goalAt.x, goalAt.y, goalSize);
    add(centre.x, centre.y, maxSize);
    add(buildAt.x, buildAt.y, buildSize);
    add(buildAt.x, buildAt.y, buildSize);
    // At least 1, so that a missing or tiny intro time does not make a flight without length.
    // Setup copies the result back to the director.
    flyPath->duration = std::max(director->introPanDuration, 1.0f);
}

bool GameCameraController::HasPathPoints() const
{
    return flyPath && flyPath->points && flyPath->points->get_Count() > 0;
}

// The last way point as (x, y, size).
Vector3 GameCameraController::LastPathPoint() const
{
    // Callers must check HasPathPoints first, since an empty list would ask for item -1. A null
    // last point yields zeros.
    Ref<CameraPathPoint> last = flyPath->points->get_Item(flyPath->points->get_Count() - 1);
    return last ? Vector3(last->position.x, last->position.y, last->size) : Vector3();
}

void GameCameraController::OnEnable()
{
    // Each listener added here is removed in OnDisable with the same object and method; a change
    // to one list needs the same change in the other.
    Ref<GameCameraController> self(this);
    TypedEventHub<PartAlerted>::AddListener(TypedEventHub<PartAlerted>::Handler::FromMethod(self, &GameCameraController::OnPartAlerted));
    UiEventHub::AddInputListener(UiEventHub::KeyHandler::FromMethod(self, &GameCameraController::OnKey));
    UiEventHub::AddSecondaryListener(UiEventHub::KeyHandler::FromMethod(self, &GameCameraController::OnKey));
}

void GameCameraController::OnDisable()
{
    Ref<GameCameraController> self(this);
    TypedEventHub<PartAlerted>::RemoveListener(
        TypedEventHub<PartAlerted>::Handler::FromMethod(self, &GameCameraController::OnPartAlerted));
    UiEventHub::RemoveInputListener(UiEventHub::KeyHandler::FromMethod(self, &GameCameraController::OnKey));
    UiEventHub::RemoveSecondaryListener(UiEventHub::KeyHandler::FromMethod(self, &GameCameraController::OnKey));
}

// ---- per frame ----

void GameCameraController::Update()
{
    UpdateForGameState();
    HandleStateGestures();
    // OnKey adds to this between updates. It is cleared last, so the steps above can still see the
    // frame's input, and the next frame starts from zero.
    keyZoomInput = 0;
}

void GameCameraController::UpdateForGameState()
{
    if (!m_Camera)
        m_Camera = GetComponent<ZelvoEngine::Camera>();
    if (!m_Camera)
        return;
    Ref<ZelvoEngine::Transform> transform = get_transform();
    position = transform->get_position();
    size = m_Camera->get_orthographicSize();
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Without a director the state is Building, so the intro and running cases below can use the
    // director without a null test.
    const int32_t state = director ? director->get_GameState() : GameState::Building;

    switch (state)
    {
    case GameState::Building:
    case GameState::AddingCollectedParts:
        if (mode != CameraMode::BuildView)
        {
            // Done only on entering the build view; a zoom-out still running would pull the size
            // away from it.
            StopZoomOutRoutine();
            mode = CameraMode::BuildView;
        }
        ApplyMode();
        break;
    case GameState::IntroHold:
        if (HasPathPoints())
        {
            Ref<CameraPathPoint> first = flyPath->points->get_Item(0);
            if (first)
            {
                position = Vector3(first->position.x, first->position.y, 0);
                size = first->size;
            }
        }
        break;
    case GameState::IntroPan:
        // Without a path the flight is over at once.
        if (flyPath)
            flyPath->Advance(position, size);
        if (!flyPath || flyPath->IsFinished())
            director->LeaveIntro();
        break;
    case GameState::OverviewFromBuilding:
        // The mode changes along with the start, so the coroutine is started once per overview and
        // not on every frame.
        if (mode == CameraMode::BuildView)
        {
            mode = CameraMode::FreeLook;
            StartCoroutine(managed::String::FromUtf8(kZoomOutRoutineName));
        }
        ApplyMode();
        break;
    case GameState::OverviewFromRunning:
        mode = CameraMode::FreeLook;
        ApplyMode();
        break;
    case GameState::Running:
    {
        Ref<Contraption> run = director->runContraption;
        // Returns before the clamp and the write-back, so the camera keeps its place while there
        // is nothing to follow or time stands still.
        if (!run || !run->cameraTarget || ZelvoEngine::Time::get_deltaTime() == 0)
            return;
        // First frame of following: drops the pan, zoom and interest objects of an earlier run or
        // overview, and turns automatic zoom back on.
        if (mode != CameraMode::Follow)
        {
            mode = CameraMode::Follow;
            freeLook = false;
            autoZoomAmount = 0;
            autoZoomEnabled = true;
            panOffset = Vector3();
            zoomVelocity = 0;
            interestObjects = nullptr;
        }
        ApplyMode();
        size = Mathf::Clamp(size, 2.0f, kLargestSize);
        break;
    }
    case GameState::LevelComplete:
        // The mode is left as it was, so a view that was following the contraption goes on doing
        // so.
        ApplyMode();
        size = Mathf::Clamp(size, 2.0f, kLargestSize);
        break;
    default: break;
    }

    // Comes after every state's changes, so path points and mode results are held to the level as
    // well.
    ClampToLevelBounds(position, size);
    transform->set_position(position);
    m_Camera->set_orthographicSize(size);
}

void GameCameraController::ApplyMode()
{
    switch (mode)
    {
    case CameraMode::Follow: FollowTarget(position, size); break;
    case CameraMode::BuildView: MoveToBuildView(); break;
    case CameraMode::FreeLook: UpdateFreeLook(); break;
    default: break;
    }
}

void GameCameraController::MoveToBuildView()
{
    // Without a path the camera stays where it is.
    if (!HasPathPoints())
        return;
    const Vector3 target = LastPathPoint();
    // Each frame covers a share of the remaining distance: a frame of 0.02 s gives 0.08, so 10
    // units away moves 0.8. The approach slows down near the target, which is why IsAtBuildView
    // takes a tolerance.
    const float rate = ZelvoEngine::Time::get_deltaTime() * kBuildViewRate;
    position.x += (target.x - position.x) * rate;
    position.y += (target.y - position.y) * rate;
    size += (buildViewSize - size) * rate;
}

// A level rectangle without area (no director, or none set) bounds nothing but the depth.
void GameCameraController::ClampToLevelBounds(Vector3& at, float& viewSize)
{
    const float left = levelBounds.get_x(), top = levelBounds.get_y();
    const float width = levelBounds.get_width(), height = levelBounds.get_height();
    if (width > 0 && height > 0)
    {
        const float aspect = Aspect();
        // Size is half the visible height, and aspect times size half the visible width, so both
        // must fit. A 30 by 20 level at aspect 2 allows min(7.5, 10), that is 7.5.
        viewSize = std::min(viewSize, std::min(width * 0.5f / aspect, height * 0.5f));
        // Keeps the view's side edges inside the level: with left 0, width 30, aspect 2 and size
        // 5, x stays between 10 and 20. The size has to be limited first, or the lower limit could
        // pass the upper.
        at.x = Mathf::Clamp(at.x, left + aspect * viewSize, left + width - aspect * viewSize);
        const float current = m_Camera ? m_Camera->get_orthographicSize() : viewSize;
        at.y = Mathf::Clamp(at.y, top - height + viewSize, top - current);
    }
    at.z = kCameraZ;
}

bool GameCameraController::IsAtBuildView(float tolerance)
{
    if (mode != CameraMode::BuildView)
        return false;
    // Without a path the build view is wherever the camera stands.
    if (!HasPathPoints())
        return true;
    const Vector3 last = LastPathPoint();
    Vector3 target(last.x, last.y, 0);
    float targetSize = buildViewSize;
    // The camera itself is clamped, so the target must be too; otherwise a build point near the
    // level's edge would never count as reached. Only the local copies change.
    ClampToLevelBounds(target, targetSize);
    return std::fabs(target.x - position.x) < tolerance && std::fabs(target.y - position.y) < tolerance &&
           std::fabs(targetSize - size) < tolerance;
}

void GameCameraController::StartSequence(Ref<managed::Delegate<void()>> callback)
{
    // Without a SnapshotFlash on the object the callback is dropped and will not be called.
    if (!sequenceEffect)
        return;
    sequenceEffect->set_enabled(true);
    sequenceEffect->AddSnapshotListener(callback);
}

void GameCameraController::OnPartAlerted(PartAlerted)
{
    // While the player has the view in free look, an alert does not switch automatic zoom on.
    if (!freeLook)
        autoZoomEnabled = true;
}

void GameCameraController::OnKey(int32_t code)
{
    // Adds frame time instead of a fixed step, so the zoom input depends on how long the key is
    // reported and not on the frame rate.
    if (code == kZoomOutKey)
        keyZoomInput -= ZelvoEngine::Time::get_deltaTime();
    else if (code == kZoomInKey)
        keyZoomInput += ZelvoEngine::Time::get_deltaTime();
}

managed::IEnumerator GameCameraController::ZoomOutRoutine()
{
    // Held by the suspended coroutine, so the controller stays referenced between steps.
    Ref<GameCameraController> self(this);
    zoomOutRunning = true;
    while (true)
    {
        const float diff = kOverviewSize - size;
        // The steps shrink as the size nears kOverviewSize, so the loop ends within 0.1 of it. A
        // view already at 8.9 or more ends at once and is not zoomed in.
        if (diff <= 0.1f)
            break;
        // From size 7 with a frame of 0.02 s the step is 2 * 0.02 * 4 = 0.16.
        size += diff * ZelvoEngine::Time::get_deltaTime() * kOverviewRate;
        // UpdateForGameState reads the size back from the camera, so a step kept only in the field
        // would be lost on the next frame.
        if (m_Camera)
            m_Camera->set_orthographicSize(size);
        co_yield Ref<managed::Object>(managed::New<ZelvoEngine::WaitForEndOfFrame>());
    }
    zoomOutRunning = false;
}

void GameCameraController::StopZoomOutRoutine()
{
    StopCoroutine(managed::String::FromUtf8(kZoomOutRoutineName));
    // A stopped coroutine does not reach its own last line, so the flag is cleared here.
    zoomOutRunning = false;
}
}  // namespace Game
