#pragma once
// ZelvoEngine.UI.ScrollRect: moves a content rectangle inside its own rectangle (the view) by
// pointer drags and scroll events, keeps it in view freely, with an elastic spring or clamped,
// carries a drag on with inertia, reports its normalized position and keeps up to two scrollbars
// in step both ways.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Events/ScriptEvent.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/UI/EventHandlers.h"
#include "ScriptApi/UI/ICanvasElement.h"
#include "ScriptApi/UI/Scrollbar.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI
{
// The position-change callbacks, with the normalized position.
class ScrollRectEvent final : public ScriptEvent<Vector2>
{
    MANAGED_CLASS(ScrollRectEvent, ScriptEvent<Vector2>)
};

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IEndDragHandler,
                   public IDragHandler,
                   public IScrollHandler,
                   public ICanvasElement
{
    MANAGED_CLASS(ScrollRect, UIBehaviour)
public:
    enum class MovementType : int32_t
    {
        Unrestricted = 0,
        Elastic = 1,
        Clamped = 2,
    };

    ScrollRect();

    managed::Ref<RectTransform> get_content() const { return m_Content; }
    void set_content(managed::Ref<RectTransform> value) { m_Content = std::move(value); }
    bool get_horizontal() const { return m_Horizontal; }
    void set_horizontal(bool value) { m_Horizontal = value; }
    bool get_vertical() const { return m_Vertical; }
    void set_vertical(bool value) { m_Vertical = value; }
    MovementType get_movementType() const { return m_MovementType; }
    void set_movementType(MovementType value) { m_MovementType = value; }
    float get_elasticity() const { return m_Elasticity; }
    void set_elasticity(float value) { m_Elasticity = value; }
    bool get_inertia() const { return m_Inertia; }
    void set_inertia(bool value) { m_Inertia = value; }
    float get_decelerationRate() const { return m_DecelerationRate; }
    void set_decelerationRate(float value) { m_DecelerationRate = value; }
    float get_scrollSensitivity() const { return m_ScrollSensitivity; }
    void set_scrollSensitivity(float value) { m_ScrollSensitivity = value; }
    managed::Ref<Scrollbar> get_horizontalScrollbar() const { return m_HorizontalScrollbar; }
    // Moves this view's listener from the old scrollbar to the new one.
    void set_horizontalScrollbar(managed::Ref<Scrollbar> value);
    managed::Ref<Scrollbar> get_verticalScrollbar() const { return m_VerticalScrollbar; }
    void set_verticalScrollbar(managed::Ref<Scrollbar> value);
    managed::Ref<ScrollRectEvent> get_onValueChanged() const { return m_OnValueChanged; }
    void set_onValueChanged(managed::Ref<ScrollRectEvent> value) { m_OnValueChanged = std::move(value); }
    Vector2 get_velocity() const { return m_Velocity; }
    void set_velocity(Vector2 value) { m_Velocity = value; }

    // 0 is the content's low end (left, bottom), 1 its high end.
    Vector2 get_normalizedPosition();
    void set_normalizedPosition(Vector2 value);
    float get_horizontalNormalizedPosition();
    void set_horizontalNormalizedPosition(float value);
    float get_verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float value);

    void StopMovement() { m_Velocity = Vector2(); }
    // The only place that moves the content; axes without motion keep their value.
    virtual void SetContentAnchoredPosition(Vector2 position);

    void OnInitializePotentialDrag(managed::Ref<PointerEventData> eventData) override;
    void OnBeginDrag(managed::Ref<PointerEventData> eventData) override;
    void OnDrag(managed::Ref<PointerEventData> eventData) override;
    void OnEndDrag(managed::Ref<PointerEventData> eventData) override;
    void OnScroll(managed::Ref<PointerEventData> eventData) override;

    // After the layout: measures, sets the scrollbars and takes the positions as reported.
    void Rebuild(CanvasUpdate executing) override;
    managed::Ref<Transform> get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    bool IsActive() override;
    void OnEnable() override;
    void OnDisable() override;
    // Springs back or glides on, measures a drag's velocity, and reports a change.
    virtual void LateUpdate();

    // How far an overshoot shows while dragged: it approaches the view size as it grows.
    static float RubberDelta(float overStretching, float viewSize);

    managed::Ref<RectTransform> m_Content;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1;
    managed::Ref<Scrollbar> m_HorizontalScrollbar;
    managed::Ref<Scrollbar> m_VerticalScrollbar;
    managed::Ref<ScrollRectEvent> m_OnValueChanged;

private:
    managed::Ref<RectTransform> get_viewRect();
    void UpdateBounds();
    Bounds GetBounds();
    Vector2 CalculateOffset(Vector2 delta);
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    void EnsureLayoutHasRebuilt();
    void SetNormalizedPosition(float value, int32_t axis);
    // The scroll bar of the axis sets that normalized position.
    managed::Ref<ScriptEvent<float>::Action> ScrollbarListener(int32_t axis);
    void Listen(const managed::Ref<Scrollbar>& scrollbar, int32_t axis, bool listen);

    Vector2 m_PointerStartLocalCursor;
    Vector2 m_ContentStartPosition;
    managed::Ref<RectTransform> m_ViewRect;
    Bounds m_ContentBounds;
    Bounds m_ViewBounds;
    Vector2 m_Velocity;
    bool m_Dragging = false;
    Vector2 m_PrevPosition;
    Bounds m_PrevContentBounds;
    Bounds m_PrevViewBounds;
    bool m_HasRebuiltLayout = false;
    managed::Ref<managed::Array<Vector3>> m_Corners;
};
MANAGED_ENUM_DECL(ScrollRect::MovementType)
}  // namespace ZelvoEngine::UI
