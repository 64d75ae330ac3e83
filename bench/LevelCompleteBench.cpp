// The level-complete screen's result pass against the progress-store work it stands on, in one run:
// the pass (LevelCompleteScreen::Start) of a level with 3 challenges (two shown, both completed in
// the run, so every star is new and paid), against the same progress-store reads and writes made
// directly, with the one save of the store each pass makes. Aim: at most 2 times. The screen's
// object is made and destroyed untimed around each pass, and the store emptied.
//
// Not measured here: the director's collectibles (the pass counts them only in a level scene) and
// the presentation's frames, which need the player loop.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/Tests/LevelCompleteTestSupport.h"
#include "Game/Utility/LevelChallenge.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

namespace
{
using Game::ProgressStore;
using managed::Ref;
using managed::String;

constexpr int kChallenges = 3;

void StartEngine()
{
    static const bool s_Started = [] {
        StartRenderingTestEngine();
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({"ZelvoEngine.dll", Game::kGameAssemblyName});
        char folder[] = "/tmp/level-complete-bench-XXXXXX";
        const char* made = mkdtemp(folder);
        ProgressStore::OpenStore(String::FromUtf8(std::string(made ? made : "/tmp") + "/progress.dat"));
        return true;
    }();
    (void)s_Started;
}

// A challenge completed in the run.
class MetChallenge final : public Game::LevelChallenge
{
    MANAGED_CLASS(MetChallenge, Game::LevelChallenge)
public:
    bool IsMet() override { return true; }
};
}  // namespace

MANAGED_REGISTER(MetChallenge, Game::kGameImage, "", "LevelCompleteBenchChallenge") {}

namespace
{
Ref<Game::LevelCompleteScreen> NewScreen()
{
    Ref<Game::LevelCompleteScreen> screen = levelcompletetest::MakeScreen(nullptr);
    auto list = managed::New<Game::LevelCompleteScreen::ChallengeList>();
    for (int i = 0; i < kChallenges; ++i)
    {
        Ref<MetChallenge> challenge = ZelvoEngine::GameObject::Create(String::FromUtf8("Challenge"))->AddComponent<MetChallenge>();
        challenge->SetNumber(i + 1);
        list->Add(challenge);
    }
    screen->set_Challenges(list);
    screen->get_gameObject()->SetActive(true);
    return screen;
}

void BM_ResultPass(benchmark::State& state)
{
    StartEngine();
    for (auto _ : state)
    {
        state.PauseTiming();
        ProgressStore::DeleteAll();
        Ref<Game::LevelCompleteScreen> screen = NewScreen();
        state.ResumeTiming();
        screen->Start();
        state.PauseTiming();
        for (int32_t i = 0; i < screen->challenges->get_Count(); ++i)
            ZelvoEngine::Object::DestroyImmediate(screen->challenges->get_Item(i)->get_gameObject().Get());
        ZelvoEngine::Object::DestroyImmediate(screen->get_gameObject().Get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResultPass);

// What the pass reads and writes: the completed flag, three goal states, the best time (read and
// write), the completed flag written, three goal states written, the coins (read and write), the
// star count written, and one save.
void BM_DirectStoreWork(benchmark::State& state)
{
    StartEngine();
    const Ref<String> level = ZelvoEngine::Application::get_loadedLevelName();
    for (auto _ : state)
    {
        state.PauseTiming();
        ProgressStore::DeleteAll();
        state.ResumeTiming();
        int32_t seen = ProgressStore::IsLevelCompleted(level) ? 1 : 0;
        for (int id = 0; id < 3; ++id)
            seen += ProgressStore::Store->GetInt(ProgressStore::ObjectiveKey(level, id), 0);
        if (!ProgressStore::HasBestTime(level) || 124.56f < ProgressStore::GetBestTime(level))
            ProgressStore::SetBestTime(level, 124.56f);
        ProgressStore::MarkLevelCompleted(level);
        for (int id = 0; id < 3; ++id)
            ProgressStore::Store->SetInt(ProgressStore::ObjectiveKey(level, id), 2);
        ProgressStore::AddCoins(seen + 1);
        ProgressStore::Store->SetInt(level + String::FromUtf8(Game::ProgressKeys::kRatingSuffix), 3);
        ProgressStore::SaveNow();
    }
}
BENCHMARK(BM_DirectStoreWork);
}  // namespace

BENCHMARK_MAIN();
