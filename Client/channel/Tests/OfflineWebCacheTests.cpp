#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Client/channel/OfflineWebCache.h"
#include "Client/channel/WebCacheRecord.h"
#include "TestSupport/TempDirectory.h"

using channel::OfflineWebCache;
using channel::WebCacheRecord;

namespace offlinewebcachetest {

WebCacheRecord sampleRecord(const std::string& url)
{
    WebCacheRecord record;
    record.status = 200;
    record.url = url;
    record.headers = {{"Content-Type", "text/html"}, {"Cache-Control", "max-age=604800"}};
    record.body = std::string("<html>\0body</html>", 18);
    return record;
}

}

using namespace offlinewebcachetest;

TEST(OfflineWebCachePolicy, TakesOnlySecureGetsItDidNotSendItself)
{
    EXPECT_TRUE(OfflineWebCache::canHandle("https", "GET", false));
    EXPECT_FALSE(OfflineWebCache::canHandle("http", "GET", false));
    EXPECT_FALSE(OfflineWebCache::canHandle("HTTPS", "GET", false));
    EXPECT_FALSE(OfflineWebCache::canHandle("https", "POST", false));
    EXPECT_FALSE(OfflineWebCache::canHandle("https", "GET", true));
}

TEST(OfflineWebCachePolicy, KeepsWeekLongPublicAnswersOnly)
{
    const std::string url = "https://front.example/page?x=1";
    const struct
    {
        const char* cacheControl;  // null: no header
        bool stored;
    } cases[] = {
        {"max-age=604800", true},
        {"max-age=604799", false},
        {"public, max-age=31536000", true},
        {"max-age=86400, public", false},
        {"MAX-AGE=31536000", false},
        {"max-age=31536000, no-store", false},
        {"private, max-age=31536000", false},
        {"max-age=abc", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
    {
        OfflineWebCache::Headers response;
        if (c.cacheControl)
            response.push_back({"cache-control", c.cacheControl});
        EXPECT_EQ(OfflineWebCache::shouldStore(200, {}, response, false, url), c.stored)
            << (c.cacheControl ? c.cacheControl : "(none)");
    }
    const OfflineWebCache::Headers week{{"Cache-Control", "max-age=604800"}};
    EXPECT_FALSE(OfflineWebCache::shouldStore(404, {}, week, false, url));
    EXPECT_FALSE(OfflineWebCache::shouldStore(200, {}, week, true, url));
    EXPECT_FALSE(OfflineWebCache::shouldStore(200, {{"Authorization", "Bearer t"}}, week, false, url));
    EXPECT_FALSE(OfflineWebCache::shouldStore(200, {{"Cookie", "s=1"}}, week, false, url));
    EXPECT_FALSE(OfflineWebCache::shouldStore(200, {}, week, false, "https://front.example/p?access_token=t"));
    EXPECT_EQ(OfflineWebCache::maxAge("max-age= 42,x"), 42);
    EXPECT_EQ(OfflineWebCache::maxAge("s-maxage"), 0);
}

TEST(OfflineWebCachePolicy, SystemVersionBelowSix)
{
    EXPECT_TRUE(channel::isSystemVersionBelow6("5.1.1"));
    EXPECT_FALSE(channel::isSystemVersionBelow6("6.0"));
    EXPECT_FALSE(channel::isSystemVersionBelow6("17.2"));
    EXPECT_FALSE(channel::isSystemVersionBelow6(""));
    EXPECT_FALSE(channel::isSystemVersionBelow6("unknown"));
}

TEST(WebCacheRecordFormat, RoundTripsAndRefusesEveryDamagedForm)
{
    const WebCacheRecord record = sampleRecord("https://front.example/a");
    const std::string bytes = channel::encodeWebCacheRecord(record);
    WebCacheRecord read;
    ASSERT_TRUE(channel::decodeWebCacheRecord(bytes, read));
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.url, record.url);
    EXPECT_EQ(read.headers, record.headers);
    EXPECT_EQ(read.body, record.body);

    // Every truncation and every single flipped byte is refused.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(channel::decodeWebCacheRecord(bytes.substr(0, size), read)) << size;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
        EXPECT_FALSE(channel::decodeWebCacheRecord(damaged, read)) << i;
    }
    EXPECT_FALSE(channel::decodeWebCacheRecord(bytes + "x", read));
    EXPECT_EQ(read.url, record.url);
}

class OfflineWebCacheStore : public ::testing::Test
{
protected:
    testsupport::TempDirectory folder;
    OfflineWebCache cache{folder.Path()};
};

TEST_F(OfflineWebCacheStore, StoresOneFilePerUrlAndAccount)
{
    const std::string a = "https://front.example/page?x=1";
    const std::string b = "https://front.example/page?x=2";
    ASSERT_TRUE(cache.store(a, "", sampleRecord(a)));
    EXPECT_NE(cache.pathFor(a, ""), cache.pathFor(b, ""));
    EXPECT_NE(cache.pathFor(a, ""), cache.pathFor(a, "account-1"));
    const std::string name = std::filesystem::path(cache.pathFor(a, "")).filename().string();
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);

    WebCacheRecord read;
    EXPECT_TRUE(cache.lookup(a, "", read));
    EXPECT_EQ(read.headers, sampleRecord(a).headers);
    EXPECT_FALSE(cache.lookup(b, "", read));
    EXPECT_FALSE(cache.lookup(a, "account-1", read));
    EXPECT_FALSE(cache.store("https://x.example/p?token=1", "", sampleRecord("https://x.example/p?token=1")));

    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(OfflineWebCacheStore, ACorruptFileIsAMissAndIsDeleted)
{
    const std::string url = "https://front.example/page";
    ASSERT_TRUE(cache.store(url, "", sampleRecord(url)));
    const std::string path = cache.pathFor(url, "");
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
    WebCacheRecord read;
    EXPECT_FALSE(cache.lookup(url, "", read));
    EXPECT_FALSE(std::filesystem::exists(path));

    // A record of another URL under this name is not served either.
    ASSERT_TRUE(cache.store(url, "", sampleRecord("https://other.example/")));
    EXPECT_FALSE(cache.lookup(url, "", read));
}
