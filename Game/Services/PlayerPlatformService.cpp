/*
 * Takes the player from a scene event to a running report loop. OnGameEvent starts LoginRoutine
 * once, which signs in and then starts ReportRoutine. A successful sign-in queues the stored
 * progress again through ResendProgress, while ReportProgress appends new progress to the same
 * queue. SendNextReport and OnProgressReported share PendingReports, ReportInFlight and
 * InFlightId: the report being sent stays at index 0 until its answer removes it. Achievements
 * load in two steps, progress first and descriptions second, both into one table keyed by
 * identifier.
 */
#include "Game/Services/PlayerPlatformService.h"

#include <algorithm>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Menus/AchievementPopup.h"
#include "Game/Services/PresentedServiceScreen.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"
#include "ScriptApi/Platform/ScoreBoard.h"
#include "ScriptApi/Platform/SocialFacade.h"

MANAGED_REGISTER(Game::PendingReport, Game::kGameImage, "", "PendingReport")
{
    MANAGED_FIELD(Id);
    MANAGED_FIELD(Percent);
}

MANAGED_REGISTER(Game::AchievementInfo, Game::kGameImage, "", "AchievementInfo")
{
    MANAGED_FIELD(Title);
    MANAGED_FIELD(Description);
    MANAGED_FIELD(Percent);
    MANAGED_FIELD(Completed);
    MANAGED_FIELD(Hidden);
}

MANAGED_REGISTER(Game::BoardScore, Game::kGameImage, "", "BoardScore")
{
    MANAGED_FIELD(Title);
    MANAGED_FIELD(Rank);
    MANAGED_FIELD(Value);
}

MANAGED_REGISTER(Game::PlayerPlatformService, Game::kGameImage, "", "PlayerPlatformService")
{
    builder.Implements<Game::IPlatformService>();
    MANAGED_FIELD(Popup);
    MANAGED_FIELD(Achievements).Private();
    MANAGED_FIELD(BoardScores).Private();
    MANAGED_FIELD(PendingReports).Private();
    MANAGED_FIELD(ReportInFlight).Private();
    MANAGED_FIELD(LoginStarted).Private();
    MANAGED_FIELD(InFlightId).Private();
    MANAGED_FIELD(LeaderboardIds);
    MANAGED_STATIC_FIELD(LoginFinished);
    MANAGED_METHOD(add_LoginFinished);
    MANAGED_METHOD(remove_LoginFinished);
    MANAGED_METHOD(get_Achievements);
    MANAGED_METHOD(IsLoggedIn);
    MANAGED_METHOD(Login);
    MANAGED_METHOD(ShowAchievements);
    MANAGED_METHOD(ShowLeaderboards);
    MANAGED_METHOD(LoadAchievements);
    MANAGED_METHOD(LoadLeaderboards);
    MANAGED_METHOD(ShowLeaderboard);
    MANAGED_METHOD(ReportProgress);
    MANAGED_METHOD(ReportScore);
    MANAGED_METHOD(ResendProgress);
    MANAGED_METHOD(ResetAchievements);
    MANAGED_METHOD(CloseOverlay);
    MANAGED_METHOD(IsOverlayOpen);
    MANAGED_METHOD(OnAuthenticated);
    MANAGED_METHOD(OnAchievementsLoaded);
    MANAGED_METHOD(OnDescriptionsLoaded);
    MANAGED_METHOD(OnBoardLoaded);
    MANAGED_METHOD(OnProgressReported);
    MANAGED_METHOD(OnGameEvent);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
}

namespace Game
{
using managed::Ref;
using managed::String;
namespace social = ZelvoEngine::SocialPlatforms;

Ref<PlayerPlatformService::LoginHandler> PlayerPlatformService::LoginFinished;

// The tables and lists must exist before any other method runs, as those methods use them without
// a null test. LeaderboardIds starts empty, so LoadLeaderboards requests nothing until ids are
// filled in.
void PlayerPlatformService::Construct()
{
    MonoBehaviour::Construct();
    Achievements = managed::New<AchievementTable>();
    BoardScores = managed::New<BoardTable>();
    PendingReports = managed::New<managed::List<PendingReport>>();
    LeaderboardIds = managed::New<managed::List<Ref<String>>>();
}

bool PlayerPlatformService::IsLoggedIn()
{
    Ref<social::ILocalPlayer> player = social::SocialFacade::get_localPlayer();
    return player && player->get_isAuthenticated();
}

// True means the caller must do nothing: nobody is signed in, or the game runs in the editor.
// Login does not ask this, since it has to work while signed out.
bool PlayerPlatformService::Guarded() { return !IsLoggedIn() || ZelvoEngine::Application::get_isEditor(); }

void PlayerPlatformService::Login()
{
    Ref<social::ILocalPlayer> player = social::SocialFacade::get_localPlayer();
    if (!player)
        return;
    // The callback captures a counted reference, so the service is still there when the answer
    // comes later. Without a local player the method has already returned, and LoginFinished is
    // not raised.
    Ref<PlayerPlatformService> self(this);
    player->Authenticate(social::CompletionCallback::FromCallable(this, [self](bool success) { self->OnAuthenticated(success); }));
}

void PlayerPlatformService::ShowAchievements()
{
    if (!Guarded())
        social::SocialFacade::ShowAchievementsUI();
}

void PlayerPlatformService::ShowLeaderboards()
{
    if (!Guarded())
        social::SocialFacade::ShowLeaderboardUI();
}

void PlayerPlatformService::CloseOverlay() { PresentedServiceScreen::PressDone(); }

bool PlayerPlatformService::IsOverlayOpen() { return PresentedServiceScreen::Shown() != PresentedServiceScreen::kNone; }

void PlayerPlatformService::LoadAchievements()
{
    if (Guarded())
        return;
    Ref<PlayerPlatformService> self(this);
    social::SocialFacade::LoadAchievements(social::AchievementProgressCallback::FromCallable(
        this, [self](Ref<social::RecordArray<social::IAchievementProgress>> loaded) { self->OnAchievementsLoaded(loaded); }));
}

void PlayerPlatformService::LoadLeaderboards()
{
    if (Guarded())
        return;
    Ref<PlayerPlatformService> self(this);
    // The local reference keeps this list alive for the loop even if the field is given another
    // one.
    Ref<managed::List<Ref<String>>> ids = LeaderboardIds;
    for (const Ref<String>& id : *ids)
    {
        Ref<social::IScoreBoard> board = social::SocialFacade::CreateScoreBoard();
        if (!board)
            continue;
        board->set_category(id);
        // The callback brings only a success flag, so the board is captured too and its scores are
        // read from it. The flag is ignored: OnBoardLoaded judges by what the board holds.
        board->LoadScores(social::CompletionCallback::FromCallable(this, [self, board](bool) { self->OnBoardLoaded(board); }));
    }
}

// Merges the progress into the store, then queues it; nothing is sent here. With 60 stored and 40
// reported, the store keeps 60 while the queue entry carries 40, as given. Announced is carried
// over unchanged, so repeating a finished achievement does not bring its pop-up back. Without a
// sign-in, an id or a store, neither the store nor the queue changes.
void PlayerPlatformService::ReportProgress(Ref<String> achievementId, double percent)
{
    Ref<SecondaryXmlStore> store = SecondaryXmlStore::get_Instance();
    if (Guarded() || !achievementId || !store)
        return;
    AchievementProgress previous = store->DictionaryLookupOrDefault(achievementId);
    // Once complete it stays complete: a later, lower report only moves nothing.
    store->SetEntry(achievementId, AchievementProgress(std::max(previous.Percent, percent),
                                                       previous.Completed || percent >= 100, previous.Announced));
    PendingReports->Add(PendingReport(achievementId, percent));
}

// While guarded, this returns without invoking the callback, so a caller must not wait for it.
void PlayerPlatformService::ReportScore(Ref<String> boardId, int64_t score, Ref<ScoreReported> callback)
{
    if (Guarded())
        return;
    social::SocialFacade::ReportScore(score, std::move(boardId), std::move(callback));
}

// Queues every stored achievement with progress above zero again. This covers reports that failed
// or were still queued when an earlier session ended, because ReportProgress stores progress
// before queueing it.
void PlayerPlatformService::ResendProgress()
{
    Ref<SecondaryXmlStore> store = SecondaryXmlStore::get_Instance();
    if (!store)
        return;
    // ReportProgress writes to the store during this loop, so the loop runs over a snapshot
    // instead of the store's own entries.
    Ref<SecondaryXmlStore::Snapshot> snapshot = store->GetProgressSnapshot();
    for (const auto& [id, percent] : *snapshot)
        if (percent > 0)
            ReportProgress(id, percent);
}

// Asks the platform to clear its records and ignores the answer. The achievement store, the queue
// and the loaded table are not touched here.
void PlayerPlatformService::ResetAchievements()
{
    if (Guarded())
        return;
    social::GameCenter::GameCenterPlatform::ResetAllAchievements(social::CompletionCallback::FromCallable(this, [](bool) {}));
}

void PlayerPlatformService::OnAuthenticated(bool success)
{
    // The stored progress is queued before the listeners run, so reports they add come after it.
    // Listeners hear of a failed sign-in too, with false.
    if (success)
        ResendProgress();
    if (Ref<LoginHandler> handlers = LoginFinished)
        handlers->Invoke(success);
}

// Fills the table with progress, then asks for the descriptions. The order matters:
// OnDescriptionsLoaded completes only entries that already exist. The descriptions are requested
// even when no progress arrived, since entries of an earlier load may be there.
void PlayerPlatformService::OnAchievementsLoaded(Ref<social::RecordArray<social::IAchievementProgress>> loaded)
{
    if (loaded)
        for (const Ref<social::IAchievementProgress>& achievement : *loaded)
        {
            if (!achievement || !achievement->get_identifier())
                continue;
            // A fresh value replaces any older entry, so title and description are unset until the
            // descriptions arrive.
            AchievementInfo info;
            info.Percent = achievement->get_percentComplete();
            info.Completed = achievement->get_isCompleted();
            info.Hidden = achievement->get_isHidden();
            Achievements->set_Item(achievement->get_identifier(), info);
        }
    Ref<PlayerPlatformService> self(this);
    social::SocialFacade::LoadAchievementDescriptions(social::AchievementInfoCallback::FromCallable(
        this, [self](Ref<social::RecordArray<social::IAchievementInfo>> descriptions) { self->OnDescriptionsLoaded(descriptions); }));
}

void PlayerPlatformService::OnDescriptionsLoaded(Ref<social::RecordArray<social::IAchievementInfo>> descriptions)
{
    if (!descriptions)
        return;
    for (const Ref<social::IAchievementInfo>& description : *descriptions)
    {
        AchievementInfo info;
        // A description of an achievement the player has no progress on is skipped.
        if (!description || !description->get_identifier() || !Achievements->TryGetValue(description->get_identifier(), info))
            continue;
        info.Title = description->get_title();
        info.Description = description->get_achievedDescription();
        // info is a local value, so the texts reach the table only by writing it back; percent and
        // flags keep what TryGetValue read.
        Achievements->set_Item(description->get_identifier(), info);
    }
}

void PlayerPlatformService::OnBoardLoaded(Ref<social::IScoreBoard> board)
{
    // The cast gives null for a null board or another implementation, and a board without a
    // category has no key to be stored under; both are dropped.
    Ref<social::ScoreBoard> loaded = managed::As<social::ScoreBoard>(board);
    if (!loaded || !loaded->get_category())
        return;
    BoardScore score;
    score.Title = loaded->get_title();
    // An unplayed board has no score of the local player: it counts as none.
    if (Ref<social::IScoreEntry> own = loaded->get_localPlayerScore())
    {
        score.Rank = own->get_rank();
        // A formatted value that does not parse as an integer counts as 0, while the rank is kept.
        if (!managed::Int64::TryParse(own->get_formattedValue(), score.Value))
            score.Value = 0;
    }
    BoardScores->set_Item(loaded->get_category(), score);
}

// Starts at most one report and leaves it in the queue until it is answered. New reports are added
// at the end, so index 0 remains the one in flight.
void PlayerPlatformService::SendNextReport()
{
    if (PendingReports->get_Count() == 0 || ReportInFlight || (InFlightId && InFlightId->get_Length() > 0))
        return;
    PendingReport first = PendingReports->get_Item(0);
    // Both marks are set before the platform is called, so an answer that arrives during the call
    // already finds its id in OnProgressReported.
    InFlightId = first.Id;
    ReportInFlight = true;
    Ref<PlayerPlatformService> self(this);
    social::SocialFacade::ReportProgress(first.Id, first.Percent,
                                         social::CompletionCallback::FromCallable(this, [self](bool success) { self->OnProgressReported(success); }));
}

// Ends the report in flight. The answer carries no id, so the queue's first entry is compared with
// InFlightId, by text rather than by reference, before anything is changed.
void PlayerPlatformService::OnProgressReported(bool success)
{
    if (PendingReports->get_Count() == 0 || !InFlightId)
        return;
    PendingReport first = PendingReports->get_Item(0);
    if (!first.Id || first.Id->View() != InFlightId->View())
        return;
    Ref<SecondaryXmlStore> store = SecondaryXmlStore::get_Instance();
    if (success && store)
    {
        AchievementProgress previous = store->DictionaryLookupOrDefault(first.Id);
        // Only the first confirmed report of 100 percent shows the pop-up. If 100 is queued twice
        // for one id, the first answer sets Announced and the second finds it set and shows
        // nothing.
        if (first.Percent >= 100 && !previous.Announced)
        {
            if (Popup)
                Popup->Show(first.Id);
            store->SetEntry(first.Id, AchievementProgress(previous.Percent, previous.Completed, true));
        }
    }
    // Clearing both marks lets the next pass send again. A failed report leaves the queue as well;
    // its progress remains in the store, and ResendProgress queues it after the next successful
    // sign-in.
    InFlightId = nullptr;
    ReportInFlight = false;
    PendingReports->RemoveAt(0);
}

void PlayerPlatformService::OnGameEvent(SceneKindEvent event)
{
    // LoginStarted is never cleared here, so later scenes of kind 1 start neither a second sign-in
    // nor a second report loop.
    if (LoginStarted || event.kind != kLoginSceneKind)
        return;
    LoginStarted = true;
    StartCoroutine(LoginRoutine(Ref<PlayerPlatformService>(this)));
}

// The service is passed as a counted reference, which the coroutine holds across its waits. With
// the flag off, sign-in starts without a delay; with it on, it waits 2 s and then for as long as
// the game is paused.
managed::IEnumerator PlayerPlatformService::LoginRoutine(Ref<PlayerPlatformService> service)
{
    if (GameConfig::get_FlagE())
    {
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(kLoginDelay);
        while (TimeScaleControl::IsPaused())
            co_yield Ref<managed::Object>();
    }
    service->Login();
    // The loop starts without waiting for the sign-in's answer. Until the player is signed in,
    // ReportProgress queues nothing, so its passes find an empty queue.
    service->StartCoroutine(ReportRoutine(service));
}

// Sends first and waits afterwards, so the first pass has no delay. Each pass sends one report at
// most: ten queued reports need at least nine waits, 27 s. A slow answer makes passes go by
// without sending.
managed::IEnumerator PlayerPlatformService::ReportRoutine(Ref<PlayerPlatformService> service)
{
    for (;;)
    {
        service->SendNextReport();
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(static_cast<float>(kReportInterval));
    }
}

// Registered in Awake rather than Start, so the reporter has its service as early as this object
// can give it.
void PlayerPlatformService::Awake() { AchievementReporter::SetService(Ref<managed::Object>(this)); }

void PlayerPlatformService::Start()
{
    if (!Popup)
        return;
    // Popup first refers to the configured object and from here on to a copy of it. If the copy or
    // its component is missing, Popup becomes null, which OnProgressReported allows for.
    Ref<ZelvoEngine::GameObject> copy =
        managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(Popup->get_gameObject().Get()));
    Popup = copy ? copy->GetComponent<AchievementPopup>() : nullptr;
}

void PlayerPlatformService::OnEnable()
{
    TypedEventHub<SceneKindEvent>::AddListener(
        TypedEventHub<SceneKindEvent>::Handler::FromMethod(Ref<PlayerPlatformService>(this), &PlayerPlatformService::OnGameEvent));
}

void PlayerPlatformService::OnDisable()
{
    // This handler is a new object, so removal depends on its having the same target and method as
    // the one added in OnEnable. Change both places together.
    TypedEventHub<SceneKindEvent>::RemoveListener(
        TypedEventHub<SceneKindEvent>::Handler::FromMethod(Ref<PlayerPlatformService>(this), &PlayerPlatformService::OnGameEvent));
}
}  // namespace Game
