// The head-up display of a timed level, in the player run headless on a scene of its own (the
// clocks' classes; the label, the extra-time countdown and their texts made at run time):
//
// - a frame with the level timer label refreshing the time left and, in turn, the countdown it
//   drives, against the same frame of an untimed level (the label hidden, the countdown idle), in
//   the same run. Aim: at most 2% more frame time, no allocation per frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/MenusTwo/LevelTimerLabel.h"
#include "Game/Services/CountdownTimer.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "bench/DemoLevelShell.h"

namespace
{
using Game::CountdownTimer;
using Game::GameplayDirector;
using Game::LevelTimerLabel;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Writes the scene as JSON with no game objects, since the run makes them all later. The three
// script names are turned into two strings: the script objects themselves and the references to
// them that the MonoManager lists.
std::string Description()
{
    std::string scripts, refs;
    for (const char* name : {"LevelTimerLabel", "CountdownTimer", "GameplayDirector"})
    {
        // Starts with a comma because the text is put straight after the closing braces of the
        // MonoManager, inside the same object list. The id, such as "CountdownTimer.script", has
        // to match the reference made below letter for letter.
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

Ref<GameObject> Text(const char* name)
{
    Ref<GameObject> object = GameObject::Create(S(name));
    object->AddComponent<ZelvoEngine::MeshRenderer>();
    object->AddComponent<ZelvoEngine::TextMesh>();
    return object;
}

struct Run
{
    // The process id in the name keeps two benchmark processes running at the same time out of
    // each other's folder.
    std::string folder = "/tmp/timed-level-hud-bench-" + std::to_string(getpid());
    std::unique_ptr<demolevelshell::DemoShell> shell;
    Ref<GameplayDirector> director;
    Ref<CountdownTimer> countdown;
    Ref<LevelTimerLabel> label;
    std::string error;

    // A failure is kept in error instead of being thrown, so HudFrames has to look there before it
    // uses any other member.
    Run()
    {
        CreateDirectoryRecursive(folder);
        const std::string description = folder + "/hud.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the shell is given its path.
        std::ofstream(description) << Description();
        shell = std::make_unique<demolevelshell::DemoShell>(2, std::vector<demolevelshell::Tap>{},
                                                           std::vector<demolevelshell::Drag>{}, description);
        if (!shell->IsRunning())
        {
            // Leaves director, countdown and label null, so SetTimed must not be called on such a
            // run.
            error = "the player did not start";
            return;
        }
        Ref<GameObject> directorHost = GameObject::Create(S("Director"));
        // The director's host is not activated anywhere in this bench. The director only holds the
        // clock and state values, which are written by hand here and in HudFrames.
        directorHost->SetActive(false);
        director = directorHost->AddComponent<GameplayDirector>();
        director->runTimerStarted = true;
        director->gameState = Game::GameState::Running;
        Game::SceneRefs::gameplayDirector = director;

        Ref<GameObject> countdownHost = GameObject::Create(S("Countdown"));
        // The component's fields are filled in while its host is inactive, so that activation
        // finds the text, shadow and backdrop already in place. The label below is set up the same
        // way.
        countdownHost->SetActive(false);
        countdown = countdownHost->AddComponent<CountdownTimer>();
        countdown->TextObject = Text("CountText");
        countdown->ShadowObject = Text("CountShadow");
        countdown->Backdrop = GameObject::Create(S("Backdrop"));
        countdownHost->SetActive(true);

        // The label is handed no reference to these three objects; they only carry the names from
        // its own constants. They are therefore made before its host becomes active.
        GameObject::Create(S(LevelTimerLabel::kRootName));
        Text(LevelTimerLabel::kTextName);
        Text(LevelTimerLabel::kShadowName);
        Ref<GameObject> labelHost = GameObject::Create(S("TimerHolder"));
        labelHost->SetActive(false);
        label = labelHost->AddComponent<LevelTimerLabel>();
        label->CountdownObject = countdownHost;
        labelHost->SetActive(true);
        Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(LevelTimerLabel::kRunningCommand));
        if (!label->MainText)
            error = "the label has no text";
    }
    ~Run()
    {
        // The scene reference is static and outlives this run, so it is cleared by hand. The
        // managed references go before the shell whose objects they point to, and the folder goes
        // last because the shell was started from the description inside it.
        Game::SceneRefs::gameplayDirector = nullptr;
        label = nullptr;
        countdown = nullptr;
        director = nullptr;
        shell.reset();
        DeleteFileOrDirectory(folder);
    }
    // A timed level runs its clock with the countdown begun every few seconds; an untimed one has
    // neither.
    void SetTimed(bool timed)
    {
        // Both benchmarks share one run, so every value the other may have changed is set again:
        // the limit, the elapsed time and, through Start, the label's view of them. A limit of 0
        // stands for an untimed level.
        director->timeLimit = timed ? 90.0f : 0.0f;
        director->runTime = 0;
        label->Start();
    }
};

// Makes the run at the first call and returns the pointer itself, so that main can destroy the run
// through it. A run that failed to start is kept too, and its error is reported again without
// another try.
std::unique_ptr<Run>& TheRun()
{
    static std::unique_ptr<Run> run;
    if (!run)
        run = std::make_unique<Run>();
    return run;
}

void HudFrames(benchmark::State& state, bool timed)
{
    Run& run = *TheRun();
    if (!run.error.empty())
    {
        state.SkipWithError(run.error.c_str());
        return;
    }
    run.SetTimed(timed);
    // Google Benchmark may call this function several times with growing iteration counts; each
    // call starts again from frame 0 and a fresh SetTimed.
    int frame = 0;
    for (auto _ : state)
    {
        if (timed)
        {
            // The clock goes from 0 to 3999 * 0.02 = 79.98 s and then back to 0, so it stays below
            // the limit of 90 s however many frames are run.
            run.director->runTime = static_cast<float>(frame % 4000) * 0.02f;
            // The countdown runs for 2 s out of every 6.
            if (frame % 300 == 0)
            {
                // At 0.02 s a frame, 300 frames are 6 s, so the countdown is begun at frames 0,
                // 300, 600 and so on. The flag is cleared first so that Begin meets the same state
                // each time.
                run.countdown->Initialized = false;
                run.countdown->Begin(true);
            }
        }
        run.shell->PresentOneFrame();
        ++frame;
    }
}

void BM_TimedLevelHudFrame(benchmark::State& state) { HudFrames(state, true); }
BENCHMARK(BM_TimedLevelHudFrame)->Unit(benchmark::kMicrosecond);

void BM_UntimedLevelHudFrame(benchmark::State& state) { HudFrames(state, false); }
BENCHMARK(BM_UntimedLevelHudFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Destroys the run while main is still active. Left to the static pointer, the player would be
    // shut down among the other static objects, in an order that is hard to rely on.
    TheRun().reset();
    benchmark::Shutdown();
    return 0;
}
