/*
 * Runs a calendar of daily rewards on server time. Awake loads the saved state and asks for the
 * time; OnServerTime then opens the current day, or restarts a calendar that is finished or
 * expired; Claim grants the open day and moves to the next. While a day is open, memory and store
 * differ: memory keeps the current window and the store already holds the following one. Between
 * answers the time is estimated from the realtime passed since the last one, and needsWindow makes
 * the next answer compute a new window.
 */
#include "Game/Services/DailyRewardManager.h"

#include <cmath>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/DailyRewardScreen.h"
#include "Game/Services/StockItems.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
MANAGED_ENUM(RewardType, kGameImage, "", "RewardType")
MANAGED_ENUM_NAMES(RewardType, {"PowerUpA", RewardType::PowerUpA}, {"PowerUpB", RewardType::PowerUpB},
                   {"PowerUpC", RewardType::PowerUpC}, {"SolutionToken", RewardType::SolutionToken},
                   {"PowerUpD", RewardType::PowerUpD})
MANAGED_ENUM(DaySlotState, kGameImage, "", "DaySlotState")
MANAGED_ENUM_NAMES(DaySlotState, {"Locked", DaySlotState::Locked}, {"Ready", DaySlotState::Ready},
                   {"Collected", DaySlotState::Collected})
}  // namespace Game

MANAGED_REGISTER(Game::RewardItem, Game::kGameImage, "", "RewardItem")
{
    builder.Serializable();
    MANAGED_FIELD(type);
    MANAGED_FIELD(amount);
}

MANAGED_REGISTER(Game::DayRewardSet, Game::kGameImage, "", "DayRewardSet")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(giveAll);
    MANAGED_FIELD(items);
    MANAGED_METHOD(GetRewards);
}

MANAGED_REGISTER(Game::DailyRewardState, Game::kGameImage, "", "DailyRewardState")
{
    MANAGED_FIELD(mode);
    MANAGED_FIELD(day);
    MANAGED_FIELD(pendingDay);
    MANAGED_FIELD(windowStart);
    MANAGED_FIELD(windowEnd);
    MANAGED_FIELD(serverTime);
    MANAGED_FIELD(realtimeAtSync);
    MANAGED_FIELD(seed);
}

MANAGED_REGISTER(Game::DailyRewardManager, Game::kGameImage, "", "DailyRewardManager")
{
    builder.Sealed();
    MANAGED_FIELD(days);
    MANAGED_FIELD(timeRequest);
    MANAGED_FIELD(screen);
    MANAGED_FIELD(needsWindow);
    MANAGED_FIELD(stateFromStore);
    MANAGED_STATIC_FIELD(screenOpen);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(get_Days);
    MANAGED_METHOD(get_DayCount);
    MANAGED_METHOD(HasServerTime);
    MANAGED_METHOD(RequestServerTime);
    MANAGED_METHOD(SetScreen);
    MANAGED_METHOD(ShowScreen);
    MANAGED_METHOD(OnServerTime);
    MANAGED_METHOD(Claim);
    MANAGED_METHOD(CycleTestMode);
    MANAGED_METHOD(CanClaimAt);
    MANAGED_METHOD(GetDay);
    MANAGED_METHOD(GetPendingDay);
    MANAGED_METHOD(GetTestMode);
    MANAGED_METHOD(IsScreenOpen);
    MANAGED_METHOD(SetScreenOpen);
    MANAGED_METHOD(ResetState);
    MANAGED_METHOD(GetEstimatedServerTime);
    MANAGED_METHOD(GetSecondsUntilStart);
    MANAGED_METHOD(GetSecondsUntilEnd);
    MANAGED_METHOD(IsRewardAvailable);
    MANAGED_METHOD(IsWindowExpired);
    MANAGED_METHOD(GetSlotState);
    MANAGED_METHOD(GetSeedForDay);
    MANAGED_METHOD(GrantRewards);
    MANAGED_METHOD(FormatDuration);
    MANAGED_METHOD(GetSecondsBetween);
    MANAGED_METHOD(CycleIndex);
}

namespace Game
{
namespace
{
using managed::Ref;
using managed::String;

constexpr int64_t kDay = 86400;

Ref<String> RewardText(const char* text) { return String::FromUtf8(text); }

// Rounds down where C++ division rounds toward zero: -1 over 86400 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A stored number: an int, or a decimal text for a time past the 32-bit range. Anything else
// (another type, a text that is no number) gives the fallback, with one warning.
int64_t ReadStored(const char* key, int64_t fallback)
{
    if (!ProgressStore::Store || !ProgressStore::Store->entries)
        return fallback;
    Ref<managed::Object> stored;
    if (!ProgressStore::Store->entries->TryGetValue(RewardText(key), stored))
        return fallback;
    if (stored && stored->GetClass() == managed::ClassOf<int32_t>())
        return managed::Unbox<int32_t>(stored.Get());
    int64_t value = 0;
    if (Ref<String> text = managed::As<String>(stored); text && managed::Int64::TryParse(text, value))
        return value;
    ZelvoEngine::Debug::LogWarning(RewardText("The stored daily reward state is damaged; its defaults are used."));
    return fallback;
}

void WriteStored(const char* key, int64_t value)
{
    // 2147483647 is still stored as an int; 2147483648 goes in as decimal text, which ReadStored
    // parses back.
    if (value >= INT32_MIN && value <= INT32_MAX)
        ProgressStore::SetInt(RewardText(key), static_cast<int32_t>(value), ProgressStore::LocalStore);
    else
        ProgressStore::SetString(RewardText(key), managed::Int64::ToString(value), ProgressStore::LocalStore);
}

int32_t ToDayIndex(int64_t value, int32_t fallback)
{
    // A plain cast could turn a damaged value into a plausible one, such as 4294967296 into 0; the
    // fallback prevents that.
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : fallback;
}

int64_t RoundedQuotient(int64_t value, int64_t divisor)
{
    // In the default rounding mode halves go to the even number: 90 over 60 gives 2, and so does
    // 150 over 60.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(value) / static_cast<double>(divisor)));
}
}  // namespace

bool DailyRewardManager::screenOpen = false;
DailyRewardState DailyRewardManager::state;

managed::Ref<DayRewardSet::Items> DayRewardSet::GetRewards(int32_t dayIndex)
{
    // This is the set's own list, not a copy, and it may be null; callers must not change it.
    if (giveAll)
        return items;
    auto chosen = managed::New<Items>();
    const int32_t count = items ? items->get_Count() : 0;
    if (count == 0)
        return chosen;
    // Seeding first makes the draw repeatable: the same day with the same saved seed picks the
    // same item on each call. It also restarts the engine's shared random sequence for later
    // draws.
    ZelvoEngine::Random::set_seed(DailyRewardManager::GetSeedForDay(dayIndex));
    chosen->Add(items->get_Item(ZelvoEngine::Random::Range(0, count)));
    return chosen;
}

int32_t DailyRewardManager::RealtimeSeconds() { return ZelvoEngine::Mathf::RoundToInt(ServerTimeRequest::realtime()); }

DailyRewardState DailyRewardManager::LoadState()
{
    DailyRewardState loaded;
    // Becomes the seed when none is stored, but reaches the store only with a later SaveState.
    const int32_t freshSeed = ZelvoEngine::Random::Range(0, 2147483647);
    loaded.mode = ToDayIndex(ReadStored(kModeKey, 0), 0);
    loaded.day = ToDayIndex(ReadStored(kDayKey, 0), 0);
    // With nothing stored this reads 0, equal to day, so a new player's first day already counts
    // as pending. A value outside the int range becomes -1, meaning no day is pending.
    loaded.pendingDay = ToDayIndex(ReadStored(kPendingDayKey, 0), -1);
    loaded.windowStart = ReadStored(kWindowStartKey, 0);
    loaded.windowEnd = ReadStored(kWindowEndKey, 0);
    loaded.seed = ToDayIndex(ReadStored(kSeedKey, freshSeed), freshSeed);
    // A damaged day (outside 0 .. 30) restarts the calendar at the next time; a pending day can
    // only be the current one, and only while the calendar has days left.
    if (loaded.day < 0 || loaded.day > kDayCount)
        loaded.day = kDayCount;
    if (loaded.pendingDay != loaded.day || loaded.day >= kDayCount)
        loaded.pendingDay = -1;
    return loaded;
}

void DailyRewardManager::SaveState(DailyRewardState record)
{
    // serverTime and realtimeAtSync are not stored; after a load they are not meaningful until
    // OnServerTime sets them from an answer.
    WriteStored(kModeKey, record.mode);
    WriteStored(kDayKey, record.day);
    WriteStored(kPendingDayKey, record.pendingDay);
    WriteStored(kWindowStartKey, record.windowStart);
    WriteStored(kWindowEndKey, record.windowEnd);
    WriteStored(kSeedKey, record.seed);
}

void DailyRewardManager::ResetState()
{
    // Only the store gets the fresh calendar. The caller must run LoadState afterwards, as
    // OnServerTime does, or memory keeps the old one.
    DailyRewardState fresh;
    fresh.day = 0;
    fresh.pendingDay = -1;
    // -1 sets no lower limit, so the first day can open at the next valid server time.
    fresh.windowStart = -1;
    fresh.windowEnd = -1;
    fresh.seed = ZelvoEngine::Random::Range(0, 2147483647);
    fresh.mode = GameConfig::get_FlagD() ? state.mode : 0;
    SaveState(fresh);
}

DailyRewardState DailyRewardManager::ComputeWindow(int64_t serverTime)
{
    // Only the four time fields are filled in; callers copy those and must not take day,
    // pendingDay or seed from the result.
    DailyRewardState window{};
    window.serverTime = serverTime;
    window.realtimeAtSync = RealtimeSeconds();
    int64_t start = 0;
    int64_t end = 0;
    if (!GameConfig::get_FlagD() || state.mode == 0)
    {
        // The window is the whole day after the current one: for 100000 midnight is 86400, so it
        // runs from 172800 to 259200.
        const int64_t midnight = FloorDiv(serverTime, kDay) * kDay;
        start = midnight + kDay;
        end = midnight + 2 * kDay;
    }
    else
    {
        // Seconds from now to the window's start and end, by mode: mode 1 opens after 900 and ends
        // after 1800. Row 0 catches a mode outside 1 to 4 and gives a window that starts and ends
        // now.
        static constexpr int64_t kOffsets[5][2] = {{0, 0}, {15 * 60, 30 * 60}, {5 * 60, 15 * 60}, {60, 75}, {5, 10}};
        const int32_t row = state.mode >= 1 && state.mode <= 4 ? state.mode : 0;
        start = serverTime + kOffsets[row][0];
        end = serverTime + kOffsets[row][1];
    }
    window.windowStart = start;
    window.windowEnd = end;
    return window;
}

int64_t DailyRewardManager::GetEstimatedServerTime()
{
    // An answer of 1000 taken at realtime 10 gives 1060 at realtime 70.
    return state.serverTime + (static_cast<int64_t>(RealtimeSeconds()) - state.realtimeAtSync);
}

bool DailyRewardManager::IsRewardAvailable() { return GetSecondsUntilStart() <= 0 || state.pendingDay >= 0; }

bool DailyRewardManager::IsWindowExpired(int64_t now, int64_t windowEnd)
{
    // An open screen holds off expiry. An end of 0 or -1 means no window, and the end second
    // itself still counts as inside.
    return !screenOpen && windowEnd > 0 && windowEnd < now;
}

DaySlotState DailyRewardManager::GetSlotState(int32_t dayIndex)
{
    if (dayIndex < state.day)
        return DaySlotState::Collected;
    if (dayIndex == state.day && GetSecondsUntilStart() <= 0)
        return DaySlotState::Ready;
    return DaySlotState::Locked;
}

int32_t DailyRewardManager::GetSeedForDay(int32_t dayIndex)
{
    // Adding as unsigned wraps where a signed sum would overflow: seed 2147483647 and day 1 give
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(dayIndex) + static_cast<uint32_t>(state.seed));
}

void DailyRewardManager::GrantRewards(managed::Ref<DayRewardSet> set)
{
    if (!set)
        return;
    // The pending day selects the random draw, so Claim sets it before this call and clears it
    // only afterwards.
    managed::Ref<DayRewardSet::Items> rewards = set->GetRewards(state.pendingDay);
    const int32_t count = rewards ? rewards->get_Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const RewardItem item = rewards->get_Item(i);
        int32_t code = 0;
        switch (item.type)
        {
        case RewardType::PowerUpA: ProgressStore::AddConsumable3(item.amount); code = StockItems::kPowerUpA; break;
        case RewardType::PowerUpB: ProgressStore::AddConsumable4(item.amount); code = StockItems::kPowerUpB; break;
        case RewardType::PowerUpC: ProgressStore::AddConsumable5(item.amount); code = StockItems::kPowerUpC; break;
        case RewardType::SolutionToken: ProgressStore::AddConsumable1(item.amount); code = StockItems::kSolutionToken; break;
        case RewardType::PowerUpD: ProgressStore::AddConsumable2(item.amount); code = StockItems::kPowerUpD; break;
        // Moves on to the next item, so an unknown type is neither added nor reported.
        default: continue;
        }
        StockItems::ReportGained(code, item.amount, String::Empty());
    }
}

managed::Ref<managed::String> DailyRewardManager::FormatDuration(int64_t from, int64_t to)
{
    // The limits keep 60 as "60s" and 3600 as "60min"; 61 becomes "1min" and 3601 "1h". A negative
    // span is shown in seconds.
    const int64_t d = to - from;
    if (d < 61)
        return managed::Int64::ToString(d) + RewardText("s");
    if (d < 3601)
        return managed::Int64::ToString(RoundedQuotient(d, 60)) + RewardText("min");
    return managed::Int64::ToString(RoundedQuotient(d, 3600)) + RewardText("h");
}

int32_t DailyRewardManager::CycleIndex(int32_t n)
{
    // 0, 1, 2, 3 map to 2, 1, 0, 3 and then repeat. A negative remainder falls to the default, so
    // -1 gives 2.
    switch (n % 4)
    {
    case 1: return 1;
    case 2: return 0;
    case 3: return 3;
    default: return 2;
    }
}

// --- the behaviour ---

void DailyRewardManager::Awake()
{
    SetPersistentInstance();
    timeRequest = managed::New<ServerTimeRequest>();
    managed::Ref<DailyRewardManager> self(this);
    // The listener and the state are both in place before the request goes out, so an answer finds
    // them ready.
    timeRequest->AddListener(ServerTimeRequest::Listener::FromCallable(this, [self](int64_t time) { self->OnServerTime(time); }));
    state = LoadState();
    stateFromStore = static_cast<bool>(ProgressStore::Store);
    RequestServerTime();
}

void DailyRewardManager::Update()
{
    if (timeRequest)
        timeRequest->CheckTimeLimit();
}

void DailyRewardManager::OnDestroy()
{
    // The listener holds a reference to this manager, which holds the request; clearing it breaks
    // that ring.
    if (timeRequest)
        timeRequest->ClearListeners();
}

bool DailyRewardManager::HasServerTime() const
{
    return timeRequest && timeRequest->get_Status() == ServerTimeStatus::Received;
}

void DailyRewardManager::SetScreen(managed::Ref<DailyRewardScreen> calendarScreen)
{
    screen = std::move(calendarScreen);
    // An answer that came before the screen was set could not show it, so the time is asked for
    // again.
    RequestServerTime();
}

void DailyRewardManager::ShowScreen()
{
    if (screen)
        screen->Show();
}

void DailyRewardManager::RequestServerTime()
{
    if (timeRequest)
        timeRequest->Request();
}

managed::Ref<DayRewardSet> DailyRewardManager::DayAt(int32_t index) const
{
    if (!days || index < 0 || index >= days->get_Count())
        return nullptr;
    return days->get_Item(index);
}

void DailyRewardManager::OnServerTime(int64_t t)
{
    if (t < 0 || t > kLatestTime)
    {
        ZelvoEngine::Debug::LogError(RewardText("The server time is out of range; the daily rewards wait for the next one."));
        return;
    }
    // Must come before any SaveState below: a state loaded without a store holds defaults, which
    // would overwrite the saved calendar.
    if (!stateFromStore && ProgressStore::Store)
    {
        state = LoadState();
        stateFromStore = true;
    }
    // At most two passes: a restart leaves a state that neither expires nor is finished.
    for (int pass = 0; pass < 2; ++pass)
    {
        if (needsWindow)
        {
            needsWindow = false;
            const DailyRewardState w = ComputeWindow(t);
            state.serverTime = w.serverTime;
            state.windowStart = w.windowStart;
            state.windowEnd = w.windowEnd;
            state.realtimeAtSync = w.realtimeAtSync;
            SaveState(state);
        }
        if (!IsWindowExpired(t, state.windowEnd) && state.day < kDayCount)
            break;
        // A finished calendar gets a new window in the second pass, so in mode 0 its first day
        // opens at the next midnight. An expired one keeps windowStart at -1, and its first day
        // can open in this same call.
        if (state.day >= kDayCount)
            needsWindow = true;
        ResetState();
        state = LoadState();
    }
    if (HasServerTime() && (t >= state.windowStart || state.windowStart == -1))
    {
        const DailyRewardState w = ComputeWindow(t);
        state.serverTime = t;
        state.realtimeAtSync = w.realtimeAtSync;
        // The store gets the following window while memory keeps the current one. Opening at
        // 180000 in mode 0 stores 259200 to 345600, so after a restart the uncollected day stays
        // on offer until that later window ends.
        DailyRewardState stored = state;
        stored.pendingDay = state.day;
        stored.windowStart = w.windowStart;
        stored.windowEnd = w.windowEnd;
        SaveState(stored);
        if (screen && !screen->get_gameObject()->get_activeInHierarchy())
            ShowScreen();
        state.pendingDay = state.day;
        return;
    }
    state.serverTime = t;
    state.realtimeAtSync = RealtimeSeconds();
    // A day that opened in an earlier start and was not collected is still offered: without the
    // screen it could never be collected.
    if (state.pendingDay >= 0 && screen && !screen->get_gameObject()->get_activeInHierarchy())
        ShowScreen();
}

void DailyRewardManager::Claim()
{
    const int64_t now = GetEstimatedServerTime();
    if (!screenOpen && IsWindowExpired(now, state.windowEnd))
    {
        // Nothing is granted from an expired window; OnServerTime restarts the calendar when the
        // answer comes.
        RequestServerTime();
        return;
    }
    // Inside the window the current day is claimed. Outside it, only a day left pending from
    // earlier can be.
    if (HasServerTime() && (now >= state.windowStart || state.windowStart == -1))
        state.pendingDay = state.day;
    else if (state.pendingDay < 0)
        return;
    managed::Ref<DayRewardSet> set = DayAt(state.pendingDay);
    if (!set)
    {
        ZelvoEngine::Debug::LogError(RewardText("The daily reward calendar has no rewards for this day; nothing is collected."));
        return;
    }
    GrantRewards(set);
    // The advanced day goes into the save with the rewards: a restart must not offer the day again.
    // The stored window is the next day's, written when this day opened.
    DailyRewardState stored = state;
    stored.windowStart = ReadStored(kWindowStartKey, state.windowStart);
    stored.windowEnd = ReadStored(kWindowEndKey, state.windowEnd);
    stored.pendingDay = -1;
    stored.day = state.day + 1;
    SaveState(stored);
    state.pendingDay = -1;
    // After the last day this reaches kDayCount, which makes the next server answer restart the
    // calendar.
    state.day = state.day + 1;
    needsWindow = true;
    RequestServerTime();
}

void DailyRewardManager::CycleTestMode()
{
    if (GameConfig::get_FlagD())
        state.mode = state.mode >= 4 ? 0 : state.mode + 1;
    else
        state.mode = 0;
    // The mode is saved before the reload, which would otherwise bring back the old one. The new
    // mode's window is computed at the next server answer.
    ProgressStore::SetInt(RewardText(kModeKey), state.mode, ProgressStore::LocalStore);
    state = LoadState();
    needsWindow = true;
}

bool DailyRewardManager::CanClaimAt(int64_t now, int64_t start) const
{
    return HasServerTime() && (now >= start || start == -1);
}
}  // namespace Game
