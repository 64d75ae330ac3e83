// A body fetched piece by piece from the loopback server: its length and bytes as they come, no
// credentials sent, redirects followed within the origin and never out of it, the budget, and
// answers that fail or break part of the way.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "Platform/WebPage/ProgressiveFetch.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace
{
using testsupport::LoopbackReply;

// Collects what a fetch tells. The callbacks and the test may run on different threads, so each
// callback takes the mutex. The tests read the public fields without it only once awaitEnd has
// returned or the fetch has been destroyed.
class Received : public webpage::ProgressiveReceiver
{
public:
    void BodyLength(uint64_t length) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Kept as text so that "none" differs from a declared length of 0.
        declared = std::to_string(length);
    }
    void BodyBytes(const uint8_t* data, size_t size) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        body.append(reinterpret_cast<const char*>(data), size);
        ++pieces;
    }
    void Ended(const std::string& why) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        error = why;
        // Set under the mutex before the notify, so a waiter cannot check the flag, miss the
        // change and sleep on.
        ended = true;
        m_Changed.notify_all();
    }
    bool awaitEnd()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The condition covers an end that came before the wait began as well as wakes without
        // cause. After 20 seconds the result is false, so a stuck fetch fails the test instead of
        // hanging it.
        return m_Changed.wait_for(lock, std::chrono::seconds(20), [this]() { return ended; });
    }
    size_t bodySize()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return body.size();
    }

    std::string declared = "none";
    std::string body;
    int pieces = 0;
    bool ended = false;
    std::string error;

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
};

// The letters repeat every 26 bytes, so lost or swapped pieces show up when the body is compared,
// unless they shift it by a multiple of 26.
std::string bodyOf(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = char('a' + i % 26);
    return body;
}

TEST(WebPageProgressiveFetch, TheBodyComesInPiecesWithoutCredentialsAndThroughRedirectsOfItsOrigin)
{
    testsupport::LoopbackServer server;
    const std::string body = bodyOf(300000);
    server.route("GET", "/moved", {LoopbackReply::redirect("/video")});
    server.route("GET", "/video", {LoopbackReply::text(200, body)});
    auto received = std::make_shared<Received>();
    {
        const std::string withCredentials = "http://someone:secret@" + server.url("/moved").substr(7);
        webpage::ProgressiveFetch fetch(withCredentials, webpage::ProgressiveLimits(), received);
        // The wait stays inside the block because leaving it destroys the fetch, which would stop
        // a body still on its way.
        ASSERT_TRUE(received->awaitEnd());
    }
    EXPECT_EQ(received->error, "");
    EXPECT_EQ(received->declared, std::to_string(body.size()));
    // Compared as a bool, so a failure does not print 300000 bytes twice.
    EXPECT_TRUE(received->body == body);
    EXPECT_GT(received->pieces, 1);
    // One request for the redirect and one for its target; both are checked, so the credentials do
    // not come back on the second.
    ASSERT_EQ(server.requestCount(), 2u);
    for (const testsupport::RecordedRequest& request : server.requests())
        EXPECT_FALSE(request.hasHeader("Authorization")) << request.path;
}

TEST(WebPageProgressiveFetch, AnswersOutsideTheRulesFailAndSoDoesABrokenConnection)
{
    testsupport::LoopbackServer server;
    // A second server running at the same time has another port and so counts as another origin.
    testsupport::LoopbackServer elsewhere;
    elsewhere.route("GET", "/video", {LoopbackReply::text(200, "bytes")});
    server.route("GET", "/away", {LoopbackReply::redirect(elsewhere.url("/video"))});
    server.route("GET", "/loop", {LoopbackReply::redirect("/loop")});
    server.route("GET", "/large", {LoopbackReply::text(200, bodyOf(2000))});
    // Chunked framing declares no length, so here the budget has to be noticed while the bytes are
    // counted; "/large" gives its 2000 in the head.
    server.route("GET", "/growing", {LoopbackReply::text(200, bodyOf(2000)).chunkedFraming()});
    server.route("GET", "/gone", {LoopbackReply::text(404, "no")});
    server.route("GET", "/broken", {LoopbackReply::text(200, bodyOf(5000)).closedAfterHead()});
    struct Case
    {
        const char* path;
        std::string error;
    };
    webpage::ProgressiveLimits limits;
    limits.maxBodyBytes = 1000;
    for (const Case& c : {Case{"/away", "a redirect to another origin is not followed"},
                          Case{"/loop", "more than 5 redirects"},
                          Case{"/large", "the body is larger than 1000 bytes"},
                          Case{"/growing", "the body is larger than 1000 bytes"},
                          Case{"/gone", "the server answered 404"},
                          Case{"/broken", "the connection broke after 0 bytes of the body"}})
    {
        auto received = std::make_shared<Received>();
        webpage::ProgressiveFetch fetch(server.url(c.path), limits, received);
        ASSERT_TRUE(received->awaitEnd()) << c.path;
        EXPECT_EQ(received->error, c.error) << c.path;
        // Even a fetch that breaks the budget hands over no more than the 1000 bytes allowed.
        EXPECT_LE(received->bodySize(), limits.maxBodyBytes) << c.path;
    }
    // The redirect was turned down before the other server was contacted, not after its answer.
    EXPECT_EQ(elsewhere.requestCount(), 0u);
    // An answer that is too large is not asked for a second time.
    EXPECT_EQ(server.requestCount("/large"), 1u);

    // The origin's check is the gate: nothing but the web.
    for (const Case& c : {Case{"ftp://127.0.0.1/video", "not a URL of the web or of a local file"},
                          Case{"file:///etc/hostname", "an address the web named does not reach local files"}})
    {
        auto other = std::make_shared<Received>();
        webpage::ProgressiveFetch fetch(c.path, limits, other);
        ASSERT_TRUE(other->awaitEnd()) << c.path;
        EXPECT_EQ(other->error, c.error) << c.path;
        EXPECT_EQ(other->bodySize(), 0u) << c.path;
    }
}

// A fetch let go while its answer is held back stops at once and tells nothing more.
TEST(WebPageProgressiveFetch, LettingGoStopsTheFetch)
{
    testsupport::LoopbackServer server;
    server.route("GET", "/held", {LoopbackReply::text(200, bodyOf(4000)).heldAfter(1000)});
    auto received = std::make_shared<Received>();
    {
        webpage::ProgressiveFetch fetch(server.url("/held"), webpage::ProgressiveLimits(), received);
        // Waits until the request has arrived, so the fetch is destroyed in the middle of its work
        // and not before it began.
        ASSERT_TRUE(server.waitForRequests(1, 20000));
    }
    // Read without the mutex, which relies on the destructor having ended the callbacks.
    EXPECT_FALSE(received->ended);
    // It may be fewer than 1000, as the fetch can be let go before the first part has come.
    EXPECT_LE(received->bodySize(), 1000u);
}
}  // namespace
