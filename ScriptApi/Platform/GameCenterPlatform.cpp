/*
 * Passes social requests from scripts to the engine and brings the answers back to the callbacks
 * that wait for them. A request puts its callback at the end of a queue for its kind and then
 * makes an internal call; the matching wrapper or trigger method later takes the oldest callback
 * out and invokes it. Answers carry no request number, so the pairing depends entirely on order.
 * Lists of players and achievement descriptions arrive in steps: a Clear call sets the size, Set
 * calls fill the places, images follow, and a Trigger call delivers the result. All of this state
 * is static and shared by every instance.
 */
#include "ScriptApi/Platform/GameCenterPlatform.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Platform/AchievementInfo.h"
#include "ScriptApi/Platform/AchievementProgress.h"
#include "ScriptApi/Platform/GcLeaderboard.h"
#include "ScriptApi/Platform/LocalPlayer.h"
#include "ScriptApi/Platform/ScoreBoard.h"
#include "ScriptApi/Platform/ScoreEntry.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace gamecenterplatform_detail
{
using namespace ZelvoEngine::SocialPlatforms;
using namespace ZelvoEngine::SocialPlatforms::GameCenter;
using StringRef = managed::Ref<managed::String>;
using LoadScoresOfCategory = void (GameCenterPlatform::*)(StringRef, managed::Ref<ScoreEntryCallback>);
using LoadScoresOfBoard = void (GameCenterPlatform::*)(managed::Ref<IScoreBoard>, managed::Ref<CompletionCallback>);

// Joins the class prefix, method name and parameter list as adjacent string literals. For example,
// "Internal_UserName" with "()" becomes
// "ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()".
#define GC_CALL(name, args) "ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" name args
const InternalCall<void()> s_Authenticate(GC_CALL("Internal_Authenticate", "()"));
const InternalCall<bool()> s_Authenticated(GC_CALL("Internal_Authenticated", "()"));
const InternalCall<StringRef()> s_UserName(GC_CALL("Internal_UserName", "()"));
const InternalCall<StringRef()> s_UserID(GC_CALL("Internal_UserID", "()"));
const InternalCall<bool()> s_Underage(GC_CALL("Internal_Underage", "()"));
// Declared as a plain object; Internal_UserImage narrows it to Texture2D.
const InternalCall<managed::Ref<managed::Object>()> s_UserImage(GC_CALL("Internal_UserImage", "()"));
const InternalCall<void()> s_LoadFriends(GC_CALL("Internal_LoadFriends", "()"));
const InternalCall<void()> s_LoadAchievementDescriptions(GC_CALL("Internal_LoadAchievementDescriptions", "()"));
const InternalCall<void()> s_LoadAchievements(GC_CALL("Internal_LoadAchievements", "()"));
const InternalCall<void(managed::String*, double)> s_ReportProgress(
    GC_CALL("Internal_ReportProgress", "(System.String,System.Double)"));
const InternalCall<void(int64_t, managed::String*)> s_ReportScore(
    GC_CALL("Internal_ReportScore", "(System.Int64,System.String)"));
const InternalCall<void(managed::String*)> s_LoadScores(GC_CALL("Internal_LoadScores", "(System.String)"));
const InternalCall<void()> s_ShowAchievementsUI(GC_CALL("Internal_ShowAchievementsUI", "()"));
const InternalCall<void()> s_ShowLeaderboardUI(GC_CALL("Internal_ShowLeaderboardUI", "()"));
// The string array crosses as a pointer to the common array base, while the signature text still
// names System.String[].
const InternalCall<void(managed::ArrayBase*)> s_LoadUsers(GC_CALL("Internal_LoadUsers", "(System.String[])"));
const InternalCall<void()> s_ResetAllAchievements(GC_CALL("Internal_ResetAllAchievements", "()"));
const InternalCall<void(bool)> s_ShowDefaultAchievementBanner(
    GC_CALL("Internal_ShowDefaultAchievementBanner", "(System.Boolean)"));
const InternalCall<void(managed::String*, int32_t)> s_ShowSpecificLeaderboardUI(
    GC_CALL("Internal_ShowSpecificLeaderboardUI", "(System.String,System.Int32)"));
#undef GC_CALL

void LogPlain(const char* message) { ZelvoEngine::Debug::Log(managed::String::FromUtf8(message)); }

template <class T>
managed::Ref<GameCenterPlatform::Pending<T>>& Ensure(managed::Ref<GameCenterPlatform::Pending<T>>& pending)
{
    // Queues are made on first use, so null means the same as empty, and code that reads a queue
    // has to allow for both. The caller's own field is filled, since the parameter is a reference
    // to it.
    if (pending.IsNull())
        pending = managed::New<GameCenterPlatform::Pending<T>>();
    return pending;
}

// The callback of the oldest request still waiting, which the answer takes out; null when none waits
// (or it was made without one).
template <class T>
managed::Ref<T> TakeOldest(managed::Ref<GameCenterPlatform::Pending<T>>& pending)
{
    if (pending.IsNull() || pending->get_Count() == 0)
        return {};
    // The reference is copied before the entry is removed. With A and B waiting, A is returned and
    // B becomes the next one to be answered.
    managed::Ref<T> oldest = pending->get_Item(0);
    pending->RemoveAt(0);
    return oldest;
}

// The same records seen through their interface.
template <class Interface, class Record>
managed::Ref<RecordArray<Interface>> AsInterfaces(const managed::Ref<RecordArray<Record>>& records)
{
    // A null source gives an empty array, so callbacks get an array in either case. The array is a
    // new one, but its places refer to the same record objects.
    const int32_t count = records.IsNull() ? 0 : records->GetLength();
    managed::Ref<RecordArray<Interface>> result = RecordArray<Interface>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*result)[i] = managed::Ref<Interface>((*records)[i]);
    return result;
}

// Lets callers pass on whatever TakeOldest returned, since a request may have been made without a
// callback.
void Complete(const managed::Ref<CompletionCallback>& callback, bool success)
{
    if (!callback.IsNull())
        callback->Invoke(success);
}

bool IsDefaultPlayerId(const StringRef& playerId)
{
    // A null id counts as not default. The null test has to stay first because ToUtf8 needs a
    // string.
    return !playerId.IsNull() && playerId->ToUtf8() == PlayerProfile::kDefaultPlayerId;
}
}  // namespace gamecenterplatform_detail

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::GameCenter::GameCenterPlatform, ZelvoEngine::kEngineImage,
                 "ZelvoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform")
{
    using namespace gamecenterplatform_detail;
    builder.Sealed();
    // Declares the interface to the runtime, so that script code can hold this class as an
    // ISocialService.
    builder.template Implements<ZelvoEngine::SocialPlatforms::ISocialService>();
    // The static fields are registered as private, so scripts see the class through its methods.
    MANAGED_STATIC_FIELD(s_AuthenticateCallbacks).Private();
    MANAGED_STATIC_FIELD(s_FriendsCallbacks).Private();
    MANAGED_STATIC_FIELD(s_AchievementDescriptionLoaderCallbacks).Private();
    MANAGED_STATIC_FIELD(s_AchievementLoaderCallbacks).Private();
    MANAGED_STATIC_FIELD(s_ProgressCallbacks).Private();
    MANAGED_STATIC_FIELD(s_ScoreCallbacks).Private();
    MANAGED_STATIC_FIELD(s_ScoreLoaderCallbacks).Private();
    MANAGED_STATIC_FIELD(s_LeaderboardCallbacks).Private();
    MANAGED_STATIC_FIELD(s_UsersCallbacks).Private();
    MANAGED_STATIC_FIELD(s_AchievementDescriptions).Private();
    MANAGED_STATIC_FIELD(s_Friends).Private();
    MANAGED_STATIC_FIELD(s_Users).Private();
    MANAGED_STATIC_FIELD(s_ResetAchievements).Private();
    MANAGED_STATIC_FIELD(m_LocalUser).Private();
    MANAGED_STATIC_FIELD(m_GcBoards).Private();
    MANAGED_METHOD(get_localPlayer);
    MANAGED_METHOD(Authenticate);
    MANAGED_METHOD(LoadFriends);
    MANAGED_METHOD(LoadAchievementDescriptions);
    MANAGED_METHOD(ReportProgress);
    MANAGED_METHOD(LoadAchievements);
    MANAGED_METHOD(ReportScore);
    // The two LoadScores forms are told apart by member function pointer types: one takes a
    // category name, the other a board object.
    MANAGED_METHOD_OVERLOAD(LoadScores, LoadScoresOfCategory);
    MANAGED_METHOD_OVERLOAD(LoadScores, LoadScoresOfBoard);
    MANAGED_METHOD(IsBoardLoading);
    MANAGED_METHOD(ShowAchievementsUI);
    MANAGED_METHOD(ShowLeaderboardUI);
    MANAGED_METHOD(LoadUsers);
    MANAGED_METHOD(CreateScoreBoard);
    MANAGED_METHOD(NewAchievementProgress);
    MANAGED_METHOD(ResetAllAchievements);
    MANAGED_METHOD(ShowDefaultAchievementBanner);
    MANAGED_METHOD(ShowSpecificLeaderboardUI);
    // From here to TriggerResetAchievementCallback come the methods that receive answers. They are
    // registered under these names, so renaming one changes what a lookup by name can find.
    MANAGED_METHOD(AuthenticateCallbackWrapper);
    MANAGED_METHOD(FriendsCallbackWrapper);
    MANAGED_METHOD(ClearFriends);
    MANAGED_METHOD(SetFriends);
    MANAGED_METHOD(SetFriendImage);
    MANAGED_METHOD(TriggerFriendsCallbackWrapper);
    MANAGED_METHOD(ClearUsers);
    MANAGED_METHOD(SetUser);
    MANAGED_METHOD(SetUserImage);
    MANAGED_METHOD(TriggerUsersCallbackWrapper);
    MANAGED_METHOD(ClearAchievementDescriptions);
    MANAGED_METHOD(SetAchievementDescription);
    MANAGED_METHOD(SetAchievementDescriptionImage);
    MANAGED_METHOD(TriggerAchievementDescriptionCallback);
    MANAGED_METHOD(AchievementCallbackWrapper);
    MANAGED_METHOD(ProgressCallbackWrapper);
    MANAGED_METHOD(ScoreCallbackWrapper);
    MANAGED_METHOD(ScoreLoaderCallbackWrapper);
    MANAGED_METHOD(LeaderboardCallbackWrapper);
    MANAGED_METHOD(TriggerResetAchievementCallback);
    MANAGED_METHOD(Internal_Authenticate);
    MANAGED_METHOD(Internal_Authenticated);
    MANAGED_METHOD(Internal_UserName);
    MANAGED_METHOD(Internal_UserID);
    MANAGED_METHOD(Internal_Underage);
    MANAGED_METHOD(Internal_UserImage);
    MANAGED_METHOD(Internal_LoadFriends);
    MANAGED_METHOD(Internal_LoadAchievementDescriptions);
    MANAGED_METHOD(Internal_LoadAchievements);
    MANAGED_METHOD(Internal_ReportProgress);
    MANAGED_METHOD(Internal_ReportScore);
    MANAGED_METHOD(Internal_LoadScores);
    MANAGED_METHOD(Internal_ShowAchievementsUI);
    MANAGED_METHOD(Internal_ShowLeaderboardUI);
    MANAGED_METHOD(Internal_LoadUsers);
    MANAGED_METHOD(Internal_ResetAllAchievements);
    MANAGED_METHOD(Internal_ShowDefaultAchievementBanner);
    MANAGED_METHOD(Internal_ShowSpecificLeaderboardUI);
}

namespace ZelvoEngine::SocialPlatforms::GameCenter
{
using namespace gamecenterplatform_detail;

// One queue for each kind of request, so answers of different kinds may overtake each other
// without mixing up callbacks. Within one queue, the answers have to come in the order of the
// requests.
managed::Ref<GameCenterPlatform::Pending<CompletionCallback>> GameCenterPlatform::s_AuthenticateCallbacks;
managed::Ref<GameCenterPlatform::Pending<CompletionCallback>> GameCenterPlatform::s_FriendsCallbacks;
managed::Ref<GameCenterPlatform::Pending<AchievementInfoCallback>> GameCenterPlatform::s_AchievementDescriptionLoaderCallbacks;
managed::Ref<GameCenterPlatform::Pending<AchievementProgressCallback>> GameCenterPlatform::s_AchievementLoaderCallbacks;
managed::Ref<GameCenterPlatform::Pending<CompletionCallback>> GameCenterPlatform::s_ProgressCallbacks;
managed::Ref<GameCenterPlatform::Pending<CompletionCallback>> GameCenterPlatform::s_ScoreCallbacks;
managed::Ref<GameCenterPlatform::Pending<ScoreEntryCallback>> GameCenterPlatform::s_ScoreLoaderCallbacks;
managed::Ref<GameCenterPlatform::Pending<CompletionCallback>> GameCenterPlatform::s_LeaderboardCallbacks;
managed::Ref<GameCenterPlatform::Pending<PlayerProfileCallback>> GameCenterPlatform::s_UsersCallbacks;
// This array and the two below are working storage for the answer being put together. There is one
// per kind, not one per request.
managed::Ref<RecordArray<AchievementInfo>> GameCenterPlatform::s_AchievementDescriptions;
managed::Ref<RecordArray<PlayerProfile>> GameCenterPlatform::s_Friends;
managed::Ref<RecordArray<PlayerProfile>> GameCenterPlatform::s_Users;
managed::Ref<GameCenterPlatform::Pending<CompletionCallback>> GameCenterPlatform::s_ResetAchievements;
managed::Ref<LocalPlayer> GameCenterPlatform::m_LocalUser;
// Runs in step with s_LeaderboardCallbacks: entry i in one belongs to entry i in the other. Code
// that adds to or removes from one list must do the same to the other.
managed::Ref<GameCenterPlatform::Pending<GcLeaderboard>> GameCenterPlatform::m_GcBoards;

// ---- The local player ----

managed::Ref<LocalPlayer> GameCenterPlatform::LocalUser()
{
    // The same object is returned until ResetStaticState drops it, so scripts that keep a
    // reference see later updates.
    if (m_LocalUser.IsNull())
        m_LocalUser = managed::New<LocalPlayer>();
    return m_LocalUser;
}

void GameCenterPlatform::PopulateLocalUser()
{
    // Goes through LocalUser, not get_localPlayer, which calls this method itself.
    managed::Ref<LocalPlayer> user = LocalUser();
    user->SetAuthenticated(Internal_Authenticated());
    user->SetAlias(Internal_UserName());
    user->SetPlayerId(Internal_UserID());
    user->SetUnderage(Internal_Underage());
    user->SetPhoto(Internal_UserImage());
}

managed::Ref<ILocalPlayer> GameCenterPlatform::get_localPlayer()
{
    managed::Ref<LocalPlayer> user = LocalUser();
    // Reads the player's data from the engine when it reports a sign-in while the stored id is
    // still the default. Once a real id is stored the condition fails, so later calls return the
    // object without reading it all again.
    if (Internal_Authenticated() && IsDefaultPlayerId(user->playerId))
        PopulateLocalUser();
    return managed::Ref<ILocalPlayer>(user);
}

bool GameCenterPlatform::VerifyAuthentication()
{
    // Asking through get_localPlayer first gives it the chance to pick up a sign-in that has
    // happened since the last call. The answer then comes from the stored flag.
    if (get_localPlayer()->get_isAuthenticated())
        return true;
    LogPlain("The player must sign in to the social platform first (SocialFacade.localPlayer.Authenticate)");
    return false;
}

void GameCenterPlatform::Authenticate(managed::Ref<ILocalPlayer>, managed::Ref<CompletionCallback> callback)
{
    // The callback is queued before the engine call, so an answer that came during the call would
    // find it. A null callback is queued too: it holds the place of its request, and without it
    // the next answer would go to the wrong caller. The other requests follow the same pattern.
    // The player argument is ignored.
    Ensure(s_AuthenticateCallbacks)->Add(std::move(callback));
    Internal_Authenticate();
}

void GameCenterPlatform::LoadFriends(managed::Ref<ILocalPlayer>, managed::Ref<CompletionCallback> callback)
{
    // There is no sign-in check here. The answer can come through FriendsCallbackWrapper or
    // TriggerFriendsCallbackWrapper, and both take an entry from this same queue.
    Ensure(s_FriendsCallbacks)->Add(std::move(callback));
    Internal_LoadFriends();
}

// ---- Requests ----

void GameCenterPlatform::LoadAchievementDescriptions(managed::Ref<AchievementInfoCallback> callback)
{
    // Without a sign-in the caller is answered at once with an empty array. Nothing is queued,
    // because no engine answer will come to take the entry out again.
    if (!VerifyAuthentication())
    {
        if (!callback.IsNull())
            callback->Invoke(RecordArray<IAchievementInfo>::New(0));
        return;
    }
    Ensure(s_AchievementDescriptionLoaderCallbacks)->Add(std::move(callback));
    Internal_LoadAchievementDescriptions();
}

void GameCenterPlatform::ReportProgress(managed::Ref<managed::String> identifier, double percent,
                                        managed::Ref<CompletionCallback> callback)
{
    // Reports failure on the spot and returns before anything is queued or sent.
    if (!VerifyAuthentication())
        return Complete(callback, false);
    Ensure(s_ProgressCallbacks)->Add(std::move(callback));
    Internal_ReportProgress(std::move(identifier), percent);
}

void GameCenterPlatform::LoadAchievements(managed::Ref<AchievementProgressCallback> callback)
{
    if (!VerifyAuthentication())
    {
        if (!callback.IsNull())
            callback->Invoke(RecordArray<IAchievementProgress>::New(0));
        return;
    }
    // AchievementCallbackWrapper takes this entry out when the engine delivers its array.
    Ensure(s_AchievementLoaderCallbacks)->Add(std::move(callback));
    Internal_LoadAchievements();
}

void GameCenterPlatform::ReportScore(int64_t score, managed::Ref<managed::String> category,
                                     managed::Ref<CompletionCallback> callback)
{
    if (!VerifyAuthentication())
        return Complete(callback, false);
    // A queue separate from s_ProgressCallbacks, although both kinds of report end in a plain
    // success flag.
    Ensure(s_ScoreCallbacks)->Add(std::move(callback));
    Internal_ReportScore(score, std::move(category));
}

void GameCenterPlatform::LoadScores(managed::Ref<managed::String> category, managed::Ref<ScoreEntryCallback> callback)
{
    // The refusal has the form of a normal answer without scores, so the caller needs no second
    // path for it.
    if (!VerifyAuthentication())
    {
        if (!callback.IsNull())
            callback->Invoke(RecordArray<IScoreEntry>::New(0));
        return;
    }
    Ensure(s_ScoreLoaderCallbacks)->Add(std::move(callback));
    Internal_LoadScores(std::move(category));
}

void GameCenterPlatform::LoadScores(managed::Ref<IScoreBoard> board, managed::Ref<CompletionCallback> callback)
{
    if (!VerifyAuthentication())
        return Complete(callback, false);
    // The fields category, range and the scopes belong to the concrete ScoreBoard, so the
    // interface is cast down before they are used.
    managed::Ref<ScoreBoard> scoreBoard = managed::Cast<ScoreBoard>(managed::Ref<managed::Object>(board));
    managed::Ref<GcLeaderboard> leaderboard = GcLeaderboard::New(scoreBoard);
    // Callback and leaderboard are added together, before loading starts, to keep the two lists in
    // step. The callback is added even if it is null.
    Ensure(s_LeaderboardCallbacks)->Add(std::move(callback));
    Ensure(m_GcBoards)->Add(leaderboard);
    managed::Ref<StringArray> playerIds = scoreBoard->get_playerIds();
    // Without player ids the board's range and player scope choose the scores. With ids, the
    // request carries the ids, category and time scope, and leaves out range and player scope.
    if (playerIds.IsNull() || playerIds->GetLength() == 0)
        leaderboard->Internal_LoadScores(scoreBoard->category, scoreBoard->range.start, scoreBoard->range.length,
                                         static_cast<int32_t>(scoreBoard->playerScope),
                                         static_cast<int32_t>(scoreBoard->timeScope));
    else
        leaderboard->Internal_LoadScoresWithUsers(scoreBoard->category, static_cast<int32_t>(scoreBoard->timeScope),
                                                  playerIds);
}

bool GameCenterPlatform::IsBoardLoading(managed::Ref<IScoreBoard> board)
{
    // A player who is not signed in gets false, as does a call made before any board was
    // requested.
    if (!VerifyAuthentication() || m_GcBoards.IsNull())
        return false;
    managed::Ref<ScoreBoard> scoreBoard = managed::As<ScoreBoard>(managed::Ref<managed::Object>(board));
    // Searches from the newest request backwards. If the same board was requested twice and both
    // are still listed, the state of the later request is reported.
    for (int32_t i = m_GcBoards->get_Count() - 1; i >= 0; --i)
    {
        managed::Ref<GcLeaderboard> leaderboard = m_GcBoards->get_Item(i);
        if (leaderboard->Serves(scoreBoard))
            return leaderboard->Loading();
    }
    // A finished board is taken off the list by LeaderboardCallbackWrapper, so not being found
    // means not loading.
    return false;
}

// Opens the view with no sign-in check and no callback; the same goes for the leaderboard view
// below.
void GameCenterPlatform::ShowAchievementsUI() { Internal_ShowAchievementsUI(); }

void GameCenterPlatform::ShowLeaderboardUI() { Internal_ShowLeaderboardUI(); }

void GameCenterPlatform::LoadUsers(managed::Ref<StringArray> userIds, managed::Ref<PlayerProfileCallback> callback)
{
    // Same refusal as for the other lists: an empty array at once, with nothing queued.
    if (!VerifyAuthentication())
    {
        if (!callback.IsNull())
            callback->Invoke(RecordArray<IPlayerProfile>::New(0));
        return;
    }
    Ensure(s_UsersCallbacks)->Add(std::move(callback));
    Internal_LoadUsers(std::move(userIds));
}

managed::Ref<IScoreBoard> GameCenterPlatform::CreateScoreBoard()
{
    // The board has its default settings and is not in m_GcBoards until LoadScores is called with
    // it.
    return managed::Ref<IScoreBoard>(managed::New<ScoreBoard>());
}

managed::Ref<IAchievementProgress> GameCenterPlatform::NewAchievementProgress()
{
    return managed::Ref<IAchievementProgress>(managed::New<AchievementProgress>());
}

void GameCenterPlatform::ResetAllAchievements(managed::Ref<CompletionCallback> callback)
{
    // Sent without a sign-in check; TriggerResetAchievementCallback delivers the result.
    Ensure(s_ResetAchievements)->Add(std::move(callback));
    Internal_ResetAllAchievements();
}

void GameCenterPlatform::ShowDefaultAchievementBanner(bool value) { Internal_ShowDefaultAchievementBanner(value); }

void GameCenterPlatform::ShowSpecificLeaderboardUI(managed::Ref<managed::String> category, BoardTimeScope timeScope)
{
    // The engine call takes the time scope as a number, so the values of BoardTimeScope are part
    // of the agreement with it.
    Internal_ShowSpecificLeaderboardUI(std::move(category), static_cast<int32_t>(timeScope));
}

// ---- Answers of the shell ----

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    managed::Ref<CompletionCallback> callback = TakeOldest(s_AuthenticateCallbacks);
    // With no callback waiting the method ends here and the stored player is left as it is.
    // get_localPlayer can still fill it in later, while its id is the default.
    if (callback.IsNull())
        return;
    // The player is brought up to date before the callback runs, so the callback can already read
    // the name and id. A result of 1 means success; 0 or 2, for example, both give false.
    PopulateLocalUser();
    callback->Invoke(result == 1);
}

// Completes the request without touching the friend list, unlike TriggerFriendsCallbackWrapper.
void GameCenterPlatform::FriendsCallbackWrapper(int32_t result) { Complete(TakeOldest(s_FriendsCallbacks), result == 1); }

void GameCenterPlatform::ClearProfiles(managed::Ref<RecordArray<PlayerProfile>>& profiles, int32_t size)
{
    // A negative size is logged and leaves the existing array untouched.
    if (size < 0)
    {
        LogPlain("Game Center: a list of players cannot have a negative length");
        return;
    }
    // A new array is made when there is none or the length differs. Going from 3 to 5 gives five
    // empty places, while going from 3 to 3 keeps the same array with its entries, which the Set
    // calls then overwrite.
    if (profiles.IsNull() || profiles->GetLength() != size)
        profiles = RecordArray<PlayerProfile>::New(size);
}

void GameCenterPlatform::SetProfileImage(const managed::Ref<RecordArray<PlayerProfile>>& profiles,
                                         managed::Ref<Texture2D> texture, int32_t index)
{
    // The order of the tests matters: the place is read after the array and the index are known to
    // be good. With length 3, index 3 is refused. An empty place is refused too, since the photo
    // needs a profile to go into, so the profile has to be stored before its image.
    if (profiles.IsNull() || index < 0 || index >= profiles->GetLength() || (*profiles)[index].IsNull())
    {
        LogPlain("Game Center: a player's photo came for a place the list does not have");
        return;
    }
    (*profiles)[index]->SetPhoto(std::move(texture));
}

void GameCenterPlatform::ClearFriends(int32_t size) { ClearProfiles(s_Friends, size); }

// The record puts itself into the list; the same StoreInto serves s_Users in SetUser.
void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t index) { data.StoreInto(s_Friends, index); }

void GameCenterPlatform::SetFriendImage(managed::Ref<Texture2D> texture, int32_t index)
{
    SetProfileImage(s_Friends, std::move(texture), index);
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    // The local player gets an empty list, not null, if no friends were announced.
    if (s_Friends.IsNull())
        s_Friends = RecordArray<PlayerProfile>::New(0);
    // The list is handed over before the callback runs, so a callback that reads the friends sees
    // the new ones. This happens whatever the result code says.
    LocalUser()->SetFriendList(s_Friends);
    Complete(TakeOldest(s_FriendsCallbacks), result == 1);
}

void GameCenterPlatform::ClearUsers(int32_t size) { ClearProfiles(s_Users, size); }

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t index) { data.StoreInto(s_Users, index); }

void GameCenterPlatform::SetUserImage(managed::Ref<Texture2D> texture, int32_t index)
{
    SetProfileImage(s_Users, std::move(texture), index);
}

void GameCenterPlatform::TriggerUsersCallbackWrapper()
{
    // Taken out of the queue before it is invoked, so a callback that requests more users adds its
    // entry behind those already waiting.
    managed::Ref<PlayerProfileCallback> callback = TakeOldest(s_UsersCallbacks);
    if (!callback.IsNull())
        callback->Invoke(AsInterfaces<IPlayerProfile>(s_Users));
}

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    if (size < 0)
    {
        LogPlain("Game Center: a list of achievement descriptions cannot have a negative length");
        return;
    }
    // Same rule as ClearProfiles: an array of the right length is used again, any other is
    // replaced.
    if (s_AchievementDescriptions.IsNull() || s_AchievementDescriptions->GetLength() != size)
        s_AchievementDescriptions = RecordArray<AchievementInfo>::New(size);
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t index)
{
    // The place may be empty here, because this call is what fills it. Size and index still have
    // to fit the last ClearAchievementDescriptions.
    if (s_AchievementDescriptions.IsNull() || index < 0 || index >= s_AchievementDescriptions->GetLength())
    {
        LogPlain("Game Center: an achievement description came for a place the list does not have");
        return;
    }
    (*s_AchievementDescriptions)[index] = data.ToAchievementInfo();
}

void GameCenterPlatform::SetAchievementDescriptionImage(managed::Ref<Texture2D> texture, int32_t index)
{
    // Asks for one thing more than SetAchievementDescription: the place must already hold a
    // record, as the image is stored inside it. The tests run from left to right, so the place is
    // not read with a bad index.
    if (s_AchievementDescriptions.IsNull() || index < 0 || index >= s_AchievementDescriptions->GetLength() ||
        (*s_AchievementDescriptions)[index].IsNull())
    {
        LogPlain("Game Center: an achievement image came for a place the list does not have");
        return;
    }
    (*s_AchievementDescriptions)[index]->SetImage(std::move(texture));
}

void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    managed::Ref<AchievementInfoCallback> callback = TakeOldest(s_AchievementDescriptionLoaderCallbacks);
    if (callback.IsNull())
        return;
    // An empty list is logged, but the callback still runs and receives an empty array, so the
    // caller is not left waiting.
    if (s_AchievementDescriptions.IsNull() || s_AchievementDescriptions->GetLength() == 0)
        LogPlain("Game Center: no achievement descriptions were loaded");
    callback->Invoke(AsInterfaces<IAchievementInfo>(s_AchievementDescriptions));
}

void GameCenterPlatform::AchievementCallbackWrapper(managed::Ref<managed::Array<GcAchievementData>> result)
{
    managed::Ref<AchievementProgressCallback> callback = TakeOldest(s_AchievementLoaderCallbacks);
    if (callback.IsNull())
        return;
    // A null result is treated like an empty one: one log line, and an array of length 0 for the
    // callback.
    const int32_t count = result.IsNull() ? 0 : result->GetLength();
    if (count == 0)
        LogPlain("Game Center: no achievements were loaded");
    managed::Ref<RecordArray<IAchievementProgress>> achievements = RecordArray<IAchievementProgress>::New(count);
    // Turns the engine's data structures into script records, keeping their order, and stores them
    // as interface references.
    for (int32_t i = 0; i < count; ++i)
        (*achievements)[i] = managed::Ref<IAchievementProgress>((*result)[i].ToAchievementProgress());
    callback->Invoke(achievements);
}

void GameCenterPlatform::ProgressCallbackWrapper(bool success) { Complete(TakeOldest(s_ProgressCallbacks), success); }

void GameCenterPlatform::ScoreCallbackWrapper(bool success) { Complete(TakeOldest(s_ScoreCallbacks), success); }

void GameCenterPlatform::ScoreLoaderCallbackWrapper(managed::Ref<managed::Array<GcScoreData>> result)
{
    managed::Ref<ScoreEntryCallback> callback = TakeOldest(s_ScoreLoaderCallbacks);
    if (callback.IsNull())
        return;
    // Handled like the achievements, except that an empty result is not logged: a board without
    // scores gives the callback an empty array.
    const int32_t count = result.IsNull() ? 0 : result->GetLength();
    managed::Ref<RecordArray<IScoreEntry>> scores = RecordArray<IScoreEntry>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*scores)[i] = managed::Ref<IScoreEntry>((*result)[i].ToScoreEntry());
    callback->Invoke(scores);
}

void GameCenterPlatform::LeaderboardCallbackWrapper(bool success)
{
    // The oldest leaderboard leaves the list together with its callback below, which keeps the two
    // lists paired. It goes first, so a callback that asks IsBoardLoading no longer finds this
    // request.
    if (!m_GcBoards.IsNull() && m_GcBoards->get_Count() > 0)
        m_GcBoards->RemoveAt(0);
    Complete(TakeOldest(s_LeaderboardCallbacks), success);
}

void GameCenterPlatform::TriggerResetAchievementCallback(bool result)
{
    Complete(TakeOldest(s_ResetAchievements), result);
}

void GameCenterPlatform::ForgetLeaderboard(GcLeaderboard* leaderboard)
{
    if (m_GcBoards.IsNull())
        return;
    for (int32_t i = 0; i < m_GcBoards->get_Count(); ++i)
    {
        // Compares object identity, not content, so another leaderboard for the same board is left
        // alone.
        if (m_GcBoards->get_Item(i).Get() != leaderboard)
            continue;
        m_GcBoards->RemoveAt(i);
        // Removes the callback at the same index without invoking it. With boards A, B, C and
        // callbacks a, b, c, forgetting B leaves A, C and a, c, so the next answers still reach
        // their own callers. The bound is checked because the callback list may be null or
        // shorter.
        if (!s_LeaderboardCallbacks.IsNull() && i < s_LeaderboardCallbacks->get_Count())
            s_LeaderboardCallbacks->RemoveAt(i);
        // Has to stop here: the removal has moved the later entries down by one, and the rest of
        // the loop is meant for an unchanged list.
        return;
    }
}

void GameCenterPlatform::ResetStaticState()
{
    // Waiting callbacks are dropped without being invoked. Ensure makes new queues when the next
    // requests come.
    s_AuthenticateCallbacks = nullptr;
    s_FriendsCallbacks = nullptr;
    s_AchievementDescriptionLoaderCallbacks = nullptr;
    s_AchievementLoaderCallbacks = nullptr;
    s_ProgressCallbacks = nullptr;
    s_ScoreCallbacks = nullptr;
    s_ScoreLoaderCallbacks = nullptr;
    s_LeaderboardCallbacks = nullptr;
    s_UsersCallbacks = nullptr;
    // The three lists become empty arrays, not null like the queues, so an Set call with no Clear
    // before it meets length 0.
    s_AchievementDescriptions = RecordArray<AchievementInfo>::New(0);
    s_Friends = RecordArray<PlayerProfile>::New(0);
    s_Users = RecordArray<PlayerProfile>::New(0);
    s_ResetAchievements = nullptr;
    // The next LocalUser call makes a new player with the default data; objects that scripts still
    // hold from before are no longer updated.
    m_LocalUser = nullptr;
    m_GcBoards = nullptr;
}

// ---- The engine's side ----

void GameCenterPlatform::Internal_Authenticate() { s_Authenticate(); }
bool GameCenterPlatform::Internal_Authenticated() { return s_Authenticated(); }
managed::Ref<managed::String> GameCenterPlatform::Internal_UserName() { return s_UserName(); }
managed::Ref<managed::String> GameCenterPlatform::Internal_UserID() { return s_UserID(); }
bool GameCenterPlatform::Internal_Underage() { return s_Underage(); }
// Narrows the engine's plain object to a texture for LocalPlayer::SetPhoto.
managed::Ref<Texture2D> GameCenterPlatform::Internal_UserImage() { return managed::As<Texture2D>(s_UserImage()); }
void GameCenterPlatform::Internal_LoadFriends() { s_LoadFriends(); }
void GameCenterPlatform::Internal_LoadAchievementDescriptions() { s_LoadAchievementDescriptions(); }
void GameCenterPlatform::Internal_LoadAchievements() { s_LoadAchievements(); }

void GameCenterPlatform::Internal_ReportProgress(managed::Ref<managed::String> id, double progress)
{
    // The parameter keeps the string referenced while the engine works with the raw pointer. The
    // other calls that take strings or arrays rely on the same rule.
    s_ReportProgress(id.Get(), progress);
}

void GameCenterPlatform::Internal_ReportScore(int64_t score, managed::Ref<managed::String> category)
{
    s_ReportScore(score, category.Get());
}

void GameCenterPlatform::Internal_LoadScores(managed::Ref<managed::String> category) { s_LoadScores(category.Get()); }
void GameCenterPlatform::Internal_ShowAchievementsUI() { s_ShowAchievementsUI(); }
void GameCenterPlatform::Internal_ShowLeaderboardUI() { s_ShowLeaderboardUI(); }
// The typed array reference becomes the untyped base pointer that the call object expects.
void GameCenterPlatform::Internal_LoadUsers(managed::Ref<StringArray> userIds) { s_LoadUsers(userIds.Get()); }
void GameCenterPlatform::Internal_ResetAllAchievements() { s_ResetAllAchievements(); }
void GameCenterPlatform::Internal_ShowDefaultAchievementBanner(bool value) { s_ShowDefaultAchievementBanner(value); }

void GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(managed::Ref<managed::String> leaderboardID, int32_t timeScope)
{
    // Takes the time scope as a number already; ShowSpecificLeaderboardUI has done the conversion.
    s_ShowSpecificLeaderboardUI(leaderboardID.Get(), timeScope);
}
}  // namespace ZelvoEngine::SocialPlatforms::GameCenter
