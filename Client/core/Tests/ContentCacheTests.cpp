/*
 * Checks ContentCache against a loopback HTTP server. A test publishes bytes with host, starts a
 * download with fetchFile or fetchData, and must then wait for the completion event, which arrives
 * through the pump and is collected in events, before it looks at files or data. Each successful
 * fetchFile holds one reference on the file and release gives one back. The fixture's limit of 100
 * bytes governs both what is trimmed and how large one download may be.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Client/core/ContentCache.h"
#include "Quillon/source/io/Cache.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/util/Digest.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"

using testsupport::LoopbackReply;

class ContentCacheTest : public testsupport::CloudFakeTest
{
protected:
    // The file sizes in the tests are chosen around this limit of 100 bytes. Listening starts
    // here, before a test can fetch anything, so no event is missed.
    ContentCacheTest() : cache(new svc::ContentCache("content", 100))
    {
        link = lang::event::listen(cache->fetchCompleted(),
                                   [this](const std::string& url, bool success) { events.emplace_back(url, success); });
    }

    std::string host(const std::string& name, const std::string& bytes)
    {
        fake.server().route("GET", "/content/" + name, std::vector<LoopbackReply>{LoopbackReply::text(200, bytes)});
        return fake.url("/content/" + name);
    }

    // Counts all events since the test began, not since the last wait: a test that has seen two
    // and starts two more fetches waits for 4.
    bool waitForEvents(size_t count)
    {
        return pumpUntil([&]() { return events.size() >= count; });
    }

    // The cache and io::cache use paths relative to the Caches folder, while plain system calls
    // such as utime and remove need the full one.
    std::string cacheFile(const std::string& relative) { return home.File("Caches") + "/" + relative; }

    // Sets access and modification time alike, so which file is oldest does not depend on two
    // downloads ending within the same second. The helper returns void because ASSERT macros
    // require it.
    void setAge(const std::string& relative, time_t secondsAgo)
    {
        const time_t when = time(nullptr) - secondsAgo;
        utimbuf times{when, when};
        ASSERT_EQ(utime(cacheFile(relative).c_str(), &times), 0);
    }

    lang::Ptr<svc::ContentCache> cache;
    lang::Ptr<lang::event::Link> link;
    std::vector<std::pair<std::string, bool>> events;
};

TEST_F(ContentCacheTest, FileNamesComeFromTheUrlDigestAndExtension)
{
    const std::string png = "http://host/images/a.png";
    // The digest covers the whole URL and always has 40 characters; the extension is appended to
    // it.
    EXPECT_EQ(cache->cachePath(png, ""), "content/" + util::sha1Encoded(png) + ".png");
    EXPECT_EQ(util::sha1Encoded(png).size(), 40u);
    // The five letters of "mpeg4" are not taken as an extension, so the name is the digest alone.
    // The same holds for a URL without a dot in its last part or with nothing after the dot.
    EXPECT_EQ(cache->cachePath("http://host/v/clip.mpeg4", ""), "content/" + util::sha1Encoded("http://host/v/clip.mpeg4"));
    EXPECT_EQ(cache->cachePath("http://host/page", ""), "content/" + util::sha1Encoded("http://host/page"));
    EXPECT_EQ(cache->cachePath("http://host/end.", ""), "content/" + util::sha1Encoded("http://host/end."));
    // An extension given by the caller replaces the one in the URL.
    EXPECT_EQ(cache->cachePath(png, "jpg"), "content/" + util::sha1Encoded(png) + ".jpg");
}

TEST_F(ContentCacheTest, TwoFetchesDownloadOnceAndHoldTwoReferences)
{
    cache->setHeaders({"X-Extra: one", "X-Other: two"});
    const std::string url = host("a.png", "image bytes");
    cache->fetchFile(url, "");
    // The second fetch reports its own event and takes its own reference, but causes no second
    // request.
    cache->fetchFile(url, "");
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{url, true}, {url, true}}));
    EXPECT_EQ(fake.server().requestCount("/content/a.png"), 1u);
    EXPECT_EQ(fake.server().requests().back().header("X-Extra"), "one");
    EXPECT_EQ(fake.server().requests().back().header("X-Other"), "two");
    const std::string path = cache->getFilePath(url);
    EXPECT_EQ(path, cacheFile(cache->cachePath(url, "")));
    // Two references were taken, so the first release leaves the path available and only the
    // second makes it empty.
    cache->release(url);
    EXPECT_EQ(cache->getFilePath(url), path);
    cache->release(url);
    EXPECT_EQ(cache->getFilePath(url), "");

    // A file deleted behind the cache's back gives "" and gives one reference back.
    cache->fetchFile(url, "");
    cache->fetchFile(url, "");
    ASSERT_TRUE(waitForEvents(4));
    std::remove(path.c_str());
    EXPECT_EQ(cache->getFilePath(url), "");
    cache->release(url);
    EXPECT_EQ(cache->getFilePath(url), "");
}

TEST_F(ContentCacheTest, AFailedDownloadLeavesNoFileBehind)
{
    const std::string url = fake.url("/content/missing.png");
    // No route was set up for this name, so the server answers 404.
    cache->fetchFile(url, "");
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events[0], std::make_pair(url, false));
    const std::vector<testsupport::LoggedRecord> failed = log.recordsWith("Download failed: 404 Not Found");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].tag, "Ads/ContentCache");
    EXPECT_EQ(failed[0].function, "download");
    EXPECT_EQ(failed[0].level, lang::log::Error);
    const std::string path = cache->cachePath(url, "");
    EXPECT_FALSE(io::cache::isFile(path));
    // The temporary name is checked as well, so a failed download may not leave its partial file
    // there either.
    EXPECT_FALSE(io::cache::isFile(path + ".tmp"));

    // The status is 200 but the connection closes after the head, so success must depend on the
    // body arriving and not on the status alone.
    fake.server().route("GET", "/content/cut.bin",
                        std::vector<LoopbackReply>{LoopbackReply::text(200, "partial").closedAfterHead()});
    cache->fetchFile(fake.url("/content/cut.bin"), "");
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_FALSE(events[1].second);
    EXPECT_FALSE(io::cache::isFile(cache->cachePath(fake.url("/content/cut.bin"), "")));
}

TEST_F(ContentCacheTest, TrimmingDeletesTheOldestFileNobodyHolds)
{
    // Together with the next file this makes 110 bytes, 10 over the limit. Deleting this one
    // leaves 50, and 51 with the one-byte third file.
    const std::string older = host("old.bin", std::string(60, 'o'));
    const std::string newer = host("new.bin", std::string(50, 'n'));
    const std::string third = host("third.bin", "t");
    cache->fetchFile(older, "");
    cache->fetchFile(newer, "");
    ASSERT_TRUE(waitForEvents(2));
    // Explicit ages make old.bin clearly the older of the two.
    setAge(cache->cachePath(older, ""), 100);
    setAge(cache->cachePath(newer, ""), 50);

    // Both held: nothing goes although the folder is over the limit.
    cache->fetchFile(third, "");
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_TRUE(io::cache::isFile(cache->cachePath(older, "")));
    EXPECT_TRUE(io::cache::isFile(cache->cachePath(newer, "")));

    // Only old.bin and third.bin are given up; new.bin stays held and must survive.
    cache->release(older);
    cache->release(third);
    // With its file gone, third.bin has to be downloaded again, and that download is what brings
    // the trimming about.
    std::remove(cacheFile(cache->cachePath(third, "")).c_str());
    cache->fetchFile(third, "");
    ASSERT_TRUE(waitForEvents(4));
    EXPECT_FALSE(io::cache::isFile(cache->cachePath(older, "")));
    EXPECT_TRUE(io::cache::isFile(cache->cachePath(newer, "")));
    EXPECT_TRUE(io::cache::isFile(cache->cachePath(third, "")));
}

TEST_F(ContentCacheTest, FetchedDataIsTakenOnce)
{
    const std::string url = host("data.json", "{\"a\":1}");
    cache->fetchData(url);
    ASSERT_TRUE(waitForEvents(1));
    const std::vector<char> data = cache->takeData(url);
    EXPECT_EQ(std::string(data.begin(), data.end()), "{\"a\":1}");
    // The first call handed the bytes over, so nothing is left for a second.
    EXPECT_TRUE(cache->takeData(url).empty());
}

TEST_F(ContentCacheTest, ADownloadLargerThanTheCacheFails)
{
    // Exactly 100 bytes still pass and 101 fail, so the limit itself is allowed.
    const std::string fits = host("fits.bin", std::string(100, 'f'));
    const std::string big = host("big.bin", std::string(101, 'b'));
    cache->fetchFile(fits, "");
    cache->fetchFile(big, "");
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{fits, true}, {big, false}}));
    EXPECT_TRUE(log.contains("Download failed: Download larger than the cache's 100 bytes"));
    EXPECT_FALSE(io::cache::isFile(cache->cachePath(big, "")));
}
