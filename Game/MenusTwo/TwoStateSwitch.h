#pragma once
// TwoStateSwitch: a small widget of two looks (a page dot, for one): it shows either its selected
// child or its unselected child, both found by name when it wakes.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class TwoStateSwitch : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TwoStateSwitch, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kSelectedChild = "Selected";
    static constexpr const char* kUnselectedChild = "Unselected";

    managed::Ref<ZelvoEngine::GameObject> selectedObject;
    managed::Ref<ZelvoEngine::GameObject> unselectedObject;

    void Awake();
    void SetSelected() { Show(true); }
    void SetUnselected() { Show(false); }
    bool IsSelected();

private:
    void Show(bool selected);
};
}  // namespace Game
