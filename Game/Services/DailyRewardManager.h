#pragma once
// DailyRewardManager: the 30-day reward calendar. Each server time moves the calendar on: a new
// reward window (from the next UTC midnight, for 24 hours), the opening of the current day, or a
// restart after a missed window or the 30th day. Collecting grants the day's stock items and
// stores the advanced day in the same save, so a day is never collected twice. The state lives in
// the progress store's local file. Main thread only.
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Services/DailyRewardTypes.h"
#include "Game/Services/ServerTimeRequest.h"

namespace Game
{
class DailyRewardScreen;

class DailyRewardManager final : public SingletonBehaviour<DailyRewardManager>
{
    MANAGED_CLASS(DailyRewardManager, SingletonBehaviour<DailyRewardManager>)
public:
    using Days = managed::List<managed::Ref<DayRewardSet>>;

    static constexpr int32_t kDayCount = 30;
    // Server times past this (the end of year 9999) are refused as damaged.
    static constexpr int64_t kLatestTime = 253402300799;
    static constexpr const char* kModeKey = "DailyReward.Mode";
    static constexpr const char* kDayKey = "DailyReward.Day";
    static constexpr const char* kPendingDayKey = "DailyReward.PendingDay";
    static constexpr const char* kWindowStartKey = "DailyReward.WindowStart";
    static constexpr const char* kWindowEndKey = "DailyReward.WindowEnd";
    static constexpr const char* kSeedKey = "DailyReward.Seed";

    managed::Ref<Days> days;
    managed::Ref<ServerTimeRequest> timeRequest;
    managed::Ref<DailyRewardScreen> screen;
    bool needsWindow = false;
    // The state was read from an open progress store (the store opens in its own Start, which may
    // come after this manager's Awake; the state is then read again when the first time arrives).
    bool stateFromStore = false;

    static bool screenOpen;
    static DailyRewardState state;

    // Engine messages.
    void Awake();
    void Update();
    void OnDestroy();

    managed::Ref<Days> get_Days() { return days; }
    static int32_t get_DayCount() { return kDayCount; }
    // Keeps the screen and asks the server time for it.
    void SetScreen(managed::Ref<DailyRewardScreen> calendarScreen);
    void ShowScreen();
    bool HasServerTime() const;
    void RequestServerTime();
    void OnServerTime(int64_t time);
    // Grants the current day when it can be collected; an expired window asks the time instead.
    void Claim();
    // The next test time mode (0 to 4) with the test flag, else 0; the next time computes its window.
    void CycleTestMode();
    bool CanClaimAt(int64_t now, int64_t start) const;

    // Class-level state and schedule.
    static int32_t GetDay() { return state.day; }
    static int32_t GetPendingDay() { return state.pendingDay; }
    static int32_t GetTestMode() { return state.mode; }
    static bool IsScreenOpen() { return screenOpen; }
    static void SetScreenOpen(bool open) { screenOpen = open; }
    // The stored record; a missing or damaged field takes its default.
    static DailyRewardState LoadState();
    static void SaveState(DailyRewardState record);
    static void ResetState();
    static DailyRewardState ComputeWindow(int64_t serverTime);
    static int64_t GetEstimatedServerTime();
    static int64_t GetSecondsUntilStart() { return state.windowStart - GetEstimatedServerTime(); }
    static int64_t GetSecondsUntilEnd() { return state.windowEnd - GetEstimatedServerTime(); }
    static bool IsRewardAvailable();
    static bool IsWindowExpired(int64_t now, int64_t windowEnd);
    static DaySlotState GetSlotState(int32_t dayIndex);
    static int32_t GetSeedForDay(int32_t dayIndex);
    static void GrantRewards(managed::Ref<DayRewardSet> set);
    static managed::Ref<managed::String> FormatDuration(int64_t from, int64_t to);
    static int64_t GetSecondsBetween(int64_t a, int64_t b) { return b - a; }
    static int32_t CycleIndex(int32_t n);
    // The engine's real time since start-up in whole seconds, ties to even.
    static int32_t RealtimeSeconds();

private:
    managed::Ref<DayRewardSet> DayAt(int32_t index) const;
};
}  // namespace Game
