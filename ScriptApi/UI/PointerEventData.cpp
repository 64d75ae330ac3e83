/*
 * Registers the state of a pointer with the managed runtime and implements the members that need
 * the full camera, raycaster or event system types. The press history is a pair of references that
 * set_pointerPress moves along together. Event cameras are not stored: each call asks the
 * raycaster named in the matching raycast result.
 */
#include "ScriptApi/UI/PointerEventData.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/UI/BaseRaycaster.h"
#include "ScriptApi/UI/EventSystem.h"

namespace ZelvoEngine::UI {
MANAGED_ENUM(InputButton, kEngineImage, "ZelvoEngine.UI", "InputButton")
MANAGED_ENUM_NAMES(InputButton, {"Left", InputButton::Left}, {"Right", InputButton::Right}, {"Middle", InputButton::Middle})
}  // namespace ZelvoEngine::UI

MANAGED_REGISTER(ZelvoEngine::UI::PointerEventData, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "PointerEventData")
{
    builder.Sealed();
    MANAGED_FIELD(m_PointerPress).Private().NotSerialized();
    MANAGED_FIELD(pointerEnter).NotSerialized();
    MANAGED_FIELD(m_LastPress).Private().NotSerialized();
    MANAGED_FIELD(rawPointerPress).NotSerialized();
    MANAGED_FIELD(pointerDrag).NotSerialized();
    MANAGED_FIELD(pointerCurrentRaycast).NotSerialized();
    MANAGED_FIELD(pointerPressRaycast).NotSerialized();
    MANAGED_FIELD(eligibleForClick).NotSerialized();
    MANAGED_FIELD(pointerId).NotSerialized();
    MANAGED_FIELD(position).NotSerialized();
    MANAGED_FIELD(delta).NotSerialized();
    MANAGED_FIELD(pressPosition).NotSerialized();
    MANAGED_FIELD(worldPosition).NotSerialized();
    MANAGED_FIELD(worldNormal).NotSerialized();
    MANAGED_FIELD(clickTime).NotSerialized();
    MANAGED_FIELD(clickCount).NotSerialized();
    MANAGED_FIELD(scrollDelta).NotSerialized();
    MANAGED_FIELD(useDragThreshold).NotSerialized();
    MANAGED_FIELD(dragging).NotSerialized();
    MANAGED_FIELD(button).NotSerialized();
    MANAGED_METHOD(get_pointerPress);
    MANAGED_METHOD(set_pointerPress);
    MANAGED_METHOD(get_lastPress);
    MANAGED_METHOD(IsPointerMoving);
    MANAGED_METHOD(IsScrolling);
    MANAGED_METHOD(get_enterEventCamera);
    MANAGED_METHOD(get_pressEventCamera);
}

namespace ZelvoEngine::UI {

PointerEventData::PointerEventData(managed::Ref<EventSystem> eventSystem) : BaseEventData(std::move(eventSystem)) {}

void PointerEventData::set_pointerPress(managed::Ref<GameObject> value)
{
    // Setting the same object again must not shift the history, or a repeated press on A would
    // make A its own last press. Null counts as a change: after A, null and B, the last press is
    // null, not A.
    if (m_PointerPress == value) return;
    // The old object has to move out before the next line stores the new one over it.
    m_LastPress = std::move(m_PointerPress);
    m_PointerPress = std::move(value);
}

namespace
{
managed::Ref<Camera> EventCameraOf(const RaycastResult& hit)
{
    // Covers a result that names no raycaster as well as one whose raycaster has since been
    // destroyed.
    if (!hit.module.IsAlive())
        return nullptr;
    // The choice of camera is left to the raycaster; a PhysicsRaycaster without a camera of its
    // own answers with the main camera.
    return hit.module->get_eventCamera();
}
}  // namespace

// Follows the current hit, so the answer can change as that result is replaced, while the press
// camera stays tied to the press result.
managed::Ref<Camera> PointerEventData::get_enterEventCamera() const { return EventCameraOf(pointerCurrentRaycast); }
managed::Ref<Camera> PointerEventData::get_pressEventCamera() const { return EventCameraOf(pointerPressRaycast); }

// Gives both raycast fields their starting value. It is static because the member initialisers
// call it while the object is still being constructed.
RaycastResult PointerEventData::Cleared()
{
    RaycastResult result;
    result.Clear();
    return result;
}

}  // namespace ZelvoEngine::UI
