/*
 * Signs the local player in and loads player profiles, passing the service's answers on to script
 * code. A request starts on the main thread; its answer is copied in the service's callback and
 * carried back by RunGameCenterWorkOnMainThread before it touches the bridge or script code.
 * Player records and images are then set by direct calls, while the closing callback goes through
 * the queue and so arrives after them. The service pointer, the bridge and the presenter source
 * are globals without a lock, so they must stay on the main thread.
 */
#include "Classes/GameCenterBridge.h"

#include <memory>
#include <optional>

#include "Classes/GameCenterAchievements.h"
#include "Classes/GameCenterCallbackQueue.h"
#include "Classes/GameCenterDelivery.h"
#include "Classes/GameCenterImages.h"
#include "Classes/GameCenterLeaderboards.h"
#include "Classes/GameCenterRecords.h"
#include "Classes/VersionCompare.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/Managed/Managed.h"
#include "Platform/PlayerServices/PlayerServices.h"
#include "Platform/PlayerServices/ServiceLog.h"
#include "Platform/UIKit/Device.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Settings/TimeManager.h"

namespace gamecenterbridge_detail
{
// Kept apart from g_Services because null is a valid result: an absent service is not looked up
// again.
bool g_LoadTried = false;
playerservices::PlayerServices* g_Services = nullptr;
GameCenterBridge* g_Bridge = nullptr;
GameCenterPresenterSource g_Presenter = &GetRootViewController;

void LogFromPlayerServices(const char* line) { WarningString(line); }

bool IsFixedStepRun()
{
    // Without a time manager the run counts as not fixed-step.
    const TimeManager* time = GetTimeManager();
    return time != nullptr && time->IsFixedDeltaMode();
}

using Bytes = playerservices::Bytes;

// What a photo load answered, carried to the main thread.
std::optional<Bytes> CopyPhoto(const Bytes* photo)
{
    // The bytes are copied because the work that uses them runs later, after the service's
    // callback has returned.
    return photo != nullptr ? std::optional<Bytes>(*photo) : std::nullopt;
}

managed::Ref<managed::Object> PlayerImage(const std::optional<Bytes>& photo)
{
    return MakePlayerImage(photo ? &*photo : nullptr);
}

// One load of players: its own count of finished photos.
struct PhotoLoad
{
    // Set before the first photo is requested, so an early answer cannot match an unfinished
    // total.
    size_t players = 0;
    // Changed only in main-thread work, so it needs no lock.
    size_t finished = 0;
};

// The loads of friends (true) and of other players (false).
class PlayerWrapper
{
public:
    static void LoadFriends()
    {
        // The first of two requests: the friends' identifiers, then their profiles through
        // LoadUsers. The error is not looked at; missing identifiers arrive there as null and end
        // the load.
        LoadGameKit()->LoadFriends([](const std::vector<std::string>* identifiers, const playerservices::Error*) {
            std::optional<std::vector<std::string>> found;
            if (identifiers != nullptr)
                found = *identifiers;
            RunGameCenterWorkOnMainThread([found] { LoadUsers(found ? &*found : nullptr, true); });
        });
    }

    static void LoadUsers(const std::vector<std::string>* identifiers, bool friends)
    {
        // Nothing to ask for: the closing callback is queued at once and the script side's list is
        // not cleared.
        if (identifiers == nullptr || identifiers->empty())
        {
            TriggerCallback(friends);
            return;
        }
        // Without the service the request goes nowhere and nothing answers.
        if (LoadGameKit() == nullptr)
            return;
        LoadGameKit()->LoadPlayers(*identifiers, [friends](const std::vector<playerservices::Player>* players,
                                                           const playerservices::Error* error) {
            std::optional<std::vector<playerservices::Player>> found;
            if (error == nullptr && players != nullptr)
                found = *players;
            // The result is captured by value, so it outlives the service's callback. An error or
            // a missing list skips ProcessUsers and goes straight to the closing callback.
            RunGameCenterWorkOnMainThread([found, friends] {
                if (found)
                    ProcessUsers(*found, friends);
                else
                    TriggerCallback(friends);
            });
        });
    }

    static void ProcessUsers(const std::vector<playerservices::Player>& players, bool friends)
    {
        const size_t count = players.size();
        // The count goes out before any record, so the script side knows the size before the first
        // index arrives.
        InvokeGameCenterCallback(friends ? "ClearFriends" : "ClearUsers", static_cast<int32_t>(count));
        // From 5.0 on, records go out without an image and each photo follows by itself. Earlier
        // systems get a placeholder in the record and no photo request.
        const bool photos = IsGameCenterSystemAtLeast("5.0");
        auto load = std::make_shared<PhotoLoad>();
        load->players = count;
        for (size_t i = 0; i < count; ++i)
        {
            const int32_t index = static_cast<int32_t>(i);
            managed::Ref<managed::Object> placeholder = photos ? managed::Ref<managed::Object>() : CreatePlaceholderUserImage();
            managed::Ref<managed::Object> record = MakeUserProfileData(players[i], placeholder.Get());
            InvokeGameCenterRecordCallback(friends ? "SetFriends" : "SetUser", record.Get(), index);
            if (!photos)
                continue;
            // Photos may be answered in any order; the captured index ties each one to its
            // player's record.
            LoadGameKit()->LoadPhoto(players[i].playerID, [load, index, friends](const Bytes* photo,
                                                                                 const playerservices::Error*) {
                RunGameCenterWorkOnMainThread([load, index, friends, copied = CopyPhoto(photo)] {
                    managed::Ref<managed::Object> image = PlayerImage(copied);
                    InvokeGameCenterObjectCallback(friends ? "SetFriendImage" : "SetUserImage", image.Get(), index);
                    // A failed photo counts too, since it yields a placeholder, so it cannot hold
                    // back the closing callback. With 3 players the third answer makes finished 3
                    // and queues the callback once.
                    if (++load->finished == load->players)
                        TriggerCallback(friends);
                });
            });
        }
        // Here no photo answer will come to queue the closing callback: there are no players, or
        // no photos were requested.
        if (count == 0 || !photos)
            TriggerCallback(friends);
    }

    static void TriggerCallback(bool friends)
    {
        // Friends carry the argument 1; the users' callback takes the default, which the queue
        // delivers as a call without arguments.
        if (friends)
            QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
        else
            QueueGameCenterCallback("TriggerUsersCallbackWrapper");
    }
};

// The authenticate handler's work on the main thread.
void HandleAuthentication(bool screenGiven)
{
    playerservices::PlayerServices* services = LoadGameKit();
    if (screenGiven)
    {
        // The screen is fetched again from the service, because it may be gone by the time this
        // turn runs.
        uikit::ViewController* presenter = GetGameCenterPresenter();
        if (presenter != nullptr && services->GetSignInScreen() != nullptr)
            presenter->PresentViewController(services->GetSignInScreen(), true);
        // Presenting the screen sends no result to script code.
        return;
    }
    if (!services->IsAuthenticated())
    {
        QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
        return;
    }
    // The photo is loaded before success is reported, so userImage is already set when script code
    // hears of the sign-in. A failed load stores the placeholder and still reports 1.
    services->LoadPhoto(services->GetPlayerID(), [](const Bytes* photo, const playerservices::Error*) {
        RunGameCenterWorkOnMainThread([copied = CopyPhoto(photo)] {
            // The bridge is looked up here rather than captured, since ResetGameCenterBridge may
            // have deleted the earlier one.
            GetGameCenterBridge().userImage = PlayerImage(copied);
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
        });
    });
}
}  // namespace gamecenterbridge_detail

using namespace gamecenterbridge_detail;

playerservices::PlayerServices* LoadGameKit()
{
    if (!g_LoadTried)
    {
        g_LoadTried = true;
        // Set ahead of the lookup, so that lines logged during it can already reach the engine's
        // log.
        playerservices::SetLogFunction(&LogFromPlayerServices);
        g_Services = playerservices::GetPlayerServices();
        if (g_Services != nullptr)
            g_Services->SetAnswersStepped(IsFixedStepRun());
    }
    return g_Services;
}

void GiveGameCenterAnswersOfTheFrame()
{
    // Reads g_Services directly: a frame's end must not cause the first lookup.
    if (g_Services == nullptr || !IsFixedStepRun())
        return;
    // Set again each frame, because the run may have become fixed-step after the lookup, or had no
    // time manager then.
    g_Services->SetAnswersStepped(true);
    g_Services->WaitUntilIdle();
}

bool IsGameCenterSystemAtLeast(const char* version)
{
    return IsVersionAtLeast(uikit::GetDeviceProfile().systemVersion, version);
}

GameCenterBridge& GetGameCenterBridge()
{
    if (g_Bridge == nullptr)
    {
        g_Bridge = new GameCenterBridge();
        // A true value implies a non-null service, and the functions that test it use
        // LoadGameKit() without a further check.
        g_Bridge->available = LoadGameKit() != nullptr && IsGameCenterSystemAtLeast("4.1");
    }
    return *g_Bridge;
}

void GameCenterAuthenticate(GameCenterBridge& bridge)
{
    if (!bridge.available)
    {
        InvokeGameCenterCallback("AuthenticateCallbackWrapper", 0);
        return;
    }
    playerservices::PlayerServices* services = LoadGameKit();
    if (services->IsAuthenticated())
    {
        // Already signed in: the answer is given within this call, and the stored photo is not
        // loaded again.
        InvokeGameCenterCallback("AuthenticateCallbackWrapper", 1);
        return;
    }
    services->SetAuthenticateHandler([](uikit::ViewController* screen, const playerservices::Error*) {
        // Just the fact that a screen came crosses threads, not the pointer.
        const bool screenGiven = screen != nullptr;
        RunGameCenterWorkOnMainThread([screenGiven] { HandleAuthentication(screenGiven); });
    });
}

bool GameCenterAuthenticated(GameCenterBridge& bridge) { return bridge.available && LoadGameKit()->IsAuthenticated(); }

std::string GameCenterUserName(GameCenterBridge& bridge)
{
    if (!bridge.available)
        return std::string();
    const std::string alias = LoadGameKit()->GetAlias();
    // An alias that is not valid UTF-8 is given as empty.
    return playerservices::IsUtf8(alias) ? alias : std::string();
}

std::string GameCenterUserID(GameCenterBridge& bridge)
{
    if (!bridge.available)
        return std::string();
    const std::string identifier = LoadGameKit()->GetPlayerID();
    return playerservices::IsUtf8(identifier) ? identifier : std::string();
}

bool GameCenterUnderage(GameCenterBridge& bridge) { return bridge.available && LoadGameKit()->IsUnderage(); }

managed::Object* GameCenterUserImage(GameCenterBridge& bridge)
{
    // The bridge's reference keeps the returned texture alive until userImage is replaced. Signed
    // in but before the photo arrives, the first call stores a placeholder and later calls return
    // that same one.
    if (GameCenterAuthenticated(bridge) && !bridge.userImage.IsNull())
        return bridge.userImage.Get();
    bridge.userImage = CreatePlaceholderUserImage();
    return bridge.userImage.Get();
}

void GameCenterLoadFriends(GameCenterBridge& bridge)
{
    // Being signed in implies a service, which LoadFriends relies on. Otherwise the refusal is a
    // direct call with 0, not a queued one.
    if (GameCenterAuthenticated(bridge))
        PlayerWrapper::LoadFriends();
    else
        InvokeGameCenterCallback("FriendsCallbackWrapper", 0);
}

std::vector<std::string> GameCenterIdentifiers(managed::ArrayBase* identifiers)
{
    std::vector<std::string> result;
    const int count = ScriptingArrayLength(identifiers);
    for (int i = 0; i < count; ++i)
        result.push_back(ScriptingStringToCpp(ScriptingArrayGetObject(identifiers, i)));
    return result;
}

void GameCenterLoadUsers(managed::ArrayBase* identifiers)
{
    const std::vector<std::string> players = GameCenterIdentifiers(identifiers);
    PlayerWrapper::LoadUsers(&players, false);
}

void SetGameCenterPresenterSource(GameCenterPresenterSource source) { g_Presenter = source; }

uikit::ViewController* GetGameCenterPresenter() { return g_Presenter != nullptr ? g_Presenter() : nullptr; }

void ResetGameCenterBridge()
{
    // References obtained from GetGameCenterBridge end here. Clearing g_LoadTried as well makes
    // the next use look the service up again and work out availability anew.
    delete g_Bridge;
    g_Bridge = nullptr;
    g_LoadTried = false;
    g_Services = nullptr;
    g_Presenter = &GetRootViewController;
    ResetGameCenterAchievements();
    ResetGameCenterLeaderboards();
}
