// The server time request, the daily reward calendar (state, schedule, manager) and the item
// analytics reports, over a time service and an analytics sender of the tests' own and a progress
// store in a temporary folder.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/DailyRewardManager.h"
#include "Game/Services/GameAnalytics.h"
#include "Game/Services/StockItems.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Random.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

namespace dailyrewardtests
{
using Game::DailyRewardManager;
using Game::DailyRewardState;
using Game::ProgressStore;
using Game::RewardItem;
using Game::RewardType;
using Game::ServerTimeRequest;
using Game::ServerTimeStatus;
using managed::Ref;
using managed::String;

// Runs the reward code with every outside input under the test's control: clock, network
// reachability, time service, analytics sender and progress store. The usual path is MakeManager,
// which leaves one open time request, then AnswerTime to deliver a server time, then Claim, with
// the outcome read from the static calendar state, the stored keys and the consumable counters.
// The calendar state is static and outlives a manager, so a restart is played by loading the state
// again or by making a second manager. The fixture sets up the shared statics before a test and
// clears them after it.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Answers only when the test says so; counts the calls.
class ScriptedTimeService final : public Game::NetworkTimeService
{
    MANAGED_CLASS(ScriptedTimeService, Game::NetworkTimeService)
public:
    // One entry for each Get, in call order, so a test can answer an old call after a newer one or
    // leave it open.
    std::vector<std::pair<Ref<Success>, Ref<Failure>>> calls;

    void Get(Ref<Success> onSuccess, Ref<Failure> onFailure) override { calls.emplace_back(onSuccess, onFailure); }
    // at() throws for a call that was not made, so a wrong index ends the test instead of reading
    // past the vector.
    void Answer(size_t call, int64_t time) { calls.at(call).first->Invoke(time); }
    void Fail(size_t call) { calls.at(call).second->Invoke(7, S("down")); }
};

// The clock and the reachability are globals because they are handed over as plain function
// addresses, which can't capture the fixture. They outlive a test, so the constructor sets both
// again.
float g_Now = 0.0f;
int g_Reachability = 2;
float TestClock() { return g_Now; }
int TestReachability() { return g_Reachability; }

// A whole number of days, 20454 * 86400, so kMidnight + kDay is the next UTC midnight and
// kMidnight + 3600 is one o'clock.
constexpr int64_t kMidnight = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr int64_t kDay = 86400;

class DailyRewardTest : public ::testing::Test
{
protected:
    // googletest builds a new fixture for each test, so each starts with a store file in its own
    // folder. The manager's fields and the hooks are static and have to be set by hand here.
    DailyRewardTest()
    {
        gametest::StartGameScripts();
        ProgressStore::OpenStore(S(m_Folder.File("progress.dat")));
        m_Time = managed::New<ScriptedTimeService>();
        // The request code reaches the service through this static; m_Time keeps the typed
        // reference that the tests answer through.
        Game::NetworkTimeService::installed = m_Time;
        ServerTimeRequest::realtime = &TestClock;
        SetInternetReachabilityHook(&TestReachability);
        g_Now = 0.0f;
        g_Reachability = 2;
        DailyRewardManager::screenOpen = false;
        DailyRewardManager::state = DailyRewardState{};
        // The sender captures this, so it must be taken out again before the fixture is gone; the
        // destructor does that.
        Game::AnalyticsReporter::sender = Game::AnalyticsReporter::Sender::FromCallable(
            this, [this](Ref<String> name, Ref<Game::AnalyticsReporter::Parameters> parameters) {
                std::map<std::string, std::string> values;
                // An event may come without parameters and is then kept with an empty map. A null
                // value is written as a marker, which tells it from an empty text.
                if (parameters)
                    for (auto pair : *parameters)
                        values[pair.Key->ToUtf8()] = pair.Value ? pair.Value->ToUtf8() : "<null>";
                m_Events.emplace_back(name->ToUtf8(), values);
            });
    }
    // The managers are destroyed first, while the service, the clock and the store are still in
    // place. The hooks are taken out after that.
    ~DailyRewardTest() override
    {
        for (const Ref<ZelvoEngine::GameObject>& host : m_Hosts)
            ZelvoEngine::Object::DestroyImmediate(host.Get());
        DailyRewardManager::instance = nullptr;
        Game::NetworkTimeService::installed = nullptr;
        Game::AnalyticsReporter::sender = nullptr;
        ServerTimeRequest::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        SetInternetReachabilityHook(nullptr);
        // The config object is shared by all tests, so a flag left on would change the windows or
        // send events in a later one.
        Game::GameConfig::Current()->FlagD = false;
        Game::GameConfig::Current()->AnalyticsEnabled = false;
        DailyRewardManager::screenOpen = false;
        // The destructor body runs before the members are destroyed, so the store is let go before
        // m_Folder goes.
        ProgressStore::Store = nullptr;
    }

    // A manager over 30 days (or `count`): day i gives i + 1 solution tokens; day 2 gives three items.
    Ref<DailyRewardManager> MakeManager(int count = 30)
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(S("Rewards"));
        // The host is inactive so that adding the component does not run Awake while days is still
        // empty. Awake is called by hand below, once the calendar is filled.
        host->SetActive(false);
        m_Hosts.push_back(host);
        Ref<DailyRewardManager> manager = host->AddComponent<DailyRewardManager>();
        manager->days = managed::New<DailyRewardManager::Days>();
        for (int i = 0; i < count; ++i)
        {
            auto set = managed::New<Game::DayRewardSet>();
            set->giveAll = true;
            set->items = managed::New<Game::DayRewardSet::Items>();
            // Each day pays a different amount, so the counter tells which days were paid: after
            // days 0 and 1 it stands at 1 + 2 = 3.
            set->items->Add(RewardItem(RewardType::SolutionToken, i + 1));
            if (i == 2)
            {
                set->items->Add(RewardItem(RewardType::PowerUpA, 1));
                set->items->Add(RewardItem(RewardType::PowerUpD, 2));
            }
            manager->days->Add(set);
        }
        manager->Awake();
        return manager;
    }
    // Answers the manager's latest time request.
    void AnswerTime(int64_t time) { m_Time->Answer(m_Time->calls.size() - 1, time); }

    // The default of -99 means that the key is absent. Both 0 and -1 are real stored values, such
    // as day 0 and no pending day, so neither could serve.
    static int64_t StoredInt(const char* key) { return ProgressStore::GetInt(S(key), -99, ProgressStore::LocalStore, nullptr); }

    testsupport::TempDirectory m_Folder;
    LogMessageCapture m_Log;
    Ref<ScriptedTimeService> m_Time;
    std::vector<Ref<ZelvoEngine::GameObject>> m_Hosts;
    // Events in the order sent, each with its name and its parameters as text.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> m_Events;
};

MANAGED_REGISTER(dailyrewardtests::ScriptedTimeService, "GameTests", "", "ScriptedTimeService")
{
    builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(calls);
}

// --- server time request ---

TEST_F(DailyRewardTest, TwoRequestsMakeOneCallAndOneAnswerReachesTheListenersOnce)
{
    auto request = managed::New<ServerTimeRequest>();
    std::vector<int64_t> heard;
    request->AddListener(ServerTimeRequest::Listener::FromCallable(&heard, [&heard](int64_t t) { heard.push_back(t); }));
    request->Request();
    std::vector<int64_t> late;
    // Added after the call went out: the listeners are looked up when the answer arrives, not when
    // the request starts.
    request->AddListener(ServerTimeRequest::Listener::FromCallable(&late, [&late](int64_t t) { late.push_back(t); }));
    // The request is still busy, so this one joins the running call instead of making a second.
    request->Request();
    ASSERT_EQ(m_Time->calls.size(), 1u);
    EXPECT_TRUE(request->IsBusy());

    // 4294967296 has its low 32 bits all zero, so a cut to 32 bits anywhere on the way would show
    // up as 0.
    const int64_t after2038 = int64_t{1} << 32;
    m_Time->Answer(0, after2038);
    EXPECT_EQ(heard, std::vector<int64_t>{after2038}) << "times stay 64-bit";
    EXPECT_EQ(late, std::vector<int64_t>{after2038}) << "a listener added during the request hears it";
    EXPECT_EQ(request->get_Status(), ServerTimeStatus::Received);
    EXPECT_FALSE(request->IsBusy());

    // A finished request can be used again. This makes call 1, and its failure replaces the
    // earlier Received status.
    request->Request();
    m_Time->Fail(1);
    EXPECT_EQ(request->get_Status(), ServerTimeStatus::Unavailable);
    EXPECT_EQ(heard.size(), 1u) << "a failure calls no listener";
}

TEST_F(DailyRewardTest, WithoutANetworkARequestEndsAtOnceAndUnavailable)
{
    // Reachability 0 ends the request before the service is asked. The listeners hear nothing, so
    // a caller learns of it from the status.
    g_Reachability = 0;
    auto request = managed::New<ServerTimeRequest>();
    bool heard = false;
    request->AddListener(ServerTimeRequest::Listener::FromCallable(&heard, [&heard](int64_t) { heard = true; }));
    request->Request();
    EXPECT_FALSE(request->IsBusy());
    EXPECT_EQ(request->get_Status(), ServerTimeStatus::Unavailable);
    EXPECT_TRUE(m_Time->calls.empty());
    EXPECT_FALSE(heard);
}

TEST_F(DailyRewardTest, ARequestWithoutAnAnswerEndsAfterTheTimeLimitAndItsLateAnswerIsDropped)
{
    auto request = managed::New<ServerTimeRequest>();
    std::vector<int64_t> heard;
    request->AddListener(ServerTimeRequest::Listener::FromCallable(&heard, [&heard](int64_t t) { heard.push_back(t); }));
    request->Request();
    // The second Request at 29 seconds neither makes a call nor restarts the limit. If it did
    // restart it, only 1.5 seconds would have passed at 30.5 and the request would still be busy.
    g_Now = 29.0f;
    request->Request();
    EXPECT_EQ(m_Time->calls.size(), 1u) << "still within the limit";
    g_Now = 30.5f;
    // The limit takes effect when it is checked; moving the clock alone does not end the request.
    request->CheckTimeLimit();
    EXPECT_FALSE(request->IsBusy());
    EXPECT_EQ(request->get_Status(), ServerTimeStatus::Unavailable);
    request->Request();
    ASSERT_EQ(m_Time->calls.size(), 2u);
    // Call 0 answers while call 1 is running, so being busy is not enough to accept an answer: it
    // has to belong to the current call. If it were taken, heard would hold 100.
    m_Time->Answer(0, 100);
    EXPECT_TRUE(heard.empty()) << "the abandoned request's answer";
    m_Time->Answer(1, 200);
    EXPECT_EQ(heard, std::vector<int64_t>{200});
}

TEST_F(DailyRewardTest, RequestOnceWorksWhileAnInstanceIsBusyAndReportsFailureAsMinusOne)
{
    auto request = managed::New<ServerTimeRequest>();
    request->Request();
    std::vector<std::pair<bool, int64_t>> results;
    auto callback = ServerTimeRequest::OnceCallback::FromCallable(
        &results, [&results](bool ok, int64_t t) { results.emplace_back(ok, t); });
    // Unlike Request on an instance, these calls are not merged: the same callback given twice
    // makes calls 1 and 2 beside the instance's call 0, and it is called once for each.
    ServerTimeRequest::RequestOnce(callback);
    ServerTimeRequest::RequestOnce(callback);
    ASSERT_EQ(m_Time->calls.size(), 3u);
    m_Time->Answer(1, 1234);
    m_Time->Fail(2);
    // A failure does reach a once callback, with false and -1 in place of a time, where a listener
    // would hear nothing.
    EXPECT_EQ(results, (std::vector<std::pair<bool, int64_t>>{{true, 1234}, {false, -1}}));
    EXPECT_TRUE(request->IsBusy()) << "the instance's own request is untouched";
}

// --- calendar state and schedule ---

TEST_F(DailyRewardTest, AWindowOpensAtTheNextUtcMidnightForADayOrByTheTestModes)
{
    // One second before midnight the window starts one second later, at kMidnight, and lasts a
    // day.
    const int64_t lastSecond = kMidnight - 1;
    DailyRewardState w = DailyRewardManager::ComputeWindow(lastSecond);
    EXPECT_EQ(w.windowStart, kMidnight);
    EXPECT_EQ(w.windowEnd, kMidnight + kDay);
    EXPECT_EQ(w.serverTime, lastSecond);

    const int64_t in2040 = 2208988800;  // past the 32-bit range
    // Five seconds past a midnight the window starts at the following one, 86395 seconds later,
    // not at the midnight just gone.
    w = DailyRewardManager::ComputeWindow(in2040 + 5);
    EXPECT_EQ(w.windowStart, in2040 + kDay);

    DailyRewardManager::state.mode = 5;
    // With the flag off the mode is ignored: from 1000 the next midnight is 86400, the end of the
    // first day.
    EXPECT_EQ(DailyRewardManager::ComputeWindow(1000).windowStart, kDay) << "modes need the test flag";
    Game::GameConfig::Current()->FlagD = true;
    // Start and end are seconds after the server time. Mode 2 at 1000 gives a window from 1300 to
    // 1900; mode 5 starts and ends at 1000 itself.
    const struct { int32_t mode; int64_t start, end; } cases[] = {
        {1, 900, 1800}, {2, 300, 900}, {3, 60, 75}, {4, 5, 10}, {5, 0, 0}};
    for (const auto& c : cases)
    {
        DailyRewardManager::state.mode = c.mode;
        w = DailyRewardManager::ComputeWindow(1000);
        EXPECT_EQ(w.windowStart, 1000 + c.start) << "mode " << c.mode;
        EXPECT_EQ(w.windowEnd, 1000 + c.end) << "mode " << c.mode;
    }
}

TEST_F(DailyRewardTest, SmallOperationsOfTheCalendar)
{
    // For 0 to 2 the result is 2 - n, and the negative inputs give the same 2 as 0 does.
    const std::pair<int32_t, int32_t> cycle[] = {{-3, 2}, {7, 3}, {0, 2}, {1, 1}, {2, 0}, {-1, 2}};
    for (auto [n, expected] : cycle)
        EXPECT_EQ(DailyRewardManager::CycleIndex(n), expected) << n;

    // Exactly 60 is still shown in seconds; minutes begin above it. Halves round to the even
    // number: 90 seconds are 1.5 minutes and show 2, while 150 are 2.5 and also show 2. In the
    // same way 5400 seconds, 1.5 hours, show 2h.
    const std::pair<int64_t, const char*> durations[] = {{59, "59s"}, {60, "60s"}, {61, "1min"}, {90, "2min"},
                                                         {150, "2min"}, {3601, "1h"}, {5400, "2h"}};
    for (auto [d, text] : durations)
        EXPECT_EQ(DailyRewardManager::FormatDuration(100, 100 + d)->ToUtf8(), text) << d;

    // The day is added to the seed, and the sum has to wrap in 32 bits: 2147483647 + 1 becomes
    // -2147483648.
    DailyRewardManager::state.seed = 2147483647;
    EXPECT_EQ(DailyRewardManager::GetSeedForDay(1), INT32_MIN) << "wraps around";

    DailyRewardManager::screenOpen = true;
    // An open screen holds off expiry however late the time is.
    EXPECT_FALSE(DailyRewardManager::IsWindowExpired(INT64_MAX, 10));
    DailyRewardManager::screenOpen = false;
    EXPECT_TRUE(DailyRewardManager::IsWindowExpired(11, 10));
    // An end of 0 or below stands for no window, which can't expire.
    EXPECT_FALSE(DailyRewardManager::IsWindowExpired(11, 0));
    EXPECT_FALSE(DailyRewardManager::IsWindowExpired(11, -1));
}

TEST_F(DailyRewardTest, ADaysRewardsAreAllItsItemsOrOneFixedByItsSeed)
{
    auto all = managed::New<Game::DayRewardSet>();
    all->giveAll = true;
    all->items = managed::New<Game::DayRewardSet::Items>();
    // With giveAll the set hands out its own list, so changing the result would change the set.
    EXPECT_EQ(all->GetRewards(3), all->items);
    EXPECT_EQ(all->GetRewards(3)->get_Count(), 0);

    auto one = managed::New<Game::DayRewardSet>();
    // giveAll stays off here, so one item is picked. The five amounts differ, which lets the
    // amount tell which item it was.
    one->items = managed::New<Game::DayRewardSet::Items>();
    for (int i = 0; i < 5; ++i)
        one->items->Add(RewardItem(static_cast<RewardType>(i), i + 1));
    DailyRewardManager::state.seed = 12345;
    for (int day = 0; day < 8; ++day)
    {
        Ref<Game::DayRewardSet::Items> first = one->GetRewards(day);
        // Draws from the shared random stream between the two picks. They still agree, so a pick
        // hangs on the seed and the day and not on what else used the stream.
        ZelvoEngine::Random::Range(0, 1000);
        Ref<Game::DayRewardSet::Items> second = one->GetRewards(day);
        ASSERT_EQ(first->get_Count(), 1);
        EXPECT_EQ(first->get_Item(0).amount, second->get_Item(0).amount) << "day " << day;
    }
    EXPECT_EQ(managed::New<Game::DayRewardSet>()->GetRewards(0)->get_Count(), 0) << "a set without items";
}

TEST_F(DailyRewardTest, ADamagedStoredStateFallsBackWithoutACrash)
{
    // Three keys hold the wrong type. The day and the start fall back to 0, while the end is text
    // that reads as a number and is kept. Pending day 12 does not match the day, now 0, and
    // becomes -1.
    ProgressStore::SetString(S(DailyRewardManager::kDayKey), S("seven"), ProgressStore::LocalStore);
    ProgressStore::SetBool(S(DailyRewardManager::kWindowStartKey), true, ProgressStore::LocalStore);
    ProgressStore::SetString(S(DailyRewardManager::kWindowEndKey), S("99999999999"), ProgressStore::LocalStore);
    ProgressStore::SetInt(S(DailyRewardManager::kPendingDayKey), 12, ProgressStore::LocalStore);
    DailyRewardState loaded = DailyRewardManager::LoadState();
    EXPECT_EQ(loaded.day, 0);
    EXPECT_EQ(loaded.windowStart, 0);
    EXPECT_EQ(loaded.windowEnd, 99999999999) << "a time past 32 bits is kept as text";
    EXPECT_EQ(loaded.pendingDay, -1) << "a pending day other than the current one";
    EXPECT_TRUE(m_Log.Contains("damaged"));

    // Days outside 0 .. 30 restart the calendar at the next time; a pending day is the current one below 30.
    struct Stored
    {
        int32_t day, pendingDay;
        int32_t loadedDay, loadedPendingDay;
    };
    const int32_t last = DailyRewardManager::kDayCount;
    // Day 30 means that all days are collected, so it is a valid day but can't be pending. Day 29
    // is the last that can be. The large value has the size of a time, not a day, and is handled
    // like 31.
    const Stored cases[] = {{-4, -4, last, -1},         {1767225600, 1767225600, last, -1}, {31, 31, last, -1},
                            {last, last, last, -1},     {last - 1, last - 1, last - 1, last - 1},
                            {0, 0, 0, 0},               {7, -1, 7, -1}};
    for (const Stored& stored : cases)
    {
        SCOPED_TRACE(testing::Message() << stored.day << " / " << stored.pendingDay);
        ProgressStore::SetInt(S(DailyRewardManager::kDayKey), stored.day, ProgressStore::LocalStore);
        ProgressStore::SetInt(S(DailyRewardManager::kPendingDayKey), stored.pendingDay, ProgressStore::LocalStore);
        const DailyRewardState read = DailyRewardManager::LoadState();
        EXPECT_EQ(read.day, stored.loadedDay);
        EXPECT_EQ(read.pendingDay, stored.loadedPendingDay);
    }
}

// --- manager ---

TEST_F(DailyRewardTest, AFirstStartOpensDayZeroAtOnceAndACollectionIsStoredWithItsRewards)
{
    Ref<DailyRewardManager> manager = MakeManager();
    // Day 0 is on offer before any server time has arrived; the first answer only sets the window
    // of the day after.
    EXPECT_EQ(DailyRewardManager::GetPendingDay(), 0);
    EXPECT_TRUE(DailyRewardManager::IsRewardAvailable());
    ASSERT_EQ(m_Time->calls.size(), 1u);
    AnswerTime(kMidnight + 3600);
    EXPECT_EQ(DailyRewardManager::GetPendingDay(), 0);
    EXPECT_EQ(StoredInt(DailyRewardManager::kWindowStartKey), kMidnight + kDay) << "the next day's window";
    EXPECT_EQ(StoredInt(DailyRewardManager::kPendingDayKey), 0);

    manager->Claim();
    EXPECT_EQ(ProgressStore::GetConsumable1(), 1);
    // Day and pending day are written together with the reward. If they waited for the next time,
    // a game closed in between would pay day 0 again.
    EXPECT_EQ(StoredInt(DailyRewardManager::kDayKey), 1) << "stored with the rewards, before any time arrives";
    EXPECT_EQ(StoredInt(DailyRewardManager::kPendingDayKey), -1);

    // The time request fails and the game restarts: day 0 is not offered again.
    m_Time->Fail(m_Time->calls.size() - 1);
    // Loading the stored state over the static one plays the restart. Its pending day is -1, so
    // the Claim below pays nothing and the counter stays at 1.
    DailyRewardManager::state = DailyRewardManager::LoadState();
    manager->Claim();
    EXPECT_EQ(ProgressStore::GetConsumable1(), 1);
    EXPECT_EQ(DailyRewardManager::GetDay(), 1);

    // Day 1 opens at the stored midnight, not before.
    Ref<DailyRewardManager> restarted = MakeManager();
    AnswerTime(kMidnight + kDay - 1);
    EXPECT_EQ(DailyRewardManager::GetPendingDay(), -1);
    EXPECT_EQ(DailyRewardManager::GetSlotState(1), Game::DaySlotState::Locked);
    // The earlier request has been answered, so a new one is needed to bring the later time.
    restarted->RequestServerTime();
    AnswerTime(kMidnight + kDay);
    EXPECT_EQ(DailyRewardManager::GetPendingDay(), 1);
    EXPECT_EQ(DailyRewardManager::GetSlotState(0), Game::DaySlotState::Collected);
    EXPECT_EQ(DailyRewardManager::GetSlotState(1), Game::DaySlotState::Ready);
    restarted->Claim();
    // 1 from day 0 and 2 from day 1.
    EXPECT_EQ(ProgressStore::GetConsumable1(), 3);
}

// The progress store opens in its own Start, after the manager's Awake: the stored day counts.
TEST_F(DailyRewardTest, AStateStoredBeforeTheStoreOpenedIsReadWhenTheTimeArrives)
{
    DailyRewardState stored;
    stored.day = 1;
    stored.pendingDay = -1;
    stored.windowStart = kMidnight + kDay;
    stored.windowEnd = kMidnight + 2 * kDay;
    DailyRewardManager::SaveState(stored);
    // Hides the store while Awake runs, so the manager starts from the default state, which would
    // offer day 0. The store must be back before the answer, because that is when the state is
    // read again.
    Ref<Game::SaveFileStore> open = ProgressStore::Store;
    ProgressStore::Store = nullptr;
    Ref<DailyRewardManager> manager = MakeManager();
    EXPECT_FALSE(manager->stateFromStore);
    ProgressStore::Store = open;
    AnswerTime(kMidnight + 3600);
    EXPECT_EQ(DailyRewardManager::GetDay(), 1);
    // The stored window for day 1 starts at the next midnight and the time is one o'clock, so
    // nothing is on offer yet.
    EXPECT_EQ(DailyRewardManager::GetPendingDay(), -1) << "day 0 is not offered again";
    manager->Claim();
    EXPECT_EQ(ProgressStore::GetConsumable1(), 0);
}

TEST_F(DailyRewardTest, AMissedWindowRestartsTheCalendarUnlessTheScreenIsOpen)
{
    DailyRewardState stored{};
    stored.day = 4;
    stored.pendingDay = -1;
    stored.windowStart = kMidnight;
    stored.windowEnd = kMidnight + kDay;
    stored.seed = 9;
    DailyRewardManager::SaveState(stored);

    DailyRewardManager::screenOpen = true;
    // The returned reference can be dropped: m_Hosts keeps the host, and the checks read the
    // static state.
    MakeManager();
    // Two days past the end of the stored window. With the screen closed the same time restarts
    // the calendar, as the second half shows.
    AnswerTime(kMidnight + 3 * kDay);
    EXPECT_EQ(DailyRewardManager::GetDay(), 4) << "nothing expires while the screen shows";
    EXPECT_EQ(DailyRewardManager::GetPendingDay(), 4);

    // Stored again so that the second half starts from the same day and window, whatever the first
    // manager wrote.
    DailyRewardManager::SaveState(stored);
    DailyRewardManager::screenOpen = false;
    MakeManager();
    AnswerTime(kMidnight + 3 * kDay);
    EXPECT_EQ(DailyRewardManager::GetDay(), 0);
    EXPECT_EQ(DailyRewardManager::GetPendingDay(), 0) << "day 0 opens at once";
}

TEST_F(DailyRewardTest, AfterTheThirtiethDayTheCalendarRestartsAtTheNextMidnight)
{
    DailyRewardState stored{};
    stored.day = 29;
    stored.pendingDay = 29;
    // The window is already that of the following day, while day 29 is still pending: a pending
    // reward can be claimed before this start.
    stored.windowStart = kMidnight + kDay;
    stored.windowEnd = kMidnight + 2 * kDay;
    DailyRewardManager::SaveState(stored);
    Ref<DailyRewardManager> manager = MakeManager();
    AnswerTime(kMidnight + 60);
    manager->Claim();
    // One past the last index: the calendar is used up, and it goes back to day 0 only when the
    // next time arrives.
    EXPECT_EQ(DailyRewardManager::GetDay(), 30);
    EXPECT_EQ(ProgressStore::GetConsumable1(), 30);
    AnswerTime(kMidnight + 120);
    EXPECT_EQ(DailyRewardManager::GetDay(), 0);
    // Unlike a missed window, a finished calendar does not open day 0 at once. Otherwise two
    // rewards could be claimed on the same day.
    EXPECT_EQ(DailyRewardManager::GetPendingDay(), -1);
    EXPECT_EQ(DailyRewardManager::state.windowStart, kMidnight + kDay);
    manager->Claim();
    EXPECT_EQ(ProgressStore::GetConsumable1(), 30) << "nothing to collect before the window";
}

TEST_F(DailyRewardTest, BadTimesAndAShortCalendarCollectNothing)
{
    Ref<DailyRewardManager> manager = MakeManager(1);
    AnswerTime(-5);
    // 2^60 fits in 64 bits but is refused as a time, as is a negative one. Neither may reach the
    // store, where it would set a false window.
    AnswerTime(int64_t{1} << 60);
    EXPECT_TRUE(m_Log.Contains("out of range"));
    EXPECT_EQ(StoredInt(DailyRewardManager::kDayKey), -99) << "nothing stored";

    DailyRewardState stored{};
    // Day 3 is valid for the state but lies past the end of this one-day list. Claim has to check
    // the list's length; it pays nothing and leaves the day where it is.
    stored.day = 3;
    stored.pendingDay = 3;
    stored.windowStart = kMidnight + kDay;
    stored.windowEnd = kMidnight + 2 * kDay;
    DailyRewardManager::SaveState(stored);
    DailyRewardManager::state = DailyRewardManager::LoadState();
    manager->Claim();
    EXPECT_EQ(DailyRewardManager::GetDay(), 3);
    EXPECT_EQ(ProgressStore::GetConsumable1(), 0);
    EXPECT_TRUE(m_Log.Contains("no rewards for this day"));
}

TEST_F(DailyRewardTest, TheTestModeCyclesWithTheTestFlagAndIsZeroWithout)
{
    Ref<DailyRewardManager> manager = MakeManager();
    Game::GameConfig::Current()->FlagD = true;
    std::vector<int32_t> modes;
    for (int i = 0; i < 5; ++i)
    {
        manager->CycleTestMode();
        modes.push_back(DailyRewardManager::GetTestMode());
    }
    // Cycling goes from 4 back to 0, so mode 5, which ComputeWindow knows, is not reached this
    // way.
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 2, 3, 4, 0}));
    // A changed mode makes the current window out of date, so the manager is left marked as
    // needing a new one.
    EXPECT_TRUE(manager->needsWindow);
    manager->CycleTestMode();
    Game::GameConfig::Current()->FlagD = false;
    // With the flag off a cycle resets the mode: it goes from 1 to 0, not to 2, and the 0 is
    // stored.
    manager->CycleTestMode();
    EXPECT_EQ(DailyRewardManager::GetTestMode(), 0);
    EXPECT_EQ(StoredInt(DailyRewardManager::kModeKey), 0);
}

// --- analytics ---

TEST_F(DailyRewardTest, StockItemReportsEachFollowedByOneSnapshot)
{
    Game::StockItems::ReportGained(44, 2, S(""));
    Game::GameAnalytics::ReportItemsUsed(nullptr);
    EXPECT_TRUE(m_Events.empty()) << "analytics disabled";

    Game::GameConfig::Current()->AnalyticsEnabled = true;
    // Setting a counter sends no event by itself; the four events counted below all come from the
    // two accepted reports.
    ProgressStore::SetConsumable3(5);
    // An empty source is replaced by the default one. Each accepted report adds two events, the
    // gain and then the snapshot, so the gains are at 0 and 2.
    Game::StockItems::ReportGained(44, 2, S(""));
    Game::StockItems::ReportGained(43, 1, S("shop"));
    Game::StockItems::ReportGained(42, 1, S(""));
    Game::StockItems::ReportGained(48, 1, S(""));
    ASSERT_EQ(m_Events.size(), 4u) << "codes outside 43 to 47 send nothing";
    EXPECT_EQ(m_Events[0].first, Game::GameAnalytics::kItemsGainedEvent);
    EXPECT_EQ(m_Events[0].second["item"], "power_up_a");
    EXPECT_EQ(m_Events[0].second["amount"], "2");
    EXPECT_EQ(m_Events[0].second["source"], Game::StockItems::kDefaultSource);
    EXPECT_EQ(m_Events[0].second["level"], Game::GameAnalytics::kNoLevelText);
    EXPECT_EQ(m_Events[0].second["scene"], "None");
    EXPECT_EQ(m_Events[1].first, Game::GameAnalytics::kProgressEvent);
    EXPECT_EQ(m_Events[1].second.size(), 7u);
    // Still 5 and not 7: the report does not add the items, and the snapshot reads the counter as
    // it stands. A caller that wants the gain included has to add it first.
    EXPECT_EQ(m_Events[1].second["power_up_a"], "5");
    EXPECT_EQ(m_Events[2].second["source"], "shop");
    EXPECT_EQ(m_Events[3].first, Game::GameAnalytics::kProgressEvent);
}

TEST_F(DailyRewardTest, AGrantAddsEachItemToItsCounterAndReportsItsCode)
{
    Ref<DailyRewardManager> manager = MakeManager();
    Game::GameConfig::Current()->AnalyticsEnabled = true;
    // Set by hand, since GrantRewards is called directly here and not through Claim.
    DailyRewardManager::state.day = 2;
    DailyRewardManager::state.pendingDay = 2;
    DailyRewardManager::GrantRewards(manager->days->get_Item(2));
    EXPECT_EQ(ProgressStore::GetConsumable1(), 3);
    EXPECT_EQ(ProgressStore::GetConsumable3(), 1);
    EXPECT_EQ(ProgressStore::GetConsumable2(), 2);
    std::vector<std::string> items;
    for (auto& [name, values] : m_Events)
        if (name == Game::GameAnalytics::kItemsGainedEvent)
            items.push_back(values["item"]);
    EXPECT_EQ(items, (std::vector<std::string>{"solution_token", "power_up_a", "power_up_d"}));
    // Three items with two events each. The null set that follows adds none.
    EXPECT_EQ(m_Events.size(), 6u);
    DailyRewardManager::GrantRewards(nullptr);
    EXPECT_EQ(m_Events.size(), 6u);
}

}  // namespace dailyrewardtests
