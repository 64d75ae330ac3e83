// The bundle store's digest and the sound library's resolve, in the player run headless on a scene
// of their own (no objects; the sound prefab is made at run time and stored in the resources):
//
// - the MD5 digest text of a 64 MB bundle file through the store (read from the file in pieces),
//   against libcrypto's MD5 over the same bytes held in memory, alternating in one loop. Aim: at
//   least 0.8 times its speed. The file is in the page cache after the first pass.
// - the sound library's ResolveAll with the twelve lazy references read through their getters (99
//   references, every one naming the same prefab of the resources; each list slot holds one),
//   against the same number of Resources.Load calls of that prefab, alternating in one loop. Aim: at
//   most 1.2 times.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Game/Framework/BundleStore.h"
#include "Game/Framework/SoundLibrary.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Resources.h"
#include "Platform/Managed/Field.h"
#include "bench/AlternatingPair.h"
#include "bench/DemoLevelShell.h"

namespace
{
using Game::FallbackValueSelector;
using Game::SoundLibrary;
using managed::Ref;
using managed::String;

constexpr size_t kBundleBytes = size_t{64} << 20;
constexpr int kReferences = 99;
constexpr const char* kPrefabPath = "sounds/benchprefab";

std::string Description()
{
    return R"({"mainData": {"objects": [{"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"},
        {"class": "QualitySettings"}, {"class": "GraphicsSettings"}, {"class": "BuildSettings", "fields": {"m_Version": "4.6.9f1"}},
        {"class": "PhysicsManager"}, {"class": "TagManager"},
        {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll", "GameScripts.dll"], "m_Scripts": []}}],
        "gameObjects": []}})";
}

struct Run
{
    std::string folder = "/tmp/sound-bundles-bench-" + std::to_string(getpid());
    std::unique_ptr<demolevelshell::DemoShell> shell;
    std::vector<unsigned char> bytes;
    std::string bundlePath;
    Ref<SoundLibrary> library;
    std::string error;

    Run()
    {
        CreateDirectoryRecursive(folder);
        const std::string description = folder + "/scene.json";
        std::ofstream(description) << Description();
        shell = std::make_unique<demolevelshell::DemoShell>(2, std::vector<demolevelshell::Tap>{},
                                                           std::vector<demolevelshell::Drag>{}, description);
        if (!shell->IsRunning())
        {
            error = "the player did not start";
            return;
        }
        bytes.resize(kBundleBytes);
        uint32_t seed = 12345;
        for (unsigned char& byte : bytes)
        {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<unsigned char>(seed >> 24);
        }
        bundlePath = folder + "/big.bundle";
        std::ofstream(bundlePath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
        Ref<ZelvoEngine::GameObject> prefab = ZelvoEngine::GameObject::Create(String::FromUtf8("BenchPrefab"));
        prefab->AddComponent<ZelvoEngine::AudioSource>();
        prefab->SetActive(false);
        GetResourceManager()->GetContainer().emplace(kPrefabPath, prefab->GetInstanceID());
        library = MakeLibrary();
    }
    ~Run()
    {
        library = nullptr;
        shell.reset();
        DeleteFileOrDirectory(folder);
    }

    // Every reference of the library names the prefab; each list holds one such reference.
    static Ref<SoundLibrary> MakeLibrary()
    {
        Ref<SoundLibrary> made = managed::New<SoundLibrary>();
        const Ref<String> path = String::FromUtf8(kPrefabPath);
        managed::Class* klass = SoundLibrary::StaticClass();
        for (const managed::Field* field : klass->GetFields())
        {
            if (field->IsStatic())
                continue;
            // Every field of the library is a reference.
            managed::Object* value =
                reinterpret_cast<Ref<managed::Object>*>(reinterpret_cast<char*>(made.Get()) + field->offset)->Get();
            if (auto* reference = dynamic_cast<FallbackValueSelector*>(value))
                reference->set_AssetName(path);
            else if (auto* list = dynamic_cast<SoundLibrary::ReferenceList*>(value))
                list->Add(managed::New<FallbackValueSelector>(String::Empty(), path));
        }
        return made;
    }
};

std::unique_ptr<Run>& TheRun()
{
    static std::unique_ptr<Run> run = std::make_unique<Run>();
    return run;
}

void ResolveEverything(SoundLibrary& library)
{
    library.ResolveAll();
    benchmark::DoNotOptimize(library.GetMusicTrack1());
    benchmark::DoNotOptimize(library.GetMusicTrack2());
    benchmark::DoNotOptimize(library.GetMusicTrack3());
    benchmark::DoNotOptimize(library.GetMusicTrack4());
    benchmark::DoNotOptimize(library.GetMusicTrack5());
    benchmark::DoNotOptimize(library.GetSceneSound1());
    benchmark::DoNotOptimize(library.GetSceneSound2());
    benchmark::DoNotOptimize(library.GetSceneSound3());
    benchmark::DoNotOptimize(library.GetSceneSound4());
    benchmark::DoNotOptimize(library.GetSceneSound5());
    benchmark::DoNotOptimize(library.GetSceneSound6());
    benchmark::DoNotOptimize(library.GetSceneSound7());
}

// The two sides alternate in one loop (bench/AlternatingPair.h); "ratio" is the store's speed over
// libcrypto's in memory.
void BM_StoreFileMD5AgainstMemory(benchmark::State& state)
{
    Run& run = *TheRun();
    if (!run.error.empty())
    {
        state.SkipWithError(run.error.c_str());
        return;
    }
    const Ref<String> path = String::FromUtf8(run.bundlePath);
    std::string fromFile;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state, [&] { fromFile = Game::BundleStore::FileMD5(path)->ToUtf8(); },
        [&] {
            EVP_Digest(run.bytes.data(), run.bytes.size(), digest, &length, EVP_md5(), nullptr);
            benchmark::DoNotOptimize(digest);
        });
    if (fromFile.size() != 32)
        state.SkipWithError("the store gave no digest");
    state.counters["store_ms"] = times.first * 1e3;
    state.counters["memory_ms"] = times.second * 1e3;
    state.counters["store_MB_per_s"] = double(kBundleBytes) / double(1 << 20) / times.first;
    state.counters["ratio"] = times.second / times.first;
}
BENCHMARK(BM_StoreFileMD5AgainstMemory)->UseManualTime()->Unit(benchmark::kMillisecond);

// "ratio" is the library's time over the plain loads'.
void BM_ResolveAllAgainstResourcesLoad(benchmark::State& state)
{
    Run& run = *TheRun();
    if (!run.error.empty())
    {
        state.SkipWithError(run.error.c_str());
        return;
    }
    SoundLibrary& library = *run.library;
    const Ref<String> path = String::FromUtf8(kPrefabPath);
    managed::Object* type = managed::TypeObjectOf<ZelvoEngine::GameObject>();
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state, [&] { ResolveEverything(library); },
        [&] {
            for (int i = 0; i < kReferences; ++i)
                benchmark::DoNotOptimize(ZelvoEngine::Resources::Load(path, type));
        });
    if (!library.partPlaced || !library.slot87 || library.breaks1->get_Count() != 1)
        state.SkipWithError("the slots did not resolve");
    state.counters["resolve_us"] = times.first * 1e6;
    state.counters["loads_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
}
BENCHMARK(BM_ResolveAllAgainstResourcesLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    TheRun().reset();
    benchmark::Shutdown();
    return 0;
}
