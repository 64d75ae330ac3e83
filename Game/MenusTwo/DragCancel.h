#pragma once
// DragCancel: cancels its widget's press when the finger drags too far, measured in screen heights,
// along an axis (signed: only a drag in the axis direction counts) or in any direction.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class UiWidget;
struct InputEvent;

class DragCancel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DragCancel, ZelvoEngine::MonoBehaviour)
public:
    bool AxisOnly = true;
    ZelvoEngine::Vector3 Axis;
    float Threshold = 0.3f;
    bool ReleaseWidgetFlag = false;
    managed::Ref<UiWidget> Widget;
    ZelvoEngine::Vector3 PressPosition;

    void Start();
    void OnDestroy();
    void OnWidgetState(InputEvent event);
};
}  // namespace Game
