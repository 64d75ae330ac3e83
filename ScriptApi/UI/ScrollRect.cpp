/*
 * Turns pointer drags, scroll events, inertia and scrollbar input into positions of one content
 * rectangle, and reports the result as a normalized position. Nearly every path first calls
 * UpdateBounds, which measures view and content in the view's local space; CalculateOffset and the
 * normalized positions then work on those two boxes, so they are only as fresh as the last
 * measurement. Drags, scroll events and the per-frame glide go through SetContentAnchoredPosition,
 * while scrollbars and normalized positions write the local position in SetNormalizedPosition.
 * LateUpdate runs after the handlers have moved things: it springs or glides, samples the drag's
 * velocity, and compares with the state stored by UpdatePrevData to decide whether to notify.
 * Rebuild sets the starting state once the layout is done.
 */
#include "ScriptApi/UI/ScrollRect.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/UI/CanvasUpdateRegistry.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Scrollbar.h"

// The slash in the registered name marks a type nested in ScrollRect, although the C++ class
// stands beside ScrollRect in the namespace.
MANAGED_REGISTER(ZelvoEngine::UI::ScrollRectEvent, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ScrollRect/ScrollRectEvent")
{
    builder.Sealed();
    builder.Serializable();
}

MANAGED_REGISTER(ZelvoEngine::UI::ScrollRect, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ScrollRect")
{
    builder.template Implements<ZelvoEngine::UI::IInitializePotentialDragHandler>();
    builder.template Implements<ZelvoEngine::UI::IBeginDragHandler>();
    builder.template Implements<ZelvoEngine::UI::IEndDragHandler>();
    builder.template Implements<ZelvoEngine::UI::IDragHandler>();
    builder.template Implements<ZelvoEngine::UI::IScrollHandler>();
    builder.template Implements<ZelvoEngine::UI::ICanvasElement>();
    // get_viewRect casts this object's transform to RectTransform and its callers use the result
    // without a null test, so the component depends on this requirement.
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::RectTransform>()));
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("UI/Scroll Rect")));
    MANAGED_FIELD(m_Content).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Horizontal).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Vertical).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_MovementType).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Elasticity).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Inertia).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_DecelerationRate).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_ScrollSensitivity).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_HorizontalScrollbar).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_VerticalScrollbar).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_OnValueChanged).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    // From here on the fields carry no SerializeField: they are working state that the handlers,
    // Rebuild and LateUpdate fill while running, unlike the settings above.
    MANAGED_FIELD(m_PointerStartLocalCursor).Private();
    MANAGED_FIELD(m_ContentStartPosition).Private();
    MANAGED_FIELD(m_ViewRect).Private();
    MANAGED_FIELD(m_ContentBounds).Private();
    MANAGED_FIELD(m_ViewBounds).Private();
    MANAGED_FIELD(m_Velocity).Private();
    MANAGED_FIELD(m_Dragging).Private();
    MANAGED_FIELD(m_PrevPosition).Private();
    MANAGED_FIELD(m_PrevContentBounds).Private();
    MANAGED_FIELD(m_PrevViewBounds).Private();
    MANAGED_FIELD(m_HasRebuiltLayout).Private();
    MANAGED_FIELD(m_Corners).Private();
    MANAGED_METHOD(get_content);
    MANAGED_METHOD(set_content);
    MANAGED_METHOD(get_horizontal);
    MANAGED_METHOD(set_horizontal);
    MANAGED_METHOD(get_vertical);
    MANAGED_METHOD(set_vertical);
    MANAGED_METHOD(get_movementType);
    MANAGED_METHOD(set_movementType);
    MANAGED_METHOD(get_elasticity);
    MANAGED_METHOD(set_elasticity);
    MANAGED_METHOD(get_inertia);
    MANAGED_METHOD(set_inertia);
    MANAGED_METHOD(get_decelerationRate);
    MANAGED_METHOD(set_decelerationRate);
    MANAGED_METHOD(get_scrollSensitivity);
    MANAGED_METHOD(set_scrollSensitivity);
    MANAGED_METHOD(get_horizontalScrollbar);
    MANAGED_METHOD(set_horizontalScrollbar);
    MANAGED_METHOD(get_verticalScrollbar);
    MANAGED_METHOD(set_verticalScrollbar);
    MANAGED_METHOD(get_onValueChanged);
    MANAGED_METHOD(set_onValueChanged);
    MANAGED_METHOD(get_velocity);
    MANAGED_METHOD(set_velocity);
    MANAGED_METHOD(get_normalizedPosition);
    MANAGED_METHOD(set_normalizedPosition);
    MANAGED_METHOD(get_horizontalNormalizedPosition);
    MANAGED_METHOD(set_horizontalNormalizedPosition);
    MANAGED_METHOD(get_verticalNormalizedPosition);
    MANAGED_METHOD(set_verticalNormalizedPosition);
    MANAGED_METHOD(StopMovement);
    MANAGED_METHOD(SetContentAnchoredPosition).Virtual();
    MANAGED_METHOD(OnInitializePotentialDrag).Virtual();
    MANAGED_METHOD(OnBeginDrag).Virtual();
    MANAGED_METHOD(OnDrag).Virtual();
    MANAGED_METHOD(OnEndDrag).Virtual();
    MANAGED_METHOD(OnScroll).Virtual();
    MANAGED_METHOD(Rebuild).Virtual();
    MANAGED_METHOD(get_transform).Virtual();
    MANAGED_METHOD(IsDestroyed).Virtual();
    MANAGED_METHOD(IsActive).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(LateUpdate).Virtual();
    MANAGED_METHOD(RubberDelta);
}

namespace ZelvoEngine::UI
{
MANAGED_ENUM(ScrollRect::MovementType, kEngineImage, "ZelvoEngine.UI", "ScrollRect/MovementType")
MANAGED_ENUM_NAMES(ScrollRect::MovementType, {"Unrestricted", ScrollRect::MovementType::Unrestricted},
                   {"Elastic", ScrollRect::MovementType::Elastic}, {"Clamped", ScrollRect::MovementType::Clamped})

ScrollRect::ScrollRect() : m_OnValueChanged(managed::New<ScrollRectEvent>()), m_Corners(managed::Array<Vector3>::New(4)) {}

// The view is this component's own rectangle, looked up on first use and cached from then on.
managed::Ref<RectTransform> ScrollRect::get_viewRect()
{
    if (m_ViewRect.IsNull())
        m_ViewRect = managed::As<RectTransform>(get_transform());
    return m_ViewRect;
}

// Counts as inactive without a live content. OnBeginDrag, OnDrag and OnScroll rely on this test,
// because they use m_Content afterwards without checking it again.
bool ScrollRect::IsActive() { return UIBehaviour::IsActive() && m_Content.IsAlive(); }

// Binds the scrollbar's callback to the setter of one axis: 0 is horizontal, any other value
// vertical. Listen calls this once to add and once more to remove, so both calls have to yield the
// same target and method for the removal to find its handler.
managed::Ref<ScrollEvent::Action> ScrollRect::ScrollbarListener(int32_t axis)
{
    return ScrollEvent::Action::FromMethod(managed::Ref<ScrollRect>(this), axis == 0 ? &ScrollRect::set_horizontalNormalizedPosition
                                                                                     : &ScrollRect::set_verticalNormalizedPosition);
}

void ScrollRect::Listen(const managed::Ref<Scrollbar>& scrollbar, int32_t axis, bool listen)
{
    // A scrollbar is optional, and one that was set may have been destroyed since; either way
    // there is nothing to attach to or detach from.
    if (!scrollbar.IsAlive())
        return;
    if (listen)
        scrollbar->get_onValueChanged()->AddHandler(ScrollbarListener(axis));
    else
        scrollbar->get_onValueChanged()->RemoveHandler(ScrollbarListener(axis));
}

void ScrollRect::set_horizontalScrollbar(managed::Ref<Scrollbar> value)
{
    // The old scrollbar has to be released before the field is overwritten, or it would go on
    // moving this content with no reference left to detach it by. Assigning the same scrollbar
    // again removes and re-adds the handler, leaving one.
    Listen(m_HorizontalScrollbar, 0, false);
    m_HorizontalScrollbar = std::move(value);
    Listen(m_HorizontalScrollbar, 0, true);
}

void ScrollRect::set_verticalScrollbar(managed::Ref<Scrollbar> value)
{
    Listen(m_VerticalScrollbar, 1, false);
    m_VerticalScrollbar = std::move(value);
    Listen(m_VerticalScrollbar, 1, true);
}

// Acts in the PostLayout phase alone, when the rectangles have their final sizes. Content may be
// missing here: the bounds are then empty, the scrollbars get size 1 and the stored position
// becomes zero.
void ScrollRect::Rebuild(CanvasUpdate executing)
{
    if (executing != CanvasUpdate::PostLayout)
        return;
    UpdateBounds();
    UpdateScrollbars(Vector2());
    // Storing the fresh state as the previous one keeps the next LateUpdate from reporting the
    // layout itself as a scroll.
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

// Attaches the scrollbars and asks for a layout pass; Rebuild completes the setup when that pass
// reaches it. OnDisable undoes these steps in the opposite order.
void ScrollRect::OnEnable()
{
    UIBehaviour::OnEnable();
    Listen(m_HorizontalScrollbar, 0, true);
    Listen(m_VerticalScrollbar, 1, true);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(managed::Ref<ICanvasElement>(this));
}

void ScrollRect::OnDisable()
{
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(managed::Ref<ICanvasElement>(this));
    Listen(m_HorizontalScrollbar, 0, false);
    Listen(m_VerticalScrollbar, 1, false);
    // Measurements from before the disable no longer count, so the next use after enabling waits
    // for, or forces, a new layout.
    m_HasRebuiltLayout = false;
    UIBehaviour::OnDisable();
}

// Makes sure sizes are valid before anything is measured, for example when a script sets the
// normalized position in the same frame the object was enabled. The flag is set by Rebuild. During
// a running layout rebuild the call does nothing, as forcing the canvases then would re-enter that
// rebuild.
void ScrollRect::EnsureLayoutHasRebuilt()
{
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout())
        Canvas::SendWillRenderCanvases();
}

// Runs on the press, before it is known whether a drag follows, so that pressing on gliding
// content stops it at once.
void ScrollRect::OnInitializePotentialDrag(managed::Ref<PointerEventData> eventData)
{
    if (eventData->button != InputButton::Left)
        return;
    m_Velocity = Vector2();
}

// Records the cursor in view space and the content's position at the same moment. OnDrag derives
// each position from this pair instead of adding up small steps, so rounding does not build up and
// content held back at an edge lines up with the pointer again when it returns.
void ScrollRect::OnBeginDrag(managed::Ref<PointerEventData> eventData)
{
    if (eventData->button != InputButton::Left || !IsActive())
        return;
    UpdateBounds();
    m_PointerStartLocalCursor = Vector2();
    // If the screen point cannot be projected onto the view's plane, the drag starts from the
    // view's local origin rather than from a leftover or partly written point.
    if (!RectTransformUtility::ScreenToLocalPointInRect(get_viewRect(), eventData->position, eventData->get_pressEventCamera(),
                                                        m_PointerStartLocalCursor))
        m_PointerStartLocalCursor = Vector2();
    m_ContentStartPosition = m_Content->get_anchoredPosition();
    m_Dragging = true;
}

// Does not ask for IsActive, so a drag also ends when the content has vanished meanwhile;
// otherwise m_Dragging would stay set and block the spring and the glide in LateUpdate.
void ScrollRect::OnEndDrag(managed::Ref<PointerEventData> eventData)
{
    if (eventData->button != InputButton::Left)
        return;
    m_Dragging = false;
}

void ScrollRect::OnDrag(managed::Ref<PointerEventData> eventData)
{
    if (eventData->button != InputButton::Left || !IsActive())
        return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenToLocalPointInRect(get_viewRect(), eventData->position, eventData->get_pressEventCamera(),
                                                        localCursor))
        return;
    UpdateBounds();
    Vector2 position = m_ContentStartPosition + (localCursor - m_PointerStartLocalCursor);
    // CalculateOffset expects a shift relative to the measured bounds, which belong to the current
    // anchored position, so the current position is subtracted from the wanted one. Adding the
    // offset puts the content exactly on the edge it would have passed.
    const Vector2 offset = CalculateOffset(position - m_Content->get_anchoredPosition());
    position = position + offset;
    if (m_MovementType == MovementType::Elastic)
    {
        // Elastic content may pass the edge, but only by the damped part. With a view 200 wide and
        // the content pulled 100 too far right, offset.x is -100; the position is first put back
        // on the edge, then RubberDelta(-100, 200), about -43, is subtracted, which shows 43 of
        // the 100.
        const Vector3 viewSize = m_ViewBounds.get_size();
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(managed::Ref<PointerEventData> eventData)
{
    if (!IsActive())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = eventData->scrollDelta;
    delta.y = -delta.y;  // scroll events count downward as positive
    // With a single scrolling axis, the stronger component of the event drives it, so a sideways
    // wheel scrolls a vertical list. After the sign flip, a delta of (3, -1) becomes (0, 3), while
    // (1, -3) becomes (0, -3).
    if (m_Vertical && !m_Horizontal)
    {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0;
    }
    if (m_Horizontal && !m_Vertical)
    {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = m_Content->get_anchoredPosition();
    position = position + delta * m_ScrollSensitivity;
    // Clamped content is held at the edge here. Elastic content may overshoot for now and is drawn
    // back by LateUpdate.
    if (m_MovementType == MovementType::Clamped)
        position = position + CalculateOffset(position - m_Content->get_anchoredPosition());
    SetContentAnchoredPosition(position);
    // SetContentAnchoredPosition measures only when it moves the content, and an override may not
    // measure at all, so the bounds are refreshed here in either case.
    UpdateBounds();
}

// Needs a live content, which callers check first. As a virtual method it lets a derived class
// intercept drags, scroll events and glides together.
void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    const Vector2 current = m_Content->get_anchoredPosition();
    if (!m_Horizontal)
        position.x = current.x;
    if (!m_Vertical)
        position.y = current.y;
    const Vector2 change = position - current;
    // The squared length is compared, so moves shorter than about 0.00001 units are dropped and do
    // not touch the transform.
    if (change.x * change.x + change.y * change.y >= 1e-10f)
    {
        m_Content->set_anchoredPosition(position);
        UpdateBounds();
    }
}

// The order matters: measure, then spring or glide, then sample the drag's velocity from the
// position reached, then compare with the previous frame. The previous position serves both the
// velocity and the change test, so it may be replaced only at the end.
void ScrollRect::LateUpdate()
{
    if (!m_Content.IsAlive())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float deltaTime = Time::get_unscaledDeltaTime();
    // A zero shift asks how far the content is out of place right now; the result is zero when it
    // covers the view or movement is unrestricted.
    Vector2 offset = CalculateOffset(Vector2());
    const bool moving = m_Velocity.x != 0 || m_Velocity.y != 0;
    if (!m_Dragging && (offset.x != 0 || offset.y != 0 || moving))
    {
        const Vector2 anchored = m_Content->get_anchoredPosition();
        Vector2 position = anchored;
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            float velocity = m_Velocity.get_Item(axis);
            // Each axis is treated on its own: one may spring back while the other still glides.
            // On an overshooting axis the spring takes precedence over inertia, with the edge,
            // start plus offset, as its target.
            if (m_MovementType == MovementType::Elastic && offset.get_Item(axis) != 0)
            {
                const float start = anchored.get_Item(axis);
                position.set_Item(axis, Mathf::DampTowards(start, start + offset.get_Item(axis), velocity, m_Elasticity,
                                                           std::numeric_limits<float>::infinity(), deltaTime));
            }
            else if (m_Inertia)
            {
                // The rate is the share of velocity left after one second, and the power makes the
                // decay independent of the frame rate. With 0.135, a speed of 100 falls to 13.5
                // after a second, whether in 30 frames or 60. Below 1 unit per second the axis
                // stops outright, since the power alone would never reach zero.
                velocity *= std::pow(m_DecelerationRate, deltaTime);
                if (std::fabs(velocity) < 1)
                    velocity = 0;
                position.set_Item(axis, position.get_Item(axis) + velocity * deltaTime);
            }
            else
            {
                velocity = 0;
            }
            m_Velocity.set_Item(axis, velocity);
        }
        if (m_Velocity.x != 0 || m_Velocity.y != 0)
        {
            if (m_MovementType == MovementType::Clamped)
            {
                // A glide can carry clamped content past the edge within one frame, so the new
                // position is corrected before it is applied. The offset is kept, as
                // UpdateScrollbars uses it below.
                offset = CalculateOffset(position - m_Content->get_anchoredPosition());
                position = position + offset;
            }
            SetContentAnchoredPosition(position);
        }
    }

    // A frame of no time measures nothing: the velocity stays as it was rather than infinite.
    if (m_Dragging && m_Inertia && deltaTime > 0)
    {
        // The velocity is blended toward the latest sample rather than replaced, so one jerky
        // frame does not decide the throw. At 0.02 seconds a frame t is 0.2, a fifth of the way;
        // from 0.1 seconds on it is 1 and the sample is taken whole.
        const Vector2 newVelocity = (m_Content->get_anchoredPosition() - m_PrevPosition) * (1 / deltaTime);
        const float t = Mathf::Clamp01(deltaTime * 10);
        m_Velocity = m_Velocity + (newVelocity - m_Velocity) * t;
    }

    // The bounds are compared as well as the position, because resizing the view or the content
    // changes the normalized position and the scrollbar size without any scrolling.
    if (m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds || m_Content->get_anchoredPosition() != m_PrevPosition)
    {
        UpdateScrollbars(offset);
        m_OnValueChanged->Invoke(get_normalizedPosition());
        // Comes after the callbacks, so a move that a listener makes during Invoke counts as
        // already reported and does not trigger another notification next frame.
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData()
{
    m_PrevPosition = m_Content.IsAlive() ? m_Content->get_anchoredPosition() : Vector2();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

// Takes the overshoot so that the handle shrinks while content is pulled past its edge. With a
// view of 200 and content of 400 the size is 0.5; with an overshoot of 50 it is (200 - 50) / 400 =
// 0.375. Content without extent gives 1, which also avoids dividing by zero.
void ScrollRect::UpdateScrollbars(Vector2 offset)
{
    if (m_HorizontalScrollbar.IsAlive())
    {
        const float contentWidth = m_ContentBounds.get_size().x;
        m_HorizontalScrollbar->set_size(
            contentWidth > 0 ? Mathf::Clamp01((m_ViewBounds.get_size().x - std::fabs(offset.x)) / contentWidth) : 1.0f);
        // Setting the value may call back into SetNormalizedPosition through the listener; its
        // 0.01 threshold keeps that echo from nudging the content or killing its velocity.
        m_HorizontalScrollbar->set_value(get_horizontalNormalizedPosition());
    }
    if (m_VerticalScrollbar.IsAlive())
    {
        const float contentHeight = m_ContentBounds.get_size().y;
        m_VerticalScrollbar->set_size(
            contentHeight > 0 ? Mathf::Clamp01((m_ViewBounds.get_size().y - std::fabs(offset.y)) / contentHeight) : 1.0f);
        m_VerticalScrollbar->set_value(get_verticalNormalizedPosition());
    }
}

Vector2 ScrollRect::get_normalizedPosition() { return Vector2(get_horizontalNormalizedPosition(), get_verticalNormalizedPosition()); }

void ScrollRect::set_normalizedPosition(Vector2 value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// The share of the hidden length that lies left of the view. With the view starting at -100 and
// 200 wide, and content starting at -200 and 400 wide, this is (-100 + 200) / (400 - 200) = 0.5.
// Overshoot gives values below 0 or above 1, as nothing is clamped.
float ScrollRect::get_horizontalNormalizedPosition()
{
    UpdateBounds();
    const float contentSize = m_ContentBounds.get_size().x;
    const float viewSize = m_ViewBounds.get_size().x;
    // With nothing hidden the division below would be by zero or a negative length, so the answer
    // is just one end or the other.
    if (contentSize <= viewSize)
        return m_ViewBounds.get_min().x > m_ContentBounds.get_min().x ? 1.0f : 0.0f;
    return (m_ViewBounds.get_min().x - m_ContentBounds.get_min().x) / (contentSize - viewSize);
}

void ScrollRect::set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }

float ScrollRect::get_verticalNormalizedPosition()
{
    UpdateBounds();
    const float contentSize = m_ContentBounds.get_size().y;
    const float viewSize = m_ViewBounds.get_size().y;
    if (contentSize <= viewSize)
        return m_ViewBounds.get_min().y > m_ContentBounds.get_min().y ? 1.0f : 0.0f;
    return (m_ViewBounds.get_min().y - m_ContentBounds.get_min().y) / (contentSize - viewSize);
}

void ScrollRect::set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

// Inverse of the getters: finds where the content's low edge must lie and shifts the local
// position by the difference. With the view from -100 to 100 and content from -200 to 200, a value
// of 0.25 wants the low edge at -100 - 0.25 * 200 = -150, a shift of +50. The value is not
// clamped; the other axis keeps its position.
void ScrollRect::SetNormalizedPosition(float value, int32_t axis)
{
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    if (!m_Content.IsAlive())
        return;
    const float hiddenLength = m_ContentBounds.get_size().get_Item(axis) - m_ViewBounds.get_size().get_Item(axis);
    const float contentMinPosition = m_ViewBounds.get_min().get_Item(axis) - value * hiddenLength;
    Vector3 localPosition = m_Content->get_localPosition();
    const float newLocalPosition = localPosition.get_Item(axis) + contentMinPosition - m_ContentBounds.get_min().get_Item(axis);
    if (std::fabs(localPosition.get_Item(axis) - newLocalPosition) > 0.01f)
    {
        localPosition.set_Item(axis, newLocalPosition);
        m_Content->set_localPosition(localPosition);
        // A position set directly ends the glide on this axis, which would otherwise carry the
        // content away from it in the next frame.
        m_Velocity.set_Item(axis, 0);
        UpdateBounds();
    }
}

// Odd in its first argument, so the result has the overshoot's sign. For 100 over a view of 200:
// 100 * 0.55 / 200 + 1 = 1.275, and (1 - 1 / 1.275) * 200 is about 43. The view size must not be
// zero, as it is a divisor.
float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    const float sign = overStretching >= 0 ? 1.0f : -1.0f;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Leaves both boxes in the view's local space. The content's box is at least as large as the view,
// which is what lets CalculateOffset treat its two edges as alternatives.
void ScrollRect::UpdateBounds()
{
    const Rect view = get_viewRect()->get_rect();
    m_ViewBounds = Bounds(Vector3(view.get_center().x, view.get_center().y, 0), Vector3(view.get_size().x, view.get_size().y, 0));
    m_ContentBounds = GetBounds();
    if (!m_Content.IsAlive())
        return;

    // Content smaller than the view is padded away from its pivot to the view's size.
    Vector3 contentSize = m_ContentBounds.get_size();
    Vector3 contentCenter = m_ContentBounds.get_center();
    const Vector3 excess = m_ViewBounds.get_size() - contentSize;
    const Vector2 pivot = m_Content->get_pivot();
    if (excess.x > 0)
    {
        // The centre moves so that the padding falls on the side away from the pivot. Content 100
        // wide at the left of a view from -100 to 100, with pivot 0, has its centre at -50; the
        // excess of 100 moves it by +50 to 0, so the box spans the view and its left edge stays at
        // -100.
        contentCenter.x -= excess.x * (pivot.x - 0.5f);
        contentSize.x = m_ViewBounds.get_size().x;
    }
    if (excess.y > 0)
    {
        contentCenter.y -= excess.y * (pivot.y - 0.5f);
        contentSize.y = m_ViewBounds.get_size().y;
    }
    m_ContentBounds.set_size(contentSize);
    m_ContentBounds.set_center(contentCenter);
}

// Carries the content's four corners through world space into the view's space and encloses them,
// so scaled or rotated content still yields an upright box. Without content the box is empty.
Bounds ScrollRect::GetBounds()
{
    if (!m_Content.IsAlive())
        return Bounds();
    // Inverted extremes make the first corner replace both limits.
    Vector3 min(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3 max(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    const Matrix4x4 toLocal = get_viewRect()->get_worldToLocalMatrix();
    m_Content->GetWorldCorners(m_Corners);
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 corner = toLocal.MultiplyPoint3x4(m_Corners->Data()[i]);
        min = Vector3::Min(corner, min);
        max = Vector3::Max(corner, max);
    }
    // Starts as a box of no size at the low corner and grows to take in the high one.
    Bounds bounds(min, Vector3());
    bounds.Encapsulate(max);
    return bounds;
}

// Returns the correction that brings content, once shifted by delta, back over the view. With both
// left edges at 0 and a delta of 30, the content would start at 30 and leave a gap, so offset.x is
// -30. An axis that is switched off contributes zero, as does unrestricted movement.
Vector2 ScrollRect::CalculateOffset(Vector2 delta)
{
    Vector2 offset;
    if (m_MovementType == MovementType::Unrestricted)
        return offset;
    Vector2 min(m_ContentBounds.get_min().x, m_ContentBounds.get_min().y);
    Vector2 max(m_ContentBounds.get_max().x, m_ContentBounds.get_max().y);
    const Vector3 viewMin = m_ViewBounds.get_min();
    const Vector3 viewMax = m_ViewBounds.get_max();
    if (m_Horizontal)
    {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > viewMin.x)
            offset.x = viewMin.x - min.x;
        else if (max.x < viewMax.x)
            offset.x = viewMax.x - max.x;
    }
    if (m_Vertical)
    {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < viewMax.y)
            offset.y = viewMax.y - max.y;
        else if (min.y > viewMin.y)
            offset.y = viewMin.y - min.y;
    }
    return offset;
}
}  // namespace ZelvoEngine::UI
