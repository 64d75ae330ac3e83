#pragma once
// MenuCamera: the selection menu's camera controller, as far as the new-content highlight needs it:
// whether the camera is free to move, and moving its focus onto an object (the camera keeps its
// depth and takes the object's x and y).
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MenuCamera : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MenuCamera, ZelvoEngine::MonoBehaviour)
public:
    bool Ready = true;
    managed::Ref<ZelvoEngine::Transform> Focus;

    bool IsReady() { return Ready; }
    void FocusOn(managed::Ref<ZelvoEngine::Transform> target);
};
}  // namespace Game
