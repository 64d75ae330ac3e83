/*
 * Checks how a transfer runs and how it ends: chunks handed to callbacks, size and time limits,
 * exchanges ended from outside, and answers that are cut short or malformed. failureOf turns the
 * outcome of a request into a string, so a case can compare success and the exact failure message
 * in the same way. LoopbackServer gives well-formed answers, RawResponder sends the exact bytes a
 * case needs. The body size limit and the ended state are set through free functions and reach
 * beyond one request, so the cases that change them set them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Quillon/source/net/HttpRequest.h"
#include "Quillon/source/net/HttpRequestException.h"
#include "Quillon/source/net/HttpRequestImpl.h"
#include "TestSupport/LoopbackServer/ClosedPort.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/LoopbackServer/RawResponder.h"

using net::HttpRequest;
using net::HttpResponse;
using testsupport::LoopbackReply;
using testsupport::LoopbackServer;
using testsupport::RawAnswer;
using testsupport::RawResponder;

namespace {

// In milliseconds, like the result of millisSince, so the two can be compared directly.
const int32_t kTransferLimit = 3000;
const char kAborted[] = "Operation was aborted by a call-back function";

// The i / 251 term shifts the letters after every 251 bytes, so the text does not simply repeat
// every 26 and a misplaced chunk is likely to show. Index 1 gives 'h'; index 251 gives (1757 + 1)
// % 26 = 16, which is 'q'.
std::string patterned(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return text;
}

// The message of the net::HttpRequestException the call throws, or "none".
template <class Call>
std::string failureOf(Call call)
{
    // Other exception types are not caught, so they leave failureOf and fail the calling test.
    try
    {
        call();
    }
    catch (const net::HttpRequestException& e)
    {
        return e.what();
    }
    return "none";
}

// steady_clock does not jump when the system time is set, which the elapsed-time checks rely on.
double millisSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}

TEST(NetHttpTransfer, AWriteCallbackTakesEveryChunkOnceInOrder)
{
    LoopbackServer server;
    // Large enough to arrive in many chunks; the extra 17 bytes avoid a round total.
    const std::string large = patterned(3 * 1024 * 1024 + 17);
    server.route("GET", "/plain", {LoopbackReply::text(200, large)});
    server.route("GET", "/chunked", {LoopbackReply::text(200, large).chunkedFraming()});

    for (const char* path : {"/plain", "/chunked"})
    {
        HttpRequest request;
        request.setTimeout(kTransferLimit);
        std::string taken;
        std::vector<double> progress;
        request.setWriteFunction([&taken](const char* data, unsigned long length) {
            taken.append(data, length);
            return length;
        });
        // Total and chunk size each come twice. That the total equals the size of the text taken
        // so far shows the order: the write callback gets a chunk first, then progress is reported
        // for it.
        request.setProgressFunction([&progress, &taken](double soFar, double again, double chunk, double chunkAgain) {
            EXPECT_EQ(soFar, again);
            EXPECT_EQ(chunk, chunkAgain);
            EXPECT_EQ(soFar, static_cast<double>(taken.size()));
            progress.push_back(chunk);
            return true;
        });
        HttpResponse response = request.get(server.url(path));
        EXPECT_EQ(response.statusCode, 200);
        EXPECT_TRUE(response.body.empty()) << path;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of 3 MiB.
        EXPECT_TRUE(taken == large) << path << " took " << taken.size();
        EXPECT_GT(progress.size(), 1u);
    }

    // Without a write callback the same chunked body is gathered in the response.
    HttpRequest plain;
    plain.setTimeout(kTransferLimit);
    EXPECT_TRUE(plain.get(server.url("/chunked")).body == large);
}

TEST(NetHttpTransfer, CallbacksThatRefuseEndTheRequest)
{
    LoopbackServer server;
    server.route("GET", "/data", {LoopbackReply::text(200, patterned(200000))});

    HttpRequest shortWriter;
    shortWriter.setTimeout(kTransferLimit);
    // Claims one byte less than it was given, which counts as a refusal.
    shortWriter.setWriteFunction([](const char*, unsigned long length) { return length - 1; });
    EXPECT_EQ(failureOf([&]() { shortWriter.get(server.url("/data")); }), kAborted);

    HttpRequest stopper;
    stopper.setTimeout(kTransferLimit);
    int calls = 0;
    stopper.setProgressFunction([&calls](double, double, double, double) {
        ++calls;
        return false;
    });
    EXPECT_EQ(failureOf([&]() { stopper.get(server.url("/data")); }), kAborted);
    // The first false is final: progress is not reported again.
    EXPECT_EQ(calls, 1);

    lang::Ptr<HttpRequest::Impl> impl = new HttpRequest::Impl();
    impl->timeoutMilliseconds = kTransferLimit;
    // One byte too many is refused just like one too few, so a callback has to return exactly the
    // length it was given.
    impl->writeHeaderFunction = [](const char*, unsigned long length) { return length + 1; };
    EXPECT_EQ(failureOf([&]() { impl->executeRequest(server.url("/data"), HttpRequest::Impl::Get, ""); }), kAborted);
}

TEST(NetHttpTransfer, ABodyPastTheBudgetFailsTheRequest)
{
    // Lowers the shared limit to 1000 bytes and puts the earlier value back in the destructor,
    // which also runs when the case leaves early.
    struct BudgetOf1000
    {
        BudgetOf1000() : saved(net::getBodySizeLimit()) { net::setBodySizeLimit(1000); }
        ~BudgetOf1000() { net::setBodySizeLimit(saved); }
        uint64_t saved;
    } budget;
    const std::string tooLarge = "HTTP response body larger than 1000 bytes";
    LoopbackServer server;
    server.route("GET", "/exact", {LoopbackReply::text(200, patterned(1000))});
    server.route("GET", "/declared", {LoopbackReply::text(200, patterned(1001))});
    server.route("GET", "/chunked", {LoopbackReply::text(200, patterned(100000)).chunkedFraming()});
    // 600 bytes here and 1000 from /exact are each within the limit, but the 1600 together are
    // not.
    server.route("GET", "/redirect", {LoopbackReply::text(302, patterned(600)).withHeader("Location", "/exact")});

    const struct
    {
        const char* path;
        const char* failure;
    } cases[] = {
        {"/exact", "none"},
        {"/declared", tooLarge.c_str()},
        {"/chunked", tooLarge.c_str()},
        {"/redirect", tooLarge.c_str()},  // the redirect's own body counts too
    };
    for (const auto& c : cases)
    {
        // Each path is fetched twice, with the body kept in the response and with a write
        // callback, because the limit has to hold for both.
        HttpRequest kept;
        kept.setTimeout(kTransferLimit);
        EXPECT_EQ(failureOf([&]() { kept.get(server.url(c.path)); }), c.failure) << c.path;

        HttpRequest written;
        written.setTimeout(kTransferLimit);
        size_t taken = 0;
        written.setWriteFunction([&taken](const char*, unsigned long length) {
            taken += length;
            return length;
        });
        EXPECT_EQ(failureOf([&]() { written.get(server.url(c.path)); }), c.failure) << c.path;
        // Even when the request fails, the callback must not have been handed more than the
        // budget. This matters most for /chunked, whose size is not announced.
        EXPECT_LE(taken, 1000u) << c.path;
    }

    // A request's own limit counts when it is the lower one.
    HttpRequest lower;
    lower.setTimeout(kTransferLimit);
    lower.setBodySizeLimit(999);
    EXPECT_EQ(failureOf([&]() { lower.get(server.url("/exact")); }), "HTTP response body larger than 999 bytes");
    HttpRequest higher;
    higher.setTimeout(kTransferLimit);
    higher.setBodySizeLimit(5000);
    // A request's own 5000 does not lift the shared limit: 1001 bytes still fail, and the message
    // names 1000.
    EXPECT_EQ(failureOf([&]() { higher.get(server.url("/declared")); }), tooLarge);
}

// A program on its way out ends the exchange that waits for a silent server, and refuses new ones
// until it lets them run again.
TEST(NetHttpTransfer, EndedExchangesStopTheOneUnderWayAndRefuseTheNext)
{
    LoopbackServer server;
    server.route("GET", "/silent", {LoopbackReply::text(200, "never").stalled()});
    server.route("GET", "/data", {LoopbackReply::text(200, "payload")});
    std::string failure;
    std::thread waiting([&]() {
        HttpRequest request;
        // Far longer than the case may take, so the exchange must be ended by setExchangesEnded
        // and not by its own time limit.
        request.setTimeout(120000);
        failure = failureOf([&]() { request.get(server.url("/silent")); });
    });
    // The server has to have the request first; otherwise the exchange might be refused at its
    // start instead of being stopped under way.
    ASSERT_TRUE(server.waitForRequests(1, 20000));
    const auto ended = std::chrono::steady_clock::now();
    net::setExchangesEnded(true);
    // The join also makes it valid to read failure, which the other thread wrote.
    waiting.join();
    EXPECT_LT(millisSince(ended), 10000.0);
    EXPECT_EQ(failure, "HTTP requests were ended");

    HttpRequest refused;
    EXPECT_EQ(failureOf([&]() { refused.get(server.url("/data")); }), "HTTP requests were ended");
    // The refusal comes before anything is sent to the server.
    EXPECT_EQ(server.requestCount("/data"), 0u);
    // The ended state holds for every later exchange in the program, so it must be lifted before
    // the next request and the next case.
    net::setExchangesEnded(false);
    HttpRequest again;
    again.setTimeout(kTransferLimit);
    EXPECT_EQ(again.get(server.url("/data")).body, "payload");
}

// Ending the exchanges wakes every one that waits for a silent server at once, whenever it began:
// a program on its way out is not held by a request in flight.
TEST(NetHttpTransfer, EndedExchangesEndEveryOneWaitingAtOnce)
{
    LoopbackServer server;
    server.route("GET", "/silent", {LoopbackReply::text(200, "never").stalled()});
    constexpr size_t kWaiting = 4;
    std::vector<std::string> failures(kWaiting);
    // Each thread writes its own slot here and in failures, and both are read after the joins, so
    // no lock is needed.
    std::vector<std::chrono::steady_clock::time_point> endedAt(kWaiting);
    std::vector<std::thread> waiting;
    for (size_t i = 0; i < kWaiting; ++i)
    {
        waiting.emplace_back([&, i]() {
            HttpRequest request;
            request.setTimeout(120000);
            failures[i] = failureOf([&]() { request.get(server.url("/silent")); });
            endedAt[i] = std::chrono::steady_clock::now();
        });
        // Waits until this thread's request has arrived before the next one starts, so all four
        // are under way when the switch is thrown.
        ASSERT_TRUE(server.waitForRequests(i + 1, 20000));
        // Their waits begin apart, so that no one moment of a periodic check suits them all.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // Taken before the switch, so the time the switch itself needs is included.
    const auto ended = std::chrono::steady_clock::now();
    net::setExchangesEnded(true);
    for (std::thread& each : waiting)
        each.join();
    net::setExchangesEnded(false);
    for (size_t i = 0; i < kWaiting; ++i)
    {
        EXPECT_EQ(failures[i], "HTTP requests were ended") << i;
        const double millis = std::chrono::duration<double, std::milli>(endedAt[i] - ended).count();
        // The end was noted inside each thread, so waiting for the other joins does not count. The
        // bound applies to each exchange by itself.
        EXPECT_LT(millis, 250.0) << "exchange " << i;
    }
}

TEST(NetHttpTransfer, ACallbackThatThrowsEndsTheTransferAndTheErrorReachesTheCaller)
{
    LoopbackServer server;
    server.route("GET", "/data", {LoopbackReply::text(200, "payload")});
    HttpRequest request;
    request.setTimeout(kTransferLimit);
    // Not an HttpRequestException: an error from the caller's own callback has to come out as the
    // std::runtime_error it was, not as a failed transfer.
    request.setWriteFunction([](const char*, unsigned long) -> unsigned long { throw std::runtime_error("disk full"); });
    EXPECT_THROW(request.get(server.url("/data")), std::runtime_error);
}

TEST(NetHttpTransfer, A200WithNeitherHeaderLinesNorBodyIsRefused)
{
    const std::string expected = "HTTP response with status 200-OK but no headers and no body";
    RawResponder responder;
    responder.answer({{"HTTP/1.1 200 OK\r\n\r\n"}});
    HttpRequest request;
    request.setTimeout(kTransferLimit);
    EXPECT_EQ(failureOf([&]() { request.get(responder.url("/bare")); }), expected);

    // The same when the callbacks took the lines and the body.
    LoopbackServer server;
    server.route("GET", "/full", {LoopbackReply::text(200, "body")});
    lang::Ptr<HttpRequest::Impl> impl = new HttpRequest::Impl();
    impl->timeoutMilliseconds = kTransferLimit;
    std::vector<std::string> lines;
    // This callback takes the header lines and the next one takes the body, so the response is
    // left with neither although the server sent both.
    impl->writeHeaderFunction = [&lines](const char* data, unsigned long length) {
        lines.emplace_back(data, length);
        return length;
    };
    impl->writeFunction = [](const char*, unsigned long length) { return length; };
    EXPECT_EQ(failureOf([&]() { impl->executeRequest(server.url("/full"), HttpRequest::Impl::Get, ""); }), expected);
    EXPECT_FALSE(lines.empty());

    // A 200 that has header lines but no body is fine.
    server.route("GET", "/empty", {LoopbackReply::text(200, "")});
    // Reuses the request that failed at the start of this case, which shows that a refusal leaves
    // it usable.
    EXPECT_EQ(request.get(server.url("/empty")).statusCode, 200);
}

TEST(NetHttpTransfer, ATrickleDoesNotStretchTheTimeLimit)
{
    LoopbackServer server;
    // Data keeps arriving, so a limit on idle time alone would not end this transfer; the limit
    // has to cover the whole exchange.
    server.route("GET", "/slow", {LoopbackReply::text(200, patterned(200)).trickled(10)});
    HttpRequest request;
    request.setTimeout(300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf([&]() { request.get(server.url("/slow")); }), "HTTP request did timeout");
    const double took = millisSince(start);
    // The 10 ms below the limit allow for timer rounding, while an end well before the limit would
    // still fail.
    EXPECT_GE(took, 290.0);
    EXPECT_LT(took, 1500.0);
}

TEST(NetHttpTransfer, UnreachableServersThrow)
{
    HttpRequest request;
    request.setTimeout(2000);
    // Stays in scope until the end of the case, past the request that uses its port.
    const testsupport::ClosedLoopbackPort closed;
    const std::string refused = failureOf([&]() { request.get("http://127.0.0.1:" + std::to_string(closed.port()) + "/"); });
    // Just any failure is asked for, since the wording can differ between systems.
    EXPECT_NE(refused, "none");
    // The top-level domain .invalid is reserved and does not resolve.
    EXPECT_NE(failureOf([&]() { request.get("http://no-such-host.invalid/"); }), "none");
    EXPECT_NE(failureOf([&]() { request.get("not a url"); }), "none");
}

TEST(NetHttpTransfer, BadAnswersEndInAnExceptionWithinTheLimit)
{
    // One line of 204800 bytes, past the 100 KiB libcurl accepts for a single header line.
    const std::string giantLine = "X-Giant: " + std::string(200 * 1024, 'g') + "\r\n";
    std::string manyLines;
    // 1200 lines of more than 1000 bytes make over 1.2 million bytes, which passes
    // ResponseHeaderReader::MaxHeaderBytes (1048576) although each line is small.
    for (int i = 0; i < 1200; ++i)
        manyLines += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'f') + "\r\n";
    const struct
    {
        const char* name;
        std::string bytes;
    } answers[] = {
        {"no answer", ""},
        {"closed in the headers", "HTTP/1.1 200 OK\r\nContent-Ty"},
        {"closed after the status line", "HTTP/1.1 200 OK\r\n"},
        {"malformed status line", "HTTX/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"},
        {"status not a number", "HTTP/1.1 2x0 OK\r\nContent-Length: 2\r\n\r\nok"},
        {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"},
        {"broken chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n"},
        {"chunk longer than said", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcdef\r\n0\r\n\r\n"},
        {"giant header line", "HTTP/1.1 200 OK\r\n" + giantLine + "Content-Length: 2\r\n\r\nok"},
        {"header flood", "HTTP/1.1 200 OK\r\n" + manyLines + "Content-Length: 2\r\n\r\nok"},
    };
    for (const auto& answer : answers)
    {
        // A new responder and request per answer, so a broken connection cannot affect the next
        // row.
        RawResponder responder;
        responder.answer({{answer.bytes}});
        HttpRequest request;
        request.setTimeout(kTransferLimit);
        const auto start = std::chrono::steady_clock::now();
        const std::string failure = failureOf([&]() { request.get(responder.url("/bad")); });
        EXPECT_NE(failure, "none") << answer.name;
        // The fault must be recognised from the answer itself. Running into the time limit would
        // also throw, but would mean that the request had gone on waiting.
        EXPECT_NE(failure, "HTTP request did timeout") << answer.name;
        EXPECT_LT(millisSince(start), kTransferLimit) << answer.name;
    }
}
