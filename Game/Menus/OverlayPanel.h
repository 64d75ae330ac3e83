#pragma once
// OverlayPanel: the persistent, single holder of the promotional overlay panel. Once the ads service
// is ready it adds the panel to its own object, hands it the service and shows or hides it on
// request; scene loads show it only in the menu scene. Dialogs reach it through its instance; a
// second holder (another scene's copy) destroys itself. Listeners hear once whether the panel is
// available, when it is made.
#include "Game/Utility/PromoOverlayView.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class OverlayPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(OverlayPanel, ZelvoEngine::MonoBehaviour)
public:
    using AvailabilityHandler = managed::Delegate<void(bool)>;
    // The scene in which the panel shows.
    static constexpr const char* kMenuScene = "MainMenu";
    static constexpr int32_t kPanelShownState = 4;
    static constexpr int32_t kPanelClosedState = 6;

    static managed::Ref<OverlayPanel> instance;
    static managed::Ref<AvailabilityHandler> availabilityChanged;

    managed::Ref<PromoOverlayView> panel;
    bool isDuplicate = false;
    bool isWaiting = false;

    static managed::Ref<OverlayPanel> GetInstance() { return instance; }
    static void AddAvailabilityListener(managed::Ref<AvailabilityHandler> handler);
    static void RemoveAvailabilityListener(managed::Ref<AvailabilityHandler> handler);

    void SetShown(bool shown);
    bool IsShown();
    bool IsAvailable();
    bool get_IsWaiting() const { return isWaiting; }
    // Once, from the start-up sequence: the panel now when ads are ready, else on their ready event.
    void Initialize();
    void CreatePanel(bool ready);
    void OnPanelStateChanged(int32_t state);

    void Awake();
    void OnLevelWasLoaded(int32_t level);
    void OnDestroy();
};
}  // namespace Game
