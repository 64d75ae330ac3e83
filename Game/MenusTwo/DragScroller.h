#pragma once
// DragScroller: the touch widget on a list's content object. The content follows the finger along
// its axis (1 horizontal, 2 vertical, else both), eases towards its target every frame and stays
// between its minimum and maximum; the list builder records a snap point per item.
#include "Game/Utility/InputReceiver.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class DragScroller : public InputReceiver
{
    MANAGED_CLASS(DragScroller, InputReceiver)
public:
    static constexpr const char* kCameraObjectName = "Interface Camera";
    static constexpr float kSmoothFactor = 3.5f;

    ZelvoEngine::Vector3 GrabOffset;
    ZelvoEngine::Vector3 Velocity;
    ZelvoEngine::Vector3 StartPos;
    ZelvoEngine::Vector3 Target;
    bool Dragging = false;
    managed::Ref<ZelvoEngine::Camera> UiCamera;
    managed::Ref<managed::List<ZelvoEngine::Vector3>> SnapPoints = managed::New<managed::List<ZelvoEngine::Vector3>>();
    int32_t Axis = 2;
    ZelvoEngine::Vector3 MinPos;
    ZelvoEngine::Vector3 MaxPos;

    void Start();
    void Update();
    void OnInputEvent(InputEvent event) override;
    void OnWidgetState(int32_t state, ZelvoEngine::Vector3 screenPosition);
    ZelvoEngine::Vector3 ScreenToLocal(ZelvoEngine::Vector3 screen);
    ZelvoEngine::Vector3 ConstrainAxis(ZelvoEngine::Vector3 v);
    ZelvoEngine::Vector3 Clamp(ZelvoEngine::Vector3 v);
    ZelvoEngine::Vector3 NearestSnapPoint(ZelvoEngine::Vector3 v);
    void AddSnapPoint(ZelvoEngine::Vector3 p) { SnapPoints->Add(p); }
    void ResetToStart();
    // The widget's parameterless reset entry.
    void OnReset() { ResetToStart(); }
};
}  // namespace Game
