// The offline web cache's hit, against reading the same bytes from a file,
// in one loop: a 1 MB body stored as one record, then looked up (read,
// checksum and lengths verified, record built) against reading that file
// whole. Aim: the cache's side at most 1.2 times the plain read.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Client/channel/OfflineWebCache.h"
#include "Client/channel/WebCacheRecord.h"
#include "TestSupport/TempDirectory.h"
#include "bench/AlternatingPair.h"
#include "bench/SteadyHeap.h"

namespace
{

void BM_WebCacheHitAgainstFileRead(benchmark::State& state)
{
    testsupport::TempDirectory folder;
    const channel::OfflineWebCache cache(folder.Path());
    const std::string url = "https://front.example/channel/index.html";
    channel::WebCacheRecord record;
    record.status = 200;
    record.url = url;
    record.headers = {{"Content-Type", "text/html"}, {"Cache-Control", "public, max-age=31536000"}};
    record.body.resize(1 << 20);
    for (size_t i = 0; i < record.body.size(); ++i)
        record.body[i] = static_cast<char>('a' + i % 26);
    if (!cache.store(url, "", record))
    {
        state.SkipWithError("the record could not be stored");
        return;
    }
    const std::string path = cache.pathFor(url, "");

    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state,
        [&] {
            channel::WebCacheRecord hit;
            if (!cache.lookup(url, "", hit))
                state.SkipWithError("no hit");
            benchmark::DoNotOptimize(hit.body.data());
        },
        [&] {
            std::ifstream file(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            benchmark::DoNotOptimize(bytes.data());
        });
    state.counters["cache_ms"] = times.first * 1e3;
    state.counters["read_ms"] = times.second * 1e3;
    state.counters["ratio"] = times.first / times.second;
}

}

BENCHMARK(BM_WebCacheHitAgainstFileRead)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksOnSteadyHeap(argc, argv);
}
