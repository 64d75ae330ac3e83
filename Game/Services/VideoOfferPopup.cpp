/*
 * Runs the pop-up as a small state machine. Awake or OnShown enters available, where a network
 * check is asked for; a good answer starts WaitForAd and refreshes the video, and the reported ad
 * state leads to ready or not available. Ready binds the button, whose press checks the network
 * again before the video is shown. An ad event hides the pop-up, and OnHidden drops pending checks
 * and sets idle, which ends the wait.
 */
#include "Game/Services/VideoOfferPopup.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/CurrencyCounter.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/ServerPingMonitor.h"
#include "Game/Utility/UiBinding.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::VideoOfferPopup, Game::kGameImage, "", "VideoOfferPopup")
{
    MANAGED_FIELD(ButtonObject);
    MANAGED_FIELD(AvailableContent);
    MANAGED_FIELD(UnavailableContent);
    MANAGED_FIELD(ReadyContent);
    MANAGED_FIELD(AmountLabel);
    MANAGED_FIELD(RewardAmount);
    MANAGED_FIELD(ButtonWidget);
    MANAGED_FIELD(State);
    MANAGED_FIELD(Placement);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(GetRewardAmount);
    MANAGED_METHOD(SetState);
    MANAGED_METHOD(ShowAvailable);
    MANAGED_METHOD(ShowUnavailable);
    MANAGED_METHOD(ShowReady);
    MANAGED_METHOD(OnWatchPressed);
    MANAGED_METHOD(OnLoadConnectivity);
    MANAGED_METHOD(OnShowConnectivity);
    MANAGED_METHOD(OnAdStateChanged);
    MANAGED_METHOD(OnAdEvent);
    MANAGED_METHOD(OnShown);
    MANAGED_METHOD(OnHidden);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(WaitForAd);
}

namespace Game
{
using managed::Ref;
using managed::String;
using Connectivity = ServerPingMonitor::ReachabilityResultHandler;

float (*VideoOfferPopup::realtime)() = &ZelvoEngine::Time::get_realtimeSinceStartup;

void VideoOfferPopup::Awake()
{
    PopupPanel::Awake();
    ApplyTexts();
    Placement = AdPlacements::get_OfferPlacement();
    Ref<VideoOfferPopup> self(this);
    OnlineServices::add_AdStateChanged(OnlineServices::AdStateHandler::FromMethod(self, &VideoOfferPopup::OnAdStateChanged));
    OnlineServices::add_AdEvent(OnlineServices::AdResultHandler::FromMethod(self, &VideoOfferPopup::OnAdEvent));
    ButtonWidget = ButtonObject ? ButtonObject->GetComponent<UiWidget>() : nullptr;
    RewardAmount = GetRewardAmount();
    WriteAmount();
    // The state first: the network check may answer at once, from a recent result.
    if (RewardAmount <= 0)
    {
        State = kNotAvailable;
        ShowUnavailable();
    }
    else
    {
        State = kAvailable;
        ShowAvailable();
    }
    add_Shown(PanelShownHandler::FromMethod(self, &VideoOfferPopup::OnShown));
    add_Hidden(PanelHiddenHandler::FromMethod(self, &VideoOfferPopup::OnHidden));
}

// Takes back what Awake subscribed; the online services' events are static and would otherwise
// still call this object.
void VideoOfferPopup::OnDestroy()
{
    Ref<VideoOfferPopup> self(this);
    remove_Shown(PanelShownHandler::FromMethod(self, &VideoOfferPopup::OnShown));
    remove_Hidden(PanelHiddenHandler::FromMethod(self, &VideoOfferPopup::OnHidden));
    RemoveConnectivityCallbacks();
    OnlineServices::remove_AdStateChanged(OnlineServices::AdStateHandler::FromMethod(self, &VideoOfferPopup::OnAdStateChanged));
    OnlineServices::remove_AdEvent(OnlineServices::AdResultHandler::FromMethod(self, &VideoOfferPopup::OnAdEvent));
}

// Either check may still be pending when the pop-up hides or is destroyed; removing both keeps a
// late answer from reaching it.
void VideoOfferPopup::RemoveConnectivityCallbacks()
{
    Ref<VideoOfferPopup> self(this);
    ServerPingMonitor::RemovePending(Connectivity::FromMethod(self, &VideoOfferPopup::OnLoadConnectivity));
    ServerPingMonitor::RemovePending(Connectivity::FromMethod(self, &VideoOfferPopup::OnShowConnectivity));
}

// The remote settings' sections are the rows of the remote key/value table.
int32_t VideoOfferPopup::GetRewardAmount()
{
    Ref<KeyedValueTable> table = KeyedValueTable::get_Instance();
    Ref<KeyedValueTable::Cells> section = table ? table->GetRow(String::FromUtf8(kSettingsSection)) : nullptr;
    Ref<String> text;
    int32_t amount = 0;
    // A missing table, row or key and a text that is no number all end in -1. A parsed 0 stays 0,
    // which OnShown does not ask for again.
    if (!section || !section->TryGetValue(String::FromUtf8(kAmountKey), text) || !managed::Int32::TryParse(text, amount))
        return -1;
    return amount;
}

void VideoOfferPopup::WriteAmount()
{
    // An amount of 50 is written as +50, while -1 is written as +0.
    if (AmountLabel)
        AmountLabel->set_text(managed::Format(kAmountFormat, RewardAmount > 0 ? RewardAmount : 0));
}

void VideoOfferPopup::SetState(int32_t state, bool force)
{
    // Repeating the current state does nothing unless forced, so a second ready report does not
    // bind the button again.
    if (State == state && !force)
        return;
    switch (state)
    {
    case kAvailable: ShowAvailable(); break;
    case kNotAvailable: ShowUnavailable(); break;
    case kReady: ShowReady(); break;
    case kIdle: ClearButtonBinding(); break;
    default: break;
    }
    State = state;
}

void VideoOfferPopup::ShowOnly(const Ref<ZelvoEngine::GameObject>& shown)
{
    // Compares by identity, so if the wanted content is not set the other two are still hidden and
    // nothing is shown.
    for (const Ref<ZelvoEngine::GameObject>& content : {AvailableContent, UnavailableContent, ReadyContent})
        if (content)
            content->SetActive(content.Get() == shown.Get());
}

void VideoOfferPopup::ClearButtonBinding()
{
    if (ButtonWidget)
        if (Ref<UiBinding> binding = ButtonWidget->get_Binding())
            binding->Clear();
}

void VideoOfferPopup::ShowAvailable()
{
    ShowOnly(AvailableContent);
    // A reachability of 0 skips the server check, and Enter replaces the content shown just above.
    if (ZelvoEngine::Application::get_internetReachability() == 0)
    {
        Enter(kNotAvailable);
        return;
    }
    ServerPingMonitor::CheckOrUnreachable(Connectivity::FromMethod(Ref<VideoOfferPopup>(this), &VideoOfferPopup::OnLoadConnectivity));
}

void VideoOfferPopup::ShowUnavailable()
{
    ShowOnly(UnavailableContent);
    ClearButtonBinding();
}

void VideoOfferPopup::ShowReady()
{
    ShowOnly(ReadyContent);
    // The button calls back by name, so kWatchMessage, the method and its registration must agree.
    if (ButtonWidget)
        if (Ref<UiBinding> binding = ButtonWidget->get_Binding())
            binding->Bind(Ref<ZelvoEngine::Component>(this), String::FromUtf8(kWatchMessage));
}

void VideoOfferPopup::OnWatchPressed()
{
    ServerPingMonitor::CheckOrUnreachable(Connectivity::FromMethod(Ref<VideoOfferPopup>(this), &VideoOfferPopup::OnShowConnectivity));
}

void VideoOfferPopup::OnLoadConnectivity(bool connected)
{
    if (State == kIdle)
        return;
    if (!connected)
    {
        Enter(kNotAvailable);
        return;
    }
    // The answer can come after an ad report has already moved the state on; only available still
    // needs an ad.
    if (State != kAvailable)
        return;
    StartCoroutine(WaitForAd());
    AdPlacements::RefreshOfferVideo();
}

void VideoOfferPopup::OnShowConnectivity(bool connected)
{
    if (connected)
        AdPlacements::ShowOfferVideo();
    else
        Enter(kNotAvailable);
}

void VideoOfferPopup::OnAdStateChanged(Ref<String> placement, int32_t state)
{
    // Reports for other placements, and those that arrive after hiding, are dropped.
    if (State == kIdle || !placement || !placement->Equals(Placement.Get()))
        return;
    Enter(state == AdPlacements::kReadyState ? kReady : kNotAvailable);
}

void VideoOfferPopup::OnAdEvent(Ref<String> placement, int32_t kind, Ref<String>)
{
    // With an amount of 50, kind 1 for this placement adds 50 coins, and other kinds add none. The
    // coins are stored first, so they count even when no counter exists to show the flight.
    if (placement && placement->Equals(Placement.Get()) && kind == 1 && RewardAmount > 0)
    {
        ProgressStore::AddCoins(RewardAmount);
        if (Ref<CurrencyCounter> counter = CurrencyCounter::Instance)
            counter->SpawnCoins(get_transform(), RewardAmount, 0.0f);
    }
    if ((kind == 0 || kind == 1 || kind == 3) && State != kClosedByAd)
        State = kClosedByAd;
    Hide();
}

void VideoOfferPopup::OnShown()
{
    // A negative amount means the settings gave none yet, so each opening asks again and stops
    // here until there is one.
    if (RewardAmount < 0)
    {
        RewardAmount = GetRewardAmount();
        if (RewardAmount < 0)
            return;
    }
    // If Awake has already entered available, its check is under way, and the first opening must
    // not start a second one.
    if (State != kNotAvailable && State != kClosedByAd && State != kIdle)
        return;
    WriteAmount();
    if (State != kAvailable)
    {
        // Set before the call, as in Awake: without a network ShowAvailable enters not available
        // itself, and a later write would cover that.
        State = kAvailable;
        ShowAvailable();
    }
}

void VideoOfferPopup::OnHidden()
{
    // Done before the idle test, so pending checks are dropped even when the state is already
    // idle.
    RemoveConnectivityCallbacks();
    if (State == kIdle)
        return;
    ClearButtonBinding();
    State = kIdle;
}

managed::IEnumerator VideoOfferPopup::WaitForAd()
{
    const float start = realtime();
    // Leaving the loop because the video is ready changes nothing here; the ready content comes
    // from OnAdStateChanged.
    while (!AdPlacements::IsOfferVideoReady())
    {
        if (State == kIdle)
            co_return;
        // With a start at 100 s the wait goes on up to 110 s and ends at the first pass beyond it.
        if (realtime() - start > kWaitSeconds)
        {
            // Giving up takes the same path as a report from the ads service, so its idle and
            // placement tests apply here too.
            OnAdStateChanged(Placement, 4);
            co_return;
        }
        co_yield Ref<managed::Object>();
    }
}
}  // namespace Game
