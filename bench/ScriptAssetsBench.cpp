// Script access to downloads and resources, each against the engine doing the same work directly.
//
// Downloads: a 20 MB body from a loopback HTTP server, read through a script-level WWW that a
// coroutine waits for (frames run back to back until the coroutine has copied the bytes), against a
// raw libcurl handle fetching the same body over the same kind of kept-alive connection. Bytes per
// second; aim: the script path at least 0.8 times the raw throughput.
//
// Resources: 1,000 Resources.Load calls of distinct paths through the script class, against the
// engine's ResourcesLoad called directly with the same type. Aim: at most 1.5 times the direct time.
// Run with --benchmark_enable_random_interleaving=true: the machine's load drifts.

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Assets/ResourceLoading.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/ScriptApiPlatform.h"
#include "ScriptApi/Platform/WWW.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace benchscriptassets
{
// 20,971,520 bytes. Both download benchmarks compare what arrived with this figure, so a body cut
// short ends the run instead of passing for a fast one.
constexpr size_t kBodyBytes = 20u * 1024u * 1024u;
constexpr int kResourceCount = 1000;

// How the coroutine reports to the loop in ScriptWWWInCoroutine, which resets both before each
// download and polls g_Finished between frames.
size_t g_Copied = 0;
bool g_Finished = false;

class Downloader : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Downloader, ZelvoEngine::MonoBehaviour)
public:
    // The Ref is taken by value, so the coroutine's own frame keeps the WWW alive while it is
    // suspended; a reference to the caller's temporary would dangle after the first yield.
    managed::IEnumerator Fetch(managed::Ref<ZelvoEngine::WWW> www)
    {
        co_yield managed::Ref<managed::Object>(www);
        // The bytes are fetched before Dispose, and g_Finished is set last: a loop that sees it
        // true finds the length stored and the WWW disposed of.
        g_Copied = static_cast<size_t>(www->get_bytes()->GetLength());
        www->Dispose();
        g_Finished = true;
    }
};
}  // namespace benchscriptassets

// The image name has to match the one given to SetScriptAssemblyLoader and CreateScriptManager in
// the fixture, since the class is found through it. The macro stands at global scope, which is why
// the namespace is closed before it and opened again after.
MANAGED_REGISTER(benchscriptassets::Downloader, "ScriptAssetsBench.dll", "", "Downloader")
{
    MANAGED_METHOD(Fetch);
}

namespace benchscriptassets
{
// Takes the place of console printing, so that log lines neither mix with the results nor cost
// time in the loops.
int Quiet(int, const char*, va_list)
{
    return 0;
}

// A clock moved by hand: the download loop raises frame, while time stays at 1.0 throughout.
class FrameClock : public GameTimeSource
{
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return frame; }
    double time = 1.0;
    int frame = 1;
};

// libcurl takes any return value other than size * count as a failure and aborts the transfer, so
// the full count is returned once the bytes are appended.
size_t Collect(char* bytes, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

// The engine, the server and the resources that the four benchmarks share. The engine is given a
// pointer to the clock member, so the fixture must stay where it is and live as long as the engine
// runs; GetFixture sees to that with a static.
struct Fixture
{
    testsupport::LoopbackServer server;
    std::string url;
    FrameClock clock;
    DelayedCallManager* delayedCalls = nullptr;
    Downloader* downloader = nullptr;
    std::vector<std::string> paths;
    std::vector<managed::Ref<managed::String>> scriptPaths;

    Fixture()
    {
        SetConsolePrintHook(&Quiet);
        RegisterResourceManagerClass();
        StartScriptingEngineOnce();
        RegisterScriptApiPlatformClasses();
        RegisterScriptApiRenderingClasses();
        // The loader touches the class before it returns the image, so Downloader is set up by the
        // time the script manager looks into it. It is installed ahead of CreateScriptManager,
        // which names this assembly.
        SetScriptAssemblyLoader("ScriptAssetsBench.dll", [] {
            Downloader::StaticClass();
            return managed::Image::Get("ScriptAssetsBench.dll");
        });
        SetGameTimeSource(&clock);
        delayedCalls = static_cast<DelayedCallManager*>(CreateManagerFromCode(kDelayedCallManagerClassID));
        SetManagerInContext(ManagerContext::kDelayedCallManager, delayedCalls);
        CreateScriptManager({"ZelvoEngine.dll", "ScriptAssetsBench.dll"});
        RegisterScriptingCalls();

        server.route("GET", "/body", {testsupport::LoopbackReply::text(200, std::string(kBodyBytes, 'z'))});
        url = server.url("/body");

        GameObject& runner = CreateGameObjectWithComponents("Runner", {"Transform"});
        Component* added = AddComponentByScriptClass(runner, kMonoBehaviourClassID,
                                                     ToScriptingClass(Downloader::StaticClass()), nullptr);
        // The cast holds because the component was added with Downloader's own script class a
        // moment earlier.
        downloader = static_cast<Downloader*>(ToMonoBehaviour(added)->GetInstance());

        auto* resources = static_cast<ResourceManager*>(CreateManagerFromCode(kResourceManagerClassID));
        SetManagerInContext(ManagerContext::kResourceManager, resources);
        for (int i = 0; i < kResourceCount; ++i)
        {
            char path[32];
            // Four digits with leading zeros: i = 7 gives props/prop0007, 14 characters, well
            // within the 32 of the buffer. The thousand paths are distinct, so no load repeats an
            // earlier one within a pass.
            std::snprintf(path, sizeof(path), "props/prop%04d", i);
            GameObject& prop = CreateGameObjectWithComponents(path, {"Transform"});
            // Enters the object in the resource container by its instance ID, so the path leads to
            // an object already in memory and the load benchmarks read nothing from disk here.
            resources->GetContainer().emplace(path, prop.GetInstanceID());
            paths.push_back(path);
            // The same paths as managed strings, made once here so that the script side is not
            // charged for converting them.
            scriptPaths.push_back(managed::String::FromUtf8(path));
        }
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void ScriptWWWInCoroutine(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        g_Finished = false;
        g_Copied = 0;
        // A new WWW for each pass, so making the request and starting the coroutine are part of
        // the script side's time.
        fixture.downloader->StartCoroutine(fixture.downloader->Fetch(ZelvoEngine::WWW::New(
            managed::String::FromUtf8(fixture.url))));
        while (!g_Finished)
        {
            // The frame number goes up before the update, so each turn counts as a new frame. The
            // yield gives other threads a chance to run, such as the one serving the body, instead
            // of spinning against them.
            ++fixture.clock.frame;
            fixture.delayedCalls->Update(kRunAfterUpdate);
            std::this_thread::yield();
        }
        if (g_Copied != kBodyBytes)
        {
            state.SkipWithError("the body was cut short");
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}

void RawTransfer(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    // One handle serves the whole loop, as libcurl keeps the connection open between transfers on
    // the same handle. A new handle in each pass would add a connection set-up to the raw side.
    CURL* handle = curl_easy_init();
    std::string body;
    curl_easy_setopt(handle, CURLOPT_URL, fixture.url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    for (auto _ : state)
    {
        // Clearing keeps the string's capacity, so after the first transfer the body no longer has
        // to grow while it arrives.
        body.clear();
        if (curl_easy_perform(handle) != CURLE_OK || body.size() != kBodyBytes)
        {
            state.SkipWithError("the raw transfer failed");
            break;
        }
    }
    curl_easy_cleanup(handle);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodyBytes));
}

void ScriptResourcesLoad(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    // The type is looked up once, outside the loop. The props were made with a Transform, so a
    // load asking for that type has one to find; DirectResourcesLoad asks for the same.
    managed::Object* type = managed::TypeObjectOf<ZelvoEngine::Transform>();
    // One iteration is a full pass over the 1,000 paths, so the reported time is for a thousand
    // loads and the item rate is per load. The returned Ref dies within its statement, so letting
    // go of it is timed too.
    for (auto _ : state)
        for (const managed::Ref<managed::String>& path : fixture.scriptPaths)
            benchmark::DoNotOptimize(ZelvoEngine::Resources::Load(path, type).Get());
    state.SetItemsProcessed(state.iterations() * kResourceCount);
}

void DirectResourcesLoad(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    managed::Object* type = managed::TypeObjectOf<ZelvoEngine::Transform>();
    for (auto _ : state)
        for (const std::string& path : fixture.paths)
            benchmark::DoNotOptimize(ResourcesLoad(path, type));
    state.SetItemsProcessed(state.iterations() * kResourceCount);
}
}  // namespace benchscriptassets

// Wall time, because much of a download is waiting and work on other threads, which the CPU time
// of the benchmark's own thread would leave out.
BENCHMARK(benchscriptassets::ScriptWWWInCoroutine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(benchscriptassets::RawTransfer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(benchscriptassets::ScriptResourcesLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(benchscriptassets::DirectResourcesLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
