/*
 * Runs InetSocket against real loopback listeners to check connecting, time limits, error
 * messages, receiving and sending. A test connects a socket to its own listener's port and, where
 * it needs the far end, takes the accepted connection through Accepted and works on the raw
 * descriptor. Socket options are read back from the kernel rather than taken from the object
 * alone. The resolver hook is static on InetSocket and so shared by the tests; ResolverScope sets
 * it for one scope and clears it on the way out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/net/InetSocket.h"
#include "TestSupport/LoopbackServer/ClosedPort.h"
#include "TestSupport/LoopbackServer/LoopbackListener.h"

using net::InetSocket;
using testsupport::LoopbackListener;

namespace inetsockettest {

const uint32_t kWaitMillis = 20000;

// The message a call throws as lang::Exception; "" when it returns.
template <class Call>
std::string socketFailureOf(Call call)
{
    try
    {
        call();
    }
    catch (const lang::Exception& e)
    {
        // Other exception types are not caught here, so they reach gtest and fail the test under
        // their own name.
        return e.what();
    }
    return "";
}

int limitMillis(int descriptor, int option)
{
    // Starting from zero, a failed getsockopt reads as 0 ms, the same as a socket without a limit,
    // and so fails the comparisons with 10000 or 2000.
    timeval value{};
    socklen_t length = sizeof value;
    getsockopt(descriptor, SOL_SOCKET, option, &value, &length);
    return static_cast<int>(value.tv_sec * 1000 + value.tv_usec / 1000);
}

bool isNonBlocking(int descriptor)
{
    // A failed fcntl returns -1, which has every bit set, so a bad descriptor reads as
    // non-blocking and fails the test that expects a blocking one.
    return (fcntl(descriptor, F_GETFL, 0) & O_NONBLOCK) != 0;
}

std::vector<std::string> refusingThenAccepting(const std::string&)
{
    return {"127.0.0.1", "127.0.0.2"};
}

std::vector<std::string> notAnAddress(const std::string&)
{
    return {"not-an-address"};
}

// A connection accepted from the listener, closed with the object.
struct Accepted
{
    explicit Accepted(LoopbackListener& listener) : descriptor(listener.accept(kWaitMillis)) {}
    ~Accepted()
    {
        // A negative descriptor means that no connection was accepted, and there is nothing to
        // close.
        if (descriptor >= 0)
            ::close(descriptor);
    }
    int descriptor;
};

// Scopes must not be nested: the end of the inner one clears the hook instead of bringing back the
// outer resolver.
class ResolverScope
{
public:
    explicit ResolverScope(InetSocket::TestResolver resolver) { InetSocket::setTestResolver(resolver); }
    ~ResolverScope() { InetSocket::setTestResolver(nullptr); }
};

}

using inetsockettest::Accepted;
using inetsockettest::ResolverScope;
using inetsockettest::socketFailureOf;
using inetsockettest::kWaitMillis;

TEST(InetSocket, AConnectWithoutALimitBlocksThenTakesTenSecondLimits)
{
    LoopbackListener listener;
    lang::Ptr<InetSocket> socket = new InetSocket();
    socket->connect("127.0.0.1", listener.port());
    Accepted peer(listener);
    ASSERT_GE(peer.descriptor, 0);
    EXPECT_TRUE(socket->isConnected());
    EXPECT_EQ(socket->getTimeout(), 10000);
    EXPECT_EQ(inetsockettest::limitMillis(socket->getDescriptor(), SO_RCVTIMEO), 10000);
    EXPECT_EQ(inetsockettest::limitMillis(socket->getDescriptor(), SO_SNDTIMEO), 10000);
}

TEST(InetSocket, ABoundedConnectLeavesTheDescriptorBlockingWithItsLimits)
{
    LoopbackListener listener;
    lang::Ptr<InetSocket> socket = new InetSocket();
    socket->setTimeout(2000);
    socket->connect("localhost", listener.port());
    EXPECT_TRUE(socket->isConnected());
    // With O_NONBLOCK left set, later reads and writes would return at once instead of waiting up
    // to the limits set on the socket.
    EXPECT_FALSE(inetsockettest::isNonBlocking(socket->getDescriptor()));
    EXPECT_EQ(socket->getTimeout(), 2000);
    EXPECT_EQ(inetsockettest::limitMillis(socket->getDescriptor(), SO_RCVTIMEO), 2000);
}

TEST(InetSocket, ARefusingFirstAddressIsPassedForTheNextInBothModes)
{
    ResolverScope resolver(&inetsockettest::refusingThenAccepting);
    for (int timeout : {0, 2000})
    {
        // The first address refuses only while the listener's port is held closed on it.
        std::unique_ptr<LoopbackListener> listener;
        std::unique_ptr<testsupport::ClosedLoopbackPort> refusing;
        for (int attempt = 0; attempt < 20 && !(refusing && refusing->held()); ++attempt)
        {
            listener = std::make_unique<LoopbackListener>("127.0.0.2");
            refusing = std::make_unique<testsupport::ClosedLoopbackPort>(listener->port());
        }
        ASSERT_TRUE(refusing->held());
        lang::Ptr<InetSocket> socket = new InetSocket();
        socket->setTimeout(timeout);
        socket->connect("two-addresses", listener->port());
        EXPECT_TRUE(socket->isConnected()) << timeout;
        // Accepting on the listener proves that the connection reached the second address.
        Accepted peer(*listener);
        EXPECT_GE(peer.descriptor, 0) << timeout;
    }
}

TEST(InetSocket, ARefusedBoundedConnectThrowsAndTheSocketCanTryAgain)
{
    lang::Ptr<InetSocket> socket = new InetSocket();
    socket->setTimeout(2000);
    const testsupport::ClosedLoopbackPort closed;
    // Had connect returned normally, the helper would give "" and the comparison would fail.
    EXPECT_EQ(socketFailureOf([&]() { socket->connect("127.0.0.1", closed.port()); }),
              "Could not connect to host 127.0.0.1");
    EXPECT_FALSE(socket->isConnected());

    LoopbackListener listener;
    // The same object is used again on purpose: the failed attempt must not leave it unable to
    // connect.
    socket->connect("127.0.0.1", listener.port());
    EXPECT_TRUE(socket->isConnected());
}

TEST(InetSocket, MisuseAndUnresolvableHostsThrowTheirMessages)
{
    lang::Ptr<InetSocket> socket = new InetSocket();
    EXPECT_EQ(socketFailureOf([&]() { socket->send("x", 1); }), "Trying to send to unconnected socket");
    std::atomic<bool> stop(false);
    // The stop flag is false, so an early return for a requested stop cannot hide the missing
    // error.
    EXPECT_EQ(socketFailureOf([&]() { socket->receive(16, 10, &stop, [](const char*, int) {}); }),
              "Trying to recv from unconnected socket");
    {
        ResolverScope resolver(&inetsockettest::notAnAddress);
        // The message must name the host that was asked for, not the text the resolver gave back.
        EXPECT_EQ(socketFailureOf([&]() { socket->connect("nowhere.test", 80); }), "Failed to resolve address for nowhere.test");
    }
    LoopbackListener listener;
    socket->connect("127.0.0.1", listener.port());
    // The socket is connected by now, which leaves the empty handler as the only misuse in this
    // call.
    EXPECT_EQ(socketFailureOf([&]() { socket->receive(16, 10, &stop, InetSocket::DataReceivedHandler()); }),
              "Missing data received handler");
}

TEST(InetSocket, ReceiveWithTheStopFlagSetReturnsAtOnce)
{
    LoopbackListener listener;
    lang::Ptr<InetSocket> socket = new InetSocket();
    socket->connect("127.0.0.1", listener.port());
    Accepted peer(listener);
    // The data is sent before receive starts, so zero handler calls show that the flag wins even
    // over bytes already on their way.
    ASSERT_TRUE(testsupport::writeAll(peer.descriptor, "waiting"));
    std::atomic<bool> stop(true);
    int calls = 0;
    socket->receive(16, 5000, &stop, [&calls](const char*, int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(InetSocket, MoreThanTheBufferArrivesInSeveralCallsUntilThePeerCloses)
{
    LoopbackListener listener;
    lang::Ptr<InetSocket> socket = new InetSocket();
    socket->connect("127.0.0.1", listener.port());
    std::string sent;
    for (int i = 0; i < 3000; ++i)
        sent += static_cast<char>('a' + i % 26);
    {
        // The inner scope closes the peer once all is written. TCP still delivers the 3000 bytes
        // before the end of the stream, and that end is what lets receive return, since stop stays
        // false.
        Accepted peer(listener);
        ASSERT_TRUE(testsupport::writeAll(peer.descriptor, sent));
    }
    std::atomic<bool> stop(false);
    std::string received;
    std::vector<int> sizes;
    socket->receive(1024, 100, &stop, [&](const char* data, int length) {
        received.append(data, static_cast<size_t>(length));
        sizes.push_back(length);
    });
    EXPECT_EQ(received, sent);
    // 3000 bytes through a 1024-byte buffer need at least three calls (1024 + 1024 + 952). TCP may
    // split them further, so the count has no upper bound.
    EXPECT_GE(sizes.size(), 3u);
    for (int size : sizes)
        EXPECT_TRUE(size >= 1 && size <= 1024) << size;
}

TEST(InetSocket, EightMebibytesInOneSendArriveWholeAtASlowReader)
{
    LoopbackListener listener;
    lang::Ptr<InetSocket> socket = new InetSocket();
    socket->connect("127.0.0.1", listener.port());
    Accepted peer(listener);
    ASSERT_GE(peer.descriptor, 0);

    // 8 << 20 is 8388608 bytes, meant to exceed what the socket buffers hold, so that send has to
    // carry on after partial writes.
    std::string sent(8u << 20, '\0');
    // Neighbouring bytes differ by 18 or 19 modulo 256 (0, 18, 37, ...), so misplaced data shows
    // up where a single repeated character would hide it.
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i * 131 / 7);
    std::string received;
    // Reading needs its own thread: send waits for the peer to drain the data, so doing both in
    // turn on one thread would hang.
    std::thread reader([&]() {
        // Small reads with a yield between them keep the sender waiting on a full buffer.
        while (received.size() < sent.size())
        {
            // The cap keeps the last read from waiting for bytes that never come: 8388608 is 2097
            // reads of 4000 and one of 608.
            if (!testsupport::readExactly(peer.descriptor, received, std::min<size_t>(4000, sent.size() - received.size()),
                                          kWaitMillis))
                return;
            std::this_thread::yield();
        }
    });
    socket->send(sent.data(), static_cast<int>(sent.size()));
    // received belongs to the reader thread until this join; looking at it earlier would be a data
    // race.
    reader.join();
    // A plain comparison keeps a failure from printing both 8 MiB strings, as EXPECT_EQ would.
    EXPECT_TRUE(received == sent);
}
