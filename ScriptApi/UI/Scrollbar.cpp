/*
 * Shows a value from 0 to 1 as the place of a handle within its parent rectangle, and turns
 * dragging or holding the pointer back into such a value. Drags and changes of the step count end
 * in Set, which clamps, redraws through UpdateVisuals and notifies listeners such as ScrollRect.
 * The handle is placed purely by its anchors, so it follows the container when that is resized. A
 * press starts a coroutine that pages toward the pointer until isPointerDownAndNotDragging is
 * cleared, by a release or by the start of a drag.
 */
#include "ScriptApi/UI/Scrollbar.h"

#include <cmath>

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/SetPropertyUtility.h"
#include "ScriptApi/UI/SteppedAxis.h"

MANAGED_REGISTER(ZelvoEngine::UI::ScrollEvent, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Scrollbar/ScrollEvent")
{
    builder.Sealed();
    builder.Serializable();
}

// Lists the shared overrides as the slider does: each control registers them as its own methods.
MANAGED_REGISTER(ZelvoEngine::UI::Scrollbar, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Scrollbar")
{
    builder.template Implements<ZelvoEngine::UI::IBeginDragHandler>();
    builder.template Implements<ZelvoEngine::UI::IDragHandler>();
    builder.template Implements<ZelvoEngine::UI::IInitializePotentialDragHandler>();
    builder.template Implements<ZelvoEngine::UI::ICanvasElement>();
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::RectTransform>()));
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("UI/Scrollbar")));
    MANAGED_FIELD(m_HandleRect).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Direction).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Value).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Size).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_NumberOfSteps).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_OnValueChanged).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    // Not serialized because it is derived: UpdateCachedReferences finds it again from the
    // handle's parent.
    MANAGED_FIELD(m_ContainerRect).Private();
    MANAGED_FIELD(m_Offset).Private();
    MANAGED_FIELD(m_Tracker).Private();
    MANAGED_FIELD(m_PointerDownRepeat).Private();
    MANAGED_FIELD(isPointerDownAndNotDragging).Private();
    MANAGED_METHOD(get_handleRect);
    MANAGED_METHOD(set_handleRect);
    MANAGED_METHOD(get_direction);
    MANAGED_METHOD(set_direction);
    MANAGED_METHOD(get_value);
    MANAGED_METHOD(set_value);
    MANAGED_METHOD(get_size);
    MANAGED_METHOD(set_size);
    MANAGED_METHOD(get_numberOfSteps);
    MANAGED_METHOD(set_numberOfSteps);
    MANAGED_METHOD(get_onValueChanged);
    MANAGED_METHOD(set_onValueChanged);
    MANAGED_METHOD(get_stepSize);
    // Set has two overloads, so the member pointer type has to be spelled out to select each one.
    MANAGED_METHOD_OVERLOAD(Set, void (ZelvoEngine::UI::Scrollbar::*)(float));
    MANAGED_METHOD_OVERLOAD(Set, void (ZelvoEngine::UI::Scrollbar::*)(float, bool));
    MANAGED_METHOD(SetDirection);
    MANAGED_METHOD(OnPointerDown).Virtual();
    MANAGED_METHOD(OnPointerUp).Virtual();
    MANAGED_METHOD(OnBeginDrag).Virtual();
    MANAGED_METHOD(OnDrag).Virtual();
    MANAGED_METHOD(OnInitializePotentialDrag).Virtual();
    MANAGED_METHOD(OnMove).Virtual();
    MANAGED_METHOD(FindSelectableOnLeft).Virtual();
    MANAGED_METHOD(FindSelectableOnRight).Virtual();
    MANAGED_METHOD(FindSelectableOnUp).Virtual();
    MANAGED_METHOD(FindSelectableOnDown).Virtual();
    MANAGED_METHOD(Rebuild).Virtual();
    MANAGED_METHOD(get_transform).Virtual();
    MANAGED_METHOD(IsDestroyed).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(OnRectTransformDimensionsChange).Virtual();
    MANAGED_METHOD(ClickRepeat);
}

namespace ZelvoEngine::UI
{
MANAGED_ENUM(Scrollbar::Direction, kEngineImage, "ZelvoEngine.UI", "Scrollbar/Direction")
MANAGED_ENUM_NAMES(Scrollbar::Direction, {"LeftToRight", Scrollbar::Direction::LeftToRight},
                   {"RightToLeft", Scrollbar::Direction::RightToLeft}, {"BottomToTop", Scrollbar::Direction::BottomToTop},
                   {"TopToBottom", Scrollbar::Direction::TopToBottom})
MANAGED_ENUM(Scrollbar::Axis, kEngineImage, "ZelvoEngine.UI", "Scrollbar/Axis")
MANAGED_ENUM_NAMES(Scrollbar::Axis, {"Horizontal", Scrollbar::Axis::Horizontal}, {"Vertical", Scrollbar::Axis::Vertical})

Scrollbar::Scrollbar() : m_OnValueChanged(managed::New<ScrollEvent>()) {}

void Scrollbar::set_handleRect(managed::Ref<RectTransform> value)
{
    if (SetPropertyUtility::SetReference(m_HandleRect, value))
    {
        // The container has to follow the new handle before drawing, since UpdateVisuals places
        // the handle only when a container is known.
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Scrollbar::set_direction(Direction value)
{
    if (SetPropertyUtility::SetValue(m_Direction, value))
        UpdateVisuals();
}

float Scrollbar::get_value() const
{
    if (m_NumberOfSteps > 1)
    {
        const float steps = static_cast<float>(m_NumberOfSteps - 1);
        return std::nearbyint(m_Value * steps) / steps;
    }
    return m_Value;
}

void Scrollbar::set_size(float value)
{
    // Clamping comes before the comparison, so setting 1.5 on a bar whose size is already 1
    // changes nothing and draws nothing.
    if (SetPropertyUtility::SetValue(m_Size, Mathf::Clamp01(value)))
        UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(int32_t value)
{
    if (SetPropertyUtility::SetValue(m_NumberOfSteps, value))
    {
        // Passes the stored value through Set again under the new step count. Going from
        // continuous to 5 steps with 0.3 stored, the value now reads 0.25, so listeners are told.
        Set(m_Value);
        // Set returns early when the value reads as before, so the redraw is asked for separately.
        UpdateVisuals();
    }
}

// The distance between neighbouring steps, 0.25 for 5 steps; a continuous bar uses a tenth.
float Scrollbar::get_stepSize() const { return m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(m_NumberOfSteps - 1) : 0.1f; }

void Scrollbar::Set(float input, bool sendCallback)
{
    const float oldValue = m_Value;
    // The clamped input is stored unrounded, so a later change of the step count starts from it.
    // Listeners receive the rounded reading instead.
    m_Value = Mathf::Clamp01(input);
    if (oldValue == get_value())
        return;
    // The handle is moved before the callback runs, so listeners find the bar already showing the
    // new value.
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(get_value());
}

// The handle travels within its parent, so the parent is the container. Without a handle or a
// parent the container is null, which the drawing and drag methods take as nothing to do.
void Scrollbar::UpdateCachedReferences()
{
    if (m_HandleRect.IsAlive() && m_HandleRect->get_parent().IsAlive())
        m_ContainerRect = m_HandleRect->get_parent()->GetComponent<RectTransform>();
    else
        m_ContainerRect = nullptr;
}

void Scrollbar::UpdateVisuals()
{
    // Earlier claims on driven properties are dropped first, even when there is no container, so
    // that a handle no longer in use is not left marked as driven.
    m_Tracker.Clear();
    if (!m_ContainerRect.IsAlive())
        return;
    m_Tracker.Add(managed::Ref<Object>(this), m_HandleRect, 0xF00);
    const int32_t axis = GetSteppedAxis().Index();
    // The handle's size is taken out of the range first, so value 1 ends flush with the container.
    // With size 0.2 and value 0.25 the movement is 0.2 and the anchors run from 0.2 to 0.4;
    // reversed, they run from 0.6 to 0.8. The other axis keeps 0 to 1 and fills the container.
    const float movement = get_value() * (1 - m_Size);
    Vector2 anchorMin(0, 0);
    Vector2 anchorMax(1, 1);
    if (get_reverseValue())
    {
        anchorMin.set_Item(axis, 1 - movement - m_Size);
        anchorMax.set_Item(axis, 1 - movement);
    }
    else
    {
        anchorMin.set_Item(axis, movement);
        anchorMax.set_Item(axis, movement + m_Size);
    }
    m_HandleRect->set_anchorMin(anchorMin);
    m_HandleRect->set_anchorMax(anchorMax);
}

void Scrollbar::UpdateDrag(const managed::Ref<PointerEventData>& eventData)
{
    if (!MayDrag(eventData) || !m_ContainerRect.IsAlive())
        return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenToLocalPointInRect(m_ContainerRect, eventData->position, eventData->get_pressEventCamera(),
                                                        localCursor))
        return;
    const Rect container = m_ContainerRect->get_rect();
    const Rect handle = m_HandleRect->get_rect();
    // Finds where the handle's low corner should be, measured from the container's corner: the
    // cursor, less the grab point, less half of the handle's size. The part of the size that comes
    // from sizeDelta is left out, because only the anchored part travels along the track.
    const Vector2 handleCorner = localCursor - m_Offset - container.get_position() -
                                 (handle.get_size() - m_HandleRect->get_sizeDelta()) * 0.5f;
    // The track is the length the low corner can cover. In a container 100 wide with size 0.2 it
    // is 80; a cursor at 50 holding the handle's centre puts the corner at 40, so the value is
    // 0.5. At size 1 no track is left, and returning avoids a division by zero.
    const float track = (GetSteppedAxis().IsHorizontal() ? container.get_width() : container.get_height()) * (1 - m_Size);
    if (track <= 0)
        return;
    switch (m_Direction)
    {
    case Direction::LeftToRight: Set(handleCorner.x / track); break;
    case Direction::RightToLeft: Set(1 - handleCorner.x / track); break;
    case Direction::BottomToTop: Set(handleCorner.y / track); break;
    case Direction::TopToBottom: Set(1 - handleCorner.y / track); break;
    }
}

// Clears the hold flag before any other test, so paging stops even when the drag itself is
// refused.
void Scrollbar::OnBeginDrag(managed::Ref<PointerEventData> eventData)
{
    isPointerDownAndNotDragging = false;
    if (!MayDrag(eventData) || !m_ContainerRect.IsAlive())
        return;
    // The offset is the grab point measured from the handle's centre, and it keeps the handle from
    // jumping under the cursor. When the drag starts outside the handle it stays zero, and the
    // handle centres on the cursor.
    m_Offset = Vector2();
    Vector2 localMousePos;
    if (RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->position, eventData->get_enterEventCamera()) &&
        RectTransformUtility::ScreenToLocalPointInRect(m_HandleRect, eventData->position, eventData->get_pressEventCamera(),
                                                       localMousePos))
        m_Offset = localMousePos - m_HandleRect->get_rect().get_center();
}

void Scrollbar::OnDrag(managed::Ref<PointerEventData> eventData) { UpdateDrag(eventData); }

void Scrollbar::OnPointerDown(managed::Ref<PointerEventData> eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    // Must be set before the coroutine starts, because its loop tests this flag first and would
    // end at once.
    isPointerDownAndNotDragging = true;
    m_PointerDownRepeat = StartCoroutine(ClickRepeat(eventData));
}

void Scrollbar::OnPointerUp(managed::Ref<PointerEventData> eventData)
{
    Selectable::OnPointerUp(eventData);
    // Cleared for whatever pointer is released, without the MayDrag test used on the press, so the
    // paging loop cannot outlive the hold.
    isPointerDownAndNotDragging = false;
}

managed::IEnumerator Scrollbar::ClickRepeat(managed::Ref<PointerEventData> eventData)
{
    return RepeatClicks(managed::Ref<Scrollbar>(this), std::move(eventData));
}

// Both references are taken by value: a coroutine keeps its own copies of such parameters, so they
// stay valid across the yields, long after ClickRepeat has returned.
managed::IEnumerator Scrollbar::RepeatClicks(managed::Ref<Scrollbar> scrollbar, managed::Ref<PointerEventData> eventData)
{
    while (scrollbar->isPointerDownAndNotDragging)
    {
        // Read anew on each pass, since the handle may be replaced or destroyed while the pointer
        // is held.
        const managed::Ref<RectTransform> handle = scrollbar->m_HandleRect;
        Vector2 localMousePos;
        // Pages only while the pointer is off the handle. Once the handle has come under it the
        // value rests, but the loop keeps checking until the hold ends.
        if (handle.IsAlive() &&
            !RectTransformUtility::RectangleContainsScreenPoint(handle, eventData->position, eventData->get_enterEventCamera()) &&
            RectTransformUtility::ScreenToLocalPointInRect(handle, eventData->position, eventData->get_pressEventCamera(), localMousePos))
        {
            // The pointer's place along the bar's axis in the handle's own space, where its sign
            // tells on which side of the handle's origin it lies. Each pass moves the value by one
            // handle size, say from 0.5 to 0.7 with size 0.2.
            const float along = localMousePos.get_Item(scrollbar->GetSteppedAxis().Index());
            if (along < 0)
                scrollbar->set_value(scrollbar->get_value() - scrollbar->m_Size);
            else
                scrollbar->set_value(scrollbar->get_value() + scrollbar->m_Size);
        }
        co_yield managed::Ref<managed::Object>(managed::New<WaitForEndOfFrame>());
    }
    // The loop ends with the hold: the running coroutine is this one and simply finishes.
    scrollbar->m_PointerDownRepeat = nullptr;
}

void Scrollbar::SetDirection(Direction direction, bool includeRectLayouts)
{
    // The old axis has to be captured before set_direction overwrites it, as FlipLayoutFrom
    // compares the two. Without includeRectLayouts only the handle's anchors change and the bar's
    // own rectangle stays as it is.
    const SteppedAxis before(m_Direction);
    set_direction(direction);
    if (includeRectLayouts)
        SteppedAxis(m_Direction).FlipLayoutFrom(before, managed::As<RectTransform>(get_transform()));
}
}  // namespace ZelvoEngine::UI
