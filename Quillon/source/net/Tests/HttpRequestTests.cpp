/*
 * Checks net::HttpRequest end to end against loopback servers, and its Impl directly where the
 * header map or the time limit can be read without a transfer. The TEST_P cases run once over http
 * and once over https, on a fixture that trusts the test authority while a case runs. A typical
 * case registers routes, sends requests and then compares both the response and what the server
 * recorded. The trusted authority is set through a free function and outlives a single request, so
 * fixture and TLS cases set it themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "Quillon/source/net/HttpRequest.h"
#include "Quillon/source/net/HttpRequestException.h"
#include "Quillon/source/net/HttpRequestImpl.h"
#include "Quillon/source/net/HttpStatusName.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/LoopbackServer/RawResponder.h"
#include "TestSupport/LoopbackServer/TestCertificates.h"

using net::HttpRequest;
using net::HttpResponse;
using testsupport::LoopbackReply;
using testsupport::LoopbackServer;
using testsupport::RecordedRequest;

namespace {

// Long enough for TLS handshakes under the sanitizers on a loaded 2-core machine; a hang still ends.
const int32_t kRequestLimit = 30000;

// Compares whole lines, so an untrimmed value or a missing blank after the colon counts as not
// found.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Whether any of the request's Cookie lines (the store's and our own) holds the text.
bool cookiesHold(const RecordedRequest& request, const std::string& text)
{
    for (const auto& line : request.headers)
        if (line.first == "Cookie" && line.second.find(text) != std::string::npos)
            return true;
    return false;
}

}

// Base of the cases that run over both schemes. GoogleTest builds a new fixture for each case, so
// the server's request record and the request's headers start afresh.
class NetHttpRequest : public ::testing::TestWithParam<LoopbackServer::Scheme>
{
protected:
    NetHttpRequest() : server(GetParam())
    {
        // Has to come before the first transfer: over https the server's certificate is refused
        // without it, as AServerOutsideTheTrustedAuthoritiesIsRefused shows.
        net::setExtraTrustedCAFile(testsupport::TestCertificates::instance().caFile());
        request.setTimeout(kRequestLimit);
    }
    // Takes the constructor's setting back, because it would otherwise still hold for the cases
    // that run later.
    ~NetHttpRequest() override { net::setExtraTrustedCAFile(""); }

    LoopbackServer server;
    HttpRequest request;
};

// Reads the map that setHeader fills. A line is split at its first colon, so "a:b:c" gives the
// name "a" and the value "b:c", and a blank after the colon stays part of the stored value.
TEST(NetHttpRequestHeaders, NamesAreLowerCaseAndValuesStayAsWritten)
{
    lang::Ptr<HttpRequest::Impl> impl = new HttpRequest::Impl();
    impl->setHeader("X-Mixed-Case:value");
    impl->setHeader("Content-Type: text/plain");
    impl->setHeader("a:b:c");
    EXPECT_EQ(impl->headerMap.at("x-mixed-case"), "value");
    EXPECT_EQ(impl->headerMap.at("content-type"), " text/plain");
    EXPECT_EQ(impl->headerMap.at("a"), "b:c");

    // The same name in another case replaces the value and adds no entry, which is why the size
    // stays at three.
    impl->setHeader("x-MIXED-case: later");
    EXPECT_EQ(impl->headerMap.at("x-mixed-case"), " later");
    EXPECT_EQ(impl->headerMap.size(), 3u);
}

// Values can be secrets and messages can end up in logs, so the message holds the name up to the
// colon and nothing after it. A line without a colon has no value to hide and is shown whole.
TEST(NetHttpRequestHeaders, RefusedLinesAreNamedWithoutTheirValue)
{
    // One line lacks its colon; the others hold a line break or a NUL byte, and a line break would
    // start another header on the wire. The length 14 counts the 13 visible characters of the last
    // line plus the NUL, which a plain literal would lose.
    const struct
    {
        std::string line;
        const char* message;
    } cases[] = {
        {"NoColonHere", "Malformed header NoColonHere"},
        {"X-Access-Token: secret-1\r\nX-Injected: 2", "Malformed header X-Access-Token"},
        {"X-B: secret-2\n", "Malformed header X-B"},
        {std::string("X-C: secret-3\0", 14), "Malformed header X-C"},
    };
    HttpRequest request;
    for (const auto& c : cases)
    {
        try
        {
            request.setHeader(c.line);
            // Reached when setHeader accepted the line, which is the failure this loop looks for.
            ADD_FAILURE() << c.line;
        }
        catch (const net::HttpRequestException& e)
        {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Zero and negative values fall back to 60000 ms. The value 1 shows that small limits are not
// raised, and 120000 that the default is no upper bound.
TEST(NetHttpRequestTimeout, SixtySecondsUnlessALimitAboveZeroWasSet)
{
    lang::Ptr<HttpRequest::Impl> impl = new HttpRequest::Impl();
    EXPECT_EQ(impl->exchangeTimeoutMilliseconds(), 60000.0f);
    const struct
    {
        float stored;
        float expected;
    } cases[] = {{0, 60000}, {-5, 60000}, {1, 1}, {120000, 120000}};
    for (const auto& c : cases)
    {
        impl->timeoutMilliseconds = c.stored;
        EXPECT_EQ(impl->exchangeTimeoutMilliseconds(), c.expected) << c.stored;
    }
}

TEST(NetHttpStatusName, KnownCodesAndTheRest)
{
    EXPECT_EQ(net::httpStatusName(404), "404 Not Found");
    EXPECT_EQ(net::httpStatusName(100), "100 Continue");
    EXPECT_EQ(net::httpStatusName(203), "203 Non-Authoritative Information");
    EXPECT_EQ(net::httpStatusName(505), "505 HTTP Version Not Supported");
    int known = 0;
    // The comparison adds 0 or 1 per code from 0 to 999. The total catches a name that was added
    // or lost anywhere in the range, although only a few are spelled out above.
    for (int code = 0; code < 1000; ++code)
        known += net::httpStatusName(code) != "Unidentified HttpStatusCode";
    EXPECT_EQ(known, 40);
    // Two codes that lie between named ones and still get the fallback text, so the lookup must
    // not go by range.
    EXPECT_EQ(net::httpStatusName(306), "Unidentified HttpStatusCode");
    EXPECT_EQ(net::httpStatusName(418), "Unidentified HttpStatusCode");
}

TEST_P(NetHttpRequest, EachMethodSendsItsMethodAndBody)
{
    server.route("GET", "/m", {LoopbackReply::text(200, "got")});
    server.route("POST", "/m", {LoopbackReply::text(201, "posted")});
    server.route("PUT", "/m", {LoopbackReply::text(200, "put")});
    server.route("DELETE", "/m", {LoopbackReply::text(200, "deleted")});

    EXPECT_EQ(request.get(server.url("/m?q=1")).body, "got");
    // The explicit length keeps the NUL inside the body: six characters, the NUL and "x" make 8.
    // Code that treated the body as a C string would send 6 bytes.
    HttpResponse posted = request.post(server.url("/m"), std::string("a=1&b=\0x", 8));
    EXPECT_EQ(posted.statusCode, 201);
    EXPECT_EQ(request.put(server.url("/m"), "{\"k\":2}").body, "put");
    EXPECT_EQ(request.del(server.url("/m")).body, "deleted");

    const std::vector<RecordedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].query, "q=1");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, std::string("a=1&b=\0x", 8));
    EXPECT_EQ(seen[2].method, "PUT");
    EXPECT_EQ(seen[2].body, "{\"k\":2}");
    EXPECT_EQ(seen[3].method, "DELETE");
    EXPECT_TRUE(seen[3].body.empty());
    // libcurl can add "Expect: 100-continue" to a request with a body and then hold the body back
    // until the server answers. The requests here must go out without that header.
    for (const RecordedRequest& r : seen)
        EXPECT_FALSE(r.hasHeader("Expect")) << r.method;
}

// An error status is an ordinary answer: 404 and 500 come back as responses with their bodies, not
// as exceptions.
TEST_P(NetHttpRequest, EveryStatusReturnsWithItsBodyAndHeaderLines)
{
    // The two blanks after "gone" are there to be trimmed; the check below expects the line to end
    // at the word.
    server.route("GET", "/missing", {LoopbackReply::text(404, "not here").withHeader("X-Reason", "gone  ")});
    server.route("GET", "/empty", {LoopbackReply::text(204, "")});
    server.route("GET", "/broken", {LoopbackReply::text(500, "oops")});

    HttpResponse missing = request.get(server.url("/missing"));
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_EQ(missing.body, "not here");
    EXPECT_TRUE(contains(missing.headers, "X-Reason: gone")) << ::testing::PrintToString(missing.headers);
    EXPECT_TRUE(contains(missing.headers, "Content-Length: 8"));
    // The status line is reported through statusCode and must not show up among the header lines.
    for (const std::string& line : missing.headers)
        EXPECT_EQ(line.find("HTTP/"), std::string::npos) << line;

    EXPECT_EQ(request.get(server.url("/empty")).statusCode, 204);
    HttpResponse broken = request.get(server.url("/broken"));
    EXPECT_EQ(broken.statusCode, 500);
    EXPECT_EQ(broken.body, "oops");
}

TEST_P(NetHttpRequest, RedirectsEndAtTheFinalUrlWithItsLinesOnly)
{
    LoopbackReply moved = LoopbackReply::redirect(server.url("/new?x=1")).withHeader("X-Old", "1");
    // Gives the redirect a body of its own, so that a response that mixed the two hops would read
    // "moved awayarrived".
    moved.body = "moved away";
    server.route("GET", "/old", {moved});
    server.route("GET", "/new", {LoopbackReply::text(200, "arrived").withHeader("X-New", "2")});

    HttpResponse response = request.get(server.url("/old"));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "arrived");
    // The response names the URL that finally answered, query included, not the one that was asked
    // for.
    EXPECT_EQ(response.url, server.url("/new?x=1"));
    EXPECT_TRUE(contains(response.headers, "X-New: 2"));
    EXPECT_FALSE(contains(response.headers, "X-Old: 1"));
    EXPECT_EQ(server.requestCount(), 2u);

    std::string written;
    request.setWriteFunction([&written](const char* data, unsigned long length) {
        written.append(data, length);
        return length;
    });
    // The same hop with a write callback: it receives the final body and not the redirect's, and
    // the response's own body stays empty.
    EXPECT_TRUE(request.get(server.url("/old")).body.empty());
    EXPECT_EQ(written, "arrived");
}

// Redirects may not lead out of the web schemes, and a URL that points to itself must end in an
// exception instead of running on.
TEST_P(NetHttpRequest, RedirectsOnlyToWebSchemesAndABoundedNumberOfTimes)
{
    server.route("GET", "/to-file", {LoopbackReply::redirect("file:///etc/hostname")});
    server.route("GET", "/loop", {LoopbackReply::redirect(server.url("/loop"))});

    EXPECT_THROW(request.get(server.url("/to-file")), net::HttpRequestException);
    // The scheme is refused for the first URL as well, not just for a redirect's target.
    EXPECT_THROW(request.get("file:///etc/hostname"), net::HttpRequestException);
    EXPECT_THROW(request.get(server.url("/loop")), net::HttpRequestException);
    // An upper bound and not an exact count: the case leaves the precise hop limit open as long as
    // the loop stops within 20 requests.
    EXPECT_LE(server.requestCount("/loop"), 20u);
}

// Each cookie line has seven fields parted by tabs: domain, whether subdomains match, path,
// secure, expiry, name and value.
TEST_P(NetHttpRequest, CookiesComeBackInSevenFieldsAndGoOutAgain)
{
    const bool https = GetParam() == LoopbackServer::Https;
    // Cookies are not kept apart by port, and both schemes run on 127.0.0.1. Different names per
    // scheme stop a cookie of one run from satisfying the checks of the other.
    const std::string prefix = https ? "s" : "p";
    std::tm tm = {};
    // tm_year counts from 1900, so 2300 is stored as 400. The month stays 0 for January, and
    // timegm reads the fields as UTC, which matches the GMT in the Expires text.
    tm.tm_year = 2300 - 1900;
    tm.tm_mday = 1;
    const long long expiry = static_cast<long long>(timegm(&tm));
    server.route("GET", "/login",
                 {LoopbackReply::text(200, "ok")
                      .withHeader("Set-Cookie", prefix + "session=abc; Path=/")
                      .withHeader("Set-Cookie", prefix + "kept=1; Expires=Mon, 01 Jan 2300 00:00:00 GMT; Path=/")
                      .withHeader("Set-Cookie", prefix + "narrow=2; Path=/other")});
    server.route("GET", "/next", {LoopbackReply::text(200, "ok")});

    HttpResponse login = request.get(server.url("/login"));
    // A session cookie has no expiry, so that field is empty and two tabs stand side by side.
    EXPECT_TRUE(contains(login.cookies, "127.0.0.1\tTRUE\t/\tFALSE\t\t" + prefix + "session\tabc"))
        << ::testing::PrintToString(login.cookies);
    EXPECT_TRUE(contains(login.cookies, "127.0.0.1\tTRUE\t/\tFALSE\t" + std::to_string(expiry) + "\t" + prefix + "kept\t1"));
    // Its path /other does not cover /login, so the cookie belongs neither to this response nor,
    // below, to the request for /next.
    for (const std::string& line : login.cookies)
        EXPECT_EQ(line.find(prefix + "narrow"), std::string::npos);

    request.get(server.url("/next"));
    const std::string sent = server.requests().back().header("Cookie");
    EXPECT_NE(sent.find(prefix + "session=abc"), std::string::npos) << sent;
    EXPECT_NE(sent.find(prefix + "kept=1"), std::string::npos) << sent;
    EXPECT_EQ(sent.find(prefix + "narrow"), std::string::npos) << sent;
}

// One line has a blank after the colon and one has none; both values arrive without a leading
// blank and with their case and punctuation unchanged.
TEST_P(NetHttpRequest, HeaderValuesReachTheServerAsWritten)
{
    server.route("GET", "/h", {LoopbackReply::text(200, "ok")});
    request.setHeader("X-Token: Ab-_c.d=/+9");
    request.setHeader("X-Value:7");
    request.get(server.url("/h"));
    EXPECT_EQ(server.requests().at(0).header("X-Token"), "Ab-_c.d=/+9");
    EXPECT_EQ(server.requests().at(0).header("X-Value"), "7");
}

// Sends a POST with two private headers, a cookie and a content type through each redirect status
// to each kind of target, 25 rounds in all, and looks at the request that finally lands.
TEST_P(NetHttpRequest, CredentialLinesStayWithTheirOrigin)
{
    LoopbackServer otherPort(GetParam());
    LoopbackServer plain(LoopbackServer::Http);
    std::string otherHost = server.baseUrl();
    otherHost.replace(otherHost.find("127.0.0.1"), 9, "localhost");
    // A 307 keeps the method, and the first hop may already have turned POST into GET, so the
    // bounce and the landing need a route for both.
    for (const char* method : {"GET", "POST"})
        otherPort.route(method, "/bounce", {LoopbackReply::redirect(server.url("/landing"), 307)});
    for (LoopbackServer* target : {&server, &otherPort, &plain})
        for (const char* method : {"GET", "POST"})
            target->route(method, "/landing", {LoopbackReply::text(200, "landed")});

    // The last row ends on the server it started from but passes through another port. Credentials
    // dropped at the first change of origin must not come back when a later hop returns home.
    const struct
    {
        const char* name;
        std::string location;
        LoopbackServer* landsOn;
        bool keepsCredentials;
    } targets[] = {
        {"same origin", server.url("/landing"), &server, true},
        {"another port", otherPort.url("/landing"), &otherPort, false},
        {"another host", otherHost + "/landing", &server, false},
        {"plain http", plain.url("/landing"), &plain, false},
        {"back from another port", otherPort.url("/bounce"), &server, false},
    };
    for (int status : {301, 302, 303, 307, 308})
    {
        for (const auto& target : targets)
        {
            const std::string what = std::to_string(status) + " to " + target.name;
            server.route("POST", "/go", {LoopbackReply::redirect(target.location, status)});
            // The servers live through all rounds, so the landing is checked as a rise by one.
            // That also ensures that the last recorded request is this round's.
            const size_t landedBefore = target.landsOn->requestCount("/landing");
            // A new Impl per round keeps headers and cookies changed by one round out of the next.
            lang::Ptr<HttpRequest::Impl> impl = new HttpRequest::Impl();
            impl->timeoutMilliseconds = kRequestLimit;
            impl->setHeader("X-Access-Token: secret-token");
            impl->setHeader("Tamber-Sgs: 3, 7");
            impl->setHeader("Content-Type: text/plain");
            // The request's own cookie, not one from the store: its line has to stay with the
            // origin like the private headers.
            impl->cookieMap["session"] = "secret-cookie";
            HttpResponse response = impl->executeRequest(server.url("/go"), HttpRequest::Impl::Post, "payload");
            EXPECT_EQ(response.body, "landed") << what;

            ASSERT_EQ(target.landsOn->requestCount("/landing"), landedBefore + 1) << what;
            const RecordedRequest landed = target.landsOn->requests().back();
            EXPECT_EQ(landed.hasHeader("X-Access-Token"), target.keepsCredentials) << what;
            EXPECT_EQ(landed.hasHeader("Tamber-Sgs"), target.keepsCredentials) << what;
            EXPECT_EQ(cookiesHold(landed, "secret-cookie"), target.keepsCredentials) << what;
            // 307 and 308 repeat the POST with its payload; after 301, 302 and 303 the landing is
            // a GET without a body.
            const bool keepsBody = status == 307 || status == 308;
            EXPECT_EQ(landed.method, keepsBody ? "POST" : "GET") << what;
            EXPECT_EQ(landed.body, keepsBody ? "payload" : "") << what;
            // Content-Type is among the names mayCrossOrigins lets through, so it is expected at
            // foreign targets too. It is checked where there is still a body for it to describe.
            if (keepsBody)
            {
                EXPECT_EQ(landed.header("Content-Type"), "text/plain") << what;
            }
        }
    }
}

TEST_P(NetHttpRequest, ConcurrentRequestsFromManyThreads)
{
    // The answer repeats the query, which ties each response to its request.
    server.route("GET", "/c", [](const RecordedRequest& r) { return LoopbackReply::text(200, "echo " + r.query); });
    std::vector<std::thread> threads;
    // One slot per thread, all made before the threads start: no slot is shared and the vector
    // does not grow, so no lock is needed. The slots are read after the joins.
    std::vector<std::string> failures(6);
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([this, t, &failures]() {
            // An exception must not leave the thread: it would end the whole test program.
            try
            {
                for (int i = 0; i < 10; ++i)
                {
                    HttpRequest own;
                    own.setTimeout(kRequestLimit);
                    // Thread and round make the query unique, for example "3-7", so an answer
                    // delivered to the wrong request is noticed.
                    const std::string query = std::to_string(t) + "-" + std::to_string(i);
                    const std::string body = own.get(server.url("/c?" + query)).body;
                    if (body != "echo " + query)
                        failures[t] += query + " answered \"" + body + "\"; ";
                }
            }
            catch (const std::exception& e)
            {
                failures[t] += std::string("threw: ") + e.what();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<std::string>(6));
    // Six threads with ten requests each: none may be lost or sent twice.
    EXPECT_EQ(server.requestCount("/c"), 60u);
}

// The last argument turns the scheme into the suffix of the test name, so a failure shows which
// run it belongs to.
INSTANTIATE_TEST_SUITE_P(Schemes, NetHttpRequest, ::testing::Values(LoopbackServer::Http, LoopbackServer::Https),
                         [](const auto& info) { return info.param == LoopbackServer::Http ? "Http" : "Https"; });

TEST(NetHttpRequestTls, AServerOutsideTheTrustedAuthoritiesIsRefused)
{
    LoopbackServer server(LoopbackServer::Https);
    server.route("GET", "/x", {LoopbackReply::text(200, "secret")});
    // Set here as well, so that the outcome does not depend on which case ran before.
    net::setExtraTrustedCAFile("");
    HttpRequest request;
    request.setTimeout(kRequestLimit);
    EXPECT_THROW(request.get(server.url("/x")), net::HttpRequestException);
    // The handshake fails before any HTTP is sent, so the server has no request to record.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(NetHttpRequestTls, AChangeOfTheTrustedAuthoritiesHoldsForTheNextRequest)
{
    LoopbackServer server(LoopbackServer::Https);
    server.route("GET", "/x", {LoopbackReply::text(200, "secret")});
    const std::string caFile = testsupport::TestCertificates::instance().caFile();
    // The second round sets the authority again after it was taken away, so the switch is tried in
    // both directions and repeatedly.
    for (int round = 0; round < 2; ++round)
    {
        net::setExtraTrustedCAFile(caFile);
        HttpRequest trusted;
        trusted.setTimeout(kRequestLimit);
        EXPECT_EQ(trusted.get(server.url("/x")).body, "secret") << round;

        // Neither a kept connection nor a kept store may carry the old trust over.
        net::setExtraTrustedCAFile("");
        HttpRequest untrusted;
        untrusted.setTimeout(kRequestLimit);
        EXPECT_THROW(untrusted.get(server.url("/x")), net::HttpRequestException) << round;
    }
    // One trusted request per round arrived; the two refused ones did not get as far as a request.
    EXPECT_EQ(server.requestCount(), 2u);
}

// Uses RawResponder to see the header lines in the order they were sent. The names come out
// lower-case and sorted, whatever the order of the setHeader calls.
TEST(NetHttpRequestWire, TheServerSeesOneLinePerNameInNameOrder)
{
    testsupport::RawResponder responder;
    responder.answer({{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"}});
    HttpRequest request;
    request.setTimeout(kRequestLimit);
    request.setHeader("Zeta: 1");
    request.setHeader("alpha:2");
    request.setHeader("Mid: 3");
    // libcurl takes a bare "Name:" as an order to leave that header out, so an empty value needs a
    // different form to reach the server as "empty:".
    request.setHeader("Empty:");
    // Replaces the 2 set above under another spelling, so a single alpha line with the value 4 may
    // be sent.
    request.setHeader("ALPHA: 4");
    EXPECT_EQ(request.get(responder.url("/order")).body, "ok");

    ASSERT_EQ(responder.requestHeads().size(), 1u);
    std::vector<std::string> ours;
    // Picks out the lines set above, since libcurl adds others such as Host. rfind with position 0
    // matches at the start of the line only.
    for (const std::string& line : responder.headerLines(0))
        if (line.rfind("alpha", 0) == 0 || line.rfind("empty", 0) == 0 || line.rfind("mid", 0) == 0 ||
            line.rfind("zeta", 0) == 0)
            ours.push_back(line);
    EXPECT_EQ(ours, (std::vector<std::string>{"alpha: 4", "empty:", "mid: 3", "zeta: 1"}));
}

TEST(NetHttpRequestWire, AnInterimAnswerLeavesOnlyTheFinalLines)
{
    testsupport::RawResponder responder;
    // Both heads come in one answer, the interim one first. Its status line starts a response
    // whose fields have to go when the second status line arrives.
    responder.answer({{"HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n"
                       "HTTP/1.1 200 OK\r\nX-Final:  yes \r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"}});
    HttpRequest request;
    request.setTimeout(kRequestLimit);
    HttpResponse response = request.post(responder.url("/interim"), "data");
    EXPECT_EQ(response.statusCode, 200);
    // Comparing the whole list also fixes the order and shows that X-Interim is gone and that the
    // blanks around "yes" were trimmed.
    EXPECT_EQ(response.headers, (std::vector<std::string>{"X-Final: yes", "Content-Length: 2", "Connection: close"}));
}
