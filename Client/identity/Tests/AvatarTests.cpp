#include <gtest/gtest.h>

#include <dirent.h>
#include <set>
#include <string>
#include <vector>

#include "Client/core/CloudRegistry.h"
#include "Client/core/Exception.h"
#include "Client/identity/AvatarAssetDownloader.h"
#include "Client/identity/JsonUserProfileParser.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Quillon/source/util/JSON.h"

using identitytest::IdentityFixture;
using testsupport::FakeAnswer;
using testsupport::FakeIdentityService;

namespace {

struct Image
{
    std::string url;
    std::string hash;
    int64_t size;
    int32_t dimension;
};

svc::UserProfile profileWith(const std::vector<Image>& images)
{
    util::JSON::Array assets;
    for (const Image& image : images)
    {
        util::JSON asset;
        asset["url"] = image.url;
        asset["hash"] = image.hash;
        asset["size"] = image.size;
        asset["dimension"] = image.dimension;
        assets.push_back(asset);
    }
    util::JSON account;
    account["accountId"] = "a";
    account["personal"]["avatarId"] = "av";
    account["personal"]["imageAssets"] = assets;
    return svc::JsonUserProfileParser().parseUserProfile(account.toString(false));
}

std::set<std::string> entriesOf(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* directory = ::opendir(folder.c_str()))
    {
        while (dirent* entry = ::readdir(directory))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        ::closedir(directory);
    }
    return names;
}

}

class IdentityAvatars : public IdentityFixture
{
protected:
    Image image(const std::string& fileName, const std::string& bytes, int32_t dimension)
    {
        const FakeIdentityService::AvatarImage served = fake.identity().addAvatarImage(fileName, bytes);
        return {served.url, served.hash, served.size, dimension};
    }

    size_t downloads(const std::string& fileName)
    {
        return fake.requestCount(fake.identity().avatarPath(fileName));
    }

    std::string fileOf(const std::string& fileName) const { return documentsPath() + "/avatarAssets/" + fileName; }

    static svc::Exception fetchFailure(svc::UserProfile& profile)
    {
        return failureOf([&profile]() { svc::AvatarAssetDownloader::fetch(profile); });
    }
};

TEST_F(IdentityAvatars, EachImageIsDownloadedOncePerHash)
{
    const std::vector<Image> images = {image("small.png", "0123456789", 50), image("big.png", std::string(3000, 'b'), 200)};
    svc::UserProfile profile = profileWith(images);
    svc::AvatarAssetDownloader::fetch(profile);
    EXPECT_EQ(profile.getAvatarUrl(40), fileOf("small.png"));
    EXPECT_EQ(profile.getAvatarUrl(51), fileOf("big.png"));
    std::string bytes;
    ASSERT_TRUE(testsupport::ReadFileBytes(fileOf("big.png"), bytes));
    EXPECT_EQ(bytes, std::string(3000, 'b'));
    EXPECT_EQ(svc::CloudRegistry().getValue("avatarAsset#small.png"), images[0].hash);

    // A warm start reads the registry and the files' lengths only.
    svc::UserProfile again = profileWith(images);
    svc::AvatarAssetDownloader::fetch(again);
    EXPECT_EQ(again.getAvatarUrl(200), fileOf("big.png"));
    EXPECT_EQ(downloads("small.png"), 1u);
    EXPECT_EQ(downloads("big.png"), 1u);
}

TEST_F(IdentityAvatars, AMissingOrWrongLocalCopyIsDownloadedAgain)
{
    const Image small = image("small.png", "0123456789", 50);
    svc::UserProfile profile = profileWith({small});
    svc::AvatarAssetDownloader::fetch(profile);

    const std::vector<std::pair<const char*, std::function<void()>>> spoilers = {
        {"one byte short", [&]() { testsupport::WriteFileText(fileOf("small.png"), "012345678"); }},
        {"missing", [&]() { std::remove(fileOf("small.png").c_str()); }},
        {"no stored hash", [&]() { svc::CloudRegistry().setValue("avatarAsset#small.png", ""); }},
        {"another hash", [&]() { svc::CloudRegistry().setValue("avatarAsset#small.png", "OLD"); }},
    };
    size_t expected = 1;
    for (const auto& spoil : spoilers)
    {
        spoil.second();
        svc::AvatarAssetDownloader::fetch(profile);
        EXPECT_EQ(downloads("small.png"), ++expected) << spoil.first;
        std::string bytes;
        EXPECT_TRUE(testsupport::ReadFileBytes(fileOf("small.png"), bytes));
        EXPECT_EQ(bytes, "0123456789") << spoil.first;
    }
}

TEST_F(IdentityAvatars, ADownloadOfTheWrongSizeStoresNothing)
{
    for (int64_t stated : {11, 9})
    {
        Image wrong = image("wrong.png", "0123456789", 50);
        wrong.size = stated;
        svc::UserProfile profile = profileWith({wrong});
        const svc::Exception failure = fetchFailure(profile);
        EXPECT_STREQ(failure.what(), "Incorrect filesize") << stated;
        EXPECT_EQ(failure.getErrorCode(), -1);
        EXPECT_EQ(svc::CloudRegistry().getValue("avatarAsset#wrong.png"), "");
        EXPECT_FALSE(entriesOf(documentsPath() + "/avatarAssets").count("wrong.png"));
        EXPECT_EQ(profile.getAvatarUrl(50), "vantordata/common/avatar/default_avatar.png");
    }
}

TEST_F(IdentityAvatars, AMissingImageStopsTheWalk)
{
    Image missing = image("gone.png", "x", 50);
    fake.queueAnswer("GET", fake.identity().avatarPath("gone.png"), FakeAnswer::withStatus(404, "no such image"));
    const Image after = image("after.png", "y", 100);
    svc::UserProfile profile = profileWith({missing, after});
    const svc::Exception failure = fetchFailure(profile);
    EXPECT_EQ(std::string(failure.what()), "Unable to load resource " + missing.url + " : ");
    EXPECT_EQ(failure.getErrorCode(), 404);
    EXPECT_EQ(downloads("after.png"), 0u);
    EXPECT_FALSE(entriesOf(documentsPath() + "/avatarAssets").count("gone.png"));

    // A broken connection is a failure to save.
    fake.queueAnswer("GET", fake.identity().avatarPath("gone.png"), FakeAnswer::closed());
    EXPECT_STREQ(fetchFailure(profile).what(), "Unable to save file to device");
}

TEST_F(IdentityAvatars, NamesThatLeadOutOfTheFolderWriteNothing)
{
    const std::set<std::string> homeBefore = entriesOf(home.Path());
    const std::set<std::string> documentsBefore = entriesOf(documentsPath());
    for (const char* url : {"/avatars/..", "/avatars/", "/avatars/.", "/avatars/..\\..\\evil.png",
                            "/avatars/a\\..\\..\\evil.png"})
    {
        log.clear();
        svc::UserProfile profile = profileWith({{fake.url(url), "HASH", 1, 50}});
        const svc::Exception failure = fetchFailure(profile);
        EXPECT_STREQ(failure.what(), "Unable to save file to device") << url;
        EXPECT_TRUE(log.contains("Unable to save file to device: ")) << url;
    }
    EXPECT_EQ(entriesOf(home.Path()), homeBefore);
    std::set<std::string> documents = entriesOf(documentsPath());
    documents.erase("avatarAssets");
    documents.erase("quillon.registry");
    documents.erase("quillon.registry.lock");
    std::set<std::string> before = documentsBefore;
    before.erase("quillon.registry");
    before.erase("quillon.registry.lock");
    EXPECT_EQ(documents, before);
    EXPECT_TRUE(entriesOf(documentsPath() + "/avatarAssets").empty());
}

TEST_F(IdentityAvatars, ANameWithAQuoteIsFoundAgainAfterARestart)
{
    const Image quoted = image("say\"cheese\".png", "smile", 64);
    svc::UserProfile profile = profileWith({quoted});
    svc::AvatarAssetDownloader::fetch(profile);
    EXPECT_EQ(svc::CloudRegistry().getValue("avatarAsset#say\"cheese\".png"), quoted.hash);
    svc::UserProfile warm = profileWith({quoted});
    svc::AvatarAssetDownloader::fetch(warm);
    EXPECT_EQ(downloads("say\"cheese\".png"), 1u);
    EXPECT_EQ(warm.getAvatarUrl(64), fileOf("say\"cheese\".png"));
}

TEST_F(IdentityAvatars, TwoImagesOfOneNameDownloadInTurn)
{
    const Image first = image("same.png", "first", 50);
    Image second = first;
    second.hash = "ANOTHERHASH";
    second.dimension = 100;
    svc::UserProfile profile = profileWith({first, second});
    svc::AvatarAssetDownloader::fetch(profile);
    svc::AvatarAssetDownloader::fetch(profile);
    EXPECT_EQ(downloads("same.png"), 4u);
}
