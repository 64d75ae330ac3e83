#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Client/core/CloudRegistry.h"
#include "Client/core/Exception.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Client/storage/Assets.h"
#include "Client/storage/AssetsImpl.h"
#include "Client/storage/AssetsJsonParser.h"
#include "TestSupport/CloudFake/FakeAssetService.h"

using svc::Assets;
using testsupport::FakeAnswer;
using testsupport::FakeAssetService;

namespace {

struct LoadResult
{
    int calls = 0;
    Assets::Paths paths;
    Assets::Infos infos;
    std::vector<std::string> requested;
    std::vector<std::string> failed;
    int32_t code = 0;
    std::string message;
    std::vector<std::string> progress;

    Assets::LoadSuccess success()
    {
        return [this](const Assets::Paths& p) {
            ++calls;
            paths = p;
        };
    }
    Assets::MetadataSuccess metadata()
    {
        return [this](const Assets::Infos& i) {
            ++calls;
            infos = i;
        };
    }
    Assets::Failure failure()
    {
        return [this](const std::vector<std::string>& r, const std::vector<std::string>& f, Assets::ErrorCode c,
                      const std::string& m) {
            ++calls;
            requested = r;
            failed = f;
            code = c;
            message = m;
        };
    }
    Assets::Progress reports()
    {
        return [this](const Assets::Paths& loaded, const std::vector<std::string>& pending, double total,
                      double current) {
            std::string line;
            for (const auto& entry : loaded)
                line += entry.first + ",";
            line += "|";
            for (const std::string& name : pending)
                line += name + ",";
            line += "|" + std::to_string(static_cast<int>(total)) + "|" + std::to_string(static_cast<int>(current));
            progress.push_back(line);
        };
    }
};

std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}

class AssetsService : public identitytest::IdentityFixture
{
protected:
    AssetsService() : hosted(fake)
    {
        storeRefreshToken(fake.identity().addAccount("alice"));
        account = makeAccount();
        assets = std::make_unique<Assets>(account.get());
    }

    bool finished(const LoadResult& result)
    {
        return pumpUntil([&]() { return result.calls > 0; });
    }

    LoadResult load(const std::vector<std::string>& names, bool withProgress = false)
    {
        LoadResult result;
        assets->load(names, result.success(), result.failure(),
                     withProgress ? result.reports() : Assets::Progress());
        EXPECT_TRUE(finished(result));
        drainEvents();
        return result;
    }

    std::string storedHash(const std::string& name) { return svc::CloudRegistry().getValue("assets#" + name); }
    std::string assetPath(const std::string& name) { return documentsPath() + "/assets_service/" + name; }

    FakeAssetService hosted;
    lang::Ptr<identitytest::TestAccountIdentity> account;
    std::unique_ptr<Assets> assets;
};

TEST_F(AssetsService, LoadsDownloadOnceAndReuseMatchingCopies)
{
    hosted.addAsset("a.bin", "alpha");
    hosted.addAsset("b.bin", "bravo!");
    hosted.setFileMode("b.bin", FakeAssetService::Chunked);
    hosted.addAsset("c.bin", "charlie");
    LoadResult first = load({"a.bin", "b.bin", "c.bin"}, true);
    ASSERT_EQ(first.code, 0) << first.message;
    EXPECT_EQ(first.paths.at("b.bin"), assetPath("b.bin"));
    EXPECT_EQ(fileText(assetPath("b.bin")), "bravo!");
    EXPECT_EQ(storedHash("c.bin"), hosted.hashOf("c.bin"));
    EXPECT_EQ(first.progress, (std::vector<std::string>{"|a.bin,b.bin,c.bin,|18|5", "a.bin,|b.bin,c.bin,|18|11",
                                                        "a.bin,b.bin,|c.bin,|18|18"}));
    EXPECT_EQ(fake.requestsTo(hosted.infoPath())[0].query, "name=a.bin&name=b.bin&name=c.bin");
    EXPECT_FALSE(fake.requestsTo(FakeAssetService::filePath("a.bin"))[0].hasHeader("X-Access-Token"));

    // A matching copy is used; a copy one byte short, or without a stored hash, is downloaded again.
    {
        std::ofstream truncate(assetPath("b.bin"), std::ios::binary | std::ios::trunc);
        truncate << "bravo";
    }
    svc::CloudRegistry().setValue("assets#c.bin", "");
    LoadResult second = load({"a.bin", "b.bin", "c.bin"}, true);
    EXPECT_EQ(second.paths.size(), 3u);
    EXPECT_EQ(hosted.downloads("a.bin"), 1u);
    EXPECT_EQ(hosted.downloads("b.bin"), 2u);
    EXPECT_EQ(hosted.downloads("c.bin"), 2u);
    EXPECT_EQ(second.progress.front(), "|a.bin,b.bin,c.bin,|18|5");
    EXPECT_EQ(fileText(assetPath("b.bin")), "bravo!");

    EXPECT_EQ(assets->getLocalPath("a.bin"), assetPath("a.bin"));
    EXPECT_EQ(assets->getLocalHash("a.bin"), hosted.hashOf("a.bin"));
    std::remove(assetPath("a.bin").c_str());
    EXPECT_EQ(assets->getLocalPath("a.bin"), "");
    EXPECT_EQ(assets->getLocalHash("a.bin"), "");
}

TEST_F(AssetsService, BrokenDownloadsPublishNothingAndKeepTheOldHash)
{
    hosted.addAsset("a.bin", "version one");
    ASSERT_EQ(load({"a.bin"}).code, 0);
    const std::string oldHash = storedHash("a.bin");

    const struct
    {
        FakeAssetService::FileMode mode;
        std::string message;
    } cases[] = {
        {FakeAssetService::CutShort, "Incorrect file size"},
        {FakeAssetService::ErrorPage, "Unable to load resource " + hosted.fileUrl("a.bin") + " : "},
        {FakeAssetService::Dropped, "Unable to save file to device"},
    };
    for (const auto& c : cases)
    {
        hosted.addAsset("a.bin", "version two!", 2);
        hosted.setFileMode("a.bin", c.mode);
        const LoadResult result = load({"a.bin"});
        EXPECT_EQ(result.code, Assets::ERROR_LOAD_FAILED);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.requested, std::vector<std::string>{"a.bin"});
        EXPECT_EQ(storedHash("a.bin"), oldHash);
        EXPECT_EQ(fileText(assetPath("a.bin")), "version one");
    }
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(documentsPath() + "/assets_service"))
        leftovers.push_back(entry.path().filename().string());
    EXPECT_EQ(leftovers, std::vector<std::string>{"a.bin"});

    hosted.setFileMode("a.bin", FakeAssetService::Slow);
    EXPECT_EQ(load({"a.bin"}).code, 0);
    EXPECT_EQ(fileText(assetPath("a.bin")), "version two!");
}

TEST_F(AssetsService, NamesThatLeaveTheFolderAreNeverWritten)
{
    for (const std::string name : {"../escape.bin", "sub\\..\\escape.bin", "/abs.bin"})
    {
        hosted.addAsset(name, "x");
        const LoadResult result = load({name});
        EXPECT_EQ(result.message, "Unable to save file to device") << name;
        EXPECT_EQ(hosted.downloads(name), 0u);
        EXPECT_THROW(assets->getLocalPath(name), std::invalid_argument) << name;
    }
    for (const std::string& name : std::vector<std::string>{"sub/a.bin", "a/../b", "a..b", ".hidden", std::string("a\0b", 3), "", "/abs"})
        EXPECT_FALSE(svc::storage::isSafeAssetName(name)) << name;
    EXPECT_TRUE(svc::storage::isSafeAssetName("a.b-c_d.bin"));
    EXPECT_THROW(assets->getLocalHash("../escape.bin"), std::invalid_argument);
    EXPECT_EQ(assets->getLocalPath(""), "");
}

TEST_F(AssetsService, FailedNamesStopTheLoadAndAnswersAreCheckedForEmptyFields)
{
    hosted.addAsset("a", "1");
    hosted.addAsset("b", "2");
    hosted.addAsset("c", "3");
    hosted.markFailed("b");
    LoadResult failed = load({"a", "b", "c"});
    EXPECT_EQ(failed.code, Assets::ERROR_ASSETS_NOT_FOUND);
    EXPECT_EQ(failed.failed, std::vector<std::string>{"b"});
    EXPECT_EQ(failed.message, "Assets not found");
    EXPECT_EQ(hosted.downloads("a") + hosted.downloads("c"), 0u);

    const std::string url = hosted.fileUrl("a");
    const struct
    {
        std::string body;
        std::string outcome;
    } cases[] = {
        {"{\"assets\":[{\"name\":\"a\",\"cdnURL\":\"" + url + "\",\"url\":\"http://127.0.0.1:1/no\",\"hash\":\"h1\","
         "\"size\":1}],\"failedAssets\":[]}", "ok"},
        {"{\"assets\":[{\"name\":\"a\",\"cdnURL\":null,\"url\":\"" + url + "\",\"hash\":\"h2\",\"size\":1}],"
         "\"failedAssets\":[]}", "ok"},
        {"{\"assets\":[{\"name\":\"a\",\"cdnURL\":\"\",\"url\":\"" + url + "\",\"hash\":\"h3\",\"size\":1}],"
         "\"failedAssets\":[]}", "Received empty asset URL from server"},
        {"{\"assets\":[{\"name\":\"\",\"url\":\"" + url + "\",\"hash\":\"h\",\"size\":1}],\"failedAssets\":[]}",
         "Received empty asset id from server"},
        {"{\"assets\":[{\"name\":\"a\",\"url\":\"" + url + "\",\"hash\":\"\",\"size\":1}],\"failedAssets\":[]}",
         "Received empty hash from server"},
        {"{\"assets\":[{\"name\":\"a\",\"url\":\"" + url + "\",\"hash\":\"h\",\"size\":\"1\"}]}",
         "Could not parse Asset info response from server"},
        {"{\"assets\":[]}", "Could not parse failed Asset info response from server"},
        {"{\"assets\":[{\"name\":\"a\",\"url\":\"" + url + "\",\"hash\":\"h4\",\"size\":1}],\"failedAssets\":[]}",
         "404 ok"},
    };
    for (const auto& c : cases)
    {
        const bool notFound = c.outcome == "404 ok";
        fake.queueAnswer("GET", hosted.infoPath(), FakeAnswer::withStatus(notFound ? 404 : 200, c.body));
        const LoadResult result = load({"x"});
        if (c.outcome.find("ok") != std::string::npos)
        {
            EXPECT_EQ(result.code, 0) << result.message;
            EXPECT_EQ(result.paths.count("a"), 1u);  // an asset nobody asked for is loaded and reported
        }
        else
        {
            EXPECT_EQ(result.code, Assets::ERROR_LOAD_FAILED);
            EXPECT_EQ(result.message, c.outcome);
        }
    }
    fake.queueAnswer("GET", hosted.infoPath(), FakeAnswer::withStatus(500, "down"));
    EXPECT_EQ(load({"a"}).message, "down");
}

TEST_F(AssetsService, MetadataAloneAndAnEmptyListSendNoQuery)
{
    hosted.addAsset("a", "12345");
    LoadResult result;
    assets->loadMetadata(result.metadata(), result.failure());
    ASSERT_TRUE(finished(result));
    ASSERT_EQ(result.infos.size(), 1u);
    EXPECT_EQ(result.infos.at("a").size, 5u);
    EXPECT_EQ(result.infos.at("a").toString(), "a " + hosted.hashOf("a") + " " + hosted.fileUrl("a"));
    EXPECT_EQ(fake.requestsTo(hosted.infoPath())[0].query, "");
    EXPECT_EQ(hosted.downloads("a"), 0u);
    EXPECT_THROW(Assets(static_cast<svc::IdentityBase*>(nullptr)), svc::Exception);
}

TEST_F(AssetsService, DestroyingTheServiceDuringALoadLetsItFinishSilently)
{
    hosted.addAsset("a", "slow bytes");
    hosted.setFileMode("a", FakeAssetService::Slow);
    LoadResult result;
    assets->load({"a"}, result.success(), result.failure(), result.reports());
    ASSERT_TRUE(fake.waitForRequests(FakeAssetService::filePath("a"), 1, 10000));
    assets.reset();
    ASSERT_TRUE(pumpUntil([&]() { return storedHash("a") == hosted.hashOf("a"); }));
    pumpFor(1.0);
    drainEvents();
    EXPECT_EQ(result.calls, 0);
    EXPECT_TRUE(result.progress.empty());
    EXPECT_EQ(fileText(assetPath("a")), "slow bytes");
}

TEST_F(AssetsService, TwoLoadsOfOneAssetDownloadItOnce)
{
    hosted.addAsset("a", "shared bytes");
    hosted.setFileMode("a", FakeAssetService::Slow);
    LoadResult first, second;
    assets->load({"a"}, first.success(), first.failure());
    assets->load({"a"}, second.success(), second.failure());
    ASSERT_TRUE(pumpUntil([&]() { return first.calls > 0 && second.calls > 0; }));
    EXPECT_EQ(first.code, 0) << first.message;
    EXPECT_EQ(second.code, 0) << second.message;
    EXPECT_EQ(hosted.downloads("a"), 1u);
    EXPECT_EQ(fileText(assetPath("a")), "shared bytes");
}
