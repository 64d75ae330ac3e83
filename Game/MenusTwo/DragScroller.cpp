/*
 * Moves a content object by drag: input events only set Target, and Update does the moving by
 * easing the local position towards it and clamping the result. OnInputEvent feeds OnWidgetState,
 * which turns finger positions into local ones. Start must run before the limits are set from
 * outside, because it overwrites them.
 */
#include "Game/MenusTwo/DragScroller.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::DragScroller, Game::kGameImage, "", "DragScroller")
{
    MANAGED_FIELD(GrabOffset);
    MANAGED_FIELD(Velocity);
    MANAGED_FIELD(StartPos);
    MANAGED_FIELD(Target);
    MANAGED_FIELD(Dragging);
    MANAGED_FIELD(UiCamera);
    MANAGED_FIELD(SnapPoints);
    MANAGED_FIELD(Axis);
    MANAGED_FIELD(MinPos);
    MANAGED_FIELD(MaxPos);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnWidgetState);
    MANAGED_METHOD(ScreenToLocal);
    MANAGED_METHOD(ConstrainAxis);
    MANAGED_METHOD(Clamp);
    MANAGED_METHOD(NearestSnapPoint);
    MANAGED_METHOD(AddSnapPoint);
    MANAGED_METHOD(ResetToStart);
    MANAGED_METHOD(OnReset);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void DragScroller::Start()
{
    Ref<ZelvoEngine::GameObject> cameraObject = ZelvoEngine::GameObject::Find(managed::String::FromUtf8(kCameraObjectName));
    UiCamera = cameraObject ? cameraObject->GetComponent<ZelvoEngine::Camera>() : Ref<ZelvoEngine::Camera>();
    // With both limits equal to the current position, content on a single axis cannot move until
    // MinPos or MaxPos is changed.
    StartPos = MinPos = MaxPos = Target = get_transform()->get_localPosition();
}

void DragScroller::OnInputEvent(InputEvent event)
{
    // The base class handles the event first, then the same event drives the drag.
    InputReceiver::OnInputEvent(event);
    OnWidgetState(event.type, Vector3(event.x, event.y, event.z));
}

void DragScroller::OnWidgetState(int32_t state, Vector3 screenPosition)
{
    if (state == InputEvent::kPress)
    {
        Velocity = Vector3();
        Dragging = true;
        // Remembers the gap between content and finger so the content doesn't jump to the finger.
        // If the content is at y 2 and the finger maps to 0.5, the gap is 1.5; a finger at 0.9
        // then makes Target.y 2.4.
        GrabOffset = ConstrainAxis(get_transform()->get_localPosition() - ScreenToLocal(screenPosition));
    }
    else if (state == InputEvent::kHold && Dragging)
        Target = ConstrainAxis(ScreenToLocal(screenPosition)) + GrabOffset;
    else if (state == InputEvent::kClick)
        Dragging = false;
}

void DragScroller::Update()
{
    Ref<ZelvoEngine::Transform> transform = get_transform();
    const Vector3 p = Vector3::DampTowards(transform->get_localPosition(), Target, Velocity,
                                           ZelvoEngine::Time::get_smoothDeltaTime() * kSmoothFactor);
    // The position is clamped, not Target, so a drag past the end may leave Target outside the
    // range while the content stops at the limit.
    transform->set_localPosition(Clamp(p));
}

Vector3 DragScroller::ScreenToLocal(Vector3 screen)
{
    Ref<ZelvoEngine::Transform> transform = get_transform();
    const ZelvoEngine::Matrix4x4 matrix = transform->get_localToWorldMatrix();
    const float d = matrix.MultiplyVector(transform->get_localPosition()).z;
    // Without a camera the screen position is used as it is.
    const Vector3 w = UiCamera ? UiCamera->ScreenToWorldPoint(screen) : screen;
    return matrix.MultiplyVector(Vector3(w.x, w.y, d));
}

// Swaps the coordinate across the scroll axis for the content's current one, so vertical content
// keeps its x and horizontal content its y. z passes through, and other Axis values change
// nothing.
Vector3 DragScroller::ConstrainAxis(Vector3 v)
{
    const Vector3 local = get_transform()->get_localPosition();
    if (Axis == 2)
        return Vector3(local.x, v.y, v.z);
    if (Axis == 1)
        return Vector3(v.x, local.y, v.z);
    return v;
}

// Limits only the scroll axis: with Axis 2 and y limits 0 to 5, a y of 7 becomes 5. When Axis is
// neither 1 nor 2, v is returned without limits.
Vector3 DragScroller::Clamp(Vector3 v)
{
    if (Axis == 2)
    {
        if (MinPos.y > v.y)
            v.y = MinPos.y;
        else if (v.y > MaxPos.y)
            v.y = MaxPos.y;
    }
    else if (Axis == 1)
    {
        if (MinPos.x > v.x)
            v.x = MinPos.x;
        else if (v.x > MaxPos.x)
            v.x = MaxPos.x;
    }
    else
        return v;
    return ConstrainAxis(v);
}

Vector3 DragScroller::NearestSnapPoint(Vector3 v)
{
    const int32_t count = SnapPoints->get_Count();
    // Must come before the read of item count - 1, which would be index -1 for an empty list.
    if (count == 0)
        return v;
    Vector3 best;
    float bestDistance = SnapPoints->get_Item(count - 1).y;
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector3 p = SnapPoints->get_Item(i);
        if (std::fabs(v.y - p.y) < bestDistance)
        {
            best = p;
            bestDistance = std::fabs(v.y - p.y);
        }
    }
    return Clamp(best);
}

void DragScroller::ResetToStart()
{
    get_transform()->set_localPosition(StartPos);
    // Closes the range again, so the limits have to be set anew before the content can scroll on
    // its axis.
    MinPos = MaxPos = StartPos;
    Target = Vector3();
}
}  // namespace Game
