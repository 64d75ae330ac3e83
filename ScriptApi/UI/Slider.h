#pragma once
// ZelvoEngine.UI.Slider: a selectable for a number between a minimum and a maximum. It shows the
// value by stretching a fill rectangle (or by the fill amount of a filled image) and by placing a
// handle along one axis; pressing or dragging along it sets the value, navigation moves step it.
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/ScriptEvent.h"
#include "ScriptApi/UI/SteppedSelectable.h"

namespace ZelvoEngine
{
class Camera;
}

namespace ZelvoEngine::UI
{
class Image;

// The value-change callbacks, a class of its own so that it is stored as a field.
class SliderEvent final : public ScriptEvent<float>
{
    MANAGED_CLASS(SliderEvent, ScriptEvent<float>)
};

class Slider : public SteppedSelectable
{
    MANAGED_CLASS(Slider, Selectable)
public:
    // Its own registered enums, named after the control, like the scrollbar's.
    enum class Direction : int32_t
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3,
    };
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    Slider();

    managed::Ref<RectTransform> get_fillRect() const { return m_FillRect; }
    void set_fillRect(managed::Ref<RectTransform> value);
    managed::Ref<RectTransform> get_handleRect() const { return m_HandleRect; }
    void set_handleRect(managed::Ref<RectTransform> value);
    Direction get_direction() const { return m_Direction; }
    void set_direction(Direction value);
    float get_minValue() const { return m_MinValue; }
    void set_minValue(float value);
    float get_maxValue() const { return m_MaxValue; }
    void set_maxValue(float value);
    bool get_wholeNumbers() const { return m_WholeNumbers; }
    void set_wholeNumbers(bool value);
    // Rounded, halves to even, with whole numbers.
    float get_value() const override;
    void set_value(float value) { Set(value); }
    // 0 when the minimum and maximum are about equal.
    float get_normalizedValue() const;
    void set_normalizedValue(float value);
    managed::Ref<SliderEvent> get_onValueChanged() const { return m_OnValueChanged; }
    void set_onValueChanged(managed::Ref<SliderEvent> value) { m_OnValueChanged = std::move(value); }
    float get_stepSize() const override;

    void Set(float input) { Set(input, true); }
    // Clamps (and rounds) the input; nothing happens when that is the value already held.
    void Set(float input, bool sendCallback) override;
    // With the rect layouts included, this rect transform's layout is flipped to match.
    void SetDirection(Direction direction, bool includeRectLayouts);

    void OnPointerDown(managed::Ref<PointerEventData> eventData) override;
    void OnDrag(managed::Ref<PointerEventData> eventData) override;

    managed::Ref<RectTransform> m_FillRect;
    managed::Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_MinValue = 0;
    float m_MaxValue = 1;
    bool m_WholeNumbers = false;
    float m_Value = 1;
    managed::Ref<SliderEvent> m_OnValueChanged;

protected:
    SteppedAxis GetSteppedAxis() const override { return SteppedAxis(m_Direction); }
    float GetStoredValue() const override { return m_Value; }
    DrivenRectTracker& GetTracker() override { return m_Tracker; }
    void UpdateCachedReferences() override;
    void UpdateVisuals() override;

private:
    float ClampValue(float input) const;
    void UpdateDrag(const managed::Ref<PointerEventData>& eventData, const managed::Ref<Camera>& camera);

    managed::Ref<Image> m_FillImage;
    managed::Ref<Transform> m_FillTransform;
    managed::Ref<RectTransform> m_FillContainerRect;
    managed::Ref<Transform> m_HandleTransform;
    managed::Ref<RectTransform> m_HandleContainerRect;
    Vector2 m_Offset;
    DrivenRectTracker m_Tracker;
};
MANAGED_ENUM_DECL(Slider::Direction)
MANAGED_ENUM_DECL(Slider::Axis)
}  // namespace ZelvoEngine::UI
