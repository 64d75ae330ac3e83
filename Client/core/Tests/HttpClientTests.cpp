/*
 * Sends service requests through HttpClientScope to servers on the loopback interface and checks
 * both what arrives there and what the caller gets back. A test scripts its routes first, sends
 * with a TestIdentity that fetches tokens when it has none, and then compares the recorded
 * requests. Raw responders take the server's place where the exact bytes matter, and thrown
 * failures are turned into values so that code and message can be checked. The trusted CA file and
 * the default timeouts are process-wide, so they are put back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Client/core/Body.h"
#include "Client/core/Cloud.h"
#include "Client/core/Exception.h"
#include "Client/core/FormParams.h"
#include "Client/core/HttpClient.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/ServiceRequest.h"
#include "Client/core/Tests/TestIdentity.h"
#include "Quillon/source/net/HttpRequest.h"
#include "TestSupport/LoopbackServer/RawResponder.h"
#include "TestSupport/LoopbackServer/TestCertificates.h"

using clienttest::TestIdentity;
using svc::HttpClientScope;
using svc::IdentityBase;
using svc::ServiceRequest;
using testsupport::LoopbackReply;
using testsupport::LoopbackServer;
using testsupport::RecordedRequest;

namespace {

const int32_t kClientLimit = 3000;

// The svc::Exception a call throws; code 0 and "none" when it returns.
template <class Call>
svc::Exception clientFailureOf(Call call)
{
    // Another exception type passes through and fails the test. The copy made on return is a plain
    // svc::Exception, so what a derived type adds is lost.
    try
    {
        call();
    }
    catch (const svc::Exception& e)
    {
        return e;
    }
    return svc::Exception("none", 0);
}

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// Reaches the server as /items/1.0/ followed by the path. The timeout set here takes precedence
// over the process default, so a test of that default builds its request itself.
ServiceRequest serviceRequest(const std::string& path)
{
    ServiceRequest request("items", "1.0", path);
    request.setTimeout(kClientLimit);
    return request;
}

}

// The identity starts without tokens, so the first service call of a test fetches them from /token
// unless the test stores some before.
class ClientHttp : public ::testing::Test
{
protected:
    // The identity needs the addresses of a running server, so server must stay declared before
    // it: members are built in declaration order.
    ClientHttp() : identity(server.baseUrl(), server.url("/token"))
    {
        clienttest::routeTokens(server);
        net::setExtraTrustedCAFile(testsupport::TestCertificates::instance().caFile());
    }
    ~ClientHttp() override
    {
        // A short timeout left behind would fail the next test's TLS handshake on a loaded machine.
        svc::HttpClient::setDefaultTimeout(0);
        // Comes second because it also sets the default of HttpClient: 0 is stored as 30000, and
        // requests without a timeout get that from then on.
        svc::Cloud::setNetworkTimeout(0);
        net::setExtraTrustedCAFile("");
    }

    LoopbackServer server;
    TestIdentity identity;
    HttpClientScope scope;
};

// The three calls share one identity, so the first fetches the token and the others reuse it; the
// final count of 1 for /token shows it.
TEST_F(ClientHttp, ScopeOperationsSendTheirMethodAtTheServiceUrlWithTokenAndSegments)
{
    server.route("GET", "/items/1.0/list", {LoopbackReply::json(200, "[1]")});
    server.route("POST", "/items/1.0/add", {LoopbackReply::json(201, "{}")});
    server.route("DELETE", "/items/1.0/one", {LoopbackReply::json(200, "{}")});

    ServiceRequest list = serviceRequest("list");
    // Spaces must arrive as %20, not as a plus sign, here and in the form body below.
    list.addParameter({"page", "2 of 3"});
    EXPECT_EQ(scope.sendRequestWithRetry(identity, list, IdentityBase::OwnTokenOnly).body, "[1]");
    ServiceRequest add = serviceRequest("add");
    add.setBody(svc::FormDataBody(svc::FormParams{{"name", "x y"}}));
    EXPECT_EQ(scope.sendRequest(identity, add, IdentityBase::OwnTokenOnly, true).statusCode, 201);
    EXPECT_EQ(scope.sendDeleteRequest(identity, serviceRequest("one"), IdentityBase::DeviceTokenFallback).statusCode, 200);

    std::vector<RecordedRequest> seen = server.requests();
    // The token call is recorded too. Without it, positions 0 to 2 are the three service calls in
    // the order they were made.
    seen.erase(std::remove_if(seen.begin(), seen.end(), [](const RecordedRequest& r) { return r.path == "/token"; }),
               seen.end());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].query, "page=2%20of%203");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, "name=x%20y");
    EXPECT_EQ(seen[1].header("Content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[2].method, "DELETE");
    for (const RecordedRequest& r : seen)
    {
        EXPECT_EQ(r.header("X-Access-Token"), "token-1") << r.method;
        EXPECT_EQ(r.headerCount("X-Access-Token"), 1u);
        EXPECT_EQ(r.header("Tamber-Sgs"), "3, 7");
    }
    EXPECT_EQ(server.requestCount("/token"), 1u);
}

// An empty access token counts as expired, so the identity renews and gets an empty one again.
// Both header names must still be sent, with nothing after the colon.
TEST_F(ClientHttp, EmptyTokenAndSegmentsStillGoOut)
{
    testsupport::RawResponder responder;
    responder.answer({{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}"}});
    TestIdentity empty(responder.url(""), "");
    empty.nextTokens = svc::Tokens("", "", 0, "");
    EXPECT_EQ(scope.sendRequestWithRetry(empty, serviceRequest("x"), IdentityBase::OwnTokenOnly).body, "{}");
    const std::vector<std::string> lines = responder.headerLines(0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "x-access-token:"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "tamber-sgs:"), 1);
}

// Both redirects are followed and succeed, but the credentials go along only with the first. The
// second server has a port of its own, which makes it another origin.
TEST_F(ClientHttp, TokenAndSegmentsGoOnlyToTheServiceOrigin)
{
    LoopbackServer elsewhere;
    elsewhere.route("GET", "/landing", {LoopbackReply::json(200, "{\"where\":\"elsewhere\"}")});
    server.route("GET", "/landing", {LoopbackReply::json(200, "{\"where\":\"here\"}")});
    server.route("GET", "/items/1.0/near", {LoopbackReply::redirect(server.url("/landing"), 302)});
    server.route("GET", "/items/1.0/away", {LoopbackReply::redirect(elsewhere.url("/landing"), 307)});

    EXPECT_EQ(scope.sendRequestWithRetry(identity, serviceRequest("near"), IdentityBase::OwnTokenOnly).body,
              "{\"where\":\"here\"}");
    const RecordedRequest near = server.requests().back();
    EXPECT_EQ(near.path, "/landing");
    EXPECT_EQ(near.header("X-Access-Token"), "token-1");
    EXPECT_EQ(near.header("Tamber-Sgs"), "3, 7");

    EXPECT_EQ(scope.sendRequestWithRetry(identity, serviceRequest("away"), IdentityBase::OwnTokenOnly).body,
              "{\"where\":\"elsewhere\"}");
    ASSERT_EQ(elsewhere.requestCount(), 1u);
    EXPECT_FALSE(elsewhere.requests()[0].hasHeader("X-Access-Token"));
    EXPECT_FALSE(elsewhere.requests()[0].hasHeader("Tamber-Sgs"));
}

// The CR LF in the token would end its line and make X-Injected a header of its own. The call
// fails before the request is sent, and the message names the header but not the value.
TEST_F(ClientHttp, ATokenThatBreaksItsLineIsRefusedWithoutShowingIt)
{
    TestIdentity broken(server.baseUrl(), "");
    broken.nextTokens = svc::Tokens("secret\r\nX-Injected: 1", "", 0, "");
    const svc::Exception failure = clientFailureOf(
        [&]() { scope.sendRequestWithRetry(broken, serviceRequest("x"), IdentityBase::OwnTokenOnly); });
    EXPECT_STREQ(failure.what(), "HTTP Exception: Malformed header X-Access-Token");
    EXPECT_EQ(failure.getErrorCode(), -1);
    EXPECT_EQ(server.requestCount("/items/1.0/x"), 0u);
}

// The recorded order is data with the stale token, /token, then data with the renewed one, so
// front and back are the two attempts.
TEST_F(ClientHttp, A401IsAnsweredOnceWithRenewedTokens)
{
    server.route("GET", "/items/1.0/data", {LoopbackReply::json(401, "expired"), LoopbackReply::json(200, "fresh")});
    // Expiry 0 means no limit by the clock, so the token is sent as it is and only the 401 leads
    // to a renewal.
    identity.updateTokens(svc::Tokens("stale", "refresh-0", 0, "1"));

    const net::HttpResponse response = scope.sendRequestWithRetry(identity, serviceRequest("data"), IdentityBase::OwnTokenOnly);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "fresh");
    ASSERT_EQ(server.requestCount("/items/1.0/data"), 2u);
    const std::vector<RecordedRequest> seen = server.requests();
    EXPECT_EQ(seen.front().header("X-Access-Token"), "stale");
    EXPECT_EQ(seen.back().header("X-Access-Token"), "token-1");
    EXPECT_EQ(seen.back().headerCount("X-Access-Token"), 1u);
    EXPECT_EQ(seen.back().header("Tamber-Sgs"), "3, 7");

    // The request set holds one token line however often it is authorised.
    const svc::Request once = svc::addAuthorizationHeaders(identity, serviceRequest("data").createRequest(identity),
                                                           IdentityBase::OwnTokenOnly);
    const svc::Request twice = svc::addAuthorizationHeaders(identity, once, IdentityBase::OwnTokenOnly);
    const auto tokenLines = [](const svc::Request& r) {
        return std::count_if(r.getHeaders().begin(), r.getHeaders().end(),
                             [](const std::string& line) { return startsWith(line, "X-Access-Token: "); });
    };
    EXPECT_EQ(tokenLines(once), 1);
    EXPECT_EQ(tokenLines(twice), 1);
}

// A body made from the token no longer fits after a renewal, so the callback has to run for each
// attempt with the token that attempt sends.
TEST_F(ClientHttp, ARetryAfter401MakesATokenBoundBodyForTheRenewedToken)
{
    server.route("POST", "/items/1.0/sealed", {LoopbackReply::json(401, "expired"), LoopbackReply::json(200, "{}")});
    identity.updateTokens(svc::Tokens("stale", "refresh-0", 0, "1"));
    ServiceRequest sealed = serviceRequest("sealed");
    sealed.setTokenBoundBody([](svc::Request& request, const std::string& token) {
        request.setBody(svc::PlainBody("sealed for " + token));
    });

    scope.sendRequest(identity, sealed, IdentityBase::OwnTokenOnly, false);
    std::vector<RecordedRequest> sent = server.requests();
    sent.erase(std::remove_if(sent.begin(), sent.end(), [](const RecordedRequest& r) { return r.path == "/token"; }),
               sent.end());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, "sealed for stale");
    EXPECT_EQ(sent[1].header("X-Access-Token"), "token-1");
    EXPECT_EQ(sent[1].body, "sealed for token-1");
}

// After setLogin a 401 is the final answer. The second scripted reply is a 200, so a repeated
// request would succeed and the expected exception would be missing.
TEST_F(ClientHttp, ALoginRefusedWith401IsNotSentAgain)
{
    server.route("POST", "/items/1.0/login", {LoopbackReply::json(401, "refused"), LoopbackReply::json(200, "{}")});
    ServiceRequest login = serviceRequest("login");
    login.setBody(svc::FormDataBody(svc::FormParams{{"user", "u"}}));
    login.setLogin();

    const svc::Exception refused =
        clientFailureOf([&]() { scope.sendRequest(identity, login, IdentityBase::OwnTokenOnly, false); });
    EXPECT_EQ(refused.getErrorCode(), 401);
    EXPECT_STREQ(refused.what(), "refused");
    EXPECT_EQ(server.requestCount("/items/1.0/login"), 1u);
    // This renewal fetched the token for the first attempt; a retry after the 401 would have made
    // it 2.
    EXPECT_EQ(identity.renewals.load(), 1);
}

TEST_F(ClientHttp, FinalStatusesOutsideTwoHundredsThrowWithBodyAndStatus)
{
    // Different bodies tell the attempts apart: the first 401 leads to a renewal and a retry, the
    // second is final and its body becomes the exception's message.
    server.route("GET", "/items/1.0/always401", {LoopbackReply::json(401, "first"), LoopbackReply::json(401, "second")});
    server.route("GET", "/items/1.0/missing", {LoopbackReply::json(404, "no such item")});
    server.route("GET", "/items/1.0/empty", {LoopbackReply::text(204, "")});
    server.route("GET", "/items/1.0/moved", {LoopbackReply::text(304, "")});

    const svc::Exception twice = clientFailureOf(
        [&]() { scope.sendRequestWithRetry(identity, serviceRequest("always401"), IdentityBase::OwnTokenOnly); });
    EXPECT_EQ(twice.getErrorCode(), 401);
    EXPECT_STREQ(twice.what(), "second");
    EXPECT_EQ(server.requestCount("/items/1.0/always401"), 2u);

    const svc::Exception missing = clientFailureOf(
        [&]() { scope.sendRequestWithRetry(identity, serviceRequest("missing"), IdentityBase::OwnTokenOnly); });
    EXPECT_EQ(missing.getErrorCode(), 404);
    EXPECT_STREQ(missing.what(), "no such item");

    EXPECT_EQ(scope.sendRequestWithRetry(identity, serviceRequest("empty"), IdentityBase::OwnTokenOnly).statusCode, 204);
    // 304 is no error status, but it lies outside 200 to 299 and so throws with the status as its
    // code.
    EXPECT_EQ(clientFailureOf([&]() {
                  scope.sendRequestWithRetry(identity, serviceRequest("moved"), IdentityBase::OwnTokenOnly);
              }).getErrorCode(),
              304);
}

TEST_F(ClientHttp, BothPostPathsSendTheSameRequest)
{
    server.route("POST", "/items/1.0/p", {LoopbackReply::json(200, "{}")});
    ServiceRequest request = serviceRequest("p");
    request.setBody(svc::PlainBody("payload"));
    scope.sendRequest(identity, request, IdentityBase::OwnTokenOnly, true);
    scope.sendRequest(identity, request, IdentityBase::OwnTokenOnly, false);
    const std::vector<RecordedRequest> seen = server.requests();
    // Counted from the end because the token call for the first send comes before both.
    const RecordedRequest& a = seen[seen.size() - 2];
    const RecordedRequest& b = seen.back();
    EXPECT_EQ(a.method, b.method);
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.body, b.body);
    EXPECT_EQ(a.headers, b.headers);
}

TEST_F(ClientHttp, NetworkFailuresBecomeCodeMinusOneHttpExceptions)
{
    testsupport::RawResponder responder;
    // Each answer breaks at another point: a close without a byte, 3 bytes of body where 50 were
    // announced, a wrong protocol name, and a valid status line with nothing after it.
    const struct
    {
        const char* bytes;
        const char* message;  // the whole message where it is fixed
    } answers[] = {
        {"", nullptr},
        {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\ncut", nullptr},
        {"HTTX/1.1 200 OK\r\n\r\n", nullptr},
        {"HTTP/1.1 200 OK\r\n\r\n", "HTTP Exception: HTTP response with status 200-OK but no headers and no body"},
    };
    for (const auto& answer : answers)
    {
        responder.answer({{answer.bytes}});
        // The tokens come from nextTokens and not over the network, so the broken answer meets the
        // service call and not a token call.
        TestIdentity raw(responder.url(""), "");
        raw.nextTokens = svc::Tokens("t", "", 0, "");
        const svc::Exception failure = clientFailureOf(
            [&]() { scope.sendRequestWithRetry(raw, serviceRequest("x"), IdentityBase::OwnTokenOnly); });
        EXPECT_EQ(failure.getErrorCode(), -1) << answer.bytes;
        EXPECT_TRUE(startsWith(failure.what(), "HTTP Exception: ")) << failure.what();
        if (answer.message != nullptr)
        {
            EXPECT_STREQ(failure.what(), answer.message);
        }
    }

    // Port 1 normally has no listener, so the connection itself is refused.
    TestIdentity refused("http://127.0.0.1:1", "");
    refused.nextTokens = svc::Tokens("t", "", 0, "");
    const svc::Exception failure = clientFailureOf(
        [&]() { scope.sendRequestWithRetry(refused, serviceRequest("x"), IdentityBase::OwnTokenOnly); });
    EXPECT_EQ(failure.getErrorCode(), -1);
    EXPECT_TRUE(startsWith(failure.what(), "HTTP Exception: ")) << failure.what();
}

TEST_F(ClientHttp, ARequestWithoutATimeoutUsesTheProcessDefault)
{
    // Zero and negative values are stored as 30000 milliseconds; a positive value is kept.
    const struct
    {
        int32_t set;
        int32_t stored;
    } settings[] = {{-5, 30000}, {0, 30000}, {2500, 2500}};
    for (const auto& s : settings)
    {
        svc::Cloud::setNetworkTimeout(s.set);
        EXPECT_EQ(svc::Cloud::getNetworkTimeout(), s.stored) << s.set;
    }

    svc::Request request("u");
    // A request without its own timeout takes the client's default: 0 after this call, 30000 once
    // Cloud has set it. Its own 700 then wins.
    svc::HttpClient::setDefaultTimeout(0);
    EXPECT_EQ(svc::HttpClient::timeoutFor(request), 0);
    svc::Cloud::setNetworkTimeout(0);
    EXPECT_EQ(svc::HttpClient::timeoutFor(request), 30000);
    request.setTimeout(700);
    EXPECT_EQ(svc::HttpClient::timeoutFor(request), 700);

    server.route("GET", "/items/1.0/stall", {LoopbackReply::json(200, "late").stalled()});
    svc::Cloud::setNetworkTimeout(300);
    // Built without the helper, whose 3000 would take precedence over the 300 under test.
    ServiceRequest stalled("items", "1.0", "stall");
    const auto start = std::chrono::steady_clock::now();
    const svc::Exception failure = clientFailureOf(
        [&]() { scope.sendRequestWithRetry(identity, stalled, IdentityBase::OwnTokenOnly); });
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_STREQ(failure.what(), "HTTP Exception: HTTP request did timeout");
    EXPECT_EQ(failure.getErrorCode(), -1);
    // The lower bound leaves 10 milliseconds for timer rounding. The upper one lies below 3000 and
    // 30000, so a timeout taken from elsewhere would be noticed.
    EXPECT_GE(took, 290.0);
    EXPECT_LT(took, 2000.0);
}

// The fixture's server is made without the Https option, so its setup is repeated here. The token
// call goes to the same server, so the CA file must be set before the first call.
TEST(ClientHttpTls, ServiceCallsOverHttps)
{
    LoopbackServer server(LoopbackServer::Https);
    clienttest::routeTokens(server);
    server.route("GET", "/items/1.0/secure", {LoopbackReply::json(200, "{\"ok\":true}")});
    net::setExtraTrustedCAFile(testsupport::TestCertificates::instance().caFile());
    TestIdentity identity(server.baseUrl(), server.url("/token"));
    HttpClientScope scope;
    EXPECT_EQ(scope.sendRequestWithRetry(identity, serviceRequest("secure"), IdentityBase::OwnTokenOnly).body,
              "{\"ok\":true}");
    EXPECT_EQ(server.requests().back().header("X-Access-Token"), "token-1");
    net::setExtraTrustedCAFile("");
}
