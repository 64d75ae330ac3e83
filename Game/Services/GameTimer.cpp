/*
 * Runs the cooldown between rewarded videos, measured by server time but counted down on the
 * engine's real time. Awake waits for the configuration table, then SetUp connects the video slot
 * and asks for the server time. OnServerTime rebuilds the countdown from the stored claim, while
 * closing a video or calling ClaimNow requests a time that OnClaimTime stores as the new claim.
 * Both paths end in the static EndRealtime, from which the remaining time is derived.
 */
#include "Game/Services/GameTimer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Levels/DurationText.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/RewardCountdownLabel.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Utility/SaveFileStore.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::GameTimer, Game::kGameImage, "", "GameTimer")
{
    builder.Sealed();
    MANAGED_FIELD(Synced);
    MANAGED_FIELD(CompletedCallback);
    MANAGED_FIELD(ReadyCallback);
    MANAGED_FIELD(Slot);
    MANAGED_FIELD(Clock);
    MANAGED_FIELD(CooldownSeconds);
    MANAGED_FIELD(LastServerTime);
    MANAGED_FIELD(LastSyncRealtime);
    MANAGED_FIELD(VideoReady);
    MANAGED_FIELD(VideoRequesting);
    MANAGED_FIELD(IsSynced);
    MANAGED_STATIC_FIELD(EndRealtime);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnRemoteConfigLoaded);
    MANAGED_METHOD(SetUp);
    MANAGED_METHOD(OnVideoReady);
    MANAGED_METHOD(OnVideoNotAvailable);
    MANAGED_METHOD(OnVideoLoading);
    MANAGED_METHOD(OnVideoClosed);
    MANAGED_METHOD(OnVideoCompleted);
    MANAGED_METHOD(OnServerTime);
    MANAGED_METHOD(OnClaimTime);
    MANAGED_METHOD(get_VideoReady);
    MANAGED_METHOD(get_VideoRequesting);
    MANAGED_METHOD(get_IsSynced);
    MANAGED_METHOD(GetSecondsSinceSync);
    MANAGED_METHOD(FormatCooldown);
    MANAGED_METHOD(FormatRemaining);
    MANAGED_METHOD(RefreshVideo);
    MANAGED_METHOD(ShowVideo);
    MANAGED_METHOD(RequestServerTime);
    MANAGED_METHOD(ClaimNow);
    MANAGED_METHOD(IsRunning);
    MANAGED_METHOD(GetRemainingSeconds);
    MANAGED_METHOD(RunFor);
}

namespace Game
{
using managed::Ref;
using managed::String;

// Minus infinity means no cooldown: the difference to any clock reading is then below zero. The
// field is static and OnDestroy leaves it alone, so a countdown outlasts the component.
double GameTimer::EndRealtime = -std::numeric_limits<double>::infinity();
// All readings of the local clock in this class go through this pointer, so replacing it moves
// them together.
float (*GameTimer::realtime)() = &ZelvoEngine::Time::get_realtimeSinceStartup;

namespace
{
constexpr double kNotRunning = -std::numeric_limits<double>::infinity();
// Server times outside 1970 to year 9999 are not times: they are ignored.
constexpr int64_t kLatestServerTime = 253402300799;

bool IsServerTime(int64_t time) { return time >= 0 && time <= kLatestServerTime; }

Ref<String> ClaimKey() { return String::FromUtf8(GameTimer::kClaimKey); }

// Expects a finite value that is not negative; both callers clamp to 0 first. Seconds are shown
// only while time is left, so 0 takes the hours and minutes form.
Ref<String> CooldownText(double seconds)
{
    const managed::TimeSpan span = managed::TimeSpan::FromSeconds(seconds);
    return seconds > 0 ? DurationText::FormatHoursMinutesSeconds(span) : DurationText::FormatHoursMinutes(span);
}
}  // namespace

void GameTimer::Awake()
{
    SetPersistentInstance();
    IsSynced = 0;
    LastServerTime = -1;
    // A negative value marks "never synced", which GetSecondsSinceSync tests.
    LastSyncRealtime = -1.0f;
    Ref<KeyedValueTable> table = KeyedValueTable::get_Instance();
    if (table && !table->IsLoaded())
    {
        // Combine keeps the handlers other objects have added. Without a table, or with a loaded
        // one, set-up runs at once instead.
        table->onLoaded = KeyedValueTable::LoadedHandler::Combine(
            table->onLoaded, KeyedValueTable::LoadedHandler::FromMethod(Ref<GameTimer>(this), &GameTimer::OnRemoteConfigLoaded));
        return;
    }
    OnRemoteConfigLoaded();
}

void GameTimer::OnRemoteConfigLoaded()
{
    // Has to precede SetUp, whose time request leads to OnServerTime, where the cooldown length is
    // used.
    CooldownSeconds = ConfiguredCooldownSeconds();
    SetUp();
}

// Handlers are attached before Refresh and Request, so an answer that arrives during either call
// already finds them.
void GameTimer::SetUp()
{
    Ref<GameTimer> self(this);
    Slot = RewardedVideoSlot::Create(AdPlacements::GetRewardedPlacementName());
    Slot->Ready = Action::FromMethod(self, &GameTimer::OnVideoReady);
    Slot->NotAvailable = Action::FromMethod(self, &GameTimer::OnVideoNotAvailable);
    Slot->Closed = Action::FromMethod(self, &GameTimer::OnVideoClosed);
    Slot->Loading = Action::FromMethod(self, &GameTimer::OnVideoLoading);
    Slot->Completed = Action::FromMethod(self, &GameTimer::OnVideoCompleted);
    Slot->Refresh();
    Clock = managed::New<ServerTimeRequest>();
    Clock->AddListener(ServerTimeRequest::Listener::FromMethod(self, &GameTimer::OnServerTime));
    Clock->Request();
}

void GameTimer::OnDestroy()
{
    // Slot and Clock are still null when the object goes away before the configuration has loaded.
    if (Slot)
        Slot->Dispose();
    if (Clock)
        Clock->ClearListeners();
    // Another instance that holds the singleton place keeps it.
    if (instance.Get() == this)
        instance = nullptr;
}

void GameTimer::OnVideoReady()
{
    VideoReady = true;
    if (Ref<ReadyHandler> callback = ReadyCallback)
    {
        // Cleared before the call, so the callback fires once and may set a successor without
        // having it wiped.
        ReadyCallback = nullptr;
        callback->Invoke(true);
    }
}

void GameTimer::OnVideoNotAvailable()
{
    VideoReady = false;
    VideoRequesting = false;
}

void GameTimer::OnVideoLoading()
{
    VideoReady = false;
    VideoRequesting = true;
}

// Starts the claim request and then runs the one-shot callback without depending on the server's
// answer, which OnClaimTime handles.
void GameTimer::OnVideoClosed()
{
    ServerTimeRequest::RequestOnce(ServerTimeRequest::OnceCallback::FromMethod(Ref<GameTimer>(this), &GameTimer::OnClaimTime));
    if (Ref<Action> callback = CompletedCallback)
    {
        CompletedCallback = nullptr;
        callback->Invoke();
    }
    VideoReady = false;
}

void GameTimer::OnServerTime(int64_t serverTime)
{
    if (!IsServerTime(serverTime))
        return;
    const float now = realtime();
    LastServerTime = serverTime;
    LastSyncRealtime = now;
    // With a claim at 1000, a cooldown of 600 and server time 1200, 400 seconds remain; at real
    // time 50 the end becomes 450.
    const int64_t remaining = CooldownLeftAt(serverTime, CooldownSeconds);
    EndRealtime = remaining < 1 ? kNotRunning : static_cast<double>(remaining) + now;
    if (IsSynced == 0)
    {
        // Synced is raised for the first valid time only, after EndRealtime is set, so its
        // listeners can already read the remaining time.
        IsSynced = 1;
        if (Ref<Action> synced = Synced)
            synced->Invoke();
    }
}

// A failed request or a time out of range changes nothing: no claim is stored and a running
// countdown goes on.
void GameTimer::OnClaimTime(bool success, int64_t serverTime)
{
    if (!success || !IsServerTime(serverTime))
        return;
    WriteClaimTime(serverTime);
    // The claim is this very moment, so the whole cooldown is left and the stored value need not
    // be read back.
    EndRealtime = static_cast<double>(realtime()) + CooldownSeconds;
    // The countdown label hid itself when the last cooldown ended: it shows the new one.
    Ref<RewardCountdownLabel> label = RewardCountdownLabel::get_Instance();
    if (label && ZelvoEngine::Object::op_Implicit(label.Get()))
        label->get_gameObject()->SetActive(true);
}

// Before the first sync the result is the largest float, so a test for a stale time succeeds
// without a special case.
float GameTimer::GetSecondsSinceSync()
{
    return LastSyncRealtime < 0 ? std::numeric_limits<float>::max() : realtime() - LastSyncRealtime;
}

Ref<String> GameTimer::FormatCooldown() { return CooldownText(std::max(0, CooldownSeconds)); }

// The clamp turns the minus infinity of a stopped timer into 0 before it reaches TimeSpan.
Ref<String> GameTimer::FormatRemaining() { return CooldownText(std::max(0.0, EndRealtime - realtime())); }

void GameTimer::RefreshVideo()
{
    if (!VideoRequesting && Slot)
        Slot->Refresh();
}

void GameTimer::ShowVideo()
{
    if (VideoReady && Slot)
        Slot->Show();
}

void GameTimer::RequestServerTime()
{
    if (Clock)
        Clock->Request();
}

void GameTimer::ClaimNow()
{
    ServerTimeRequest::RequestOnce(ServerTimeRequest::OnceCallback::FromMethod(Ref<GameTimer>(this), &GameTimer::OnClaimTime));
}

// Can be negative, or minus infinity when no cooldown runs; IsRunning relies on the sign, and
// callers that display the value must clamp it.
double GameTimer::GetRemainingSeconds() { return EndRealtime - realtime(); }

// Without a configuration table the cooldown is 0 seconds.
int32_t GameTimer::ConfiguredCooldownSeconds()
{
    Ref<KeyedValueTable> table = KeyedValueTable::get_Instance();
    return table ? table->TryApply(String::FromUtf8(kConfigSection), String::FromUtf8(kCooldownKey)) : 0;
}

// Claims below 1, including the -1 for "none", leave no cooldown. The sum is 64-bit because claim
// is, and a cooldown that has passed gives a negative result, which OnServerTime treats as not
// running.
int64_t GameTimer::CooldownLeftAt(int64_t serverTime, int32_t cooldownSeconds)
{
    const int64_t claim = ReadClaimTime();
    return claim < 1 ? 0 : claim + cooldownSeconds - serverTime;
}

bool GameTimer::IsRunning() { return GetRemainingSeconds() > 0; }

// Sets the countdown in memory only: no claim is stored, and the next valid time in OnServerTime
// replaces it.
void GameTimer::RunFor(double seconds) { EndRealtime = seconds > 0 ? realtime() + seconds : kNotRunning; }

// Gives -1 when the store, the key or a readable time is missing, which CooldownLeftAt takes as no
// claim.
int64_t GameTimer::ReadClaimTime()
{
    Ref<SaveFileStore> store = ProgressStore::Store;
    if (!store || !store->HasKey(ClaimKey()))
        return -1;
    // The claim is kept as decimal text; an int is the older form.
    try
    {
        Ref<String> text = store->GetString(ClaimKey(), nullptr);
        if (!text)
            return -1;
        const std::string digits = text->ToUtf8();
        size_t used = 0;
        const long long value = std::stoll(digits, &used);
        // The whole text must be a number: for "123abc" stoll stops after 3 of 6 characters, and
        // the claim is refused.
        return used == digits.size() && IsServerTime(value) ? value : -1;
    }
    catch (const managed::ManagedException&)
    {
        // Reached when reading the text raises a managed exception; the value is then tried as the
        // older int.
        return store->GetInt(ClaimKey(), -1);
    }
    catch (const std::exception&)
    {
        // stoll throws for text without a number and for one beyond 64 bits; both count as no
        // claim.
        return -1;
    }
}

// Decimal text holds the full 64-bit time, where a 32-bit int ends at 2147483647. Without a store
// nothing is written, and the countdown set by OnClaimTime lives only in memory.
void GameTimer::WriteClaimTime(int64_t serverTime)
{
    if (ProgressStore::Store)
        ProgressStore::SetString(ClaimKey(), String::FromUtf8(std::to_string(serverTime)), ProgressStore::LocalStore);
}
}  // namespace Game
