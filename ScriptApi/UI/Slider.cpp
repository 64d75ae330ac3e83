/*
 * Holds a number within a range and shows it through the anchors of a fill and a handle. Set is
 * where a value is clamped, stored, drawn and announced; a drag is first turned into a fraction of
 * the track and enters through set_normalizedValue. UpdateVisuals and UpdateDrag work on the
 * containers, the parents of the fill and handle rects, so UpdateCachedReferences has to run after
 * either rect changes and before they do. Direction affects drawing and dragging, not the stored
 * value.
 */
#include "ScriptApi/UI/Slider.h"

#include <algorithm>
#include <cmath>

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/Image.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/SetPropertyUtility.h"
#include "ScriptApi/UI/SteppedAxis.h"

MANAGED_REGISTER(ZelvoEngine::UI::SliderEvent, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Slider/SliderEvent")
{
    builder.Sealed();
    builder.Serializable();
}

// Lists the shared overrides as the scrollbar does: each control registers them as its own methods.
MANAGED_REGISTER(ZelvoEngine::UI::Slider, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Slider")
{
    builder.template Implements<ZelvoEngine::UI::IDragHandler>();
    builder.template Implements<ZelvoEngine::UI::IInitializePotentialDragHandler>();
    builder.template Implements<ZelvoEngine::UI::ICanvasElement>();
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::RectTransform>()));
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("UI/Slider"), 34));
    MANAGED_FIELD(m_FillRect).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_HandleRect).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Direction).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_MinValue).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_MaxValue).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_WholeNumbers).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Value).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_OnValueChanged).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    // The fill and handle caches carry no SerializeField: UpdateCachedReferences derives them from
    // m_FillRect and m_HandleRect.
    MANAGED_FIELD(m_FillImage).Private();
    MANAGED_FIELD(m_FillTransform).Private();
    MANAGED_FIELD(m_FillContainerRect).Private();
    MANAGED_FIELD(m_HandleTransform).Private();
    MANAGED_FIELD(m_HandleContainerRect).Private();
    MANAGED_FIELD(m_Offset).Private();
    MANAGED_FIELD(m_Tracker).Private();
    MANAGED_METHOD(get_fillRect);
    MANAGED_METHOD(set_fillRect);
    MANAGED_METHOD(get_handleRect);
    MANAGED_METHOD(set_handleRect);
    MANAGED_METHOD(get_direction);
    MANAGED_METHOD(set_direction);
    MANAGED_METHOD(get_minValue);
    MANAGED_METHOD(set_minValue);
    MANAGED_METHOD(get_maxValue);
    MANAGED_METHOD(set_maxValue);
    MANAGED_METHOD(get_wholeNumbers);
    MANAGED_METHOD(set_wholeNumbers);
    MANAGED_METHOD(get_value);
    MANAGED_METHOD(set_value);
    MANAGED_METHOD(get_normalizedValue);
    MANAGED_METHOD(set_normalizedValue);
    MANAGED_METHOD(get_onValueChanged);
    MANAGED_METHOD(set_onValueChanged);
    MANAGED_METHOD(get_stepSize);
    // Set has two overloads, so each registration spells out its signature; the name alone would
    // be ambiguous.
    MANAGED_METHOD_OVERLOAD(Set, void (ZelvoEngine::UI::Slider::*)(float));
    MANAGED_METHOD_OVERLOAD(Set, void (ZelvoEngine::UI::Slider::*)(float, bool));
    MANAGED_METHOD(SetDirection);
    MANAGED_METHOD(OnPointerDown).Virtual();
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
}

namespace ZelvoEngine::UI
{
MANAGED_ENUM(Slider::Direction, kEngineImage, "ZelvoEngine.UI", "Slider/Direction")
MANAGED_ENUM_NAMES(Slider::Direction, {"LeftToRight", Slider::Direction::LeftToRight}, {"RightToLeft", Slider::Direction::RightToLeft},
                   {"BottomToTop", Slider::Direction::BottomToTop}, {"TopToBottom", Slider::Direction::TopToBottom})
MANAGED_ENUM(Slider::Axis, kEngineImage, "ZelvoEngine.UI", "Slider/Axis")
MANAGED_ENUM_NAMES(Slider::Axis, {"Horizontal", Slider::Axis::Horizontal}, {"Vertical", Slider::Axis::Vertical})

namespace
{
// To the nearest whole number, halves to the even neighbour.
float RoundHalfToEven(float value) { return std::nearbyint(value); }
}  // namespace

// The event exists from construction because Set invokes it without a null check.
Slider::Slider() : m_OnValueChanged(managed::New<SliderEvent>()) {}

void Slider::set_fillRect(managed::Ref<RectTransform> value)
{
    if (SetPropertyUtility::SetReference(m_FillRect, value))
    {
        // Has to come first: UpdateVisuals reads the container and image cached here, and would
        // otherwise work with those of the previous rect.
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Slider::set_handleRect(managed::Ref<RectTransform> value)
{
    if (SetPropertyUtility::SetReference(m_HandleRect, value))
    {
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Slider::set_direction(Direction value)
{
    if (SetPropertyUtility::SetValue(m_Direction, value))
        UpdateVisuals();
}

void Slider::set_minValue(float value)
{
    if (SetPropertyUtility::SetValue(m_MinValue, value))
    {
        // Brings the stored value into the new range. UpdateVisuals is still needed afterwards,
        // because Set returns early when the value itself stays the same: with value 5 and maximum
        // 10, moving the minimum from 0 to -10 keeps the 5 but shifts its normalized position from
        // 0.5 to 0.75.
        Set(m_Value);
        UpdateVisuals();
    }
}

void Slider::set_maxValue(float value)
{
    if (SetPropertyUtility::SetValue(m_MaxValue, value))
    {
        Set(m_Value);
        UpdateVisuals();
    }
}

void Slider::set_wholeNumbers(bool value)
{
    if (SetPropertyUtility::SetValue(m_WholeNumbers, value))
    {
        Set(m_Value);
        UpdateVisuals();
    }
}

// Rounds on reading too, so a fraction that reached m_Value without passing ClampValue is not
// handed out in whole number mode. Halves go to the even side: 2.5 reads as 2 and 3.5 as 4.
float Slider::get_value() const { return m_WholeNumbers ? RoundHalfToEven(m_Value) : m_Value; }

float Slider::get_normalizedValue() const
{
    // A range with no extent has no meaningful position, so the slider is shown at its start.
    if (Mathf::Approximately(m_MinValue, m_MaxValue))
        return 0;
    // Uses the rounded value, so the visuals sit on whole steps: 3.7 in a range of 0 to 10 gives
    // 0.4 in whole number mode.
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, get_value());
}

void Slider::set_normalizedValue(float value) { set_value(Mathf::Lerp(m_MinValue, m_MaxValue, value)); }

// A tenth of the range, or one unit in whole number mode: 0 to 50 gives steps of 5, or of 1.
float Slider::get_stepSize() const { return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f; }

float Slider::ClampValue(float input) const
{
    float clamped = Mathf::Clamp(input, m_MinValue, m_MaxValue);
    if (m_WholeNumbers)
        clamped = RoundHalfToEven(clamped);
    return clamped;
}

void Slider::Set(float input, bool sendCallback)
{
    const float value = ClampValue(input);
    // Compares the clamped value, so pushing past an end that is already reached neither redraws
    // nor raises the event: at a maximum of 10, Set(15) stops here.
    if (m_Value == value)
        return;
    // Stored before the redraw and the event, since UpdateVisuals reads the field back and a
    // listener may ask for the value.
    m_Value = value;
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(value);
}

void Slider::UpdateCachedReferences()
{
    if (m_FillRect.IsAlive())
    {
        m_FillTransform = m_FillRect->get_transform();
        // May find no image; UpdateVisuals then shows the value by the anchors.
        m_FillImage = m_FillRect->GetComponent<Image>();
        if (m_FillTransform->get_parent().IsAlive())
            m_FillContainerRect = m_FillTransform->get_parent()->GetComponent<RectTransform>();
    }
    else
    {
        // UpdateVisuals tests the container before it uses m_FillRect, so dropping the container
        // is what switches the fill off. The handle branch below relies on the same rule.
        m_FillContainerRect = nullptr;
        m_FillImage = nullptr;
    }
    if (m_HandleRect.IsAlive())
    {
        m_HandleTransform = m_HandleRect->get_transform();
        if (m_HandleTransform->get_parent().IsAlive())
            m_HandleContainerRect = m_HandleTransform->get_parent()->GetComponent<RectTransform>();
    }
    else
    {
        m_HandleContainerRect = nullptr;
    }
}

void Slider::UpdateVisuals()
{
    const int32_t axis = GetSteppedAxis().Index();
    const float normalized = get_normalizedValue();
    if (m_FillContainerRect.IsAlive())
    {
        // Starts from anchors that span the whole container; one end on the slider's axis is then
        // moved, and the other axis stays fully stretched.
        Vector2 anchorMin(0, 0);
        Vector2 anchorMax(1, 1);
        // A filled image shows the value by its fill amount, so its rect keeps the full span.
        // Otherwise the anchors cut the fill: at 0.3 it covers 0 to 0.3, or 0.7 to 1 when
        // reversed, growing from the far end.
        if (m_FillImage.IsAlive() && m_FillImage->get_type() == ImageType::Filled)
            m_FillImage->set_fillAmount(normalized);
        else if (get_reverseValue())
            anchorMin.set_Item(axis, 1 - normalized);
        else
            anchorMax.set_Item(axis, normalized);
        m_FillRect->set_anchorMin(anchorMin);
        m_FillRect->set_anchorMax(anchorMax);
    }
    if (m_HandleContainerRect.IsAlive())
    {
        Vector2 anchorMin(0, 0);
        Vector2 anchorMax(1, 1);
        // Both anchors get the same position on the axis, so the handle follows a point instead of
        // stretching: 0.3 puts it at 0.3, or at 0.7 when reversed.
        const float at = get_reverseValue() ? 1 - normalized : normalized;
        anchorMin.set_Item(axis, at);
        anchorMax.set_Item(axis, at);
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }
}

void Slider::UpdateDrag(const managed::Ref<PointerEventData>& eventData, const managed::Ref<Camera>& camera)
{
    // The handle's container is the preferred track; a slider without a handle is dragged along
    // the fill's container.
    const managed::Ref<RectTransform> clickRect = m_HandleContainerRect.IsNull() ? m_FillContainerRect : m_HandleContainerRect;
    if (clickRect.IsNull())
        return;
    const int32_t axis = GetSteppedAxis().Index();
    const Rect rect = clickRect->get_rect();
    const float length = rect.get_size().get_Item(axis);
    // Guards the division below. Written as a negation so that a length that is not a number is
    // turned away as well.
    if (!(length > 0))
        return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenToLocalPointInRect(clickRect, eventData->position, camera, localCursor))
        return;
    // Measures from the rect's corner and takes off the point where the handle was grabbed. With a
    // track 200 long whose rect starts at -100, a cursor at -50 and an offset of 10 give 40, so
    // 0.2, or 0.8 when reversed.
    localCursor = localCursor - rect.get_position() - m_Offset;
    const float at = Mathf::Clamp01(localCursor.get_Item(axis) / length);
    set_normalizedValue(get_reverseValue() ? 1 - at : at);
}

void Slider::OnPointerDown(managed::Ref<PointerEventData> eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    // Clears the offset of the previous press, which would otherwise shift a click on the bare
    // track.
    m_Offset = Vector2();
    // A press on the handle just records where it was grabbed and returns, so the value does not
    // jump; it changes with the drags that follow. A press elsewhere goes on to UpdateDrag and
    // moves the value to the pointer at once.
    if (m_HandleContainerRect.IsAlive() &&
        RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->position, eventData->get_enterEventCamera()))
    {
        Vector2 localMousePos;
        if (RectTransformUtility::ScreenToLocalPointInRect(m_HandleRect, eventData->position, eventData->get_pressEventCamera(),
                                                           localMousePos))
            m_Offset = localMousePos;
        return;
    }
    UpdateDrag(eventData, eventData->get_pressEventCamera());
}

void Slider::OnDrag(managed::Ref<PointerEventData> eventData)
{
    if (!MayDrag(eventData))
        return;
    // Relies on the m_Offset left by OnPointerDown, so the grabbed point of the handle stays under
    // the pointer.
    UpdateDrag(eventData, eventData->get_pressEventCamera());
}

void Slider::SetDirection(Direction direction, bool includeRectLayouts)
{
    // Captured before set_direction overwrites m_Direction, as the flip needs both the old and the
    // new axis. Without includeRectLayouts, just the direction and the anchors it drives change.
    const SteppedAxis before(m_Direction);
    set_direction(direction);
    if (includeRectLayouts)
        SteppedAxis(m_Direction).FlipLayoutFrom(before, managed::As<RectTransform>(get_transform()));
}
}  // namespace ZelvoEngine::UI
