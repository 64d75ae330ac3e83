#pragma once
// ServicesBootstrap: starts the cloud-services client when its scene starts (once per run; the
// game's OnlineServices start counts), ticks it every frame and pauses it with the application.
// In development builds it draws a three-button debug panel: the first adds a cross-promotion
// panel to this object, the others hide and show it. The client's texts come from the game's
// settings, as for OnlineServices. When the panel's content does not come (it failed, the service
// has no ad for its placement or does not answer, or nothing came within waitLimit seconds), the
// note (editor-set, may be none) tells so for noteSeconds; a further CreatePanel while the panel is
// not there shows it again. The service is asked whether it answers as the panel is made, so that
// a refused connection is told at once.
#include "Bindings/generated/script/ServiceManager.h"
#include "Game/Utility/ServiceWait.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CrossPromoPanel;
class AdsService;
class ServiceProbe;

class ServicesBootstrap final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ServicesBootstrap, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kCreateLabel = "Cross promo";
    static constexpr const char* kHideLabel = "Hide";
    static constexpr const char* kShowLabel = "Show";

    // Engine messages.
    void Start();
    void Update();
    void OnApplicationPause(bool paused);
    void OnGUI();

    // The debug panel's buttons.
    void CreatePanel();
    void HidePanel();
    void ShowPanel();
    void OnPanelState(int32_t state);
    void OnAdState(managed::Ref<managed::String> placement, int32_t state);
    void OnServiceAnswer(bool answered);
    void OnDestroy();

    // Whether this run's client was started (by a bootstrap or the game's services).
    static bool ClientStarted();

    managed::Ref<Svc::ServiceManager> serviceManager;
    managed::Ref<AdsService> adsService;
    managed::Ref<CrossPromoPanel> promoPanel;
    managed::Ref<ZelvoEngine::GameObject> unreachableNote;
    float waitLimit = 10.0f;
    float noteSeconds = 4.0f;

    static bool clientStarted;
    // The ads over the client this run's first bootstrap started.
    static managed::Ref<AdsService> startedAds;

private:
    void WatchContent();
    void ShowNote();
    void ListenToAdStates(bool listening);
    void AskTheService();

    ServiceWait m_ContentWait;
    ServiceWait m_NoteShown;
    managed::Ref<ServiceProbe> m_Probe;
};
}  // namespace Game
