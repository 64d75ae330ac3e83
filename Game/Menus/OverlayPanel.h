#pragma once
// OverlayPanel: stand-in for the menus' overlay panel (the panel itself comes with the menus): one
// instance at a time, shown or hidden. Its cloud-driven content is only asked for here; the panel
// is busy (active) while a test says so.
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
    void PrepareWhenServicesReady() { prepareRequested = true; }
    bool get_IsActive() const { return active; }

    bool shown = true;
    bool prepareRequested = false;
    bool active = false;
};
}  // namespace Game
