#pragma once
// HudControls: the in-level interface's control buttons, hidden while the camera plays a sequence.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class HudControls : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(HudControls, ZelvoEngine::MonoBehaviour)
public:
    bool visible = true;

    void SetVisible(bool value) { visible = value; }
    bool get_Visible() const { return visible; }
};
}  // namespace Game
