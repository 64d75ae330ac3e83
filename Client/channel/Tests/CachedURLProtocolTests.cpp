/*
 * Runs the caching handler against a loopback HTTPS server and judges it by the responses it
 * returns and by the number of files in its folder. The fixture registers its own handler with the
 * loader, so every get() travels through net::loadURL, and then waits until pending writes are
 * done so that the file count is settled. The last test leaves the fixture aside and works the
 * process-wide switch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Client/channel/CachedURLProtocol.h"
#include "Quillon/source/net/HttpRequest.h"
#include "Quillon/source/net/URLLoading.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/LoopbackServer/TestCertificates.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/WaitFor.h"

using channel::CachedURLProtocol;
using testsupport::LoopbackReply;
using testsupport::LoopbackServer;

namespace cachedurlprotocoltest {

// A folder that does not exist counts as 0, since directory_iterator would throw on it. Only
// regular files directly inside the folder count, not those in subfolders.
size_t fileCount(const std::string& directory)
{
    if (!std::filesystem::exists(directory))
        return 0;
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// The name must match exactly, letter case included, and the first match wins. An absent header
// and an empty one both give an empty string.
std::string headerOf(const net::URLResponse& response, const std::string& name)
{
    for (const auto& header : response.headers)
        if (header.first == name)
            return header.second;
    return std::string();
}

}

using namespace cachedurlprotocoltest;

class CachedURLProtocolTest : public ::testing::Test
{
protected:
    CachedURLProtocolTest()
    {
        // The extra CA file is a process-wide setting, so the earlier value is kept and put back
        // by the destructor.
        savedCA = net::getExtraTrustedCAFile();
        net::setExtraTrustedCAFile(testsupport::TestCertificates::instance().caFile());
        net::registerURLProtocol(protocol);
    }
    ~CachedURLProtocolTest() override
    {
        // Without this the loader would go on offering later tests' requests to a handler whose
        // folder is gone.
        net::unregisterURLProtocol(protocol);
        net::setExtraTrustedCAFile(savedCA);
    }
    net::URLResponse get(const std::string& url)
    {
        net::URLRequest request;
        request.url = url;
        request.timeoutMillis = 5000;
        const net::URLResponse response = net::loadURL(request);
        // The file is written apart from the load, so a count or a second get() made right away
        // could miss it. A timeout is recorded as a failure and the response is still returned.
        EXPECT_TRUE(testsupport::WaitFor([]() { return CachedURLProtocol::pendingWrites() == 0; }));
        return response;
    }

    // The order matters: files reads the folder's path and protocol reads files. Destruction runs
    // backwards, so the folder goes after the handler that writes into it.
    testsupport::TempDirectory folder;
    std::string files = folder.Path() + "/cache";
    std::shared_ptr<CachedURLProtocol> protocol = std::make_shared<CachedURLProtocol>(files, "account-1");
    std::unique_ptr<LoopbackServer> server = std::make_unique<LoopbackServer>(LoopbackServer::Https);
    std::string savedCA;
};

TEST_F(CachedURLProtocolTest, TakesSecureGetsOnlyAndNotItsOwnRequests)
{
    net::URLRequest request;
    request.url = "https://cdn.example/a.png";
    EXPECT_TRUE(protocol->canHandle(request));
    request.method = "POST";
    EXPECT_FALSE(protocol->canHandle(request));
    request.method = "GET";
    // With the flag set, even a secure GET is refused; a handler that took its own fetches would
    // be called again for each of them.
    request.sentByHandler = true;
    EXPECT_FALSE(protocol->canHandle(request));
    request.sentByHandler = false;
    request.url = "http://cdn.example/a.png";
    EXPECT_FALSE(protocol->canHandle(request));
}

TEST_F(CachedURLProtocolTest, AStoredAnswerIsServedWithoutTheServerStatusAndHeadersIncluded)
{
    server->route("GET", "/page", {LoopbackReply::text(200, "page body")
                                       .withHeader("Cache-Control", "public, max-age=31536000")
                                       .withHeader("X-Kept", "yes")});
    const std::string url = server->url("/page?v=1");
    const net::URLResponse first = get(url);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.body, "page body");
    EXPECT_FALSE(first.storageAllowed);
    EXPECT_EQ(fileCount(files), 1u);

    // With the server gone, a successful answer can only come from the stored file.
    server.reset();
    const net::URLResponse again = get(url);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, "page body");
    EXPECT_EQ(headerOf(again, "X-Kept"), "yes");
    EXPECT_FALSE(again.storageAllowed);

    // Another query is another file, and without the server it fails.
    EXPECT_FALSE(get(url + "&v=2").ok);
}

TEST_F(CachedURLProtocolTest, ShortLivedAndRedirectedAnswersAreNotStored)
{
    // 86400 seconds is one day and 604800 is seven. The first answer is not stored and the second
    // is, whichever side of "public" the max-age stands on.
    server->route("GET", "/day", {LoopbackReply::text(200, "day").withHeader("Cache-Control", "max-age=86400, public")});
    server->route("GET", "/moved", {LoopbackReply::redirect("/week")});
    server->route("GET", "/week", {LoopbackReply::text(200, "week").withHeader("Cache-Control", "max-age=604800")});

    const net::URLResponse day = get(server->url("/day"));
    ASSERT_TRUE(day.ok);
    EXPECT_TRUE(day.storageAllowed);
    // The redirect ends at an answer that is stored when asked for directly, yet the count stays
    // 0.
    const net::URLResponse moved = get(server->url("/moved"));
    ASSERT_TRUE(moved.ok) << moved.error;
    EXPECT_TRUE(moved.redirected);
    EXPECT_EQ(moved.body, "week");
    EXPECT_EQ(fileCount(files), 0u);

    EXPECT_EQ(get(server->url("/week")).body, "week");
    EXPECT_EQ(fileCount(files), 1u);
    // One request came through the redirect and one directly, so the redirected load left nothing
    // behind to serve the second from.
    EXPECT_EQ(server->requestCount("/week"), 2u);
}

TEST(CachedURLProtocolSwitch, EnablingRegistersOneHandlerAndDisablingRemovesIt)
{
    EXPECT_FALSE(channel::isCachedURLProtocolEnabled());
    channel::setCachedURLProtocolEnabled(true, "a");
    // Enabling again with another account while enabled does not add up: a single disabling is
    // enough to switch it off.
    channel::setCachedURLProtocolEnabled(true, "b");
    EXPECT_TRUE(channel::isCachedURLProtocolEnabled());
    channel::setCachedURLProtocolEnabled(false, "");
    EXPECT_FALSE(channel::isCachedURLProtocolEnabled());
}
