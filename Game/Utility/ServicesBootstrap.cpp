#include "Game/Utility/ServicesBootstrap.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Services/ClientAdsService.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/SvcGlobals.h"
#include "Game/Utility/CrossPromoPanel.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::ServicesBootstrap, Game::kGameImage, "", "ServicesBootstrap")
{
    builder.Sealed();
    MANAGED_FIELD(serviceManager);
    MANAGED_FIELD(adsService);
    MANAGED_FIELD(promoPanel);
    MANAGED_STATIC_FIELD(clientStarted);
    MANAGED_STATIC_FIELD(startedAds);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(OnGUI);
    MANAGED_METHOD(CreatePanel);
    MANAGED_METHOD(HidePanel);
    MANAGED_METHOD(ShowPanel);
    MANAGED_METHOD(OnPanelState);
    MANAGED_METHOD(ClientStarted);
}

namespace Game
{
using managed::Ref;
using managed::String;

bool ServicesBootstrap::clientStarted = false;
Ref<AdsService> ServicesBootstrap::startedAds;

bool ServicesBootstrap::ClientStarted()
{
    return clientStarted || OnlineServices::initialised;
}

void ServicesBootstrap::Start()
{
    ZelvoEngine::Application::set_targetFrameRate(60);
    if (OnlineServices::initialised)
    {
        serviceManager = OnlineServices::get_ServiceManager();
        adsService = OnlineServices::get_Ads();
        return;
    }
    if (!clientStarted)
    {
        SvcGlobals::InitDefaultPaths(String::FromUtf8(OnlineServices::kPublisher), String::FromUtf8(OnlineServices::kProduct));
        OnlineServices::serviceManager = OnlineServices::CreateServiceManager(
            OnlineServices::GetClientDefaultText(), OnlineServices::SelectConfigTextA(), GameConfig::get_StringB(),
            OnlineServices::SelectConfigTextB(), GameConfig::get_StringA());
        Ref<ClientAdsService> ads = managed::New<ClientAdsService>();
        ads->Open(OnlineServices::serviceManager->getAds());
        startedAds = ads;
        clientStarted = true;
        SvcGlobals::Resume();
    }
    serviceManager = OnlineServices::serviceManager;
    adsService = startedAds;
}

void ServicesBootstrap::Update()
{
    // The game's services tick the client themselves once they run.
    if (clientStarted && !OnlineServices::initialised)
        SvcGlobals::Tick();
}

void ServicesBootstrap::OnApplicationPause(bool paused)
{
    if (!clientStarted || OnlineServices::initialised)
        return;
    if (paused)
        SvcGlobals::Suspend();
    else
        SvcGlobals::Resume();
}

void ServicesBootstrap::OnGUI()
{
    if (!ZelvoEngine::Debug::get_isDebugBuild())
        return;
    if (ZelvoEngine::GUI::Button(ZelvoEngine::Rect(0, 0, 150, 100), String::FromUtf8(kCreateLabel)))
        CreatePanel();
    if (ZelvoEngine::GUI::Button(ZelvoEngine::Rect(0, 125, 150, 100), String::FromUtf8(kHideLabel)))
        HidePanel();
    if (ZelvoEngine::GUI::Button(ZelvoEngine::Rect(0, 250, 150, 100), String::FromUtf8(kShowLabel)))
        ShowPanel();
}

void ServicesBootstrap::CreatePanel()
{
    if (promoPanel)
        return;
    promoPanel = get_gameObject()->AddComponent<CrossPromoPanel>();
    promoPanel->set_adsService(adsService);
    promoPanel->set_debugFlag(true);
    promoPanel->AddStateListener(CrossPromoPanel::StateHandler::FromMethod(Ref<ServicesBootstrap>(this), &ServicesBootstrap::OnPanelState));
}

void ServicesBootstrap::HidePanel()
{
    if (promoPanel)
        promoPanel->set_visible(false);
}

void ServicesBootstrap::ShowPanel()
{
    if (promoPanel)
        promoPanel->set_visible(true);
}

void ServicesBootstrap::OnPanelState(int32_t) {}
}  // namespace Game
