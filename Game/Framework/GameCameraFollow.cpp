// The game camera's follow view while the contraption runs: it leads the contraption, zooms out to
// keep it and the level actors near it in view, gives the view to the player on a drag or zoom while
// the contraption is out of sight, and brings it back after a pause or on a double tap.
#include <algorithm>
#include <cmath>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/LevelActor.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameCameraController.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Utility/InputRouter.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::Mathf;
using ZelvoEngine::Rect;
using ZelvoEngine::Vector3;

namespace
{
// Gives a fresh blank state while input is blocked, no router exists or the router has none, so
// FollowTarget can read the tap fields without a null test.
Ref<InputState> ActivePointer()
{
    if (InputRouter::blockCount > 0 || !InputRouter::get_IsInstantiated())
        return managed::New<InputState>();
    Ref<InputState> state = InputRouter::GetActiveInput();
    return state ? state : managed::New<InputState>();
}

// Moves `direction` back towards zero: normalised when longer than 1.
Vector3 TowardsZero(Vector3 offset)
{
    // The result sets both direction and pace: an offset of (6, 8) gives (-0.6, -0.8), while (0.3,
    // 0) gives (-0.3, 0), so the pull weakens over the last unit.
    Vector3 direction = Vector3() - offset;
    if (direction.get_sqrMagnitude() > 1.0f)
        direction = direction.get_normalized();
    return direction;
}
}  // namespace

// Runs one frame of the follow view. The order matters: auto zoom, follow step, drag or fling,
// zoom, then the return or idle step, each working on what the one before left in `position` and
// `size`. Without a running contraption neither the arguments nor the members change.
void GameCameraController::FollowTarget(Vector3& at, float& viewSize)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Contraption> run = director ? director->runContraption : nullptr;
    if (!run)
        return;
    // The working copies are the ones passed in; keep them one.
    position = at;
    // MoveWithinBounds, ReturnStep and PullTowardsPointer work on the members, so the arguments
    // are copied in here and written back at the end.
    size = viewSize;
    const float delta = ZelvoEngine::Time::get_deltaTime();

    AutoZoom(position, size);
    const float zoom = HandleZoomInput();
    // A view smaller than the default grows back by 3.5 times the gap per second: a gap of 2 at 60
    // frames a second closes by about 0.12 in the first frame.
    if (size < defaultSize)
        size += (defaultSize - size) * 3.5f * delta;

    Vector3 step;
    Ref<PartBase> target = run->cameraTarget;
    if (target)
    {
        const Vector3 part = target->get_transform()->get_position();
        // `size` is half the view's height and `size * Aspect()` half its width: with size 10 and
        // aspect 1.5 the part is out of view beyond 15 sideways or 10 up or down.
        const bool outOfView = std::fabs(position.x - part.x) > size * Aspect() || std::fabs(position.y - part.y) > size;
        if (outOfView && !returning)
        {
            if (dragging || zoom != 0)
                freeLook = true;
        }
        else if (freeLook)
        {
            // The part is in view again, or a return is already under way, so the player's free
            // look ends and the camera heads back at a starting speed of 50.
            freeLook = false;
            returning = true;
            returnSpeed = 50.0f;
        }
        if (!freeLook)
        {
            Ref<ZelvoEngine::Rigidbody> body = target->get_rigidbody();
            // Aims ahead of the part by its velocity, cut to kLeadLimit in length so that a fast
            // contraption does not run the camera far past it. A part without a body gets no lead.
            Vector3 lead = body ? body->get_velocity() * kLeadFactor : Vector3();
            if (lead.get_magnitude() > kLeadLimit)
                lead = lead.get_normalized() * kLeadLimit;
            // In the view's plane: the camera keeps its depth.
            step = (part + lead) - (position - panOffset);
            // The step is measured from the position without the player's pan, so a pan survives
            // the following instead of being pulled out at once. In free look the step stays zero
            // and the camera stands still.
            step.z = 0;
        }
    }
    position = position + step * delta;

    if (dragging || flingSpeed > kFlingThreshold)
    {
        // GetDragDelta gives zero once the drag has ended, and the fling then supplies the
        // movement until its speed falls to the threshold.
        Vector3 drag = GetDragDelta();
        if (!dragging)
            drag = FlingStep();
        // Auto zoom would work against the player's hand, so it is switched off and its total
        // forgotten; ReturnStep switches it on again.
        autoZoomEnabled = false;
        autoZoomAmount = 0;
        MoveWithinBounds(drag);
    }

    if (zoom != 0)
    {
        // The editor's zoom runs out in ever smaller steps, and this limit keeps that tail from
        // cancelling a return.
        if (std::fabs(zoom) > 0.01f)
        {
            returning = false;
            autoZoomEnabled = false;
            autoZoomAmount = 0;
        }
        const float old = size;
        size = Mathf::Clamp(old + zoom, defaultSize, maxSize);
        Vector3 clamped = position;
        ClampToLevelBounds(clamped, size);
        panOffset = panOffset + Vector3(clamped.x - position.x, clamped.y - position.y, 0);
        if (size < old)
            PullTowardsPointer(old);
    }

    Ref<InputState> pointer = ActivePointer();
    if (pointer->doubleTap && !pointer->hasHit)
    {
        // A double tap off any object starts the return at once, without waiting for the idle
        // time.
        returning = true;
        if (freeLook)
            returnSpeed = 50.0f;
        ReturnStep(zoom);
    }
    else
    {
        const int32_t pointers = InputRouter::get_IsInstantiated() ? InputRouter::GetActivePointerCount() : 0;
        if (pointers != 0)
        {
            // A pointer that is down stops a return, but the idle time still runs unless it drags
            // or zooms.
            returning = false;
            IdleStep(zoom);
        }
        else if (returning)
            ReturnStep(zoom);
        else
            IdleStep(zoom);
    }
    at = position;
    viewSize = size;
}

void GameCameraController::ReturnStep(float)
{
    const float delta = ZelvoEngine::Time::get_deltaTime();
    freeLook = false;
    // AutoZoom also waits for `returning` to clear, so it resumes only after the return is
    // complete.
    autoZoomEnabled = true;
    // Where the camera would stand without the player's pan, kept inside the level. It is taken
    // before the move below, which changes both position and offset.
    Vector3 target = position - panOffset;
    ClampToLevelBounds(target, size);
    // From 50 the speed reaches 200 in about 1.5 seconds.
    if (returnSpeed < 200.0f)
        returnSpeed += delta * 100.0f;
    MoveWithinBounds(TowardsZero(panOffset) * (returnSpeed * delta));
    const Vector3 apart(position.x - target.x, position.y - target.y, 0);
    // Both the position and the size must have arrived; otherwise the return would end with the
    // view still zoomed out.
    if (apart.get_magnitude() < 0.01f && std::fabs(defaultSize - size) < 0.01f)
        returning = false;
    // Shrinks at a steady pace until one unit from the default, then ever slower: at speed 50, a
    // size 2 above the default loses 10 units per second.
    if (size > defaultSize)
        size += Mathf::Clamp(defaultSize - size, -1.0f, 1.0f) * (returnSpeed * 0.2f) * delta;
}

void GameCameraController::IdleStep(float zoom)
{
    const float delta = ZelvoEngine::Time::get_deltaTime();
    if (dragging || zoom != 0)
    {
        // Any drag or zoom restarts the wait and drops the speed, so the next drift home starts
        // gently.
        idleTime = 0;
        returnSpeed = 0;
        return;
    }
    idleTime += delta;
    if (idleTime <= kIdleSeconds)
        return;
    // Leaving free look starts at about 50; otherwise the speed climbs from zero by 40 per second
    // to about 80. Only the pan is undone here, not the zoom.
    if (freeLook)
        returnSpeed = 50.0f + delta * 40.0f;
    else if (returnSpeed < 80.0f)
        returnSpeed += delta * 40.0f;
    freeLook = false;
    MoveWithinBounds(TowardsZero(panOffset) * (returnSpeed * delta));
}

void GameCameraController::AutoZoom(Vector3& at, float& viewSize)
{
    if (!autoZoomEnabled || returning)
        return;
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Contraption> run = director ? director->runContraption : nullptr;
    if (!run)
        return;
    const Rect contraption = run->GetViewBounds();
    Rect interest = contraption;
    AddInterestObjects(interest);
    // Compared before the clamp to the level: when actors have enlarged the rectangle, the zoom
    // out runs at 4 instead of 10.
    const bool grown = interest.get_width() > contraption.get_width() || interest.get_height() > contraption.get_height();
    ClampRectToLevel(interest);

    const float aspect = Aspect();
    const float minX = at.x - viewSize * aspect, minY = at.y - viewSize;
    const float maxX = at.x + viewSize * aspect, maxY = at.y + viewSize;
    // The furthest the rectangle sticks out past a view edge; negative when there is room on every
    // side. With the right edge at 15 and the rectangle reaching 18 it is 3, cut to 2 below.
    float overflow = std::max({-10.0f, minX - interest.get_xMin(), minY - interest.get_yMin(), interest.get_xMax() - maxX,
                               interest.get_yMax() - maxY});
    overflow = Mathf::Clamp(overflow, -4.0f, 2.0f);

    const float delta = ZelvoEngine::Time::get_deltaTime();
    float step = 0;
    if (overflow > 0)
    {
        step = overflow * (grown ? 4.0f : 10.0f) * delta;
        if (viewSize + step > kLargestSize)
            step = kLargestSize - viewSize;
    }
    else if (autoZoomAmount > 0 && overflow < -0.5f)
    {
        // Takes the gentler of two shrink rates, one tied to what auto zoom has added and one to
        // the spare room. Room of up to 0.5 changes nothing, which keeps the view from pumping in
        // and out.
        step = std::max(-(grown ? 2.0f : 1.0f) * delta * autoZoomAmount, (overflow + 0.5f) * delta);
        if (viewSize + step < defaultSize)
            step = defaultSize - viewSize;
    }
    viewSize += step;
    // Keeps the net size auto zoom has added; shrinking stops once this is used up.
    autoZoomAmount += step;
}

void GameCameraController::AddInterestObjects(Rect& rect)
{
    if (!interestObjects)
    {
        // A level whose tag list lacks the actors' tag has none.
        try
        {
            interestObjects = ZelvoEngine::GameObject::FindGameObjectsWithTag(managed::String::FromUtf8(kLevelActorTag));
        }
        catch (const managed::ManagedException&)
        {
        }
        // An empty array marks the search as done, so a level without such actors is not searched
        // again on each call.
        if (!interestObjects)
            interestObjects = ObjectArray::New(0);
    }
    const float reachX = 20.0f * Aspect();
    for (int32_t i = 0; i < interestObjects->GetLength(); ++i)
    {
        Ref<ZelvoEngine::GameObject> object = interestObjects->Data()[i];
        Ref<LevelActor> actor = object ? object->GetComponent<LevelActor>() : nullptr;
        if (!actor || !actor->IsOfInterest())
            continue;
        const Vector3 p = object->get_transform()->get_position();
        const bool near = std::fabs(p.y - position.y) < 20.0f && std::fabs(p.x - position.x) < reachX;
        // The box reaches further left than right: an actor at (30, 5) adds x 22 to 34 and y 3 to
        // 7. Actors marked as always in view count at any distance.
        if (near || actor->IsAlwaysInView())
            rect = Contraption::ExpandRect(rect, p.x - 8.0f, p.y - 2.0f, p.x + 4.0f, p.y + 2.0f);
    }
}

void GameCameraController::ClampRectToLevel(Rect& rect)
{
    const float left = levelBounds.get_x(), right = left + levelBounds.get_width();
    // The level rectangle's y is its top edge and its height runs downwards: y 15 with height 30
    // puts the bottom at -15.
    const float top = levelBounds.get_y(), bottom = top - levelBounds.get_height();
    // The max keeps a rectangle wholly outside from turning inside out: -40 to -30 against a left
    // edge of -20 becomes -20 to -20. The other three sides do the same.
    if (rect.get_xMin() < left)
        rect = Rect::FromMinMax(left, rect.get_yMin(), std::max(left, rect.get_xMax()), rect.get_yMax());
    if (rect.get_yMin() < bottom)
        rect = Rect::FromMinMax(rect.get_xMin(), bottom, rect.get_xMax(), std::max(bottom, rect.get_yMax()));
    if (rect.get_xMax() > right)
        rect = Rect::FromMinMax(std::min(rect.get_xMin(), right), rect.get_yMin(), right, rect.get_yMax());
    if (rect.get_yMax() > top)
        rect = Rect::FromMinMax(rect.get_xMin(), std::min(rect.get_yMin(), top), rect.get_xMax(), top);
}
}  // namespace Game
