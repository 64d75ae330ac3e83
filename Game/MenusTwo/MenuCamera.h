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
    // The progress key of the menu's remembered selection.
    static constexpr const char* kSelectionKey = "menu_selection";

    bool Ready = true;
    managed::Ref<ZelvoEngine::Transform> Focus;

    bool IsReady() { return Ready; }
    void FocusOn(managed::Ref<ZelvoEngine::Transform> target);
};

// Marks the object the menu camera focuses on itself rather than on its parent.
class MenuFocusTarget : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MenuFocusTarget, ZelvoEngine::MonoBehaviour)
};

// HighlightEffect: the effect under a menu button that calls attention to it; Play shows its visual
// and runs its animation when the effect is enabled.
class HighlightEffect : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(HighlightEffect, ZelvoEngine::MonoBehaviour)
public:
    bool EffectEnabled = true;
    managed::Ref<ZelvoEngine::GameObject> Visual;

    void Play();
};
}  // namespace Game
