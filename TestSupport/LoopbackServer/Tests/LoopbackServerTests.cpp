// The loopback server's door: requests refused at once on what their heads announce, slow and
// idle clients that hold no worker, heads and bodies that do not come in time (also a body that
// trickles), the bounds of connections and of bytes held at once, one "100 Continue" for a client
// that waits for it, pipelined requests answered in turn, and a stop that ends the answers under way.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport/LoopbackServer/LoopbackListener.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/LoopbackServer/RequestGate.h"

namespace loopbackservertests
{
using testsupport::LoopbackConnection;
using testsupport::LoopbackLimits;
using testsupport::LoopbackReply;
using testsupport::LoopbackServer;
using testsupport::RecordedRequest;

// A connection of our own to the server; closed with the object.
class Client
{
public:
    explicit Client(int port) : m_Descriptor(testsupport::connectToLoopback(port)) {}
    ~Client()
    {
        if (m_Descriptor >= 0)
            ::close(m_Descriptor);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return m_Descriptor >= 0; }
    // Whether the server has closed its end (nothing waits to be read but the end).
    bool closedByServer() const
    {
        pollfd entry{m_Descriptor, POLLIN, 0};
        char byte = 0;
        return m_Descriptor < 0 || (::poll(&entry, 1, 0) > 0 && ::recv(m_Descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0);
    }
    bool send(const std::string& bytes) { return testsupport::writeAll(m_Descriptor, bytes); }
    std::string readUntilClosed(uint32_t timeoutMillis, bool& closed)
    {
        return testsupport::readUntilClosed(m_Descriptor, timeoutMillis, closed);
    }

    // Reads until `text` holds the mark; false when the time passes or the connection ends first.
    bool readUntil(const std::string& mark, std::string& text, uint32_t timeoutMillis)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
        char buffer[4096];
        while (text.find(mark) == std::string::npos)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd entry{m_Descriptor, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0)
                return false;
            const ssize_t got = ::recv(m_Descriptor, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            text.append(buffer, size_t(got));
        }
        return true;
    }

    // Sends one byte of `bytes` at a time, a pause apart, until an answer comes; what came
    // before the connection closed, or "" when all was sent or the time passed first.
    std::string trickleUntilAnswered(const std::string& bytes, int pauseMillis, uint32_t timeoutMillis, bool& closed)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
        for (size_t sent = 0; sent < bytes.size() && std::chrono::steady_clock::now() < deadline; ++sent)
        {
            pollfd entry{m_Descriptor, POLLIN, 0};
            if (::poll(&entry, 1, pauseMillis) > 0)
                return readUntilClosed(timeoutMillis, closed);
            if (!send(bytes.substr(sent, 1)))
                break;
        }
        closed = false;
        return "";
    }

private:
    int m_Descriptor;
};

// The connections a gate delivers, for a test to wait for.
class Delivered
{
public:
    void take(std::unique_ptr<LoopbackConnection> connection)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Connections.push_back(std::move(connection));
        }
        m_Arrived.notify_all();
    }
    // The request length of each connection delivered, once `count` came; empty after the time-out.
    std::vector<size_t> waitFor(size_t count, uint32_t timeoutMillis)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (!m_Arrived.wait_for(lock, std::chrono::milliseconds(timeoutMillis), [&]() { return m_Connections.size() >= count; }))
            return {};
        std::vector<size_t> lengths;
        for (const auto& connection : m_Connections)
            lengths.push_back(connection->framer.length());
        return lengths;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Arrived;
    std::vector<std::unique_ptr<LoopbackConnection>> m_Connections;
};

size_t Count(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// Limits whose time-outs no test waits for: an answer that comes is the door's own at once.
LoopbackLimits SmallBodies()
{
    LoopbackLimits limits;
    limits.headMillis = 60000;
    limits.idleMillis = 60000;
    limits.pauseMillis = 60000;
    limits.bodyBytes = 1000;
    return limits;
}

const char Post[] = "POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\n";

TEST(LoopbackServerTest, ABodyIsRefusedAtOnceOnWhatItsHeadAnnouncesBeforeAnyOfItIsRead)
{
    LoopbackServer server(LoopbackServer::Http, 0, SmallBodies());
    server.route("POST", "/upload", {LoopbackReply::text(200, "taken")});
    const struct
    {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"a negative length", std::string(Post) + "Content-Length: -5\r\n\r\n", "HTTP/1.1 400 "},
        {"a length one past 64 bits", std::string(Post) + "Content-Length: 18446744073709551616\r\n\r\n", "HTTP/1.1 400 "},
        {"a length that is no number", std::string(Post) + "Content-Length: ten\r\n\r\n", "HTTP/1.1 400 "},
        {"two lengths", std::string(Post) + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabc", "HTTP/1.1 400 "},
        {"a length past the bound", std::string(Post) + "Content-Length: 268435456\r\n\r\n", "HTTP/1.1 413 "},
        {"a 2 GiB chunk with 3 bytes sent", std::string(Post) + "Transfer-Encoding: chunked\r\n\r\n80000000\r\nabc", "HTTP/1.1 400 "},
        {"a chunk size past 64 bits", std::string(Post) + "Transfer-Encoding: chunked\r\n\r\n10000000000000000\r\n", "HTTP/1.1 400 "},
        {"a chunk size that is no number", std::string(Post) + "Transfer-Encoding: chunked\r\n\r\n-1\r\n", "HTTP/1.1 400 "},
        {"chunks past the bound", std::string(Post) + "Transfer-Encoding: chunked\r\n\r\n200\r\n" + std::string(512, 'a') + "\r\n200\r\n",
         "HTTP/1.1 413 "},
        {"a head past 64 KiB", std::string(Post) + "X-Long: " + std::string(70000, 'x'), "HTTP/1.1 431 "},
    };
    for (const auto& c : cases)
    {
        Client client(server.port());
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.send(c.request)) << c.what;
        bool closed = false;
        const std::string answer = client.readUntilClosed(10000, closed);
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << c.what << ": " << answer.substr(0, 200);
        EXPECT_TRUE(closed) << c.what;
    }
    EXPECT_EQ(server.requestCount(), 0u) << "no refused request reached a handler";

    // Within the bound, whole bodies and chunks are taken.
    Client client(server.port());
    client.send(std::string(Post) + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n");
    std::string answer;
    EXPECT_TRUE(client.readUntil("taken", answer, 10000)) << answer;
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].body, "abcde");
}

TEST(LoopbackServerTest, HalfSentAndIdleConnectionsHoldNoWorkerAndEndAfterTheirLimits)
{
    const size_t halfSent = 80;
    size_t idle = 3000;
    rlimit files = {};
    ::getrlimit(RLIMIT_NOFILE, &files);
    const rlimit before = files;
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    // Both ends of every connection are in this process.
    idle = std::min<size_t>(idle, (files.rlim_cur - 200) / 2 - halfSent);

    LoopbackLimits limits;
    limits.headMillis = 2000;
    limits.idleMillis = 2000;
    {
        LoopbackServer server(LoopbackServer::Http, 0, limits);
        server.route("GET", "/game", {LoopbackReply::text(200, "answered")});
        std::vector<std::unique_ptr<Client>> slow;
        for (size_t i = 0; i < halfSent; ++i)
        {
            slow.push_back(std::make_unique<Client>(server.port()));
            ASSERT_TRUE(slow.back()->send("GET /gam"));
        }
        std::vector<std::unique_ptr<Client>> silent;
        for (size_t i = 0; i < idle; ++i)
            silent.push_back(std::make_unique<Client>(server.port()));

        const auto start = std::chrono::steady_clock::now();
        Client game(server.port());
        game.send("GET /game HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        std::string answer;
        EXPECT_TRUE(game.readUntil("answered", answer, 5000)) << answer;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(limits.headMillis))
            << "the answer came before any slow client was let go";

        bool closed = false;
        EXPECT_EQ(slow.front()->readUntilClosed(10000, closed).rfind("HTTP/1.1 408 ", 0), 0u);
        EXPECT_TRUE(closed);
        EXPECT_EQ(silent.back()->readUntilClosed(10000, closed), "");
        EXPECT_TRUE(closed) << "an idle connection ends after the idle limit";
    }
    ::setrlimit(RLIMIT_NOFILE, &before);
}

TEST(LoopbackServerTest, ABodyThatPausesPastTheLimitGets408)
{
    LoopbackLimits limits;
    limits.pauseMillis = 300;
    LoopbackServer server(LoopbackServer::Http, 0, limits);
    Client client(server.port());
    client.send(std::string(Post) + "Content-Length: 10\r\n\r\nabc");
    bool closed = false;
    EXPECT_EQ(client.readUntilClosed(10000, closed).rfind("HTTP/1.1 408 ", 0), 0u);
    EXPECT_TRUE(closed);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(LoopbackServerTest, ABodyThatTricklesPastItsWholeTimeGets408ThoughNoPauseIsLong)
{
    LoopbackLimits limits = SmallBodies();
    limits.bodyMillis = 300;
    LoopbackServer server(LoopbackServer::Http, 0, limits);
    Client client(server.port());
    ASSERT_TRUE(client.send(std::string(Post) + "Content-Length: 1000\r\n\r\n"));
    bool closed = false;
    const std::string answer = client.trickleUntilAnswered(std::string(999, 'a'), 20, 10000, closed);
    EXPECT_EQ(answer.rfind("HTTP/1.1 408 ", 0), 0u) << answer;
    EXPECT_NE(answer.find("did not come whole within 300 ms"), std::string::npos) << answer;
    EXPECT_TRUE(closed);
    EXPECT_EQ(server.requestCount(), 0u);
}

// Waits until the gate holds `bytes` of unfinished requests.
bool WaitForHeldBytes(const testsupport::RequestGate& gate, size_t bytes, uint32_t timeoutMillis)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (gate.heldBytes() != bytes)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(LoopbackServerTest, PastTheBoundOfConnectionsTheOneQuietLongestGivesWayToANewRequest)
{
    LoopbackLimits limits = SmallBodies();
    limits.connections = 4;
    limits.activeMillis = 0;
    Delivered delivered;
    testsupport::RequestGate gate(0, nullptr, limits, [&](std::unique_ptr<LoopbackConnection> connection) {
        delivered.take(std::move(connection));
    });
    std::vector<std::unique_ptr<Client>> slow;
    for (size_t i = 0; i < limits.connections; ++i)
    {
        slow.push_back(std::make_unique<Client>(gate.port()));
        ASSERT_TRUE(slow.back()->send("GET /gam"));
    }
    ASSERT_TRUE(WaitForHeldBytes(gate, 4 * 8, 10000));
    // The one held longest moves on, so the next one is quiet longest.
    ASSERT_TRUE(slow[0]->send("e"));
    ASSERT_TRUE(WaitForHeldBytes(gate, 4 * 8 + 1, 10000));

    const std::string request = "GET /game HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    Client game(gate.port());
    game.send(request);
    EXPECT_EQ(delivered.waitFor(1, 10000), std::vector<size_t>{request.size()});
    bool closed = false;
    EXPECT_EQ(slow[1]->readUntilClosed(10000, closed), "");
    EXPECT_TRUE(closed) << "the connection quiet longest made room for the new one";

    // The one held longest was kept: it finishes its request and is delivered.
    slow[0]->send(request.substr(9));
    EXPECT_EQ(delivered.waitFor(2, 10000).size(), 2u);
}

// Opens connections that each send half a request line and nothing more, a few open at a time,
// until stopped; a test waits for a number of them between its own steps. Past the few, it lets go
// of the oldest that the server has closed: those the server holds stay open, so it never makes
// room for a connection the server would not take otherwise.
class HalfRequestFlood
{
public:
    HalfRequestFlood(int port, size_t open) : m_Thread([this, port, open]() { run(port, open); }) {}
    ~HalfRequestFlood()
    {
        m_Stop = true;
        m_Thread.join();
    }
    bool waitFor(size_t opened, uint32_t timeoutMillis)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Opened.wait_for(lock, std::chrono::milliseconds(timeoutMillis), [&]() { return m_Count >= opened; });
    }

private:
    void run(int port, size_t open)
    {
        std::vector<std::unique_ptr<Client>> clients;
        while (!m_Stop)
        {
            if (clients.size() >= open)
            {
                const auto closed = std::find_if(clients.begin(), clients.end(), [](const auto& client) { return client->closedByServer(); });
                if (closed == clients.end())
                {
                    std::this_thread::yield();
                    continue;
                }
                clients.erase(closed);
            }
            clients.push_back(std::make_unique<Client>(port));
            clients.back()->send("GET /ga");
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                ++m_Count;
            }
            m_Opened.notify_all();
        }
    }

    std::atomic<bool> m_Stop = false;
    std::mutex m_Mutex;
    std::condition_variable m_Opened;
    size_t m_Count = 0;
    std::thread m_Thread;
};

TEST(LoopbackServerTest, AFloodOfHalfSentRequestsPastTheBoundClosesNeitherABodyArrivingNorAConnectionJustAnswered)
{
    LoopbackLimits limits = SmallBodies();
    limits.connections = 4;
    limits.bodyBytes = 4000;
    // No test step comes near it: every connection that moves stays active.
    limits.activeMillis = 20000;
    LoopbackServer server(LoopbackServer::Http, 0, limits);
    server.route("GET", "/game", {LoopbackReply::text(200, "answered")});
    server.route("POST", "/upload", [](const RecordedRequest& request) { return LoopbackReply::text(200, "took " + std::to_string(request.body.size())); });

    const size_t rounds = 40;
    const size_t piece = 100;
    Client keptAlive(server.port());
    Client upload(server.port());
    ASSERT_TRUE(upload.send(std::string(Post) + "Content-Length: " + std::to_string(rounds * piece) + "\r\n\r\n"));
    HalfRequestFlood flood(server.port(), 16);
    for (size_t round = 0; round < rounds; ++round)
    {
        ASSERT_TRUE(flood.waitFor((round + 1) * 8, 10000)) << "round " << round;
        ASSERT_TRUE(upload.send(std::string(piece, 'u'))) << "round " << round;
        ASSERT_TRUE(keptAlive.send("GET /game HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) << "round " << round;
        std::string answer;
        ASSERT_TRUE(keptAlive.readUntil("answered", answer, 10000)) << "round " << round << ": " << answer;
    }
    std::string answer;
    EXPECT_TRUE(upload.readUntil("took 4000", answer, 10000)) << answer;
    EXPECT_EQ(server.requestCount("/game"), rounds);

    // Nothing could give way for them: the flood's new connections were closed at once.
    Client late(server.port());
    late.send("GET /ga");
    bool closed = false;
    EXPECT_EQ(late.readUntilClosed(10000, closed), "");
    EXPECT_TRUE(closed);
}

TEST(LoopbackServerTest, PastTheBoundOfBytesHeldTheRequestsHeldLongestGet503AndTheGateHoldsNoMore)
{
    const std::string head = std::string(Post) + "Content-Length: 1000\r\n\r\n";
    const size_t each = head.size() + 900;
    LoopbackLimits limits = SmallBodies();
    // Four such requests with the rest of their bodies, not five without.
    limits.heldBytes = 4 * each + 150;
    Delivered delivered;
    testsupport::RequestGate gate(0, nullptr, limits, [&](std::unique_ptr<LoopbackConnection> connection) {
        delivered.take(std::move(connection));
    });

    std::vector<std::unique_ptr<Client>> clients;
    for (size_t i = 0; i < 12; ++i)
    {
        clients.push_back(std::make_unique<Client>(gate.port()));
        ASSERT_TRUE(clients.back()->send(head + std::string(900, 'a')));
    }
    for (size_t i = 0; i < 8; ++i)
    {
        bool closed = false;
        const std::string answer = clients[i]->readUntilClosed(10000, closed);
        EXPECT_EQ(answer.rfind("HTTP/1.1 503 ", 0), 0u) << "client " << i << ": " << answer;
        EXPECT_TRUE(closed) << "client " << i;
    }
    EXPECT_LE(gate.heldBytes(), limits.heldBytes);
    EXPECT_GT(gate.heldBytes(), 0u);

    // The four newest were kept: each finishes its body and is delivered whole.
    for (size_t i = 8; i < 12; ++i)
    {
        ASSERT_TRUE(clients[i]->send(std::string(100, 'b')));
        const std::vector<size_t> lengths = delivered.waitFor(i - 7, 10000);
        ASSERT_EQ(lengths.size(), i - 7) << "client " << i;
        EXPECT_EQ(lengths.back(), head.size() + 1000);
    }
}

// Under ThreadSanitizer this is the load that shows the library's first-request initialisation
// (tools/tsan-suppressions.txt).
TEST(LoopbackServerTest, RequestsThatComeAtOnceToAFreshServerAreAnsweredOnWorkersTogether)
{
    LoopbackServer server;
    server.route("GET", "/friends", {LoopbackReply::text(200, "friends")});
    std::vector<std::string> answers(12);
    std::vector<std::thread> clients;
    for (std::string& answer : answers)
        clients.emplace_back([&server, &answer]() {
            Client client(server.port());
            client.send("GET /friends HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
            bool closed = false;
            answer = client.readUntilClosed(10000, closed);
        });
    for (std::thread& client : clients)
        client.join();
    for (const std::string& answer : answers)
        EXPECT_EQ(answer.rfind("HTTP/1.1 200 ", 0), 0u) << answer;
    EXPECT_EQ(server.requestCount("/friends"), answers.size());
}

TEST(LoopbackServerTest, AClientThatWaitsForContinueGetsItOnceAndPipelinedRequestsAreAnsweredInTurn)
{
    LoopbackServer server;
    server.route("POST", "/upload", [](const RecordedRequest& request) { return LoopbackReply::text(200, "got " + request.body); });
    Client client(server.port());
    client.send(std::string(Post) + "Expect: 100-continue\r\nContent-Length: 5\r\n\r\n");
    std::string answer;
    ASSERT_TRUE(client.readUntil("HTTP/1.1 100 Continue\r\n\r\n", answer, 10000)) << answer;
    client.send("hello");
    ASSERT_TRUE(client.readUntil("got hello", answer, 10000)) << answer;
    EXPECT_EQ(Count(answer, "100 Continue"), 1u) << answer;

    client.send(std::string(Post) + "Content-Length: 3\r\n\r\none" + Post + "Content-Length: 3\r\n\r\ntwo");
    answer.clear();
    ASSERT_TRUE(client.readUntil("got two", answer, 10000)) << answer;
    EXPECT_LT(answer.find("got one"), answer.find("got two"));
}

TEST(LoopbackServerTest, StoppingEndsAStalledAnswerAndWakesAHandlerThatWaitsForIt)
{
    LoopbackServer server;
    bool sawStop = false;
    server.route("GET", "/held", [&](const RecordedRequest&) {
        sawStop = server.waitForStop(60000);
        return LoopbackReply::text(200, "late");
    });
    server.route("GET", "/stalled", {LoopbackReply::text(200, "never").stalled()});
    Client held(server.port());
    Client stalled(server.port());
    held.send("GET /held HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    stalled.send("GET /stalled HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(server.waitForRequests(2, 10000));
    const auto start = std::chrono::steady_clock::now();
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(sawStop);
    bool closed = false;
    stalled.readUntilClosed(10000, closed);
    EXPECT_TRUE(closed);
}
}  // namespace loopbackservertests
