// The daily reward calendar and the online services, in the player run headless on a scene of
// their own (the calendar's classes, no objects; the screen, its 30 slots and the icons are made at
// run time as the screen's tests make them):
//
// - a frame of the calendar screen while it scrolls its strip of 30 slots (the scroll coroutine's
//   step: the strip moved, the slots scaled by their distance, the view size and decoration eased;
//   and the remaining time), against the same 30 slot objects moved and scaled by one plain loop,
//   in the same run. Aim: at most 2 times. The average frame of whole collections (the reveal of
//   the day's two items, its pause, the scroll) is given beside it.
// - the online services' per-frame tick with the cloud client idle (its event queue advanced with
//   nothing due), against an empty behaviour's update. Aim: under 0.05 ms a frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/DailyRewardScreen.h"
#include "Game/Menus/DaySlot.h"
#include "Game/Services/DailyRewardManager.h"
#include "Game/Services/OnlineServices.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "bench/DemoLevelShell.h"

namespace
{
using Game::DailyRewardManager;
using Game::DailyRewardScreen;
using Game::DaySlot;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
float FixedFrame() { return kFrame; }
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// The scene: the engine's managers and the scripts of the calendar and the online services.
std::string Description()
{
    std::string scripts, refs;
    for (const char* name : {"DailyRewardManager", "DailyRewardScreen", "DaySlot", "RewardIconView", "CalendarViewSize",
                             "AtlasSprite", "OnlineServices"})
    {
        scripts += std::string(R"(, {"class": "MonoScript", "id": ")") + name + R"(.script", "fields": {"m_Name": ")" + name +
                   R"(", "m_ClassName": ")" + name + R"(", "m_AssemblyName": "GameScripts.dll", "m_ExecutionOrder": 0}})";
        refs += (refs.empty() ? "" : ", ") + std::string(R"({"ref": ")") + name + ".script\"}";
    }
    return R"({"mainData": {"objects": [{"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"},
        {"class": "QualitySettings"}, {"class": "GraphicsSettings"}, {"class": "BuildSettings", "fields": {"m_Version": "4.6.9f1"}},
        {"class": "PhysicsManager"}, {"class": "TagManager"},
        {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll", "GameScripts.dll"], "m_Scripts": [)" +
           refs + "]}}" + scripts + R"(], "gameObjects": []}})";
}

Ref<GameObject> Make(const std::string& name, const Ref<Transform>& parent = nullptr)
{
    Ref<GameObject> object = GameObject::Create(S(name));
    if (parent)
        object->get_transform()->SetParent(parent, false);
    return object;
}

Ref<ZelvoEngine::TextMesh> Text(const std::string& name, const Ref<Transform>& parent)
{
    Ref<GameObject> object = Make(name, parent);
    object->AddComponent<ZelvoEngine::MeshRenderer>();
    return object->AddComponent<ZelvoEngine::TextMesh>();
}

void Store(const std::string& path, const Ref<GameObject>& object)
{
    std::string key = path;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    GetResourceManager()->GetContainer().emplace(key, object->GetInstanceID());
}

Ref<GameObject> Parked(const std::string& name)
{
    Ref<GameObject> object = Make(name);
    object->get_transform()->set_position(Vector3(1000, 1000, 0));
    return object;
}

void StorePrefabs()
{
    std::vector<const char*> icons(std::begin(DaySlot::kIconPaths), std::end(DaySlot::kIconPaths));
    icons.push_back(DaySlot::kSeveralItemsIconPath);
    for (const char* path : icons)
    {
        Ref<GameObject> icon = Parked(path);
        Ref<Game::RewardIconView> view = icon->AddComponent<Game::RewardIconView>();
        view->normalObject = Make("Normal", icon->get_transform());
        view->highlightedObject = Make("Lit", icon->get_transform());
        Store(path, icon);
    }
    Ref<GameObject> slot = Parked("SlotPrefab");
    Ref<DaySlot> day = slot->AddComponent<DaySlot>();
    day->iconAnchor = Make("Anchor", slot->get_transform())->get_transform();
    day->amountObject = Text("Amount", slot->get_transform())->get_gameObject();
    day->collectedMark = Make("Collected", slot->get_transform());
    day->normalFrame = Make("Frame", slot->get_transform());
    day->highlightFrame = Make("Lit", slot->get_transform());
    day->Awake();
    Store(DailyRewardScreen::kSlotPrefabPath, slot);
}

// Answers every request at once with a fixed time.
class FixedTimeService final : public Game::NetworkTimeService
{
    MANAGED_CLASS(FixedTimeService, Game::NetworkTimeService)
public:
    void Get(Ref<Success> onSuccess, Ref<Failure>) override { onSuccess->Invoke(1767225600); }
};

struct Run
{
    std::string folder = "/tmp/daily-reward-bench-" + std::to_string(getpid());
    std::unique_ptr<demolevelshell::DemoShell> shell;
    Ref<DailyRewardScreen> screen;
    Ref<Game::OnlineServices> services;
    std::string error;

    Run()
    {
        CreateDirectoryRecursive(folder);
        const std::string description = folder + "/calendar.json";
        std::ofstream(description) << Description();
        shell = std::make_unique<demolevelshell::DemoShell>(2, std::vector<demolevelshell::Tap>{},
                                                           std::vector<demolevelshell::Drag>{}, description);
        if (!shell->IsRunning())
        {
            error = "the player did not start";
            return;
        }
        Game::ProgressStore::OpenStore(S(folder + "/progress.dat"));
        Game::NetworkTimeService::installed = managed::New<FixedTimeService>();
        DailyRewardScreen::frameTime = &FixedFrame;
        MakeManager();
        MakeScreen();
        services = Make("Online")->AddComponent<Game::OnlineServices>();
        if (!screen || !screen->slots || screen->slots->GetLength() != DailyRewardManager::kDayCount)
            error = "the calendar screen has not 30 slots";
        else if (!Game::OnlineServices::IsReady())
            error = "the online services did not start";
    }
    ~Run()
    {
        screen = nullptr;
        services = nullptr;
        Game::NetworkTimeService::installed = nullptr;
        shell.reset();
        DeleteFileOrDirectory(folder);
    }

    // Thirty days of two items each, so every reveal makes its icon copies.
    static void MakeManager()
    {
        Ref<GameObject> host = Make("Rewards");
        host->SetActive(false);
        Ref<DailyRewardManager> manager = host->AddComponent<DailyRewardManager>();
        manager->days = managed::New<DailyRewardManager::Days>();
        for (int i = 0; i < DailyRewardManager::kDayCount; ++i)
        {
            auto set = managed::New<Game::DayRewardSet>();
            set->giveAll = true;
            set->items = managed::New<Game::DayRewardSet::Items>();
            set->items->Add(Game::RewardItem(Game::RewardType::SolutionToken, i + 1));
            set->items->Add(Game::RewardItem(Game::RewardType::PowerUpA, 1));
            manager->days->Add(set);
        }
        host->SetActive(true);
    }
    void MakeScreen()
    {
        StorePrefabs();
        Ref<GameObject> host = Make("Screen");
        host->SetActive(false);
        Ref<Transform> at = host->get_transform();
        screen = host->AddComponent<DailyRewardScreen>();
        screen->strip = Make("Strip", at)->get_transform();
        screen->closeButton = Make("Close", at)->get_transform();
        screen->loadingIndicator = Make("Loading", at)->get_transform();
        screen->actionPanel = Make("Actions", at)->get_transform();
        screen->rewardNameObject = Text("RewardName", at)->get_gameObject();
        screen->timerObject = Text("Timer", at)->get_gameObject();
        screen->firstDayStretch = Make("Stretch", at)->get_transform();
        screen->viewSize = host->AddComponent<Game::CalendarViewSize>();
        screen->dayLabels = DailyRewardScreen::Labels::New(3);
        for (int i = 0; i < 3; ++i)
            (*screen->dayLabels)[i] = Text("Day" + std::to_string(i), Make("Holder", at)->get_transform());
        screen->motionCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, 0, 1, 1);
        screen->slotScaleCurve = ZelvoEngine::AnimationCurve::LinearCurve(0, 1, 1, 0.5f);
        host->SetActive(true);
        screen->Start();
    }
};

std::unique_ptr<Run>& TheRun()
{
    static std::unique_ptr<Run> run;
    if (!run)
        run = std::make_unique<Run>();
    return run;
}

bool Ready(benchmark::State& state)
{
    Run& run = *TheRun();
    if (!run.error.empty())
        state.SkipWithError(run.error.c_str());
    return run.error.empty();
}

// Frames of collections one after the other: the reveal of the day's two items, its pause, then
// the scroll to the next day; days 0 to 28, so the strip never wraps.
void BM_CalendarScreenRevealAndScrollFrame(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Run& run = *TheRun();
    int32_t day = 0;
    managed::IEnumerator steps;
    for (auto _ : state)
    {
        if (!steps || !steps->MoveNext())
        {
            // The icon copies destroyed by the reveal go with a frame, untimed.
            state.PauseTiming();
            run.shell->PresentOneFrame();
            state.ResumeTiming();
            day = (day + 1) % (DailyRewardManager::kDayCount - 1);
            run.screen->ScrollToDay(day, true);
            steps = run.screen->ScrollRoutine(day);
            steps->MoveNext();
        }
        run.screen->UpdateTimer();
    }
}
BENCHMARK(BM_CalendarScreenRevealAndScrollFrame)->Unit(benchmark::kMicrosecond);

// Only the frames of the scroll: each restart (untimed) runs the reveal through to its pause.
void BM_CalendarScreenScrollFrame(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Run& run = *TheRun();
    int32_t day = 0;
    managed::IEnumerator steps;
    for (auto _ : state)
    {
        if (!steps || !steps->MoveNext())
        {
            state.PauseTiming();
            run.shell->PresentOneFrame();
            day = (day + 1) % (DailyRewardManager::kDayCount - 1);
            run.screen->ScrollToDay(day, true);
            steps = run.screen->ScrollRoutine(day);
            while (steps->MoveNext() && !managed::As<ZelvoEngine::WaitForSeconds>(steps->get_Current()))
            {
            }
            state.ResumeTiming();
            steps->MoveNext();
        }
        run.screen->UpdateTimer();
    }
}
BENCHMARK(BM_CalendarScreenScrollFrame)->Unit(benchmark::kMicrosecond);

// The same 30 slots moved along the strip and scaled by their distance, in one loop.
void BM_CalendarSlotsPlainLoop(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Run& run = *TheRun();
    float x = 0;
    for (auto _ : state)
    {
        x -= 0.1f;
        if (x < -6.8f * 29)
            x = 0;
        run.screen->strip->set_localPosition(Vector3(x, 0, 0));
        for (const Ref<Transform>& slot : *run.screen->slots)
        {
            const float distance = std::fmin(std::fabs(slot->get_position().x), 11.0f);
            const float scale = 1 - 0.5f * distance / 11.0f;
            slot->set_localScale(Vector3(scale, scale, 1));
        }
    }
}
BENCHMARK(BM_CalendarSlotsPlainLoop)->Unit(benchmark::kMicrosecond);

void BM_OnlineServicesIdleTick(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Run& run = *TheRun();
    for (auto _ : state)
        run.services->Update();
}
BENCHMARK(BM_OnlineServicesIdleTick)->Unit(benchmark::kMicrosecond);

struct EmptyBehaviour
{
    [[gnu::noinline]] void Update() { benchmark::ClobberMemory(); }
};

void BM_EmptyBehaviourUpdate(benchmark::State& state)
{
    EmptyBehaviour empty;
    for (auto _ : state)
        empty.Update();
}
BENCHMARK(BM_EmptyBehaviourUpdate)->Unit(benchmark::kMicrosecond);
}  // namespace

MANAGED_REGISTER(FixedTimeService, "DailyRewardBench", "", "FixedTimeService") {}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    TheRun().reset();
    benchmark::Shutdown();
    return 0;
}
