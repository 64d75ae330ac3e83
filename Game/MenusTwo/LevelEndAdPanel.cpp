/*
 * Ties a panel to the ads layer through subscriptions of two lifetimes: the action event and the
 * placement listener last from OnEnable to OnDisable, the state event from Start to OnDestroy.
 * Every show and hide concerns the same extra placement and first asks ReadyAds, which gives null
 * while the layer is not ready; the step is then dropped, not queued. A later event from the layer
 * can show the placement after all. The replay button works without the ads layer.
 */
#include "Game/MenusTwo/LevelEndAdPanel.h"

#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/MenusTwo/AdsPopup.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Services/AdsService.h"
#include "Game/Services/RecordingReplayWords.h"
#include "Platform/VideoRecorder/VideoRecorder.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::LevelEndAdPanel, Game::kGameImage, "", "LevelEndAdPanel")
{
    MANAGED_FIELD(levelNameText);
    MANAGED_FIELD(popupObject);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnAdsEvent);
    MANAGED_METHOD(OnPlacementAction);
    MANAGED_METHOD(OnAdsState);
    MANAGED_METHOD(LogValueEvent);
    MANAGED_METHOD(OnReplayPressed);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// The ads service, only while the ads layer is ready.
Ref<AdsService> ReadyAds() { return InstanceAndFlagQuery::IsSet() ? managed::As<AdsService>(AdsState::get_Service()) : nullptr; }

Ref<String> LevelEndPlacement() { return AdPlacements::get_ExtraPlacement(); }
}  // namespace

void LevelEndAdPanel::OnEnable()
{
    // When the layer is not ready at this moment, neither listener is added until the panel is
    // enabled again.
    Ref<AdsService> ads = ReadyAds();
    if (!ads)
        return;
    Ref<LevelEndAdPanel> self(this);
    AdsState::AddActionListener(AdsState::ActionHandler::FromMethod(self, &LevelEndAdPanel::OnAdsEvent));
    ads->setListener(AdsService::PlacementActionHandler::FromMethod(self, &LevelEndAdPanel::OnPlacementAction));
}

void LevelEndAdPanel::OnDisable()
{
    // Also when the ads layer stopped being ready meanwhile: the static event must not keep a
    // panel that goes.
    AdsState::RemoveActionListener(AdsState::ActionHandler::FromMethod(Ref<LevelEndAdPanel>(this), &LevelEndAdPanel::OnAdsEvent));
    if (Ref<AdsService> ads = ReadyAds())
        ads->setListener(nullptr);
}

void LevelEndAdPanel::Start()
{
    // Added without asking whether the layer is ready, unlike the listeners in OnEnable, so a
    // panel that starts too early still hears of a later state change.
    AdsState::AddStateListener(AdsState::StateHandler::FromMethod(Ref<LevelEndAdPanel>(this), &LevelEndAdPanel::OnAdsState));
    // Without the child, levelNameText keeps whatever it held before, which is why it is tested
    // again below.
    if (Ref<ZelvoEngine::Transform> child = get_transform()->Find(String::FromUtf8(kNameChild)))
        levelNameText = child->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>();
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (levelNameText && context)
        levelNameText->set_text(context->GetCurrentLevelName());
    ShowPlacementIfDue();
}

void LevelEndAdPanel::OnDestroy()
{
    // Comes before the readiness test, so the static event lets go of the panel even when there is
    // nothing to hide.
    AdsState::RemoveStateListener(AdsState::StateHandler::FromMethod(Ref<LevelEndAdPanel>(this), &LevelEndAdPanel::OnAdsState));
    Ref<AdsService> ads = ReadyAds();
    if (ads && GameConfig::get_Instance() && GameConfig::get_FlagE())
        ads->hide(LevelEndPlacement());
}

void LevelEndAdPanel::ShowPlacementIfDue()
{
    Ref<AdsService> ads = ReadyAds();
    if (!ads || !GameConfig::get_FlagE())
        return;
    // The state is looked at only at the time of the call. A call during the run, say in state 5,
    // is dropped, and nothing here waits for the state to change.
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
        if (director->get_GameState() != 9 && director->get_GameState() != 10)
            return;
    ads->show(LevelEndPlacement());
}

void LevelEndAdPanel::OnAdsEvent(Ref<managed::Object>, int32_t kind)
{
    if (kind != kShowAgainKind)
        return;
    // OnPlacementAction hides the placement to open the popup, so it must not come back while the
    // popup is visible.
    if (popupObject && popupObject->get_activeInHierarchy())
        return;
    ShowPlacementIfDue();
}

bool LevelEndAdPanel::OnPlacementAction(Ref<String> placement, Ref<String> action)
{
    // The null tests come first because both strings are used right after them. Another placement
    // or another action gives false and changes nothing.
    if (!placement || !action || !placement->Equals(LevelEndPlacement().Get()) || action->ToUtf8() != kPopupAction)
        return false;
    // The placement goes before the popup comes, so the two don't overlap. The action counts as
    // handled even when there is no popup to open.
    if (Ref<AdsService> ads = ReadyAds())
        ads->hide(LevelEndPlacement());
    if (popupObject)
        if (Ref<AdsPopup> popup = popupObject->GetComponent<AdsPopup>())
            popup->Show(false, String::Empty());
    return true;
}

void LevelEndAdPanel::OnAdsState(int32_t state)
{
    if (state != kShowState)
        return;
    // The state listener outlives OnDisable, so the panel's own active flag is tested here. The
    // request goes straight to the service, without the game state test of ShowPlacementIfDue.
    if (Ref<AdsService> ads = ReadyAds(); ads && get_gameObject()->get_activeSelf())
        ads->show(LevelEndPlacement());
}

void LevelEndAdPanel::LogValueEvent(Ref<String> eventName, Ref<String> value)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    // A null value is logged as the empty string, so the parameter is always present.
    parameters->set_Item(String::FromUtf8(kReplayParameter), value ? value : String::Empty());
    AnalyticsReporter::LogEvent(eventName, parameters);
}

void LevelEndAdPanel::OnReplayPressed()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    // The event is logged before playback starts, with an empty level name when there is no level
    // context.
    LogValueEvent(String::FromUtf8(kReplayEvent), context ? context->GetCurrentLevelName() : String::Empty());
    RecordingReplayWords::Give();
    videorecorder::GetVideoRecorder().PlayLastRecording();
}
}  // namespace Game
