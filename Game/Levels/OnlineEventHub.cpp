/*
 * Connects the game to an online service: it signs in, loads achievements and leaderboards,
 * submits progress and times, and opens the panels that show them. Requests are answered through
 * callbacks, which store the result in the hub and then raise static events for listeners such as
 * panels. Start creates the service and has to run before the loading methods, which use it
 * unchecked. Stale flags on the lists and needsReload on an entry decide whether a later request
 * shows kept data or asks the service again. Failures become notices, which wait in a queue until
 * the scene can show them.
 */
#include "Game/Levels/OnlineEventHub.h"

#include <cmath>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/AchievementPopup.h"
#include "Game/Menus/BusyIndicator.h"
#include "Game/Menus/LeaderboardPanel.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Game/Services/OnlineContentConfig.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/SvcGlobals.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/Transform.h"

namespace
{
using SubmitWithCallback = void (Game::OnlineEventHub::*)(managed::Ref<managed::String>, int64_t,
                                                          managed::Ref<Game::OnlineEventHub::Completion>);
}

MANAGED_REGISTER(Game::LeaderboardEntry, Game::kGameImage, "", "LeaderboardEntry")
{
    builder.Sealed();
    MANAGED_FIELD(name);
    MANAGED_FIELD(info);
    MANAGED_FIELD(scores);
    MANAGED_FIELD(needsReload);
}

MANAGED_REGISTER(Game::OnlineEventHub, Game::kGameImage, "", "OnlineEventHub")
{
    builder.Implements<Game::IPlatformService>();
    MANAGED_FIELD(achievementsPanelPrefab);
    MANAGED_FIELD(leaderboardPanelPrefab);
    MANAGED_FIELD(noticePrefab);
    MANAGED_FIELD(leaderboardPanel);
    MANAGED_FIELD(achievementsPanel);
    MANAGED_FIELD(noticePopup);
    MANAGED_FIELD(service);
    MANAGED_FIELD(achievements);
    MANAGED_FIELD(leaderboards);
    MANAGED_FIELD(spawnPosition);
    MANAGED_FIELD(achievementsStale);
    MANAGED_FIELD(leaderboardsStale);
    MANAGED_FIELD(achievementsLoading);
    MANAGED_FIELD(leaderboardsLoading);
    MANAGED_FIELD(scoresLoading);
    MANAGED_FIELD(signingIn);
    MANAGED_FIELD(noticeQueue);
    MANAGED_STATIC_FIELD(AchievementsLoaded);
    MANAGED_STATIC_FIELD(LeaderboardsLoaded);
    MANAGED_STATIC_FIELD(ScoresLoaded);
    MANAGED_STATIC_FIELD(ScoresFailed);
    MANAGED_STATIC_FIELD(LeaderboardsFailed);
    MANAGED_STATIC_FIELD(NoticeShown);
    MANAGED_STATIC_FIELD(SignInChanged);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(IsLoggedIn).Virtual();
    MANAGED_METHOD(Login).Virtual();
    MANAGED_METHOD(SignIn);
    MANAGED_METHOD(CanShowAchievements);
    MANAGED_METHOD(ShowAchievements).Virtual();
    MANAGED_METHOD(ShowLeaderboards).Virtual();
    MANAGED_METHOD(LoadAchievements).Virtual();
    MANAGED_METHOD(LoadLeaderboards).Virtual();
    MANAGED_METHOD(ShowLeaderboard).Virtual();
    MANAGED_METHOD(ReportAchievementProgress).Virtual();
    MANAGED_METHOD(SubmitScore).Virtual();
    MANAGED_METHOD(ReportScore).Virtual();
    MANAGED_METHOD(ResendProgress).Virtual();
    MANAGED_METHOD(ResetAchievements).Virtual();
    MANAGED_METHOD(CloseOverlay).Virtual();
    MANAGED_METHOD(IsOverlayOpen).Virtual();
    MANAGED_METHOD(IsAnyPanelOpen).Virtual();
    MANAGED_METHOD(ResendStoredProgress);
    MANAGED_METHOD(SubmitEpisodeTimes);
    MANAGED_METHOD(ShowNotice);
    MANAGED_METHOD(SendStatus);
    MANAGED_METHOD(ShowBusy);
    MANAGED_METHOD(HideBusy);
    MANAGED_METHOD(OnClosing).Virtual();
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using Achievements = PlaceholderServiceClient::Achievements;
using Scores = PlaceholderServiceClient::Scores;

Ref<OnlineEventHub::AchievementsHandler> OnlineEventHub::AchievementsLoaded;
Ref<OnlineEventHub::LeaderboardsHandler> OnlineEventHub::LeaderboardsLoaded;
Ref<OnlineEventHub::ScoresHandler> OnlineEventHub::ScoresLoaded;
Ref<OnlineEventHub::FailureHandler> OnlineEventHub::ScoresFailed;
Ref<OnlineEventHub::FailureHandler> OnlineEventHub::LeaderboardsFailed;
Ref<OnlineEventHub::NoticeHandler> OnlineEventHub::NoticeShown;
Ref<OnlineEventHub::SignInHandler> OnlineEventHub::SignInChanged;

namespace
{
int32_t ContextSceneKind()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    // Without a level context the kind is 0, which makes Update hold the queued notices back.
    return context ? context->get_SceneKind() : 0;
}

bool ActiveInHierarchy(const Ref<GameObject>& object) { return object && object->get_activeInHierarchy(); }

template <class Item>
Ref<managed::List<Ref<Item>>> ItemsOf(const Ref<ServiceResult>& result)
{
    // Null tells the callers that the request failed; a list without entries comes back as an
    // empty list and counts as success.
    if (!result || !result->list)
        return nullptr;
    Ref<managed::List<Ref<Item>>> items = managed::New<managed::List<Ref<Item>>>();
    for (const Ref<managed::Object>& entry : *result->list)
        if (Ref<Item> item = managed::As<Item>(entry))
            items->Add(item);
    return items;
}

// A run pointed at a cloud server (the player's test switch) wakes the cloud client; a game
// without one stays offline.
void WakeCloudClientWhenNamed()
{
    if (OnlineServices::IsReady() || !SvcGlobals::HasProgramServerAddress())
        return;
    GameObject::Create(String::FromUtf8("OnlineServices"))->AddComponent<OnlineServices>();
}

// With the cloud client running, the service signs in through its identity, keeps the boards that
// the content configuration maps on its leaderboard and holds the achievements it maps; without it
// there is no service to sign in to.
Ref<PlaceholderServiceClient> NewServiceClient()
{
    WakeCloudClientWhenNamed();
    Ref<PlaceholderServiceClient> client = managed::New<PlaceholderServiceClient>();
    Ref<Svc::ServiceManager> manager = OnlineServices::get_ServiceManager();
    // Readiness is checked straight after the wake-up: a cloud client that is not ready by now
    // counts as absent for the service built here.
    if (!OnlineServices::IsReady() || !manager || !OnlineServices::get_Identity())
    {
        // Start reads this flag to decide whether the hub may replace a reporter service that is
        // already in place.
        client->signInAvailable = false;
        return client;
    }
    client->LinkCloud(OnlineServices::get_Identity(), manager->getLeaderboard());
    Ref<OnlineContentConfig> config = OnlineContentConfig::get_Instance();
    // The configuration, its table and each list may be missing; the service then simply starts
    // without those boards or achievements.
    if (config && config->table && config->table->leaderboards)
        for (const Ref<LeaderboardMapping>& mapping : *config->table->leaderboards)
            if (mapping)
            {
                Ref<ServiceBoard> board = managed::New<ServiceBoard>();
                // Scores and achievements are matched by service id later on, so the id is carried
                // over along with the display name.
                board->id = mapping->serviceId;
                board->name = mapping->name;
                client->boards->Add(board);
            }
    if (config && config->table && config->table->achievements)
        for (const Ref<AchievementMapping>& mapping : *config->table->achievements)
            if (mapping)
            {
                Ref<ServiceAchievement> achievement = managed::New<ServiceAchievement>();
                achievement->id = mapping->serviceId;
                achievement->title = mapping->key;
                client->achievements->Add(achievement);
            }
    return client;
}

// The run's banner announces a completion the service confirmed, as the platform service's reports
// do; false when there is no banner to show it.
bool ShowBanner(const Ref<String>& id)
{
    Ref<AchievementPopup> banner = ZelvoEngine::Object::FindObjectOfType<AchievementPopup>();
    // The caller records the false result, so a completion nobody saw is not stored as announced.
    if (!banner)
        return false;
    banner->Show(id);
    return true;
}

Ref<OnlineEventHub::AchievementsHandler> ResendHandlerOf(OnlineEventHub* hub)
{
    // Delegates compare by target and method, so the new one built in OnDestroy matches the one
    // added in Start and removes it.
    return OnlineEventHub::AchievementsHandler::FromMethod(Ref<OnlineEventHub>(hub), &OnlineEventHub::ResendStoredProgress);
}
}  // namespace

int32_t (*OnlineEventHub::sceneKind)() = &ContextSceneKind;

void OnlineEventHub::Construct()
{
    MonoBehaviour::Construct();
    // Created here rather than in Start, so a notice can be queued as soon as the object exists.
    noticeQueue = managed::New<managed::Queue<Ref<ServiceNotice>>>();
}

void OnlineEventHub::Start()
{
    // A service set beforehand is kept, and no cloud client is woken for it.
    if (!service)
        service = NewServiceClient();
    // An offline hub has nowhere to send reports: a platform service already in place keeps them.
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    if (service->signInAvailable || !reporter || !reporter->Service)
        AchievementReporter::SetService(Ref<managed::Object>(this));
    // Subscribed before signing in, because a successful sign-in loads the achievements and their
    // arrival is what triggers the resending.
    AchievementsLoaded = AchievementsHandler::Combine(AchievementsLoaded, ResendHandlerOf(this));
    SignIn(false);
}

void OnlineEventHub::OnDestroy()
{
    OnClosing();
    // The event is static and outlives the hub; a handler left in it would keep the hub referenced
    // and go on calling it.
    AchievementsLoaded = AchievementsHandler::Remove(AchievementsLoaded, ResendHandlerOf(this));
}

void OnlineEventHub::OnClosing() { CloseOverlay(); }

bool OnlineEventHub::IsLoggedIn() { return service && service->get_SignInStatus() == 1; }

// Asked for by the player: a service that may have gone since is asked anew.
void OnlineEventHub::Login() { SignIn(true); }

void OnlineEventHub::SignIn(bool askAgain)
{
    // The callback holds this reference, which keeps the hub object reachable until the answer
    // arrives.
    Ref<OnlineEventHub> self(this);
    // Set before the request, since an answer delivered inside the call would otherwise clear the
    // flag first and leave it set for good. ShowLeaderboards uses it to avoid a second sign-in.
    signingIn = true;
    auto answer = PlaceholderServiceClient::Answer::FromCallable(this, [self](Ref<ServiceResult> result) {
        self->signingIn = false;
        if (result && result->success)
        {
            // An event without subscribers is null, so it is tested before the call, here and in
            // the other callbacks.
            if (Ref<SignInHandler> to = SignInChanged)
                to->Invoke(true);
            self->LoadAchievements();
            // The boards first: a time submitted before they are known would be dropped.
            self->LoadLeaderboards();
            self->SubmitEpisodeTimes();
            return;
        }
        // Listeners learn of the signed-out state first, then the notice and the leaderboard
        // failure follow.
        if (Ref<SignInHandler> to = SignInChanged)
            to->Invoke(false);
        self->TellFailure(result ? result->notice : nullptr, LeaderboardsFailed);
    });
    // Both calls take the same callback; askAgain decides whether the service is asked afresh, as
    // for a sign-in the player requested.
    if (askAgain)
        service->SignInAgain(answer);
    else
        service->Authenticate(answer);
}

void OnlineEventHub::ShowBusy(Ref<GameObject> panel)
{
    // Loads also run after sign-in, when no panel has been spawned yet; a missing panel, child or
    // indicator is passed over.
    if (!panel)
        return;
    if (Ref<ZelvoEngine::Transform> child = panel->get_transform()->Find(String::FromUtf8(kBusyChildName)))
        if (Ref<BusyIndicator> busy = child->GetComponent<BusyIndicator>())
            busy->Show();
}

void OnlineEventHub::HideBusy(Ref<GameObject> panel)
{
    if (!panel)
        return;
    if (Ref<ZelvoEngine::Transform> child = panel->get_transform()->Find(String::FromUtf8(kBusyChildName)))
        if (Ref<BusyIndicator> busy = child->GetComponent<BusyIndicator>())
            busy->Hide();
}

void OnlineEventHub::LoadAchievements()
{
    // Shown before the request, so that an answer delivered at once hides it again in the right
    // order.
    ShowBusy(achievementsPanel);
    achievementsLoading = true;
    Ref<OnlineEventHub> self(this);
    service->RequestAchievements(0, 100, PlaceholderServiceClient::Answer::FromCallable(this, [self](Ref<ServiceResult> result) {
        self->achievementsLoading = false;
        HideBusy(self->achievementsPanel);
        Ref<Achievements> list = ItemsOf<ServiceAchievement>(result);
        if (!list)
        {
            // The earlier list and its stale flag stay untouched, so kept achievements remain
            // usable and a stale list is asked for again at the next opening.
            self->ShowNotice(result ? result->notice : nullptr);
            return;
        }
        // The list is stored before the event goes out, because ResendStoredProgress runs as one
        // of its handlers and looks its records up in this field.
        self->achievements = list;
        self->achievementsStale = false;
        if (Ref<AchievementsHandler> to = AchievementsLoaded)
            to->Invoke(self, list);
    }));
}

void OnlineEventHub::LoadLeaderboards()
{
    ShowBusy(leaderboardPanel);
    leaderboardsLoading = true;
    Ref<OnlineEventHub> self(this);
    service->RequestLeaderboards(PlaceholderServiceClient::Answer::FromCallable(this, [self](Ref<ServiceResult> result) {
        self->leaderboardsLoading = false;
        HideBusy(self->leaderboardPanel);
        Ref<PlaceholderServiceClient::Boards> boards = ItemsOf<ServiceBoard>(result);
        if (!boards)
        {
            // Earlier boards are kept; the failure event tells the waiting panel that no new ones
            // are coming.
            self->TellFailure(result ? result->notice : nullptr, LeaderboardsFailed);
            return;
        }
        Ref<Entries> entries = managed::New<Entries>();
        for (const Ref<ServiceBoard>& board : *boards)
        {
            // A new entry has no scores, so the first ShowLeaderboard for it goes to the service.
            // Replacing the list also drops the scores kept on the old entries.
            Ref<LeaderboardEntry> entry = managed::New<LeaderboardEntry>();
            entry->name = board->name;
            entry->info = board;
            entries->Add(entry);
        }
        self->leaderboards = entries;
        self->leaderboardsStale = false;
        if (Ref<LeaderboardsHandler> to = LeaderboardsLoaded)
            to->Invoke(self, entries);
    }));
}

Ref<LeaderboardEntry> OnlineEventHub::EntryNamed(const Ref<String>& name) const
{
    // Names are compared by their text. An unknown or null name, or a list not loaded yet, ends in
    // the exception, so callers need not test the result for null.
    if (leaderboards && name)
        for (const Ref<LeaderboardEntry>& entry : *leaderboards)
            if (entry && entry->name && entry->name->View() == name->View())
                return entry;
    managed::Throw<managed::InvalidOperationException>("No leaderboard of that name");
}

void OnlineEventHub::ShowLeaderboard(Ref<String> name)
{
    // Signed out, or before the boards arrived, there are no scores to load.
    if (!IsLoggedIn() || !leaderboards)
        return RaiseScoresFailed();
    ShowBusy(leaderboardPanel);
    Ref<LeaderboardEntry> entry = EntryNamed(name);
    // Kept scores are reused until SubmitScore marks the entry.
    if (!entry->needsReload && entry->scores)
    {
        HideBusy(leaderboardPanel);
        return ShowKeptScores(entry);
    }
    scoresLoading = true;
    Ref<OnlineEventHub> self(this);
    // The callback captures the entry itself, so scores land on the board they were asked for even
    // if the list is replaced or another board is opened meanwhile.
    service->RequestScores(entry->info, 0, 100, PlaceholderServiceClient::Answer::FromCallable(this, [self, entry](Ref<ServiceResult> result) {
        self->scoresLoading = false;
        HideBusy(self->leaderboardPanel);
        Ref<Scores> scores = ItemsOf<ServiceScore>(result);
        if (!scores)
        {
            // The entry keeps its old scores and its needsReload flag, so the next ShowLeaderboard
            // asks the service again if it had to this time.
            self->TellFailure(result ? result->notice : nullptr, ScoresFailed);
            // The service stopped answering: the player is signed out, as at start.
            if (!self->IsLoggedIn())
                if (Ref<SignInHandler> to = SignInChanged)
                    to->Invoke(false);
            return;
        }
        entry->scores = scores;
        entry->needsReload = false;
        if (Ref<ScoresHandler> to = ScoresLoaded)
            to->Invoke(self, scores);
    }));
}

// With the cloud behind the service, whether it still answers is asked while the kept scores show
// (scoresLoading stays set until then): a service gone since is told, the kept scores marked as from
// earlier; one that answers has them shown again.
void OnlineEventHub::ShowKeptScores(const Ref<LeaderboardEntry>& entry)
{
    // Without a cloud identity there is nobody to ask, and the kept scores are shown once as
    // final.
    const bool ask = static_cast<bool>(service->cloudIdentity);
    // Set before the event, so a listener can tell from the flag whether the scores it receives
    // are still being checked.
    scoresLoading = ask;
    if (Ref<ScoresHandler> to = ScoresLoaded)
        to->Invoke(Ref<OnlineEventHub>(this), entry->scores);
    if (!ask)
        return;
    Ref<OnlineEventHub> self(this);
    service->SignInAgain(PlaceholderServiceClient::Answer::FromCallable(this, [self, entry](Ref<ServiceResult> result) {
        self->scoresLoading = false;
        if (result && result->success)
        {
            // The entry captured at the time of asking supplies the scores, including newer ones
            // if a load replaced them in between.
            if (Ref<ScoresHandler> to = ScoresLoaded)
                to->Invoke(self, entry->scores);
            return;
        }
        // The sign-in state changes before ScoresFailed is raised, so its listeners already know
        // the player is signed out.
        if (Ref<SignInHandler> to = SignInChanged)
            to->Invoke(false);
        self->TellFailure(result ? result->notice : nullptr, ScoresFailed);
    }));
}

void OnlineEventHub::RaiseScoresFailed()
{
    if (Ref<FailureHandler> to = ScoresFailed)
        to->Invoke(Ref<OnlineEventHub>(this));
}

bool OnlineEventHub::IsLeaderboardPanelOpen() const { return ActiveInHierarchy(leaderboardPanel); }

void OnlineEventHub::TellFailure(const Ref<ServiceNotice>& notice, const Ref<FailureHandler>& failed)
{
    // Shown, the notice would close the panel that waits for the answer, and with it its words.
    if (!IsLeaderboardPanelOpen())
        ShowNotice(notice);
    if (failed)
        failed->Invoke(Ref<OnlineEventHub>(this));
}

Ref<GameObject> OnlineEventHub::Spawn(const Ref<GameObject>& prefab)
{
    // Callers test the prefab before spawning and keep the instance, so a panel is created once
    // and then switched on and off.
    return managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get(), spawnPosition, ZelvoEngine::Quaternion::get_identity()));
}

// A service that keeps achievements itself can show them without a sign-in.
bool OnlineEventHub::CanShowAchievements() { return IsLoggedIn() || (service && service->KeepsAchievements()); }

void OnlineEventHub::ShowAchievements()
{
    if (!achievementsPanelPrefab || !CanShowAchievements())
        return;
    if (!achievementsPanel)
        achievementsPanel = Spawn(achievementsPanelPrefab);
    // Switched on before loading, so the panel is already active when the busy sign appears and
    // the loaded event arrives.
    achievementsPanel->SetActive(true);
    // With nothing usable in hand the load raises AchievementsLoaded itself; otherwise the event
    // below fills the panel from the kept list.
    if (!achievements || achievementsStale)
    {
        LoadAchievements();
        return;
    }
    HideBusy(achievementsPanel);
    if (Ref<AchievementsHandler> to = AchievementsLoaded)
        to->Invoke(Ref<OnlineEventHub>(this), achievements);
}

void OnlineEventHub::ShowLeaderboards()
{
    if (!leaderboardPanelPrefab)
        return;
    if (!leaderboardPanel)
        leaderboardPanel = Spawn(leaderboardPanelPrefab);
    leaderboardPanel->SetActive(true);
    // Signed out, the boards come with a sign-in: one is asked for unless one is under way, and the
    // panel says they load until they come, the sign-in fails or its wait passes.
    if (!IsLoggedIn())
    {
        if (Ref<LeaderboardPanel> panel = leaderboardPanel->GetComponent<LeaderboardPanel>())
            panel->WaitForBoards();
        // A successful sign-in loads the boards through its own callback, so nothing more is
        // requested here.
        if (!signingIn)
            SignIn(true);
        return;
    }
    if (!leaderboards || leaderboardsStale)
    {
        LoadLeaderboards();
        return;
    }
    // A load already under way raises the event when it finishes, and its busy sign has to stay
    // until then.
    if (leaderboardsLoading)
        return;
    HideBusy(leaderboardPanel);
    if (Ref<LeaderboardsHandler> to = LeaderboardsLoaded)
        to->Invoke(Ref<OnlineEventHub>(this), leaderboards);
}

// The service gets the percentage and awards the achievement only at 100, so a partial report (or
// a resent stored one) never completes it.
void OnlineEventHub::ReportAchievementProgress(Ref<String> id, double percent)
{
    Ref<ServiceAchievement> record;
    // The id lookup may throw for an achievement the configuration does not map; such a report is
    // dropped quietly, as is one made before the list has loaded.
    try
    {
        const int32_t serviceId = OnlineContentConfig::GetAchievementServiceId(id);
        if (achievements)
            for (const Ref<ServiceAchievement>& entry : *achievements)
                if (entry && entry->id == serviceId)
                {
                    record = entry;
                    break;
                }
    }
    catch (const managed::ManagedException&)
    {
        return;
    }
    if (!record)
        return;
    Ref<SecondaryXmlStore> store = SecondaryXmlStore::get_Instance();
    const AchievementProgress stored = store ? store->DictionaryLookupOrDefault(id) : AchievementProgress();
    // Progress does not go backwards: a report of 40 with 60 stored sends 60.
    const double progress = std::max(percent, stored.Percent);
    const bool completed = progress >= 100.0;
    if (record->achieved)
        return;
    Ref<OnlineEventHub> self(this);
    service->AwardAchievement(record, progress, PlaceholderServiceClient::Submitted::FromCallable(this, [self, id, progress, completed](bool confirmed) {
        // Nothing is stored for an unconfirmed report, so the store holds what the service
        // accepted.
        if (!confirmed)
            return;
        // The loaded list no longer matches the service, so the next ShowAchievements loads it
        // again.
        self->achievementsStale = true;
        Ref<SecondaryXmlStore> confirmedStore = SecondaryXmlStore::get_Instance();
        if (!confirmedStore)
            return;
        // Announced once: the store remembers it, so neither path shows it again.
        bool announced = confirmedStore->DictionaryLookupOrDefault(id).Announced;
        // The order of the tests matters: the banner is looked for just when the progress is
        // complete and not yet announced. At 60 percent it is skipped, and with no banner in the
        // scene announced stays false.
        announced = announced || (completed && ShowBanner(id));
        confirmedStore->SetEntry(id, AchievementProgress(progress, completed, announced));
    }));
}

void OnlineEventHub::ResendStoredProgress(Ref<OnlineEventHub>, Ref<Achievements>)
{
    Ref<SecondaryXmlStore> store = SecondaryXmlStore::get_Instance();
    if (!store)
        return;
    // A copy: a report may store an entry while the walk goes on.
    Ref<SecondaryXmlStore::Snapshot> snapshot = store->GetProgressSnapshot();
    // Entries without progress are skipped; the others take the normal report path, which drops
    // those the service already lists as achieved.
    for (const auto& [id, percent] : *snapshot)
        if (percent > 0)
            ReportAchievementProgress(id, percent);
}

void OnlineEventHub::SubmitScore(Ref<String> name, int64_t score, Ref<Completion> callback)
{
    Ref<LeaderboardEntry> found;
    if (IsLoggedIn() && leaderboards)
    {
        try
        {
            // The name is translated to a service id, since the loaded boards are matched by id
            // here and not by their display name. A lookup that throws leaves found empty.
            const int32_t serviceId = OnlineContentConfig::GetLeaderboardServiceId(name);
            for (const Ref<LeaderboardEntry>& entry : *leaderboards)
                if (entry && entry->info && entry->info->id == serviceId)
                {
                    found = entry;
                    break;
                }
        }
        catch (const managed::ManagedException&)
        {
        }
    }
    // Signed out, before the boards have loaded or for an unknown board, the score is dropped and
    // the caller hears so immediately.
    if (!found)
    {
        if (callback)
            callback->Invoke(false);
        return;
    }
    // Marked before the answer is known, so scores shown afterwards are fetched anew even if the
    // submission fails.
    found->needsReload = true;
    Ref<OnlineEventHub> self(this);
    service->SubmitScore(found->info, score, 2, PlaceholderServiceClient::Submitted::FromCallable(this, [self, callback](bool success) {
        // A failure while still signed in concerns this score alone; the sign-in event goes out
        // when the service has lost the player.
        if (!success && !self->IsLoggedIn())
            if (Ref<SignInHandler> to = SignInChanged)
                to->Invoke(false);
        if (callback)
            callback->Invoke(success);
    }));
}

void OnlineEventHub::SubmitEpisodeTimes()
{
    // Episodes are numbered from 1, and the same number builds both the progress key and the board
    // name.
    for (int32_t i = 1; i <= kEpisodeCount; ++i)
    {
        Ref<String> key = String::FromUtf8(kEpisodeKeyPrefix + std::to_string(i));
        // Without a store, or for an unfinished episode, there is no time worth sending.
        if (!ProgressStore::Store || !ProgressStore::IsLevelCompleted(key))
            continue;
        // Times become whole hundredths, with the rest cut off: 12.5 gives 1250, while 0.009 gives
        // 0 and is not sent.
        const int64_t score = static_cast<int64_t>(std::trunc(static_cast<double>(ProgressStore::GetBestTime(key)) * 100.0));
        if (score >= 1)
            SubmitScore(String::FromUtf8(kEpisodeBoardPrefix + std::to_string(i)), score, nullptr);
    }
}

void OnlineEventHub::ShowNotice(Ref<ServiceNotice> notice)
{
    // Notices are shown in scene kind 1 and wait in the queue elsewhere.
    if (sceneKind() != 1)
    {
        noticeQueue->Enqueue(notice);
        return;
    }
    // Closes the panels and any earlier notice first, so the new one does not share the screen
    // with them.
    OnClosing();
    if (!noticePopup && noticePrefab)
        noticePopup = Spawn(noticePrefab);
    if (noticePopup)
        noticePopup->SetActive(true);
    // Raised even when no popup could be made. The notice may be null, since callers pass null
    // when the service gave no result, so handlers have to allow for it.
    if (Ref<NoticeHandler> to = NoticeShown)
        to->Invoke(Ref<OnlineEventHub>(this), notice);
}

void OnlineEventHub::Update()
{
    if (sceneKind() == 0)
        return;
    // One notice at a time: the next leaves the queue once the popup is no longer active. Taken
    // out in a scene that cannot show it, it is queued again by ShowNotice.
    if (noticeQueue->get_Count() > 0 && !ActiveInHierarchy(noticePopup))
        ShowNotice(noticeQueue->Dequeue());
}

void OnlineEventHub::SendStatus(int32_t code)
{
    // A code sent before Start has created the service is dropped.
    if (service)
        service->SendStatus(code);
}

void OnlineEventHub::CloseOverlay()
{
    for (const Ref<GameObject>& panel : {leaderboardPanel, achievementsPanel, noticePopup})
        if (panel)
            panel->SetActive(false);
}

bool OnlineEventHub::IsAnyPanelOpen()
{
    // A panel under an inactive parent counts as closed, even if its own switch is on.
    return ActiveInHierarchy(leaderboardPanel) || ActiveInHierarchy(achievementsPanel) || ActiveInHierarchy(noticePopup);
}
}  // namespace Game
