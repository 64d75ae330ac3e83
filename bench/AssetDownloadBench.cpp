// A 64 MiB asset from a loopback HTTP file host through svc::Assets::load
// (asset answer, download writer, temporary file, size check, publication,
// stored hash) against a raw libcurl easy handle writing the same bytes to a
// file with fwrite, in the same run. Bytes per second are the asset's bytes.
// The counter rss_growth_MiB is the rise of the process's peak resident
// memory over one load (the loopback server runs in this process and holds
// its copy of the body for both, so compare the two).
// Run with --benchmark_enable_random_interleaving=true on a loaded machine.

#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Client/core/CloudRegistry.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/Tokens.h"
#include "Client/storage/Assets.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/util/RegistryKey.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace
{

// Times two ways of bringing the same served file to disk. A single Setup, made on first use,
// holds the temporary home folder and the server with the asset list and the file body.
// ThroughAssets starts an asynchronous load and pumps events until a callback reports the end,
// while RawCurlToFile blocks in libcurl. Both read memory figures from /proc around each load, so
// the code depends on Linux.
const uint64_t kAssetBytes = 64ull << 20;

class BenchIdentity : public svc::IdentityBase
{
public:
    explicit BenchIdentity(const std::string& url) : m_url(url)
    {
        updateTokens(svc::Tokens("0123456789abcdef", "refresh", 0, "3, 7"));
    }
    // Nothing is renewed: the tokens set in the constructor serve for the whole run.
    void renewTokens() override {}
    std::string getServerUrl() override { return m_url; }
    std::string getDistributionChannel() override { return "bench"; }
    std::string getClientId() override { return "bench"; }

private:
    std::string m_url;
};

struct Setup
{
    Setup()
    {
        // mkdtemp writes the final name into its argument, so this must be a writable array and
        // not a pointer to a literal.
        char folder[] = "/tmp/asset-bench-XXXXXX";
        home = mkdtemp(folder);
        uikit::SetApplicationHome(home);
        const std::string documents = home + "/Documents";
        // The folder has to exist before it is set as the data path.
        std::system(("mkdir -p '" + documents + "'").c_str());
        io::setAppDataPath(documents);
        util::setRegistryKey(std::vector<unsigned char>(32, 0x5A));
        std::string bytes(kAssetBytes, '\0');
        // Fills the body with a repeatable, varied pattern from bits 24 to 31 of a product: byte 0
        // is 0, byte 1 is 0x9E and byte 2 is 0x3C.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 2654435761u >> 24);
        server = std::make_unique<testsupport::LoopbackServer>(testsupport::LoopbackServer::Http);
        testsupport::LoopbackReply file = testsupport::LoopbackReply::text(200, bytes);
        file.contentType = "application/octet-stream";
        server->route("GET", "/files/big", std::vector<testsupport::LoopbackReply>{file});
        // The size given here must match the length of the body served above, as the load checks
        // it.
        server->route("GET", "/apdrive/1/apps/bench/assets",
                      std::vector<testsupport::LoopbackReply>{testsupport::LoopbackReply::json(
                          200, "{\"assets\":[{\"name\":\"big\",\"url\":\"" + server->url("/files/big") +
                                   "\",\"hash\":\"h1\",\"size\":" + std::to_string(kAssetBytes) +
                                   "}],\"failedAssets\":[]}")});
    }
    // Runs at process exit, since the only instance is static, and removes the downloads of both
    // benchmarks.
    ~Setup() { std::system(("rm -rf '" + home + "'").c_str()); }

    std::string home;
    std::unique_ptr<testsupport::LoopbackServer> server;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

// VmHWM (the peak) and VmRSS in KiB; writing 5 to clear_refs resets the peak.
long statusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon in the prefix keeps a field from matching a longer name. std::stol skips the
    // blanks and stops at the unit, so "VmRSS:   2048 kB" gives 2048. A field that is absent gives
    // 0.
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

void resetPeak()
{
    // The temporary stream is flushed and closed at the end of this statement, so the reset is
    // done before the caller reads its baseline.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void ThroughAssets(benchmark::State& state)
{
    Setup& bench = setup();
    // Declared before the loader that is given its raw pointer, so it is destroyed after it.
    lang::Ptr<BenchIdentity> identity = new BenchIdentity(bench.server->baseUrl());
    svc::Assets assets(identity.get());
    double growth = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Overwrites what an earlier load stored for this asset, so that each iteration downloads
        // again. It is done with the timer paused.
        svc::CloudRegistry().setValue("assets#big", "");
        resetPeak();
        const long before = statusKiB("VmRSS");
        state.ResumeTiming();
        bool done = false;
        std::string failure;
        assets.load({"big"}, [&](const svc::Assets::Paths&) { done = true; },
                    [&](const std::vector<std::string>&, const std::vector<std::string>&, svc::Assets::ErrorCode,
                        const std::string& message) {
                        failure = message;
                        done = true;
                    });
        // The callbacks write to this iteration's locals, so the loop must not be left before one
        // has run. The 200 microsecond sleep spares the processor and can add about that much to a
        // load, little against 64 MiB.
        while (!done)
        {
            lang::event::process(0.0f);
            usleep(200);
        }
        if (!failure.empty())
            state.SkipWithError(failure.c_str());
        // Keeps the largest rise of all iterations, turned from KiB into MiB.
        growth = std::max(growth, static_cast<double>(statusKiB("VmHWM") - before) / 1024.0);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kAssetBytes));
    state.counters["rss_growth_MiB"] = growth;
}

// fwrite returns whole items, so the product is the bytes written. After a short write it is less
// than libcurl handed over, and the transfer fails.
size_t writeToFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

void RawCurlToFile(benchmark::State& state)
{
    Setup& bench = setup();
    const std::string url = bench.server->url("/files/big");
    const std::string path = bench.home + "/raw.bin";
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    double growth = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        resetPeak();
        const long before = statusKiB("VmRSS");
        state.ResumeTiming();
        FILE* file = std::fopen(path.c_str(), "wb");
        // Set again each time because every iteration opens a new FILE.
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, file);
        const CURLcode result = curl_easy_perform(handle);
        // Closing flushes the last buffered bytes, so it stays within the timed part and comes
        // before the result check.
        std::fclose(file);
        if (result != CURLE_OK)
            state.SkipWithError("raw download failed");
        growth = std::max(growth, static_cast<double>(statusKiB("VmHWM") - before) / 1024.0);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kAssetBytes));
    state.counters["rss_growth_MiB"] = growth;
    curl_easy_cleanup(handle);
}

// Gets one value per repetition. Other load on the machine can only add time, so the smallest is
// the least disturbed.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

}

// Five repetitions of three loads each make 15 downloads, and the extra "min" row shows the best
// repetition's average.
BENCHMARK(ThroughAssets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)
    ->ComputeStatistics("min", Minimum);
BENCHMARK(RawCurlToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)
    ->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
