#pragma once
// PointerInputModule: the base of the input modules that track pointers, one PointerEventData per
// mouse button or finger, created on first use and kept until the module lets go of it. It builds
// the mouse's and the touches' data each frame (with their raycasts) and holds the steps both
// modules share: enter and exit as the pointer moves, drag with its threshold, and the press and
// release of a pointer with click counting.
#include <cstdint>

#include "Platform/Managed/Collections/Dictionary.h"
#include "ScriptApi/IMGUI/Touch.h"
#include "ScriptApi/UI/BaseInputModule.h"
#include "ScriptApi/UI/MouseState.h"

namespace ZelvoEngine::UI {

class PointerInputModule : public BaseInputModule {
    MANAGED_CLASS(PointerInputModule, BaseInputModule)
public:
    using PointerDataMap = managed::Dictionary<int32_t, managed::Ref<PointerEventData>>;

    static constexpr int32_t kMouseLeftId = -1;
    static constexpr int32_t kMouseRightId = -2;
    static constexpr int32_t kMouseMiddleId = -3;

    PointerInputModule();

    // The data of the pointer in `data`; creates it when asked; whether it was created.
    bool GetPointerData(int32_t id, managed::Ref<PointerEventData>& data, bool create);
    void RemovePointerData(managed::Ref<PointerEventData> data);
    // The finger's data with its position, delta and current hit; pressed when the touch began
    // (or its data is new), released when it ended or was cancelled.
    managed::Ref<PointerEventData> GetTouchPointerEventData(Touch input, bool& pressed, bool& released);
    static void CopyFromTo(managed::Ref<PointerEventData> from, managed::Ref<PointerEventData> to);
    static FramePressState StateForMouseButton(int32_t buttonId);
    virtual managed::Ref<MouseState> GetMousePointerEventData();
    // All three buttons' data, whatever the ID.
    virtual managed::Ref<MouseState> GetMousePointerEventData(int32_t id);
    managed::Ref<PointerEventData> GetLastPointerEventData(int32_t id);
    bool IsPointerOverGameObject(int32_t pointerId) override;
    // Always without the threshold; else once the pointer is at least the threshold away.
    static bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold);
    virtual void ProcessMove(managed::Ref<PointerEventData> pointerEvent);
    virtual void ProcessDrag(managed::Ref<PointerEventData> pointerEvent);
    // Every pointer exits what it is over, all pointer data is dropped, and nothing stays selected.
    void ClearSelection();
    // Deselects when the press lands outside the selected object's select handler.
    void DeselectIfSelectionChanged(managed::Ref<GameObject> currentOverGo, managed::Ref<BaseEventData> pointerEvent);
    managed::Ref<managed::String> ToString() override;

protected:
    // The start of a press: the press position and hit, the click made possible, and the
    // selection dropped when the press lands outside it.
    void BeginPress(const managed::Ref<PointerEventData>& pointerEvent, const managed::Ref<GameObject>& currentOverGo);
    // The press half of a pointer's frame: down (bubbling), click counting, potential drag.
    void PressPointer(const managed::Ref<PointerEventData>& pointerEvent, const managed::Ref<GameObject>& currentOverGo);
    // The release half: up, then click or drop, then end of drag.
    void ReleasePointer(const managed::Ref<PointerEventData>& pointerEvent, const managed::Ref<GameObject>& currentOverGo);
    // The engine's mouse position, in pixels.
    static Vector2 MousePosition();
    // The pointer's current hit from the event system's raycast.
    void RaycastPointer(const managed::Ref<PointerEventData>& pointerEvent);

    managed::Ref<PointerDataMap> m_PointerData;

private:
    managed::Ref<MouseState> m_MouseState;
};

}  // namespace ZelvoEngine::UI
