// The loopback server's door: requests refused at once on what their heads announce, slow and
// idle clients that hold no worker, heads and bodies that do not come in time (also a body that
// trickles), the bounds of connections and of bytes held at once, one "100 Continue" for a client
// that waits for it, pipelined requests answered in turn, and a stop that ends the answers under way.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport/LoopbackServer/ConnectionFlood.h"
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

    // Sends `bytes` a piece at a time, each after a pause, until an answer comes; false when one
    // came (or the connection ended) before all was sent.
    bool sendPaced(const std::string& bytes, size_t piece, int pauseMillis)
    {
        for (size_t sent = 0; sent < bytes.size(); sent += piece)
        {
            pollfd entry{m_Descriptor, POLLIN, 0};
            if (::poll(&entry, 1, pauseMillis) > 0 || !send(bytes.substr(sent, piece)))
                return false;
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

// A body's time grows with what comes at the least rate (500 bytes a second by default): one that
// keeps it up is taken however long it takes, one below it gets 408 though no pause is long.
TEST(LoopbackServerTest, ABodyBelowTheLeastRateGets408AndOneAtItIsTakenPastItsFirstTime)
{
    LoopbackLimits limits = SmallBodies();
    limits.bodyMillis = 300;
    LoopbackServer server(LoopbackServer::Http, 0, limits);
    server.route("POST", "/upload", [](const RecordedRequest& request) { return LoopbackReply::text(200, "took " + std::to_string(request.body.size())); });
    const struct
    {
        const char* what;
        size_t piece;
        int pauseMillis;
        const char* answer;
    } cases[] = {
        {"a byte every 20 ms", 1, 20, "HTTP/1.1 408 "},
        {"100 bytes every 50 ms, a second in all", 100, 50, "HTTP/1.1 200 "},
    };
    for (const auto& c : cases)
    {
        Client client(server.port());
        ASSERT_TRUE(client.send(std::string(Post) + "Content-Length: 1000\r\n\r\n")) << c.what;
        client.sendPaced(std::string(1000, 'a'), c.piece, c.pauseMillis);
        std::string answer;
        EXPECT_TRUE(client.readUntil("\r\n\r\n", answer, 10000)) << c.what;
        EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << c.what << ": " << answer;
        if (answer.rfind("HTTP/1.1 408 ", 0) == 0)
        {
            client.readUntil("past its first 300 ms", answer, 10000);
            EXPECT_NE(answer.find("the request's body came slower than 500 bytes a second past its first 300 ms"), std::string::npos)
                << answer;
        }
    }
    EXPECT_EQ(server.requestCount(), 1u);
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

TEST(LoopbackServerTest, AtTheBoundOfConnectionsANewOneWaitsUntilTheRequestFurthestBelowTheRateGivesWay)
{
    LoopbackLimits limits = SmallBodies();
    limits.connections = 4;
    // A head's byte earns it 100 ms, from its first byte on.
    limits.bytesPerSecond = 10;
    limits.graceMillis = 0;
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
    // The first moves on: a byte more keeps it ahead of the others.
    ASSERT_TRUE(slow[0]->send("e"));
    ASSERT_TRUE(WaitForHeldBytes(gate, 4 * 8 + 1, 10000));

    const std::string request = "GET /game HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    Client game(gate.port());
    game.send(request);
    EXPECT_EQ(delivered.waitFor(1, 10000), std::vector<size_t>{request.size()});
    bool closed = false;
    EXPECT_EQ(slow[1]->readUntilClosed(10000, closed), "");
    EXPECT_TRUE(closed) << "the one furthest behind its rate made room for the new one";

    // The first was kept: it finishes its request and is delivered.
    slow[0]->send(request.substr(9));
    EXPECT_EQ(delivered.waitFor(2, 10000).size(), 2u);
}

TEST(LoopbackServerTest, AFloodOfHalfSentRequestsGivesWayToRequestsThatKeepTheRateAndClosesNoneOfThem)
{
    LoopbackLimits limits = SmallBodies();
    limits.connections = 4;
    limits.bodyBytes = 4000;
    limits.graceMillis = 100;
    LoopbackServer server(LoopbackServer::Http, 0, limits);
    server.route("GET", "/game", {LoopbackReply::text(200, "answered")});
    server.route("POST", "/upload", [](const RecordedRequest& request) { return LoopbackReply::text(200, "took " + std::to_string(request.body.size())); });

    const std::string get = "GET /game HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    Client keptAlive(server.port());
    std::string answer;
    ASSERT_TRUE(keptAlive.send(get) && keptAlive.readUntil("answered", answer, 10000)) << answer;
    Client upload(server.port());
    ASSERT_TRUE(upload.send(std::string(Post) + "Content-Length: 4000\r\n\r\n"));
    testsupport::ConnectionFlood flood({server.port(), 16, "GET /ga"});
    ASSERT_TRUE(flood.waitForOpened(16, 10000));
    // New clients behind the flood, each sending a whole request at once.
    std::vector<std::unique_ptr<Client>> fresh;
    for (int i = 0; i < 4; ++i)
    {
        fresh.push_back(std::make_unique<Client>(server.port()));
        ASSERT_TRUE(fresh.back()->send(get));
    }
    // The body at 4000 bytes a second, eight times the least rate; the kept-alive client asks
    // between, never idle as long as the active limit.
    for (int round = 0; round < 20; ++round)
    {
        ASSERT_TRUE(upload.sendPaced(std::string(200, 'u'), 200, 50)) << "round " << round;
        ASSERT_TRUE(keptAlive.send(get)) << "round " << round;
        answer.clear();
        ASSERT_TRUE(keptAlive.readUntil("answered", answer, 10000)) << "round " << round << ": " << answer;
    }
    EXPECT_TRUE(upload.readUntil("took 4000", answer, 10000)) << answer;
    for (size_t i = 0; i < fresh.size(); ++i)
    {
        answer.clear();
        EXPECT_TRUE(fresh[i]->readUntil("answered", answer, 10000)) << "new client " << i << ": " << answer;
    }
    EXPECT_EQ(server.requestCount("/game"), 1 + 20 + fresh.size());
    EXPECT_TRUE(flood.waitForOpened(16 + 4, 10000)) << "the flood's connections behind the rate gave way";
}

// A loopback server in a process of its own under a small descriptor limit, so that its bound of
// connections (half the limit) is met for real: it answers GET /game and POST /upload with the
// body's length, and ends with the object.
class ServerInChild
{
public:
    explicit ServerInChild(rlim_t files)
    {
        int ports[2] = {-1, -1};
        if (::pipe(ports) != 0 || ::pipe(m_Stop) != 0)
            return;
        m_Child = ::fork();
        if (m_Child == 0)
        {
            ::close(ports[0]);
            ::close(m_Stop[1]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const rlimit limit{files, files};
            if (::setrlimit(RLIMIT_NOFILE, &limit) == 0)
            {
                LoopbackServer server;
                server.route("GET", "/game", {LoopbackReply::text(200, "answered")});
                server.route("POST", "/upload", [](const RecordedRequest& request) {
                    return LoopbackReply::text(200, "took " + std::to_string(request.body.size()));
                });
                const int port = server.port();
                char ended = 0;
                if (::write(ports[1], &port, sizeof port) == sizeof port)
                    while (::read(m_Stop[0], &ended, 1) < 0 && errno == EINTR)
                        continue;
            }
            ::_exit(0);
        }
        ::close(ports[1]);
        ::close(m_Stop[0]);
        if (m_Child < 0 || ::read(ports[0], &m_Port, sizeof m_Port) != sizeof m_Port)
            m_Port = 0;
        ::close(ports[0]);
    }
    ~ServerInChild()
    {
        ::close(m_Stop[1]);
        if (m_Child > 0)
            ::waitpid(m_Child, nullptr, 0);
    }
    ServerInChild(const ServerInChild&) = delete;
    ServerInChild& operator=(const ServerInChild&) = delete;

    // 0 when the server did not start.
    int port() const { return m_Port; }

private:
    pid_t m_Child = -1;
    int m_Stop[2] = {-1, -1};
    int m_Port = 0;
};

// At a limit of 64 descriptors the server holds 32 connections. Forty that each send a byte every
// 100 ms and twenty that sent half a request line would take them all; none keeps the least rate,
// so each gives way in turn to new clients that send their requests whole, to a kept-alive client
// and to bodies that come at 40 KB a second, all of which are answered.
TEST(LoopbackServerTest, UnderTrickledAndHalfSentFloodsAtASmallDescriptorLimitEveryRequestAtTheRateIsAnswered)
{
    ServerInChild server(64);
    ASSERT_NE(server.port(), 0);
    testsupport::ConnectionFlood trickle({server.port(), 40, "GET /game HTTP/1.1\r\nX-Slow: " + std::string(4000, 'a'), 100});
    testsupport::ConnectionFlood halfSent({server.port(), 20, "GET /ga"});
    ASSERT_TRUE(trickle.waitForOpened(40, 10000) && halfSent.waitForOpened(20, 10000));

    const std::string get = "GET /game HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const size_t bodyBytes = 20000;
    std::vector<std::string> answers(10);
    std::vector<std::thread> clients;
    for (size_t i = 0; i < 8; ++i)
        clients.emplace_back([&, i]() {
            Client client(server.port());
            if (client.send(get))
                client.readUntil("answered", answers[i], 20000);
        });
    for (size_t i = 8; i < answers.size(); ++i)
        clients.emplace_back([&, i]() {
            Client client(server.port());
            if (client.send(std::string(Post) + "Content-Length: " + std::to_string(bodyBytes) + "\r\n\r\n") &&
                client.sendPaced(std::string(bodyBytes, 'u'), 2000, 50))
                client.readUntil("took " + std::to_string(bodyBytes), answers[i], 20000);
        });
    Client keptAlive(server.port());
    for (int round = 0; round < 8; ++round)
    {
        std::string answer;
        EXPECT_TRUE(keptAlive.send(get) && keptAlive.readUntil("answered", answer, 20000))
            << "the kept-alive client's request " << round << ": " << answer;
    }
    for (std::thread& client : clients)
        client.join();
    for (size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i].rfind("HTTP/1.1 200 ", 0), 0u) << (i < 8 ? "new client " : "upload ") << i << ": " << answers[i];
    EXPECT_GT(trickle.closedByServer() + halfSent.closedByServer(), 0u) << "flooding connections gave way";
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
