#pragma once
// ZelvoEngine.UI.Scrollbar: a selectable whose handle stands for a value from 0 to 1 and covers a
// fraction of the track equal to its size. The handle is dragged, the track pressed to page by one
// size per repeat while held, or the value moved with navigation. A scroll view sets its size and
// value and listens to its changes.
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/ScriptEvent.h"
#include "ScriptApi/UI/SteppedSelectable.h"

namespace ZelvoEngine
{
class Coroutine;
}

namespace ZelvoEngine::UI
{
// The value-change callbacks, a class of its own so that it is stored as a field.
class ScrollEvent final : public ScriptEvent<float>
{
    MANAGED_CLASS(ScrollEvent, ScriptEvent<float>)
};

class Scrollbar : public SteppedSelectable, public IBeginDragHandler
{
    MANAGED_CLASS(Scrollbar, Selectable)
public:
    // Its own registered enums, named after the control, like the slider's.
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

    Scrollbar();

    managed::Ref<RectTransform> get_handleRect() const { return m_HandleRect; }
    void set_handleRect(managed::Ref<RectTransform> value);
    Direction get_direction() const { return m_Direction; }
    void set_direction(Direction value);
    // The value on its steps (halves to the even step) when there are 2 or more.
    float get_value() const override;
    void set_value(float value) { Set(value); }
    float get_size() const { return m_Size; }
    // Stored clamped to [0, 1].
    void set_size(float value);
    int32_t get_numberOfSteps() const { return m_NumberOfSteps; }
    void set_numberOfSteps(int32_t value);
    managed::Ref<ScrollEvent> get_onValueChanged() const { return m_OnValueChanged; }
    void set_onValueChanged(managed::Ref<ScrollEvent> value) { m_OnValueChanged = std::move(value); }
    float get_stepSize() const override;

    void Set(float input) { Set(input, true); }
    void Set(float input, bool sendCallback) override;
    // With the rect layouts included, this rect transform's layout is flipped to match.
    void SetDirection(Direction direction, bool includeRectLayouts);

    void OnPointerDown(managed::Ref<PointerEventData> eventData) override;
    void OnPointerUp(managed::Ref<PointerEventData> eventData) override;
    void OnBeginDrag(managed::Ref<PointerEventData> eventData) override;
    void OnDrag(managed::Ref<PointerEventData> eventData) override;

    // Pages towards the pointer once per frame while it is held on the track.
    managed::IEnumerator ClickRepeat(managed::Ref<PointerEventData> eventData);

    managed::Ref<RectTransform> m_HandleRect;
    Direction m_Direction = Direction::LeftToRight;
    float m_Value = 1;
    float m_Size = 0.2f;
    int32_t m_NumberOfSteps = 0;
    managed::Ref<ScrollEvent> m_OnValueChanged;

protected:
    SteppedAxis GetSteppedAxis() const override { return SteppedAxis(m_Direction); }
    float GetStoredValue() const override { return m_Value; }
    DrivenRectTracker& GetTracker() override { return m_Tracker; }
    void UpdateCachedReferences() override;
    void UpdateVisuals() override;

private:
    void UpdateDrag(const managed::Ref<PointerEventData>& eventData);
    static managed::IEnumerator RepeatClicks(managed::Ref<Scrollbar> scrollbar, managed::Ref<PointerEventData> eventData);

    managed::Ref<RectTransform> m_ContainerRect;
    Vector2 m_Offset;
    DrivenRectTracker m_Tracker;
    managed::Ref<Coroutine> m_PointerDownRepeat;
    bool isPointerDownAndNotDragging = false;
};
MANAGED_ENUM_DECL(Scrollbar::Direction)
MANAGED_ENUM_DECL(Scrollbar::Axis)
}  // namespace ZelvoEngine::UI
