/*
 * Control runs from Start, which obtains the service manager and the ads, through CreatePanel,
 * which opens a timed wait for content, to Update, which polls that wait. Failure reports reach
 * ShowNote from the ad state handler, the probe's answer and the polling; each is heeded only
 * while the wait is open, and ShowNote closes it, so one wait raises the note once. Two static
 * fields carry the started client from one bootstrap to the next.
 */
#include "Game/Utility/ServicesBootstrap.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Services/ClientAdsService.h"
#include "Game/Services/CloudIdentity.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/ServiceProbe.h"
#include "Game/Services/SvcGlobals.h"
#include "Game/Utility/CrossPromoPanel.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::ServicesBootstrap, Game::kGameImage, "", "ServicesBootstrap")
{
    builder.Sealed();
    MANAGED_FIELD(serviceManager);
    MANAGED_FIELD(adsService);
    MANAGED_FIELD(promoPanel);
    MANAGED_FIELD(unreachableNote);
    MANAGED_FIELD(waitLimit);
    MANAGED_FIELD(noteSeconds);
    MANAGED_NATIVE_FIELD(m_ContentWait);
    MANAGED_NATIVE_FIELD(m_NoteShown);
    MANAGED_FIELD(m_Probe);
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
    MANAGED_METHOD(OnAdState);
    MANAGED_METHOD(OnServiceAnswer);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(ClientStarted);
}

namespace Game
{
using managed::Ref;
using managed::String;

// Both statics outlive the object that sets them, and nothing here resets them.
bool ServicesBootstrap::clientStarted = false;
Ref<AdsService> ServicesBootstrap::startedAds;

bool ServicesBootstrap::ClientStarted()
{
    return clientStarted || OnlineServices::initialised;
}

void ServicesBootstrap::Start()
{
    ZelvoEngine::Application::set_targetFrameRate(60);
    // The game's own client is taken over as it is. clientStarted stays unset on this path, since
    // ticking and pausing are then not this object's work.
    if (OnlineServices::initialised)
    {
        serviceManager = OnlineServices::get_ServiceManager();
        adsService = OnlineServices::get_Ads();
        return;
    }
    // Entered by the first bootstrap alone; a later one skips to the assignments below and shares
    // the same manager and ads.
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
    WatchContent();
}

void ServicesBootstrap::WatchContent()
{
    const float frameTime = ZelvoEngine::Time::get_unscaledDeltaTime();
    // TimedOut stands first in the condition because the call itself adds the frame's time. The
    // check precedes the return below because the note is up after the content wait has ended.
    if (m_NoteShown.TimedOut(frameTime) && unreachableNote)
        unreachableNote->SetActive(false);
    if (!m_ContentWait.waiting)
        return;
    // Readiness is tested before the time limit, so content that arrives on the very frame the
    // limit would pass still counts as a success.
    if (promoPanel && promoPanel->ready)
    {
        m_ContentWait.End();
        return ListenToAdStates(false);
    }
    // A panel that is gone counts as failed, and testing for it first guards the HasFailed call.
    if (m_ContentWait.TimedOut(frameTime) || !promoPanel || promoPanel->HasFailed())
        ShowNote();
}

void ServicesBootstrap::ShowNote()
{
    // Ended before anything else, so that a second report of the same failure finds no open wait
    // and is ignored.
    m_ContentWait.End();
    ListenToAdStates(false);
    if (!unreachableNote)
        return;
    unreachableNote->SetActive(true);
    // Begin restarts the count, so a repeated call extends the note: with noteSeconds 4, a note
    // shown again after 3 seconds goes at 7.
    m_NoteShown.limit = noteSeconds;
    m_NoteShown.Begin();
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
    // Each button is 100 high and starts 125 below the one before, which leaves a gap of 25.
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
    {
        // While the wait is still open a further press changes nothing; the running wait decides
        // the outcome.
        if (!promoPanel->ready && !m_ContentWait.waiting)
            ShowNote();
        return;
    }
    // The wait and the listener are set up before the service is asked and the panel added,
    // because OnAdState and OnServiceAnswer disregard whatever arrives while no wait is open.
    m_ContentWait.limit = waitLimit;
    m_ContentWait.Begin();
    ListenToAdStates(true);
    AskTheService();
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

void ServicesBootstrap::AskTheService()
{
    if (m_Probe)
        m_Probe->Drop();
    // The identity held by the online services comes first, then the manager's; if neither exists,
    // the probe is started with null.
    Ref<Svc::ServiceIdentity> identity = OnlineServices::identity ? OnlineServices::identity->service : nullptr;
    if (!identity && serviceManager)
        identity = serviceManager->getIdentity();
    m_Probe = ServiceProbe::Start(identity, ServiceProbe::AnswerHandler::FromMethod(Ref<ServicesBootstrap>(this), &ServicesBootstrap::OnServiceAnswer));
}

// The ads' client tells of no refusal: the service's own answer does.
void ServicesBootstrap::OnServiceAnswer(bool answered)
{
    m_Probe = nullptr;
    // A positive answer leaves the wait open, since the service may answer and the panel's content
    // still not come.
    if (!answered && m_ContentWait.waiting)
        ShowNote();
}

// The client may tell at once that it got no ad for the placement.
void ServicesBootstrap::OnAdState(Ref<String> placement, int32_t state)
{
    constexpr int32_t kNoAd = 4;
    // States of other placements are passed over, and the null test must come before the
    // conversion to text.
    if (state == kNoAd && m_ContentWait.waiting && placement && placement->ToUtf8() == CrossPromoPanel::kPlacement)
        ShowNote();
}

void ServicesBootstrap::ListenToAdStates(bool listening)
{
    // A new handler is made on each call, so removal relies on it matching an earlier one for the
    // same object and method. Removing before adding keeps a single subscription however often
    // listening is turned on.
    Ref<OnlineServices::AdStateHandler> handler = OnlineServices::AdStateHandler::FromMethod(Ref<ServicesBootstrap>(this), &ServicesBootstrap::OnAdState);
    OnlineServices::remove_AdStateChanged(handler);
    if (listening)
        OnlineServices::add_AdStateChanged(handler);
}

void ServicesBootstrap::OnDestroy()
{
    // The event belongs to OnlineServices and can outlast this object, so the subscription must be
    // taken back here. The client itself is left running for the next bootstrap.
    ListenToAdStates(false);
    if (m_Probe)
        m_Probe->Drop();
    m_Probe = nullptr;
}
}  // namespace Game
