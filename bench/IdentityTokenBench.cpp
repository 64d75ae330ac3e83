// Eight threads asking the account identity for its access token while it
// holds a valid one (obtainAccessToken with mode 0: the expiry check and the
// copy, each under the identity's recursive token mutex), against eight
// threads copying a string of the same length under one std::mutex, in the
// same run. Items per second are tokens (or copies) per second over all
// threads. Run with --benchmark_enable_random_interleaving=true on a loaded
// machine.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "Client/core/Tokens.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/TamberDeviceIdentity.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/util/RegistryKey.h"

namespace
{

const char kToken[] = "access-0123456789abcdef0123456789abcdef";

class BenchAccount : public svc::IdentityLevel2
{
public:
    using IdentityLevel2::IdentityLevel2;
    std::string refreshTokenKey() override { return "BenchRefreshToken"; }
    void onLoginRequired() override {}
};

svc::IdentityLevel2& account()
{
    static lang::Ptr<BenchAccount> identity = []() {
        char folder[] = "/tmp/identity-token-bench-XXXXXX";
        io::setAppDataPath(mkdtemp(folder));
        util::setRegistryKey(std::vector<unsigned char>(32, 0x5A));
        lang::Ptr<BenchAccount> made =
            new BenchAccount(new svc::TamberDeviceIdentity("https://127.0.0.1:1", "bench", "1", "secret", "", "", "", ""));
        const int64_t inAnHour = lang::getWallClockMillis() / 1000 + 3600;
        made->updateTokens(svc::Tokens(kToken, "refresh", inAnHour, "3, 7"));
        return made;
    }();
    return *identity;
}

void HeldToken(benchmark::State& state)
{
    svc::IdentityLevel2& identity = account();
    size_t length = 0;
    for (auto _ : state)
    {
        const std::string token = identity.obtainAccessToken(svc::IdentityBase::OwnTokenOnly);
        length += token.size();
        benchmark::DoNotOptimize(length);
    }
    if (length != state.iterations() * (sizeof(kToken) - 1))
        state.SkipWithError("the held token was not returned");
    state.SetItemsProcessed(state.iterations());
}

void MutexCopy(benchmark::State& state)
{
    static std::mutex mutex;
    static const std::string source(kToken);
    size_t length = 0;
    for (auto _ : state)
    {
        std::string copy;
        {
            std::lock_guard<std::mutex> lock(mutex);
            copy = source;
        }
        length += copy.size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations());
}

}

BENCHMARK(HeldToken)->Threads(8)->UseRealTime();
BENCHMARK(MutexCopy)->Threads(8)->UseRealTime();

BENCHMARK_MAIN();
