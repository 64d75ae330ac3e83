#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Hash.h"
#include "Runtime/WebRequest/CurlWWW.h"
#include "Runtime/WebRequest/WWW.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "TestSupport/LoopbackServer/ClosedPort.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/LoopbackServer/RawResponder.h"
#include "TestSupport/LoopbackServer/TestCertificates.h"
#include "TestSupport/WaitFor.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

using testsupport::LoopbackReply;
using testsupport::LoopbackServer;
using testsupport::RawAnswer;
using testsupport::RawResponder;
using testsupport::WaitFor;

namespace curlwwwservertests_detail
{
// Owns the creator's reference; waits for the end of the exchange.
struct Exchange
{
    WWW* request;
    Exchange(const std::string& url, const WWW::HeaderMap& headers = {}, const std::string* body = nullptr,
             uint32_t crc = 0)
        : request(WWW::Create(url, body ? reinterpret_cast<const uint8_t*>(body->data()) : nullptr,
                              body ? static_cast<int>(body->size()) : -1, headers, false, 0, crc))
    {
        request->BlockUntilDone();
    }
    ~Exchange() { request->Release(); }
    WWW* operator->() { return request; }
    std::string Data()
    {
        const uint8_t* data = request->GetData();
        return data == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(data), request->GetSize());
    }
};

std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class CurlWWWServerTest : public ::testing::Test
{
protected:
    CurlWWWServerTest() { SetWebRequestCertificateAuthorityFile(testsupport::TestCertificates::instance().caFile()); }
    ~CurlWWWServerTest() override
    {
        SetWebRequestCertificateAuthorityFile("");
        SetWebRequestTimeout(60.0);
        SetWebRequestBodyLimit(0);
    }
};
}  // namespace curlwwwservertests_detail

using namespace curlwwwservertests_detail;

TEST_F(CurlWWWServerTest, AGetSendsTheVersionAndCallerHeadersAndKeepsTheResponse)
{
    LoopbackServer server;
    server.route("GET", "/data", {LoopbackReply::text(200, "hello").withHeader("X-Answer", "42")});
    Exchange exchange(server.url("/data?x=1"), {{"X-Custom", "a b"}, {"X-Zelvo-Version", "old"}});
    EXPECT_EQ(exchange->GetError(), "");
    EXPECT_EQ(exchange.Data(), "hello");
    EXPECT_EQ(static_cast<CurlWWW*>(exchange.request)->GetStatus(), 200);
    EXPECT_NE(exchange->GetResponseHeaders().find("X-Answer: 42\n"), std::string::npos);
    EXPECT_EQ(exchange->GetExpectedSize(), 5u);
    EXPECT_FLOAT_EQ(exchange->GetProgress(), 1.0f);
    ASSERT_EQ(server.requestCount(), 1u);
    testsupport::RecordedRequest request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.query, "x=1");
    EXPECT_EQ(request.header("X-Zelvo-Version"), "4.6.9f1");
    EXPECT_EQ(request.headerCount("X-Zelvo-Version"), 1u);
    EXPECT_EQ(request.header("X-Custom"), "a b");
}

TEST_F(CurlWWWServerTest, APostCarriesItsBodyOnceAndAnEmptyBodyMakesAGet)
{
    LoopbackServer server;
    server.route("POST", "/form", {LoopbackReply::text(200, "ok")});
    server.route("GET", "/form", {LoopbackReply::text(200, "got")});
    const std::string form = "a=1&b=two";
    Exchange post(server.url("/form"), {{"Content-Type", "application/x-www-form-urlencoded"}}, &form);
    EXPECT_EQ(post.Data(), "ok");
    EXPECT_FLOAT_EQ(post->GetUploadProgress(), 1.0f);
    const std::string empty;
    Exchange get(server.url("/form"), {}, &empty);
    EXPECT_EQ(get.Data(), "got");

    std::vector<testsupport::RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, form);
    EXPECT_EQ(requests[0].headerCount("Content-Length"), 1u);
    EXPECT_EQ(requests[0].header("Content-Length"), "9");
    EXPECT_EQ(requests[1].method, "GET");
}

TEST_F(CurlWWWServerTest, HttpsChecksTheServerCertificate)
{
    LoopbackServer server(LoopbackServer::Https);
    server.route("GET", "/secure", {LoopbackReply::text(200, "secret")});
    {
        Exchange trusted(server.url("/secure"));
        EXPECT_EQ(trusted->GetError(), "");
        EXPECT_EQ(trusted.Data(), "secret");
    }
    SetWebRequestCertificateAuthorityFile("/nonexistent/ca.pem");
    Exchange untrusted(server.url("/secure"));
    EXPECT_NE(untrusted->GetError(), "");
    EXPECT_EQ(untrusted.Data(), "");
}

TEST_F(CurlWWWServerTest, FailuresReachTheCallerAsErrors)
{
    LoopbackServer server;
    server.route("GET", "/missing", {LoopbackReply::text(404, "gone")});
    server.route("GET", "/to-file", {LoopbackReply::redirect("file:///etc/hostname")});
    server.route("GET", "/moved", {LoopbackReply::redirect("/data")});
    server.route("GET", "/data", {LoopbackReply::text(200, "moved here")});
    RawResponder shortBody;
    shortBody.answer({RawAnswer{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}});
    RawResponder silent;
    silent.answer({RawAnswer{"", true}});
    SetWebRequestTimeout(1.0);
    const testsupport::ClosedLoopbackPort closed;

    {
        Exchange missing(server.url("/missing"));
        EXPECT_EQ(missing->GetError(), "404: not found");
        EXPECT_EQ(missing->GetSize(), 0u);
        EXPECT_FLOAT_EQ(missing->GetProgress(), 1.0f);
    }
    {
        Exchange moved(server.url("/moved"));
        EXPECT_EQ(moved->GetError(), "");
        EXPECT_EQ(moved.Data(), "moved here");
    }
    for (const std::string& url : {server.url("/to-file"), std::string("http://no-such-host.invalid/"),
                                   "http://127.0.0.1:" + std::to_string(closed.port()) + "/",
                                   shortBody.url("/short"), silent.url("/silent")})
    {
        SCOPED_TRACE(url);
        Exchange failed(url);
        EXPECT_TRUE(failed->IsDone());
        EXPECT_NE(failed->GetError(), "");
    }
}

TEST_F(CurlWWWServerTest, HeadersThatWouldBreakTheirLineAreLeftOut)
{
    LoopbackServer server;
    server.route("GET", "/h", {LoopbackReply::text(200, "")});
    Exchange exchange(server.url("/h"), {{"X-Good", "1"}, {"X-Bad", "1\r\nX-Injected: 1"}, {"Bad Name", "1"}});
    ASSERT_EQ(server.requestCount(), 1u);
    testsupport::RecordedRequest request = server.requests()[0];
    EXPECT_TRUE(request.hasHeader("X-Good"));
    EXPECT_FALSE(request.hasHeader("X-Injected"));
    EXPECT_FALSE(request.hasHeader("X-Bad"));
}

TEST_F(CurlWWWServerTest, StreamFailuresAreTheRequestsErrors)
{
    std::vector<WebStreamFile> files = {{"CAB-a", NoiseBytes(200000, 1)}};
    std::vector<uint8_t> good = WriteWebStream(BuildWebStreamBody(files), WebStreamWriterOptions());
    std::vector<uint8_t> corrupt = good;
    for (size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 64; ++i)
        corrupt[i] ^= 0x5a;
    uint32_t crc = ~Crc32Update(0xFFFFFFFFu, files[0].bytes.data(), files[0].bytes.size());

    LoopbackServer server;
    server.route("GET", "/good", {LoopbackReply::text(200, AsText(good)).chunkedFraming()});
    server.route("GET", "/corrupt", {LoopbackReply::text(200, AsText(corrupt))});

    struct Case
    {
        const char* path;
        uint32_t crc;
        const char* error;
    };
    const Case cases[] = {{"/good", crc, ""}, {"/good", crc + 1, "CRC Mismatch."}, {"/corrupt", 0, "Invalid Zelvo Web File"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        Exchange exchange(server.url(c.path) + "?access_token=secret", {}, nullptr, c.crc);
        StreamDownload* download = exchange->GetStreamDownload();
        ASSERT_NE(download, nullptr);
        EXPECT_TRUE(exchange->IsDone());
        std::string error = exchange->GetError();
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        if (c.error[0] == '\0')
        {
            FileStreamEntry entry;
            ASSERT_TRUE(download->GetFileStream()->FindFile("CAB-a", entry));
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(CopyFileStreamEntry(entry, bytes));
            EXPECT_EQ(bytes, files[0].bytes);
        }
        else
        {
            ASSERT_NE(error.rfind(" URL: "), std::string::npos) << error;
            EXPECT_EQ(error.substr(error.rfind(" URL: ")), " URL: 127.0.0.1");
            EXPECT_EQ(error.find("secret"), std::string::npos) << error;
        }
    }
}

TEST_F(CurlWWWServerTest, ACancelledRequestEndsDoneWithTheErrorAborted)
{
    LoopbackServer server;
    server.route("GET", "/slow", {LoopbackReply::text(200, std::string(100000, 'x')).trickled(5)});
    WWW* request = WWW::Create(server.url("/slow"), nullptr, -1, {}, false, 0, 0);
    ASSERT_TRUE(server.waitForRequests(1, 10000));
    request->Cancel();
    request->BlockUntilDone();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), "aborted");
    EXPECT_LT(request->GetSize(), 100000u);
    request->Release();
}

TEST_F(CurlWWWServerTest, ProgressGrowsWhileTheBodyArrives)
{
    const size_t total = 100000;
    const size_t held = 40000;
    LoopbackServer server;
    server.route("GET", "/big", {LoopbackReply::text(200, std::string(total, 'p')).heldAfter(held)});
    WWW* request = WWW::Create(server.url("/big"), nullptr, -1, {}, false, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return request->GetSize() >= held; })) << request->GetSize();
    EXPECT_FALSE(request->IsDone());
    EXPECT_FLOAT_EQ(request->GetProgress(), 0.4f);
    EXPECT_GT(request->GetETA(), 0.0);
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 1.0f);
    server.releaseHeldReplies();
    request->BlockUntilDone();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetSize(), total);
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    request->Release();
}

TEST_F(CurlWWWServerTest, ABodyPastTheLimitFailsTheRequest)
{
    LoopbackServer server;
    const std::string body(5000, 'b');
    server.route("GET", "/announced", {LoopbackReply::text(200, body)});
    server.route("GET", "/chunked", {LoopbackReply::text(200, body).chunkedFraming()});
    server.route("GET", "/fits", {LoopbackReply::text(200, body.substr(0, 1000))});
    SetWebRequestBodyLimit(1000);
    for (const char* path : {"/announced", "/chunked"})
    {
        SCOPED_TRACE(path);
        Exchange exchange(server.url(path));
        EXPECT_TRUE(exchange->IsDone());
        EXPECT_EQ(exchange->GetError(), "The response is larger than the limit of 1000 bytes.");
        EXPECT_LE(exchange->GetSize(), 1000u);
    }
    Exchange fits(server.url("/fits"));
    EXPECT_EQ(fits->GetError(), "");
    EXPECT_EQ(fits->GetSize(), 1000u);
}

TEST_F(CurlWWWServerTest, UrlCredentialsAnswerTheFirstChallengeOverHttpsOnly)
{
    const std::string expected = "Basic dXNlcjpzZWNyZXQ=";   // user:secret
    auto challenge = [] { return LoopbackReply::text(401, "who?").withHeader("WWW-Authenticate", "Basic realm=\"r\""); };
    auto guarded = [&](const testsupport::RecordedRequest& request) {
        return request.header("Authorization") == expected ? LoopbackReply::text(200, "in") : challenge();
    };
    struct Case
    {
        LoopbackServer::Scheme scheme;
        const char* userInfo;
        bool alwaysChallenge;
        const char* error;
        std::vector<bool> authorizationSent;   // per request that reached the server
    };
    const Case cases[] = {
        {LoopbackServer::Https, "user:secret@", false, "", {false, true}},
        {LoopbackServer::Https, "user:secret@", true, "401: unauthorized", {false, true}},
        {LoopbackServer::Https, "user:@", false, "401: unauthorized", {false}},
        {LoopbackServer::Http, "user:secret@", false, "401: unauthorized", {false}},
    };
    for (const Case& c : cases)
    {
        LoopbackServer server(c.scheme);
        if (c.alwaysChallenge)
            server.route("GET", "/private", {challenge()});
        else
            server.route("GET", "/private", guarded);
        std::string url = server.url("/private");
        url.insert(url.find("://") + 3, c.userInfo);
        SCOPED_TRACE(url);
        Exchange exchange(url);
        EXPECT_EQ(exchange->GetUrl(), server.url("/private"));
        EXPECT_EQ(exchange->GetError(), c.error);
        EXPECT_EQ(exchange.Data(), c.error[0] == '\0' ? "in" : "");
        std::vector<testsupport::RecordedRequest> requests = server.requests();
        ASSERT_EQ(requests.size(), c.authorizationSent.size());
        for (size_t i = 0; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].header("Authorization") == expected, c.authorizationSent[i]) << i;
    }
}

TEST_F(CurlWWWServerTest, CredentialsStayWithTheirOriginAcrossRedirects)
{
    LoopbackServer secure(LoopbackServer::Https);
    LoopbackServer plain;
    LoopbackServer other;
    for (LoopbackServer* server : {&secure, &plain, &other})
        server->route("GET", "/land", {LoopbackReply::text(200, "landed")});
    other.route("POST", "/land", {LoopbackReply::text(200, "posted")});
    const WWW::HeaderMap headers = {{"Authorization", "Bearer t"}, {"X-Access-Token", "tok"}, {"Cookie", "c=1"},
                                    {"Accept", "text/plain"}};
    const char* const credentialHeaders[] = {"Authorization", "X-Access-Token", "Cookie"};

    struct Case
    {
        LoopbackServer* from;
        LoopbackServer* to;
        int status;
        bool post;
        const char* landedMethod;
    };
    const Case cases[] = {
        {&secure, &plain, 301, false, "GET"}, {&secure, &plain, 302, false, "GET"},
        {&secure, &plain, 303, false, "GET"}, {&secure, &plain, 307, false, "GET"},
        {&plain, &other, 302, true, "GET"},   {&plain, &other, 303, true, "GET"},
        {&plain, &other, 307, true, "POST"},  {&plain, &other, 308, true, "POST"},
    };
    const std::string form = "a=1";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from->baseUrl() + " -> " + c.to->baseUrl() + " " + std::to_string(c.status));
        c.from->route(c.post ? "POST" : "GET", "/start", {LoopbackReply::redirect(c.to->url("/land"), c.status)});
        size_t landedBefore = c.to->requestCount("/land");
        Exchange exchange(c.from->url("/start"), headers, c.post ? &form : nullptr);
        EXPECT_EQ(exchange->GetError(), "");
        ASSERT_EQ(c.to->requestCount("/land"), landedBefore + 1);
        testsupport::RecordedRequest landed = c.to->requests().back();
        EXPECT_EQ(landed.method, c.landedMethod);
        EXPECT_EQ(landed.body, landed.method == "POST" ? form : "");
        for (const char* name : credentialHeaders)
            EXPECT_FALSE(landed.hasHeader(name)) << name;
        EXPECT_EQ(landed.header("Accept"), "text/plain");
        EXPECT_EQ(landed.header("X-Zelvo-Version"), "4.6.9f1");
    }

    // Within its origin a request keeps everything it was given.
    secure.route("GET", "/here", {LoopbackReply::redirect("/land", 307)});
    std::string url = secure.url("/here");
    url.insert(url.find("://") + 3, "user:secret@");
    secure.route("GET", "/land", [](const testsupport::RecordedRequest& request) {
        return request.header("X-Access-Token") == "tok" ? LoopbackReply::text(200, "same origin")
                                                         : LoopbackReply::text(403, "");
    });
    Exchange same(url, headers);
    EXPECT_EQ(same.Data(), "same origin");
}
