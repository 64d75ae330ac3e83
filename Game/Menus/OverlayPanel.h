#pragma once
// OverlayPanel: stand-in for the menus' overlay panel (the panel itself comes with the menus): one
// instance at a time, shown or hidden.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class OverlayPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(OverlayPanel, ZelvoEngine::MonoBehaviour)
public:
    static managed::Ref<OverlayPanel> instance;
    static managed::Ref<OverlayPanel> GetInstance() { return instance; }

    void Awake() { instance = managed::Ref<OverlayPanel>(this); }
    void SetShown(bool value) { shown = value; }

    bool shown = true;
};
}  // namespace Game
