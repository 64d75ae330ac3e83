/*
 * Follows loadURL through its two ways of answering: a registered handler, or the network, played
 * by a loopback server. Two handlers with the same word compete for the same URL, and their asked
 * lists together with the server's request count show who answered. The registry is shared by the
 * whole process, so the test unregisters both handlers before it turns to plain network loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Quillon/source/net/URLLoading.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace urlloadingtest {

// Answers the requests whose URL holds its word, and records what it was asked.
class WordProtocol : public net::URLProtocol
{
public:
    explicit WordProtocol(const std::string& word) : m_word(word) {}
    bool canHandle(const net::URLRequest& request) const override
    {
        // Declining requests marked sentByHandler lets a handler load the same URL itself without
        // being asked again.
        return !request.sentByHandler && request.url.find(m_word) != std::string::npos;
    }
    net::URLResponse load(const net::URLRequest& request) override
    {
        asked.push_back(request.url);
        net::URLResponse response;
        response.ok = true;
        response.status = 200;
        response.body = m_word;
        return response;
    }
    std::vector<std::string> asked;

private:
    std::string m_word;
};

}

using urlloadingtest::WordProtocol;

TEST(URLLoading, TheLatestHandlerThatTakesARequestAnswersItAndOthersGoToTheNetwork)
{
    testsupport::LoopbackServer server;
    server.route("GET", "/plain", {testsupport::LoopbackReply::text(200, "from the network")
                                       .withHeader("X-Served", "1")});
    server.route("GET", "/moved", {testsupport::LoopbackReply::redirect("/plain")});
    const auto first = std::make_shared<WordProtocol>("word");
    const auto second = std::make_shared<WordProtocol>("word");
    net::registerURLProtocol(first);
    net::registerURLProtocol(second);
    // The repeated registration must add no second entry: one unregister call below has to be
    // enough to remove it.
    net::registerURLProtocol(second);

    net::URLRequest request;
    request.url = server.url("/word");
    EXPECT_EQ(net::loadURL(request).body, "word");
    EXPECT_TRUE(first->asked.empty());
    EXPECT_EQ(second->asked.size(), 1u);
    // A handler's answer replaces the network load altogether.
    EXPECT_EQ(server.requestCount(), 0u);

    request.sentByHandler = true;
    // Both handlers decline now, so the request reaches the server, which has no route for /word.
    EXPECT_EQ(net::loadURL(request).status, 404);
    net::unregisterURLProtocol(second);
    EXPECT_FALSE(net::isURLProtocolRegistered(second));
    request.sentByHandler = false;
    net::loadURL(request);
    // With the later handler gone, the earlier one gets the request.
    EXPECT_EQ(first->asked.size(), 1u);
    net::unregisterURLProtocol(first);

    request.url = server.url("/plain");
    const net::URLResponse plain = net::loadURL(request);
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_EQ(plain.body, "from the network");
    EXPECT_FALSE(plain.redirected);
    bool served = false;
    for (const auto& header : plain.headers)
        served = served || (header.first == "X-Served" && header.second == "1");
    EXPECT_TRUE(served);

    request.url = server.url("/moved");
    const net::URLResponse moved = net::loadURL(request);
    EXPECT_TRUE(moved.redirected);
    // The response carries the address where the redirect ended, not the one requested.
    EXPECT_EQ(moved.url, server.url("/plain"));

    request.method = "POST";
    // The network loader refuses methods other than GET before it sends anything.
    EXPECT_FALSE(net::loadURL(request).ok);
}
