#pragma once
// PointerEventData: the state of one pointer (a mouse button or a finger) that travels with the
// pointer events. Setting pointerPress to another object moves the old one into lastPress.
#include <cstdint>

#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/UI/BaseEventData.h"
#include "ScriptApi/UI/RaycastResult.h"

namespace ZelvoEngine {
class Camera;
}

namespace ZelvoEngine::UI {

enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };
MANAGED_ENUM_DECL(InputButton)

class PointerEventData final : public BaseEventData {
    MANAGED_CLASS(PointerEventData, BaseEventData)
public:
    PointerEventData() = default;
    // Out of line: the event system is only declared here.
    explicit PointerEventData(managed::Ref<EventSystem> eventSystem);

    managed::Ref<GameObject> get_pointerPress() const { return m_PointerPress; }
    void set_pointerPress(managed::Ref<GameObject> value);
    managed::Ref<GameObject> get_lastPress() const { return m_LastPress; }

    bool IsPointerMoving() const { return delta.get_sqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta.get_sqrMagnitude() > 0; }
    // The event camera of the raycaster of the current hit, or of the press hit; null without one.
    managed::Ref<Camera> get_enterEventCamera() const;
    managed::Ref<Camera> get_pressEventCamera() const;

private:
    managed::Ref<GameObject> m_PointerPress;

public:
    managed::Ref<GameObject> pointerEnter;

private:
    managed::Ref<GameObject> m_LastPress;

public:
    managed::Ref<GameObject> rawPointerPress;
    managed::Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast = Cleared();
    RaycastResult pointerPressRaycast = Cleared();
    bool eligibleForClick = false;
    int32_t pointerId = -1;
    Vector2 position{};
    Vector2 delta{};
    Vector2 pressPosition{};
    Vector3 worldPosition{};  // kept for old scripts: the raycast results carry the hit point
    Vector3 worldNormal{};    // and normal
    float clickTime = 0;      // seconds of unscaled time of the last press
    int32_t clickCount = 0;
    Vector2 scrollDelta{};
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

private:
    static RaycastResult Cleared();
};

}  // namespace ZelvoEngine::UI
