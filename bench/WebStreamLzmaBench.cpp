// Decoding a 20 MB LZMA-compressed web-file stream body: the engine's memory
// stream fed in 128 KiB download chunks (LZMA SDK decoder, 256 KiB output
// rounds, copied into 102,400-byte blocks) against xz's liblzma decoding the
// same stand-alone LZMA bytes into one buffer, and against the SDK's one-call
// decoder (the floor of our path). WebStreamAgainstLiblzma runs the first two
// side by side, alternating which goes first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <lzma.h>
#include <lzma/LzmaDec.h>

#include "Runtime/WebStream/CompressedFileStreamMemory.h"
#include "Runtime/WebStream/DownloadChunkPool.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"
#include "bench/AlternatingPair.h"

namespace
{
// Upper bound used while generating. The file's content is cut 100 bytes short of it, which leaves
// room for the web-stream header that BuildWebStreamBody adds.
constexpr size_t kBodySize = 20 * 1000 * 1000;

// Data shaped like stored assets: runs of structured records (ids, floats with
// few distinct values, names) and stretches of noisy texture-like bytes.
std::vector<uint8_t> MakeAssetLikeBody()
{
    // A single entry is enough: the decoders see only the packed body, so the number of files in
    // it doesn't matter to them.
    std::vector<WebStreamFile> files(1);
    files[0].name = "CAB-bench/level0";
    std::vector<uint8_t>& bytes = files[0].bytes;
    bytes.reserve(kBodySize);
    // The fixed seed makes the body identical on every run, so timings of different runs compare
    // the same work.
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The low bits of this kind of generator repeat quickly (the lowest just alternates), and
        // the callers take small remainders such as `% 4`. Dropping eight bits keeps those
        // remainders from cycling.
        return state >> 8;
    };
    const char* names[] = {"Transform", "MeshRenderer", "BoxCollider", "Rigidbody", "GameObject", "Material"};
    while (bytes.size() < kBodySize - 100)
    {
        // About one turn in four writes 2048 noisy bytes, the others 64 records. The noise reaches
        // at most 63 + 15 * 4 = 123, so the cast to a byte loses nothing.
        if (next() % 4 == 0)
        {
            for (int i = 0; i < 2048; ++i)
                bytes.push_back(static_cast<uint8_t>(next() % 64 + (i % 16) * 4));
            continue;
        }
        for (int record = 0; record < 64; ++record)
        {
            // A record is 4 bytes of id, 16 bytes of floats and the name with its terminating
            // zero: 26 bytes for "Material" (4 + 16 + 5 would be a four-letter name), 29 in fact
            // with its 8 letters and zero.
            uint32_t id = next() % 5000;
            float values[4] = {(float)(next() % 100) * 0.25f, 1.0f, 0.0f, (float)(next() % 8)};
            const char* name = names[next() % 6];
            bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&id), reinterpret_cast<uint8_t*>(&id) + 4);
            bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(values), reinterpret_cast<uint8_t*>(values) + 16);
            bytes.insert(bytes.end(), name, name + strlen(name) + 1);
        }
    }
    // The loop ends only after a whole block, so it can overshoot; this trims the content to the
    // exact size, possibly in the middle of a record.
    bytes.resize(kBodySize - 100);
    return BuildWebStreamBody(files).bytes;
}

const std::vector<uint8_t>& CompressedBody()
{
    // Built on the first call and kept for the process. The benchmarks call this before their
    // timing loops, so neither generation nor compression is measured.
    static const std::vector<uint8_t> compressed = CompressLzmaAlone(MakeAssetLikeBody(), 1u << 23, 5);
    return compressed;
}

// The stand-alone LZMA header is 5 bytes of properties followed by the decoded size as 8
// little-endian bytes. Size bytes 00 2D 31 01 and four zeros give 0x01312D00, which is 20,000,000.
// The result sizes the output buffers, so the header must hold a real size and not the all-ones
// mark for an unknown one.
uint64_t BodySizeOf(const std::vector<uint8_t>& compressed)
{
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i)
        size |= (uint64_t)compressed[5 + i] << (8 * i);
    return size;
}

// One decode through the engine's memory stream; false on a failed decode.
bool DecodeThroughWebStream(const std::vector<uint8_t>& compressed, benchmark::State& state)
{
    // A new stream for each decode, so its construction and destruction are part of the measured
    // time.
    CompressedFileStreamMemory stream;
    for (size_t at = 0; at < compressed.size(); at += kDownloadChunkSize)
        stream.Feed(compressed.data() + at, std::min(kDownloadChunkSize, compressed.size() - at));
    stream.Finish();
    // The size is compared with the header's as well, so a decode that ends early without an error
    // isn't timed as a success.
    if (stream.HasError() || stream.GetProcessedSize() != BodySizeOf(compressed))
    {
        state.SkipWithError(stream.GetError().c_str());
        return false;
    }
    benchmark::DoNotOptimize(stream.GetProcessedSize());
    return true;
}

bool DecodeThroughLiblzma(const std::vector<uint8_t>& compressed, std::vector<uint8_t>& out,
                          benchmark::State& state)
{
    lzma_stream stream = LZMA_STREAM_INIT;
    // UINT64_MAX lifts liblzma's memory limit, so the dictionary size can't make the decode fail
    // on that account.
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK)
    {
        state.SkipWithError("lzma_alone_decoder failed");
        return false;
    }
    // The output is set once: liblzma advances next_out and lowers avail_out itself, so successive
    // chunks land one after another in `out`.
    stream.next_out = out.data();
    stream.avail_out = out.size();
    lzma_ret result = LZMA_OK;
    for (size_t at = 0; at < compressed.size() && result == LZMA_OK; at += kDownloadChunkSize)
    {
        stream.next_in = compressed.data() + at;
        stream.avail_in = std::min(kDownloadChunkSize, compressed.size() - at);
        // One call may leave input unread, so it repeats until the chunk is used up.
        // LZMA_STREAM_END differs from LZMA_OK and so ends both loops, as an error does.
        while (stream.avail_in > 0 && result == LZMA_OK)
            result = lzma_code(&stream, LZMA_RUN);
    }
    // `out` has exactly the decoded size, so a decode that stopped early shows here as a short
    // count, whatever `result` says.
    const bool whole = stream.total_out == out.size();
    // Frees the decoder's memory, and so has to run for a wrong size too.
    lzma_end(&stream);
    if (!whole)
        state.SkipWithError("liblzma decoded the wrong size");
    benchmark::DoNotOptimize(out.data());
    return whole;
}

void WebStreamMemoryDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& compressed = CompressedBody();
    for (auto _ : state)
    {
        if (!DecodeThroughWebStream(compressed, state))
            break;
    }
    // Counts decoded bytes, not compressed ones, so the throughput figures of the benchmarks are
    // comparable.
    state.SetBytesProcessed(state.iterations() * BodySizeOf(compressed));
    state.counters["compressed_MB"] = compressed.size() / 1e6;
}

void XzLiblzmaDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& compressed = CompressedBody();
    // Allocated once outside the loop, so the iterations reuse the same memory.
    std::vector<uint8_t> out(BodySizeOf(compressed));
    for (auto _ : state)
    {
        if (!DecodeThroughLiblzma(compressed, out, state))
            break;
    }
    state.SetBytesProcessed(state.iterations() * out.size());
}

// Both decodes in one loop, each first in every other iteration.
void WebStreamAgainstLiblzma(benchmark::State& state)
{
    const std::vector<uint8_t>& compressed = CompressedBody();
    std::vector<uint8_t> out(BodySizeOf(compressed));
    // `first` belongs to the engine's lambda and `second` to liblzma's; swapping the lambdas would
    // invert the ratio. The lambdas drop the returned bool, and a failure reaches the report
    // through SkipWithError.
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state, [&] { DecodeThroughWebStream(compressed, state); },
        [&] { DecodeThroughLiblzma(compressed, out, state); });
    const double engineMilliseconds = times.first * 1e3;
    const double liblzmaMilliseconds = times.second * 1e3;
    state.counters["engine_ms"] = engineMilliseconds;
    state.counters["liblzma_ms"] = liblzmaMilliseconds;
    state.counters["ratio"] = engineMilliseconds / liblzmaMilliseconds;
}

void* AllocateForSdk(void*, size_t size)
{
    return malloc(size);
}

void FreeForSdk(void*, void* block)
{
    // The SDK may pass a null block, which free accepts.
    free(block);
}

void LzmaSdkOneCallDecode(benchmark::State& state)
{
    const std::vector<uint8_t>& compressed = CompressedBody();
    std::vector<uint8_t> out(BodySizeOf(compressed));
    ISzAlloc allocator = {AllocateForSdk, FreeForSdk};
    for (auto _ : state)
    {
        // Both sizes are in-out: capacity and input length going in, bytes written and read coming
        // out. They must be set again for every iteration.
        SizeT outSize = out.size();
        SizeT inSize = compressed.size() - 13;
        ELzmaStatus status;
        // The 13 header bytes are not part of the raw LZMA data. Their first 5 are passed
        // separately as the properties, and the size comes from `out`.
        SRes result = LzmaDecode(out.data(), &outSize, compressed.data() + 13, &inSize, compressed.data(), 5,
                                 LZMA_FINISH_END, &status, &allocator);
        if (result != SZ_OK || outSize != out.size())
            state.SkipWithError("LzmaDecode failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * out.size());
}
}

double Minimum(const std::vector<double>& values)
{
    // Needs at least one value; the library passes one per repetition.
    return *std::min_element(values.begin(), values.end());
}

// The minimum of five repetitions is the one least disturbed by other work on the machine. Only
// the aggregates are printed.
#define LZMA_DECODE_BENCHMARK(function)                                                                        \
    BENCHMARK(function)                                                                                        \
        ->Unit(benchmark::kMillisecond)                                                                        \
        ->MinTime(2.0)                                                                                         \
        ->Repetitions(5)                                                                                       \
        ->ComputeStatistics("min", Minimum)                                                                    \
        ->ReportAggregatesOnly(true)

LZMA_DECODE_BENCHMARK(WebStreamMemoryDecode);
LZMA_DECODE_BENCHMARK(XzLiblzmaDecode);
LZMA_DECODE_BENCHMARK(LzmaSdkOneCallDecode);
// With manual time the library uses the durations the loop reports, not its own clock.
BENCHMARK(WebStreamAgainstLiblzma)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);

BENCHMARK_MAIN();
