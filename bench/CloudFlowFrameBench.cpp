// The cloud flow's work in one frame, as the game's script level does it: one Svc.Cloud::update
// that delivers one posted leaderboard result (a list of one ranked score) through the client's
// function object, the director's slot, the bridge's entry, handler and invoker to the game's
// delegate, which counts the list through its proxy. Against the same frame done natively: one
// svc::Cloud::update delivering the same posted result to a native function that counts the
// vector. Both post the result as the leaderboard's worker does, for the same owner. A third case
// has the delegate also read the score's points through the result's proxies, as a game does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bindings/generated/native/ServiceLeaderboard.h"
#include "Bindings/generated/script/Cloud.h"
#include "Bindings/generated/script/Leaderboard.h"
#include "Bindings/generated/script/LeaderboardResults.h"
#include "Bindings/generated/script/ServiceLeaderboard.h"
#include "Bindings/generated/script/ServiceManager.h"
#include "Bindings/native/BindingShutdown.h"
#include "Bindings/native/Director.h"
#include "Bindings/script/BindingScriptClasses.h"
#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/SdkGlobals.h"
#include "Client/core/Cloud.h"
#include "Client/core/PostCallback.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Thread.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Quillon/source/io/DataFolders.h"

namespace {

using Results = std::vector<svc::Leaderboard::Result>;

Results OneRankedScore() {
    svc::Leaderboard::Score score("demo", "account-1");
    score.setPoints(1234);
    return {svc::Leaderboard::Result(1, score)};
}

// The client's home in a folder of the run, and the manager's leaderboard bridge.
struct Game {
    Game() {
        char folder[] = "/tmp/cloud-flow-bench-XXXXXX";
        home = mkdtemp(folder);
        uikit::SetApplicationHome(home);
        io::setAppDataPath(home + "/");
        io::setCachePath(home + "/");
        RegisterBindingScriptClasses();
        thread = managed::Thread::Attach(managed::Domain::GetRoot());
        Svc::SdkGlobals::StartApp(managed::String::FromUtf8("Publisher"), managed::String::FromUtf8("Game"));
        managed::Ref<Svc::ServiceManager_Params> params = managed::New<Svc::ServiceManager_Params>();
        params->set_serverUrl(managed::String::FromUtf8("https://127.0.0.1:9"));
        manager = managed::New<Svc::ServiceManager>(params);
        params->Dispose();
        board = manager->getLeaderboard();
    }
    ~Game() {
        board->Dispose();
        manager->Dispose();
        board.Reset();
        manager.Reset();
        svc::bind::shutdown();
        managed::Thread::Detach(thread);
    }
    std::string home;
    managed::Thread* thread = nullptr;
    managed::Ref<Svc::ServiceManager> manager;
    managed::Ref<Svc::ServiceLeaderboard> board;
};

// One frame per iteration through the whole script path; `read` runs in the game's delegate.
template <class Read>
void ScriptFrames(benchmark::State& state, Read read) {
    Game game;
    int64_t total = 0;
    auto handler = Svc::ServiceLeaderboard::ResultsReceivedHandler::FromCallable(
        &total, [&total, &read](managed::Ref<Svc::LeaderboardResults> results) { total += read(results); });
    // The function object the leaderboard's wrapper hands the client for this delegate.
    auto* service = static_cast<svc::ServiceLeaderboard*>(Svc::ServiceLeaderboard::getNativePtr(game.board));
    auto token = std::make_shared<const svc::bind::CallbackHandleToken>(Svc::NewCallbackHandle(handler));
    const svc::Leaderboard::ResultsSuccess delivered =
        svc::bind::bindSlot(service, &svc::ServiceLeaderboard::onScoresFetched, token);
    const Results results = OneRankedScore();
    for (auto _ : state) {
        svc::postCallback(service, [&delivered, &results] { delivered(results); });
        Svc::Cloud::update();
    }
    benchmark::DoNotOptimize(total);
    if (total != read.expected * static_cast<int64_t>(state.iterations())) state.SkipWithError("a result was not delivered once");
}

struct CountOnly {
    int64_t expected = 1;
    int64_t operator()(const managed::Ref<Svc::LeaderboardResults>& results) const { return results->get_Count(); }
};
struct CountAndPoints {
    int64_t expected = 1235;
    int64_t operator()(const managed::Ref<Svc::LeaderboardResults>& results) const {
        return results->get_Count() + results->get_Item(0)->getScore()->getPoints();
    }
};

void BM_ScriptFrameDeliveringOneResult(benchmark::State& state) { ScriptFrames(state, CountOnly{}); }
BENCHMARK(BM_ScriptFrameDeliveringOneResult);

void BM_ScriptFrameDeliveringAndReadingOneResult(benchmark::State& state) { ScriptFrames(state, CountAndPoints{}); }
BENCHMARK(BM_ScriptFrameDeliveringAndReadingOneResult);

void BM_NativeFrameHandlingOneResult(benchmark::State& state) {
    Game game;
    int64_t total = 0;
    const svc::Leaderboard::ResultsSuccess delivered = [&total](const Results& results) {
        total += static_cast<int64_t>(results.size());
        benchmark::DoNotOptimize(results.front().getScore().getPoints());
    };
    const void* owner = Svc::ServiceLeaderboard::getNativePtr(game.board);
    const Results results = OneRankedScore();
    for (auto _ : state) {
        svc::postCallback(owner, [&delivered, &results] { delivered(results); });
        svc::Cloud::update();
    }
    benchmark::DoNotOptimize(total);
    if (total != static_cast<int64_t>(state.iterations())) state.SkipWithError("a result was not delivered once");
}
BENCHMARK(BM_NativeFrameHandlingOneResult);

}  // namespace

BENCHMARK_MAIN();
