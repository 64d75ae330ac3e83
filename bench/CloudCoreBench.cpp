// The cloud core's task dispatcher and HMAC-SHA1 against their plain peers,
// in the same run:
// - 200,000 small jobs through a dispatcher of one worker (the form every
//   service uses) and through one std::thread worker fed from a queue under a
//   std::mutex and a std::condition_variable;
// - 20,000 jobs of 50 microseconds (busy, as a job that works) through a
//   dispatcher of 16 workers of which one stays, and through 16 std::thread
//   workers fed the same way.
// Each pass starts its workers, runs every job and waits for the last one;
// items per second are jobs per second.
// - CHMAC_SHA1::sign over 1 KiB against libcrypto's HMAC() with SHA-1, which
//   builds a context for every message, and against one libcrypto MAC
//   context keyed once and reused for every message (the equal-work peer).
// Run with --benchmark_enable_random_interleaving=true on a loaded machine.

#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/params.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Client/core/CHMAC_SHA1.h"
#include "Client/core/TaskDispatcher.h"
#include "Quillon/source/lang/Ptr.h"

namespace
{

const int kSmallJobs = 200000;
const int kBusyJobs = 20000;
const auto kBusyTime = std::chrono::microseconds(50);

// Persistent workers over one queue under a mutex and a condition variable.
class PlainPool
{
public:
    explicit PlainPool(int workers)
    {
        for (int i = 0; i < workers; ++i)
            m_threads.emplace_back([this]() { run(); });
    }

    ~PlainPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    void enqueue(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(std::move(job));
        }
        m_changed.notify_one();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true)
        {
            m_changed.wait(lock, [this]() { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            std::function<void()> job = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

void busyFor(std::chrono::microseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until)
    {
    }
}

std::atomic<int64_t> g_done(0);

void smallJob()
{
    g_done.fetch_add(1, std::memory_order_relaxed);
}

void busyJob()
{
    busyFor(kBusyTime);
    g_done.fetch_add(1, std::memory_order_relaxed);
}

void BM_DispatcherSmallJobs(benchmark::State& state)
{
    for (auto _ : state)
    {
        lang::Ptr<svc::TaskDispatcher> dispatcher = new svc::TaskDispatcher(true, false);
        for (int i = 0; i < kSmallJobs; ++i)
            dispatcher->enqueue(&smallJob);
        dispatcher->shutdown();
    }
    state.SetItemsProcessed(state.iterations() * kSmallJobs);
}

void BM_PlainQueueSmallJobs(benchmark::State& state)
{
    for (auto _ : state)
    {
        PlainPool pool(1);
        for (int i = 0; i < kSmallJobs; ++i)
            pool.enqueue(&smallJob);
    }
    state.SetItemsProcessed(state.iterations() * kSmallJobs);
}

void BM_DispatcherBusyJobs16(benchmark::State& state)
{
    for (auto _ : state)
    {
        lang::Ptr<svc::TaskDispatcher> dispatcher = new svc::TaskDispatcher(true, false, 16, 1);
        for (int i = 0; i < kBusyJobs; ++i)
            dispatcher->enqueue(&busyJob);
        dispatcher->shutdown();
    }
    state.SetItemsProcessed(state.iterations() * kBusyJobs);
}

void BM_PlainQueueBusyJobs16(benchmark::State& state)
{
    for (auto _ : state)
    {
        PlainPool pool(16);
        for (int i = 0; i < kBusyJobs; ++i)
            pool.enqueue(&busyJob);
    }
    state.SetItemsProcessed(state.iterations() * kBusyJobs);
}

std::string message()
{
    std::string bytes(1024, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13 + 5);
    return bytes;
}

const std::string kKey = "a client's signing key, 40 bytes long!!";

void BM_ClientHmacSha1Sign1KiB(benchmark::State& state)
{
    const std::string input = message();
    svc::crypto::CHMAC_SHA1 hmac;
    uint8_t digest[20];
    for (auto _ : state)
    {
        hmac.sign(reinterpret_cast<const uint8_t*>(input.data()), input.size(),
                  reinterpret_cast<const uint8_t*>(kKey.data()), kKey.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}

void BM_LibcryptoHmacSha1_1KiB(benchmark::State& state)
{
    const std::string input = message();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state)
    {
        HMAC(EVP_sha1(), kKey.data(), static_cast<int>(kKey.size()), reinterpret_cast<const unsigned char*>(input.data()),
             input.size(), digest, &length);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}

}

void BM_LibcryptoHmacSha1Reused_1KiB(benchmark::State& state)
{
    const std::string input = message();
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* context = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
    char digestName[] = "SHA1";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string("digest", digestName, 0), OSSL_PARAM_construct_end()};
    if (context == nullptr ||
        EVP_MAC_init(context, reinterpret_cast<const unsigned char*>(kKey.data()), kKey.size(), parameters) != 1)
    {
        state.SkipWithError("no HMAC context");
        EVP_MAC_CTX_free(context);
        EVP_MAC_free(mac);
        return;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    size_t length = 0;
    for (auto _ : state)
    {
        // Keyed once: each message only restarts the context.
        EVP_MAC_init(context, nullptr, 0, nullptr);
        EVP_MAC_update(context, reinterpret_cast<const unsigned char*>(input.data()), input.size());
        EVP_MAC_final(context, digest, &length, sizeof digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
}

BENCHMARK(BM_DispatcherSmallJobs)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PlainQueueSmallJobs)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DispatcherBusyJobs16)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PlainQueueBusyJobs16)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ClientHmacSha1Sign1KiB)->MinTime(1.0);
BENCHMARK(BM_LibcryptoHmacSha1_1KiB)->MinTime(1.0);
BENCHMARK(BM_LibcryptoHmacSha1Reused_1KiB)->MinTime(1.0);

BENCHMARK_MAIN();
