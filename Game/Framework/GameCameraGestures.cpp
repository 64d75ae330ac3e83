// The game camera's input: zoom from the zoom axis, keys and pinches, drags and flings, the free
// look of the overviews and the pinches that open and close the overview.
#include <algorithm>
#include <cmath>

#include "Game/Framework/GameCameraController.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/GameTags.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Screen.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::Input;
using ZelvoEngine::Mathf;
using ZelvoEngine::Touch;
using ZelvoEngine::TouchPhase;
using ZelvoEngine::Vector3;

namespace
{
bool IsEditor() { return ZelvoEngine::Application::get_isEditor(); }

// The pointer's state, blank when there is no router.
Ref<InputState> Pointer(int32_t slot)
{
    if (InputRouter::blockCount > 0 || !InputRouter::get_IsInstantiated())
        return managed::New<InputState>();
    Ref<InputState> state = InputRouter::GetInput(slot);
    return state ? state : managed::New<InputState>();
}

float ZoomAxis() { return Input::GetAxis(managed::String::FromUtf8(GameCameraController::kZoomAxisName)); }

Vector3 ScreenPoint(ZelvoEngine::Vector2 point) { return Vector3(point.x, point.y, 0); }

// Without a director or a construction interface nothing can be selected, so the answer is true;
// index -1 stands for no selection.
bool NoPartSelected()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<BuildScreenController> ui = director ? director->get_ConstructionUi() : nullptr;
    return !ui || ui->get_SelectedIndex() == -1;
}

void SetState(int32_t state)
{
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
        director->SetGameState(state);
}
}  // namespace

// The change of the distance between two touches this frame, in pixels; 0 unless exactly two
// touches are down (and, when asked, neither press began over the interface).
float GameCameraController::TouchPinchChange(bool requireFreePresses)
{
    try
    {
        if (Input::get_touchCount() != 2)
            return 0;
        if (requireFreePresses && (Pointer(0)->pressOnObject || Pointer(1)->pressOnObject))
            return 0;
        const Touch a = Input::GetTouch(0);
        const Touch b = Input::GetTouch(1);
        const ZelvoEngine::Vector2 p0 = a.get_position(), p1 = b.get_position();
        // Last frame's points are the current ones less their movement. Touches now at x 100 and
        // 300 that moved by -10 and +10 were 180 apart and are now 200, giving +20: spreading is
        // positive.
        const ZelvoEngine::Vector2 q0 = p0 - a.get_deltaPosition(), q1 = p1 - b.get_deltaPosition();
        return (p0 - p1).get_magnitude() - (q0 - q1).get_magnitude();
    }
    catch (const managed::ManagedException&)
    {
        return 0;
    }
}

// Returns the change to add to the view size, so positive zooms out. In the editor each call uses
// up part of the stored velocity, so call it once per frame.
float GameCameraController::HandleZoomInput()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (director && director->get_GameState() == GameState::LevelComplete)
        return 0;
    const float delta = ZelvoEngine::Time::get_deltaTime();
    if (IsEditor())
    {
        // The minus sign makes a positive axis shrink the view: an axis of 0.1 adds -1.6 to the
        // velocity.
        zoomVelocity += (ZoomAxis() + keyZoomInput) * -16.0f;
        float step = delta * 4.0f * zoomVelocity;
        // A step may not exceed the velocity left, which matters for frames longer than a quarter
        // second. At 60 frames a second a velocity of -1.6 gives a step of about -0.107 and leaves
        // about -1.493.
        step = zoomVelocity < 0 ? std::max(step, zoomVelocity) : std::min(step, zoomVelocity);
        zoomVelocity -= step;
        return step;
    }
    // Spreading fingers gives a positive change, negated here so that the view gets smaller and
    // zooms in.
    return -TouchPinchChange(true) * delta;
}

// A drag takes two stages: a press that begins off any object sets `pressed`, and moving it past
// the threshold sets `dragging`. Small movements during a tap therefore do not pan the view.
void GameCameraController::DetectDragStart()
{
    if (IsEditor())
    {
        if (!Input::GetMouseButton(0))
        {
            pressed = false;
            dragging = false;
            return;
        }
        if (dragging)
            return;
        const Vector3 mouse = Input::get_mousePosition();
        if (!pressed)
        {
            if (Input::GetMouseButtonDown(0) && !Pointer(0)->hasHit)
            {
                pressStart = Vector3(mouse.x, mouse.y, 0);
                pressed = true;
            }
            return;
        }
        if ((Vector3(mouse.x, mouse.y, 0) - pressStart).get_magnitude() > kDragThresholdPixels)
        {
            dragging = true;
            // A new drag takes over from a fling that is still running.
            flingSpeed = 0;
        }
        return;
    }
    // A second finger ends the drag and leaves the touches to the pinch. The finger that stays
    // down cannot resume it, because a drag needs a touch that has just begun.
    if (Input::get_touchCount() != 1)
    {
        pressed = false;
        dragging = false;
        return;
    }
    if (dragging)
        return;
    const Touch touch = Input::GetTouch(0);
    if (!pressed)
    {
        if (touch.get_phase() == TouchPhase::Began && !Pointer(0)->hasHit)
        {
            pressStart = ScreenPoint(touch.get_position());
            // Remembered so that another finger put down in place of this one does not make the
            // view jump.
            pressFingerId = touch.get_fingerId();
            pressed = true;
        }
        return;
    }
    if (touch.get_fingerId() == pressFingerId &&
        (ScreenPoint(touch.get_position()) - pressStart).get_magnitude() > kDragThresholdPixels)
    {
        dragging = true;
        flingSpeed = 0;
    }
}

// Returns the camera's movement since the last call, not since the press, because `pressStart`
// moves along with the pointer. A second call in the same frame would give zero and record a
// sample without movement.
Vector3 GameCameraController::GetDragDelta()
{
    if (!dragging)
        return Vector3();
    Vector3 current;
    if (IsEditor())
    {
        const Vector3 mouse = Input::get_mousePosition();
        current = Vector3(mouse.x, mouse.y, 0);
    }
    else
    {
        if (Input::get_touchCount() != 1)
            return Vector3();
        const Touch touch = Input::GetTouch(0);
        if (touch.get_fingerId() != pressFingerId)
            return Vector3();
        current = ScreenPoint(touch.get_position());
    }
    const Vector3 from = ScreenToWorld(pressStart), to = ScreenToWorld(current);
    // Old point less new point, so the world follows the finger: dragging from world x 5 to 7
    // moves the camera by -2.
    const Vector3 delta(from.x - to.x, from.y - to.y, 0);
    pressStart = current;
    TrackDragVelocity(delta);
    return delta;
}

// Averages the recent movement into the velocity a fling starts with. A pointer held still keeps
// adding zero movements, so the speed fades before it is released.
void GameCameraController::TrackDragVelocity(Vector3 delta)
{
    const float now = ZelvoEngine::Time::get_time();
    // Drops samples older than the window before the new one is added, so the queue is never empty
    // in the loop below.
    while (dragSamples->get_Count() > 0 && dragSamples->Peek()->time < now - kSampleWindow)
        dragSamples->Dequeue();
    dragSamples->Enqueue(managed::New<DragSample>(now, delta.x, delta.y, delta.z));
    Vector3 velocity;
    float oldest = now, newest = now;
    bool first = true;
    for (const Ref<DragSample>& sample : *dragSamples)
    {
        velocity = velocity + sample->delta;
        if (first)
            oldest = sample->time;
        first = false;
        newest = sample->time;
    }
    const float span = newest - oldest;
    // Three samples of one unit at 0, 0.05 and 0.1 seconds give 3 / 0.1 = 30 units per second.
    // With a single sample the span is zero and the movement stays undivided.
    if (span > 0)
        velocity = velocity / span;
    flingVelocity = velocity;
    flingSpeed = velocity.get_magnitude();
}

Vector3 GameCameraController::FlingStep()
{
    const float delta = ZelvoEngine::Time::get_deltaTime();
    // Only the speed above the threshold moves the camera, so a fling glides to a halt instead of
    // stopping short.
    const Vector3 step = flingVelocity.get_normalized() * (delta * (flingSpeed - kFlingThreshold));
    // The decay is per sixtieth of a second, so a frame of a thirtieth applies it twice and a
    // fling lasts about as long at any frame rate.
    flingSpeed *= std::pow(kFlingDecay, delta / (1.0f / 60.0f));
    return step;
}

void GameCameraController::MoveWithinBounds(Vector3 delta)
{
    Vector3 moved = position + delta;
    ClampToLevelBounds(moved, size);
    // Only the part the level bounds allowed is added to the offset. If 5 is asked for and 2 fits,
    // both position and offset change by 2, so undoing the offset later leads back to the right
    // place.
    const Vector3 applied(moved.x - position.x, moved.y - position.y, 0);
    panOffset = panOffset + applied;
    position = position + applied;
}

void GameCameraController::PullTowardsPointer(float oldSize)
{
    const Vector3 mouse = Input::get_mousePosition();
    const Vector3 world = ScreenToWorld(Vector3(mouse.x, mouse.y, 0));
    const Vector3 toward(world.x - position.x, world.y - position.y, 0);
    // Call it after `size` has been reduced: both factors are then negative, and going from 10 to
    // 9 moves the camera 15 percent of the way to the pointer.
    MoveWithinBounds(toward * ((size - oldSize) * -0.15f));
}

// Through the world-tagged camera as the rest of the game converts, or this camera without one.
Vector3 GameCameraController::ScreenToWorld(Vector3 screen)
{
    if (ZelvoEngine::GameObject::FindGameObjectWithTag(managed::String::FromUtf8(kWorldCameraTag)))
        return SceneRefs::ScreenToWorldWithTaggedCamera(screen.x, screen.y);
    if (!m_Camera)
        return Vector3();
    const Vector3 world = m_Camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, m_Camera->get_farClipPlane()));
    return Vector3(world.x, world.y, 0);
}

// Moves the overview camera directly, without the bounds check or the pan offset that drags have
// in FollowTarget.
void GameCameraController::UpdateFreeLook()
{
    Vector3 delta = GetDragDelta();
    if (!dragging && flingSpeed > kFlingThreshold)
        delta = FlingStep();
    position = position + delta;

    const float zoom = HandleZoomInput();
    // While the zoom out routine runs only zooming further out is accepted, with the building
    // view's size as the lower limit.
    if (!zoomOutRunning || zoom > 0)
    {
        const float old = size;
        const float lower = zoomOutRunning ? buildViewSize : kOverviewSize;
        size = Mathf::Clamp(old + zoom, lower, maxSize);
        if (size < old)
            PullTowardsPointer(old);
    }

    Ref<InputState> pointer = Pointer(0);
    if (pointer->doubleTap && !pointer->hasHit)
    {
        SetState(GameState::Building);
        PlaySound(false);
    }
}

void GameCameraController::HandleStateGestures()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    int32_t state = director ? director->get_GameState() : GameState::Building;
    if (state == GameState::LevelComplete)
    {
        pressed = false;
        dragging = false;
        return;
    }
    if (state == GameState::Running || state == GameState::OverviewFromBuilding || state == GameState::OverviewFromRunning)
        DetectDragStart();
    // At least 1, since the pinch changes are divided by it.
    const float screenHeight = static_cast<float>(std::max(1, ZelvoEngine::Screen::get_height()));
    if (state == GameState::Building)
    {
        if (IsEditor())
        {
            if (ZoomAxis() + keyZoomInput < 0 && NoPartSelected())
            {
                SetState(GameState::OverviewFromBuilding);
                PlaySound(true);
            }
        }
        else if (Input::get_touchCount() == 2)
        {
            // Summed as a share of the screen's height, so a pinch counts alike on any resolution:
            // fingers closing by 54 pixels on a height of 1080 add -0.05.
            pinchAccumulator += TouchPinchChange(false) / screenHeight;
            if (pinchAccumulator < -kPinchThreshold && NoPartSelected())
            {
                SetState(GameState::OverviewFromBuilding);
                PlaySound(true);
            }
        }
        else
            pinchAccumulator = 0;
    }
    // Read again because the gestures above may just have opened the overview.
    state = director ? director->get_GameState() : GameState::Building;
    if (state != GameState::OverviewFromBuilding)
        return;
    if (IsEditor())
    {
        // Zooming in closes the overview only once the view is down to the overview's size; before
        // that it just zooms.
        if (size <= kOverviewSize && ZoomAxis() + keyZoomInput > 0)
        {
            // Stopped before the state changes, so the routine does not go on zooming out in the
            // building view.
            StopZoomOutRoutine();
            SetState(GameState::Building);
            PlaySound(false);
        }
    }
    else if (Input::get_touchCount() == 2 && size < 10.0f)
    {
        // The sum is not cleared when a pinch opens the overview, so closing it with the same two
        // fingers must first make up for that pinch.
        pinchAccumulator += TouchPinchChange(false) / screenHeight;
        if (pinchAccumulator > kPinchThreshold)
        {
            StopZoomOutRoutine();
            SetState(GameState::Building);
            PlaySound(false);
        }
    }
    else
        pinchAccumulator = 0;
}

void GameCameraController::PlaySound(bool open)
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<SoundLibrary> sounds = data ? data->soundLibrary : nullptr;
    if (!sounds || !SoundPlayer::get_IsInstantiated())
        return;
    if (Ref<ZelvoEngine::AudioSource> sound = open ? sounds->overviewOpen : sounds->overviewClose)
        SoundPlayer::get_Instance()->PlayOneShot(sound);
}
}  // namespace Game
