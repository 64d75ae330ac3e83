// 1,000 GET requests with 100-byte JSON answers over keep-alive connections to
// a loopback server, through the cloud client's whole road (service request,
// authorization lines, the HTTP client, net::HttpRequest over libcurl) against
// one raw libcurl easy handle reused for the same requests to the same server.
// Over HTTP and over HTTPS; items per second are requests per second.
// NetOnly is net::HttpRequest alone, to tell its share from the client's.
// Run with --benchmark_enable_random_interleaving=true: the machine's load
// drifts, and no variant should always run first.

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/ServiceRequest.h"
#include "Client/core/Tokens.h"
#include "Quillon/source/net/HttpRequest.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/LoopbackServer/TestCertificates.h"

namespace
{

const int kRequests = 1000;
const char kToken[] = "X-Access-Token: 0123456789abcdef0123456789abcdef";
const char kSegments[] = "Tamber-Sgs: 3, 7";

std::string answer()
{
    std::string text = "{\"id\":12345,\"name\":\"bench\",\"score\":987654,\"tags\":[\"a\",\"b\"],\"note\":\"";
    text += std::string(100 - text.size() - 2, 'x');
    return text + "\"}";
}

testsupport::LoopbackServer& server(testsupport::LoopbackServer::Scheme scheme)
{
    static std::unique_ptr<testsupport::LoopbackServer> servers[2];
    std::unique_ptr<testsupport::LoopbackServer>& slot = servers[scheme];
    if (!slot)
    {
        slot = std::make_unique<testsupport::LoopbackServer>(scheme);
        slot->route("GET", "/bench/1.0/item", {testsupport::LoopbackReply::json(200, answer())});
        net::setExtraTrustedCAFile(testsupport::TestCertificates::instance().caFile());
    }
    return *slot;
}

class BenchIdentity : public svc::IdentityBase
{
public:
    explicit BenchIdentity(const std::string& url) : m_url(url)
    {
        updateTokens(svc::Tokens(std::string(kToken).substr(16), "refresh", 0, "3, 7"));
    }
    void renewTokens() override {}
    std::string getServerUrl() override { return m_url; }
    std::string getDistributionChannel() override { return "bench"; }
    std::string getClientId() override { return "bench"; }

private:
    std::string m_url;
};

size_t collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void ThroughClient(benchmark::State& state)
{
    const auto scheme = static_cast<testsupport::LoopbackServer::Scheme>(state.range(0));
    lang::Ptr<BenchIdentity> identity = new BenchIdentity(server(scheme).baseUrl());
    svc::HttpClientScope scope;
    for (auto _ : state)
    {
        for (int i = 0; i < kRequests; ++i)
        {
            svc::ServiceRequest request("bench", "1.0", "item");
            request.setTimeout(5000);
            const net::HttpResponse response =
                scope.sendRequestWithRetry(*identity, request, svc::IdentityBase::OwnTokenOnly);
            if (response.body.size() != 100)
                state.SkipWithError("wrong answer");
        }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void NetOnly(benchmark::State& state)
{
    const auto scheme = static_cast<testsupport::LoopbackServer::Scheme>(state.range(0));
    const std::string url = server(scheme).url("/bench/1.0/item");
    for (auto _ : state)
    {
        for (int i = 0; i < kRequests; ++i)
        {
            net::HttpRequest request;
            request.setTimeout(5000);
            request.setHeader(kToken);
            request.setHeader(kSegments);
            if (request.get(url).body.size() != 100)
                state.SkipWithError("wrong answer");
        }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void RawCurl(benchmark::State& state)
{
    const auto scheme = static_cast<testsupport::LoopbackServer::Scheme>(state.range(0));
    const std::string url = server(scheme).url("/bench/1.0/item");
    CURL* handle = curl_easy_init();
    curl_slist* lines = curl_slist_append(nullptr, kSegments);
    lines = curl_slist_append(lines, kToken);
    std::string body;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, lines);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(handle, CURLOPT_CAINFO, testsupport::TestCertificates::instance().caFile().c_str());
    for (auto _ : state)
    {
        for (int i = 0; i < kRequests; ++i)
        {
            body.clear();
            if (curl_easy_perform(handle) != CURLE_OK || body.size() != 100)
                state.SkipWithError("raw request failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
    curl_slist_free_all(lines);
    curl_easy_cleanup(handle);
}

double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

}

#define CLOUD_CLIENT_BENCHMARK(function)                                                                       \
    BENCHMARK(function)                                                                                        \
        ->ArgName("https")                                                                                     \
        ->Arg(testsupport::LoopbackServer::Http)                                                               \
        ->Arg(testsupport::LoopbackServer::Https)                                                              \
        ->Unit(benchmark::kMillisecond)                                                                        \
        ->UseRealTime()                                                                                        \
        ->Iterations(3)                                                                                        \
        ->Repetitions(5)                                                                                       \
        ->ComputeStatistics("min", Minimum)                                                                    \
        ->ReportAggregatesOnly(true)

CLOUD_CLIENT_BENCHMARK(ThroughClient);
CLOUD_CLIENT_BENCHMARK(RawCurl);
CLOUD_CLIENT_BENCHMARK(NetOnly);

BENCHMARK_MAIN();
