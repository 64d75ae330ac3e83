/*
 * Gives controls with a value along an axis their shared handling of moves, dragging and enabling.
 * OnMove and the four neighbour searches work together: a search that returns null along the axis
 * lets OnMove step the value, and other moves go on to Selectable.
 */
#include "ScriptApi/UI/SteppedSelectable.h"

#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/PointerEventData.h"

namespace ZelvoEngine::UI
{
void SteppedSelectable::OnInitializePotentialDrag(managed::Ref<PointerEventData> eventData) { eventData->useDragThreshold = false; }

bool SteppedSelectable::MayDrag(const managed::Ref<PointerEventData>& eventData)
{
    return IsActive() && IsInteractable() && eventData->button == InputButton::Left;
}

void SteppedSelectable::OnMove(managed::Ref<AxisEventData> eventData)
{
    if (IsActive() && IsInteractable())
    {
        // Steps from get_value, which may be rounded, rather than from the stored value.
        if (const std::optional<float> stepped = GetSteppedAxis().SteppedValue(*this, eventData->moveDir, get_value(), get_stepSize()))
            return Set(*stepped, true);
    }
    Selectable::OnMove(eventData);
}

managed::Ref<Selectable> SteppedSelectable::FindSelectableOnLeft()
{
    return GetSteppedAxis().KeepsMovesAlong(m_Navigation, true) ? nullptr : Selectable::FindSelectableOnLeft();
}

managed::Ref<Selectable> SteppedSelectable::FindSelectableOnRight()
{
    return GetSteppedAxis().KeepsMovesAlong(m_Navigation, true) ? nullptr : Selectable::FindSelectableOnRight();
}

managed::Ref<Selectable> SteppedSelectable::FindSelectableOnUp()
{
    return GetSteppedAxis().KeepsMovesAlong(m_Navigation, false) ? nullptr : Selectable::FindSelectableOnUp();
}

managed::Ref<Selectable> SteppedSelectable::FindSelectableOnDown()
{
    return GetSteppedAxis().KeepsMovesAlong(m_Navigation, false) ? nullptr : Selectable::FindSelectableOnDown();
}

void SteppedSelectable::OnEnable()
{
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Set may do nothing when the value is already held, so the visuals are updated separately.
    // The containers are found first because placing the rects depends on them, and no callback is
    // sent for merely enabling.
    Set(GetStoredValue(), false);
    UpdateVisuals();
}

void SteppedSelectable::OnDisable()
{
    GetTracker().Clear();
    Selectable::OnDisable();
}

void SteppedSelectable::OnRectTransformDimensionsChange()
{
    UIBehaviour::OnRectTransformDimensionsChange();
    // An inactive control can skip this, since OnEnable updates the visuals again.
    if (IsActive())
        UpdateVisuals();
}
}  // namespace ZelvoEngine::UI
