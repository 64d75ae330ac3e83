// A typed event hub's send of a game-state change to 8 handlers, against a loop over 8
// std::function objects doing the same work.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"

namespace
{
constexpr int kHandlers = 8;
int64_t g_Sum = 0;
// Only the addresses matter: each gives one handler a key of its own.
const int kKeys[kHandlers] = {};
}  // namespace

static void BM_TypedEventHubSend(benchmark::State& state)
{
    using Hub = Game::TypedEventHub<Game::GameStateChange>;
    for (int i = 0; i < kHandlers; ++i)
        Hub::AddListener(Hub::Handler::FromCallable(&kKeys[i], [](Game::GameStateChange change) { g_Sum += change.newState; }));
    int32_t state_value = 0;
    for (auto _ : state)
    {
        // The counter changes the state sent on every pass, so the sum does not settle into a
        // constant.
        Hub::Send(Game::GameStateChange(++state_value, 1));
        benchmark::DoNotOptimize(g_Sum);
    }
    // The handler list is static and this function may be called several times. Without the reset
    // a second call would send to 16 handlers instead of 8.
    Hub::handlers = nullptr;
}
BENCHMARK(BM_TypedEventHubSend);

static void BM_StdFunctionLoop(benchmark::State& state)
{
    std::vector<std::function<void(Game::GameStateChange)>> handlers;
    for (int i = 0; i < kHandlers; ++i)
        handlers.emplace_back([](Game::GameStateChange change) { g_Sum += change.newState; });
    int32_t state_value = 0;
    for (auto _ : state)
    {
        // Built once per pass, as in the hub's case, then copied into each handler, which takes it
        // by value.
        const Game::GameStateChange change(++state_value, 1);
        for (const auto& handler : handlers)
            handler(change);
        benchmark::DoNotOptimize(g_Sum);
    }
}
BENCHMARK(BM_StdFunctionLoop);

BENCHMARK_MAIN();
