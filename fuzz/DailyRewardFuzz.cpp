// Arbitrary stored calendar states and server times fed to the daily reward calendar, with
// collections, screen changes and test modes between them. Nothing may crash or throw, the state
// stays in range, and no calendar day is collected twice before the calendar restarts.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/DailyRewardManager.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"

namespace
{
using Game::DailyRewardManager;
using Game::ProgressStore;
using managed::Ref;
using managed::String;

// Calls abort directly instead of using assert, so the checks also hold in builds that define
// NDEBUG.
void Check(bool holds)
{
    if (!holds)
        std::abort();
}

class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool More() const { return m_At < m_Size; }
    uint8_t Byte() { return More() ? m_Data[m_At++] : 0; }
    // The first byte is the most significant. Missing bytes count as zero at the low end, so a
    // lone final byte 01 gives 1 << 56, not 1.
    int64_t Int64()
    {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | Byte();
        return static_cast<int64_t>(value);
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

// Answers every time request at once with the time the input gives next.
class InputTimeService final : public Game::NetworkTimeService
{
    MANAGED_CLASS(InputTimeService, Game::NetworkTimeService)
public:
    int64_t next = 0;
    // Invokes the success callback before returning and never the failure one, so no request stays
    // pending between operations.
    void Get(Ref<Success> onSuccess, Ref<Failure>) override { onSuccess->Invoke(next); }
};

// Shared by all runs through the Clock callback, so each input sets it back to zero. Within a run
// it only moves forward.
float g_Clock = 0.0f;
float Clock() { return g_Clock; }
int Reachable() { return 2; }

void Start()
{
    // The static's initialiser runs the setup once per process. The store made here therefore
    // survives between inputs, and the entry point empties it each time.
    static const bool s_Started = [] {
        StartRenderingTestEngine();
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        Game::ServerTimeRequest::realtime = &Clock;
        SetInternetReachabilityHook(&Reachable);
        ProgressStore::Store = managed::New<Game::SaveFileStore>(String::FromUtf8("/nonexistent/daily.xml"), false, String::Empty());
        return true;
    }();
    (void)s_Started;
}

// Leaves the key absent or stores it as an integer, a 64-bit number in text, a boolean or the
// non-numeric text "x", so the calendar meets missing and wrongly typed state.
void StoreField(Reader& in, const char* key)
{
    Ref<String> name = String::FromUtf8(key);
    switch (in.Byte() % 5)
    {
    case 0: return;
    // Eight bytes are read but only the low 32 bits are kept: 00 00 00 01 00 00 00 05 stores 5.
    case 1: ProgressStore::SetInt(name, static_cast<int32_t>(in.Int64()), ProgressStore::LocalStore); return;
    case 2: ProgressStore::SetString(name, managed::Int64::ToString(in.Int64()), ProgressStore::LocalStore); return;
    case 3: ProgressStore::SetBool(name, in.Byte() & 1, ProgressStore::LocalStore); return;
    default: ProgressStore::SetString(name, String::FromUtf8("x"), ProgressStore::LocalStore); return;
    }
}
}  // namespace

MANAGED_REGISTER(InputTimeService, "DailyRewardFuzz", "", "InputTimeService")
{
    MANAGED_NATIVE_FIELD(next);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Start();
    Reader in(data, size);
    // Must come before the fields are stored, or a key left absent by this input would keep the
    // previous input's value.
    ProgressStore::Store->entries->Clear();
    for (const char* key : {DailyRewardManager::kModeKey, DailyRewardManager::kDayKey, DailyRewardManager::kPendingDayKey,
                            DailyRewardManager::kWindowStartKey, DailyRewardManager::kWindowEndKey, DailyRewardManager::kSeedKey})
        StoreField(in, key);
    Game::GameConfig::Current()->FlagD = in.Byte() & 1;
    DailyRewardManager::screenOpen = false;
    g_Clock = 0.0f;

    auto time = managed::New<InputTimeService>();
    Game::NetworkTimeService::installed = time;
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(String::FromUtf8("Rewards"));
    // The component is added to an inactive object and Awake is called by hand further down, once
    // the stored state, the time service, the days and the first server time are all in place.
    host->SetActive(false);
    Ref<DailyRewardManager> manager = host->AddComponent<DailyRewardManager>();
    manager->days = managed::New<DailyRewardManager::Days>();
    for (int i = 0; i < DailyRewardManager::kDayCount; ++i)
    {
        auto set = managed::New<Game::DayRewardSet>();
        set->giveAll = true;
        set->items = managed::New<Game::DayRewardSet::Items>();
        // Every day gives a single token, as the claim branch recognises a collection by a change
        // in the consumable count.
        set->items->Add(Game::RewardItem(Game::RewardType::SolutionToken, 1));
        manager->days->Add(set);
    }
    time->next = in.Int64();
    manager->Awake();

    std::set<int32_t> collected;
    // Taken after Awake, which may already have moved the day, so that move is not mistaken for a
    // restart.
    int32_t lastDay = DailyRewardManager::GetDay();
    while (in.More())
    {
        const uint8_t op = in.Byte();
        switch (op % 5)
        {
        case 0:
            time->next = in.Int64();
            manager->RequestServerTime();
            break;
        case 1:
        {
            const int32_t before = ProgressStore::GetConsumable1();
            // Read before Claim, since claiming may change both values. A pending day takes
            // precedence; otherwise the current day is the one being collected.
            const int32_t day = DailyRewardManager::GetPendingDay() >= 0 ? DailyRewardManager::GetPendingDay() : DailyRewardManager::GetDay();
            manager->Claim();
            if (ProgressStore::GetConsumable1() != before)
            {
                // insert reports false for a day already in the set, so a second collection
                // without a restart in between aborts.
                Check(collected.insert(day).second);
                Check(ProgressStore::GetInt(String::FromUtf8(DailyRewardManager::kDayKey), -1, 1, nullptr) == DailyRewardManager::GetDay());
            }
            break;
        }
        case 2: DailyRewardManager::screenOpen = !DailyRewardManager::screenOpen; break;
        case 3: manager->CycleTestMode(); break;
        default: g_Clock += static_cast<float>(in.Byte()) * 1000.0f; break;
        }
        const int32_t day = DailyRewardManager::GetDay();
        // A falling day marks a restart: going from 3 to 0 empties the set, and day 0 may be
        // collected again. This runs after the claim check, so a claim that itself restarts the
        // calendar is still checked against the old set.
        if (day < lastDay)
            collected.clear();
        lastDay = day;
        // kDayCount itself is allowed, one past the last index in the days list.
        Check(day >= 0 && day <= DailyRewardManager::kDayCount);
        const int32_t pending = DailyRewardManager::GetPendingDay();
        // A pending day is either absent, as -1, or the current day; it may never lag behind or
        // run ahead.
        Check(pending == -1 || pending == day);
    }
    ZelvoEngine::Object::DestroyImmediate(host.Get());
    // These static pointers outlive the run, so they are cleared to keep the next input from
    // reaching this run's manager or time service.
    DailyRewardManager::instance = nullptr;
    Game::NetworkTimeService::installed = nullptr;
    return 0;
}
