#pragma once
// What a slider and a scrollbar do alike as selectables: a navigation move along their axis steps
// their value (automatic navigation finds no neighbour that way), a drag starts without the drag
// threshold, they are canvas elements that rebuild nothing, and they show their value again when
// enabled or resized and stop driving their rects when disabled.
// Script code never sees this class: each control registers Selectable as its parent and these
// overrides among its own methods, so the registered classes are what they were.
#include "Platform/Managed/Ref.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/ICanvasElement.h"
#include "ScriptApi/UI/Selectable.h"
#include "ScriptApi/UI/SteppedAxis.h"

namespace ZelvoEngine::UI
{
class SteppedSelectable : public Selectable, public IDragHandler, public IInitializePotentialDragHandler, public ICanvasElement
{
public:
    virtual float get_value() const = 0;
    // What one navigation move adds or takes away.
    virtual float get_stepSize() const = 0;
    virtual void Set(float input, bool sendCallback) = 0;

    void OnInitializePotentialDrag(managed::Ref<PointerEventData> eventData) override;
    void OnMove(managed::Ref<AxisEventData> eventData) override;
    managed::Ref<Selectable> FindSelectableOnLeft() override;
    managed::Ref<Selectable> FindSelectableOnRight() override;
    managed::Ref<Selectable> FindSelectableOnUp() override;
    managed::Ref<Selectable> FindSelectableOnDown() override;

    void Rebuild(CanvasUpdate) override {}
    managed::Ref<Transform> get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

protected:
    // The axis of the control's direction.
    virtual SteppedAxis GetSteppedAxis() const = 0;
    // The value grows right to left or top to bottom.
    bool get_reverseValue() const { return GetSteppedAxis().IsReversed(); }
    // Only the left button of an active, interactable control presses or drags it.
    bool MayDrag(const managed::Ref<PointerEventData>& eventData);
    // The value as serialized, before any rounding to steps or whole numbers.
    virtual float GetStoredValue() const = 0;
    virtual DrivenRectTracker& GetTracker() = 0;
    // Finds the containers of the rects the control moves again.
    virtual void UpdateCachedReferences() = 0;
    // Moves those rects to show the value.
    virtual void UpdateVisuals() = 0;
};
}  // namespace ZelvoEngine::UI
