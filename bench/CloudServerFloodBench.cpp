// The release cloud server under floods that would take its room, at a limit of 1,024 descriptors
// (so it holds 512 connections): 1,200 connections each sending a byte every 100 ms, 1,200 that
// sent half a request line and nothing more, both, and neither (the peer). Meanwhile a legitimate
// client asks 100 GETs each on a connection of its own, 100 on one kept-alive connection
// (reconnecting when it is closed, as a client does) and posts 100 bodies of 1,000,000 bytes at
// 1, 6 and 20 MB/s, ten of each kind at once. Counters: "fresh_answered", "kept_alive_answered"
// and "posts_answered" (of 100; aim: at least 99 of each with both floods running), the slowest
// answer of each kind in seconds, and "flood_closed", the flooding connections the server let go.
// Each case runs a server of its own (CLOUD_SERVER, else the one built beside this).

#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport/LoopbackServer/ConnectionFlood.h"

namespace
{
using testsupport::ConnectionFlood;

constexpr rlim_t kServerDescriptors = 1024;
constexpr size_t kFloodConnections = 1200;
constexpr int kRequestsOfEachKind = 100;
constexpr int kClientsOfEachKind = 10;
constexpr size_t kPostBytes = 1000000;
const char kGetPath[] = "/channel/1.2/content/videos";
const char kPostPath[] = "/collector/1.0/events";

// The cloud server as a child under the descriptor limit, ended with the object.
class CloudServerRun
{
public:
    CloudServerRun()
    {
        const char* program = std::getenv("CLOUD_SERVER");
        int output[2];
        if (::pipe(output) != 0)
            return;
        m_Child = ::fork();
        if (m_Child == 0)
        {
            ::dup2(output[1], STDOUT_FILENO);
            ::close(output[0]);
            ::close(output[1]);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const rlimit limit{kServerDescriptors, kServerDescriptors};
            ::setrlimit(RLIMIT_NOFILE, &limit);
            const char* path = program != nullptr ? program : CLOUD_SERVER_PROGRAM;
            ::execl(path, path, "--seed", DEMO_CLOUD_SEED, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(output[1]);
        m_Output = ::fdopen(output[0], "r");
        char line[512];
        while (m_Output != nullptr && std::fgets(line, sizeof line, m_Output) != nullptr)
            if (const char* at = std::strstr(line, "(port "); at != nullptr)
            {
                m_Port = std::atoi(at + 6);
                break;
            }
    }
    ~CloudServerRun()
    {
        if (m_Child > 0)
        {
            ::kill(m_Child, SIGTERM);
            ::waitpid(m_Child, nullptr, 0);
        }
        if (m_Output != nullptr)
            std::fclose(m_Output);
    }
    CloudServerRun(const CloudServerRun&) = delete;
    CloudServerRun& operator=(const CloudServerRun&) = delete;

    int Port() const { return m_Port; }

private:
    pid_t m_Child = -1;
    FILE* m_Output = nullptr;
    int m_Port = 0;
};

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// Answered whole: a 200 with every byte of its body.
struct Tally
{
    std::atomic<int> answered = 0;
    std::atomic<int64_t> slowestMicros = 0;

    void Add(bool whole, std::chrono::steady_clock::duration took)
    {
        answered += whole ? 1 : 0;
        const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
        int64_t slowest = slowestMicros;
        while (micros > slowest && !slowestMicros.compare_exchange_weak(slowest, micros))
            continue;
    }
    double SlowestSeconds() const { return double(slowestMicros) / 1e6; }
};

bool Perform(CURL* curl, Tally& tally)
{
    const auto start = std::chrono::steady_clock::now();
    long status = 0;
    const bool done = curl_easy_perform(curl) == CURLE_OK && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK;
    tally.Add(done && status == 200, std::chrono::steady_clock::now() - start);
    return done;
}

CURL* Handle(const std::string& url)
{
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    return curl;
}

// Starts the clients of one kind, each told its number.
void RunClients(std::vector<std::thread>& threads, const std::function<void(int)>& client)
{
    for (int i = 0; i < kClientsOfEachKind; ++i)
        threads.emplace_back(client, i);
}

void RunFlood(benchmark::State& state, bool trickling, bool halfSent)
{
    CloudServerRun server;
    if (server.Port() == 0)
    {
        state.SkipWithError("the cloud server did not start");
        return;
    }
    const int port = server.Port();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    std::unique_ptr<ConnectionFlood> trickle, half;
    if (trickling)
        trickle = std::make_unique<ConnectionFlood>(
            ConnectionFlood::Settings{port, kFloodConnections, "GET / HTTP/1.1\r\nX-Slow: " + std::string(60000, 'a'), 100});
    if (halfSent)
        half = std::make_unique<ConnectionFlood>(ConnectionFlood::Settings{port, kFloodConnections, "GET /ga"});
    if ((trickle && !trickle->waitForOpened(kFloodConnections, 60000)) || (half && !half->waitForOpened(kFloodConnections, 60000)))
    {
        state.SkipWithError("the floods did not open their connections");
        return;
    }

    Tally fresh, keptAlive, posts;
    const std::string body(kPostBytes, 'p');
    const curl_off_t rates[] = {1000000, 6000000, 20000000};
    // Not the form type curl sends by default, whose bodies the server library bounds at 8 KiB.
    curl_slist* octets = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    for (auto _ : state)
    {
        std::vector<std::thread> threads;
        const int each = kRequestsOfEachKind / kClientsOfEachKind;
        RunClients(threads, [&](int) {
            for (int n = 0; n < each; ++n)
            {
                CURL* curl = Handle(base + kGetPath);
                curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
                curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
                Perform(curl, fresh);
                curl_easy_cleanup(curl);
            }
        });
        RunClients(threads, [&](int) {
            // One handle keeps its connection; it reconnects only when the server closed it.
            CURL* curl = Handle(base + kGetPath);
            for (int n = 0; n < each; ++n)
                Perform(curl, keptAlive);
            curl_easy_cleanup(curl);
        });
        RunClients(threads, [&](int client) {
            for (int n = 0; n < each; ++n)
            {
                CURL* curl = Handle(base + kPostPath);
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
                curl_easy_setopt(curl, CURLOPT_MAX_SEND_SPEED_LARGE, rates[(client * each + n) % 3]);
                curl_easy_setopt(curl, CURLOPT_HTTPHEADER, octets);
                Perform(curl, posts);
                curl_easy_cleanup(curl);
            }
        });
        for (std::thread& thread : threads)
            thread.join();
    }
    curl_slist_free_all(octets);
    state.counters["fresh_answered"] = double(fresh.answered);
    state.counters["kept_alive_answered"] = double(keptAlive.answered);
    state.counters["posts_answered"] = double(posts.answered);
    state.counters["fresh_slowest_s"] = fresh.SlowestSeconds();
    state.counters["kept_alive_slowest_s"] = keptAlive.SlowestSeconds();
    state.counters["posts_slowest_s"] = posts.SlowestSeconds();
    state.counters["flood_closed"] = double((trickle ? trickle->closedByServer() : 0) + (half ? half->closedByServer() : 0));
}

void BM_NoFlood(benchmark::State& state) { RunFlood(state, false, false); }
void BM_TrickleFlood(benchmark::State& state) { RunFlood(state, true, false); }
void BM_HalfSentFlood(benchmark::State& state) { RunFlood(state, false, true); }
void BM_BothFloods(benchmark::State& state) { RunFlood(state, true, true); }
}  // namespace

BENCHMARK(BM_NoFlood)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_TrickleFlood)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_HalfSentFlood)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BothFloods)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    // Both ends of the floods' connections are on this machine; this side holds 2,400 and more.
    rlimit files = {};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
