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
#include "TestSupport/WebStreams/WebStreamWriter.h"

using testsupport::LoopbackReply;
using testsupport::LoopbackServer;
using testsupport::RawAnswer;
using testsupport::RawResponder;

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
                                   "http://127.0.0.1:" + std::to_string(testsupport::closedLoopbackPort()) + "/",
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
        Exchange exchange(server.url(c.path), {}, nullptr, c.crc);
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
            EXPECT_NE(error.find(" URL: " + server.url(c.path)), std::string::npos) << error;
        }
    }
}

TEST_F(CurlWWWServerTest, ACancelledRequestStopsWithoutBecomingDone)
{
    LoopbackServer server;
    server.route("GET", "/slow", {LoopbackReply::text(200, std::string(100000, 'x')).trickled(5)});
    WWW* request = WWW::Create(server.url("/slow"), nullptr, -1, {}, false, 0, 0);
    ASSERT_TRUE(server.waitForRequests(1, 10000));
    request->Cancel();
    request->BlockUntilDone();
    EXPECT_FALSE(request->IsDone());
    EXPECT_LT(request->GetSize(), 100000u);
    request->Release();
}

TEST_F(CurlWWWServerTest, UserInformationStaysOutOfTheUrlThatMessagesShow)
{
    LoopbackServer server;
    server.route("GET", "/private", {LoopbackReply::text(200, "in")});
    std::string url = server.url("/private");
    url.insert(url.find("://") + 3, "user:secret@");
    Exchange exchange(url);
    EXPECT_EQ(exchange->GetUrl(), server.url("/private"));
    EXPECT_EQ(exchange.Data(), "in");
}
