#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/core/Cloud.h"
#include "Client/core/MessageSigning.h"
#include "Client/identity/IdentityRequest.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Quillon/source/util/BaseN.h"

using identitytest::IdentityFixture;
using identitytest::TestAccountIdentity;
using svc::IdentityBase;
using testsupport::FakeAnswer;
using testsupport::FakeIdentityService;
using testsupport::LoopbackReply;
using testsupport::LoopbackServer;

namespace {

const char kProfile[] = "{\"accountId\":\"player\",\"publicAccountId\":\"pub\",\"gwid\":{\"email\":\"p@x\"},"
                        "\"personal\":{\"nickName\":\"Player\",\"color\":\"red\"}}";

}

class IdentityAccount : public IdentityFixture
{
protected:
    IdentityAccount() { storeRefreshToken(fake.identity().addAccount("player", kProfile)); }
};

TEST(IdentityRequestVersion, ThreeForTheNewPathsInAnyCase)
{
    const struct
    {
        const char* path;
        const char* version;
    } cases[] = {{"refresh", "3.0"},        {"REFRESH", "3.0"},        {"Profile/Own", "3.0"},
                 {"gwid/login", "3.0"},     {"Guest/Upgrade", "3.0"},  {"profile/search", "2.0"},
                 {"external/connect", "2.0"}, {"refresh/", "2.0"}};
    for (const auto& c : cases)
    {
        const svc::IdentityRequest request(c.path);
        EXPECT_EQ(request.getVersion(), c.version) << c.path;
        EXPECT_EQ(request.getPath(), c.path);
        EXPECT_EQ(request.getServiceName(), "identity");
    }
}

TEST_F(IdentityAccount, AStoredRefreshTokenLogsInThroughTheDevice)
{
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    EXPECT_EQ(account->getUser().getAccountId(), "");
    EXPECT_EQ(account->obtainAccessToken(IdentityBase::OwnTokenOnly), "access-player-2");

    const std::vector<testsupport::RecordedRequest> refreshes = fake.requestsTo(FakeIdentityService::RefreshPath);
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].header("X-Access-Token"), "device-access-1");
    EXPECT_EQ(refreshes[0].body, "level1RefreshToken=device-refresh-1&refreshToken=refresh-player-1");
    EXPECT_EQ(fake.requestCount(FakeIdentityService::AccessPath), 1u);
    EXPECT_EQ(storedRefreshToken(), "refresh-player-2");
    EXPECT_EQ(account->getSegment(), "3, 7");
    EXPECT_EQ(account->getUser().getNickName(), "Player");

    // A new start has the profile at once, from the cache, before any request.
    const size_t profileFetches = fake.requestCount(FakeIdentityService::ProfilePath);
    lang::Ptr<TestAccountIdentity> next = new TestAccountIdentity(device.get());
    EXPECT_EQ(next->getUser().getNickName(), "Player");
    EXPECT_FALSE(next->isLoggedIn());
    EXPECT_EQ(fake.requestCount(FakeIdentityService::ProfilePath), profileFetches);
    EXPECT_EQ(fake.requestCount(FakeIdentityService::RefreshPath), 1u);
}

TEST_F(IdentityAccount, ARefusedRefreshTokenIsForgottenAndALoginIsRequired)
{
    storeRefreshToken("refresh-unknown");
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    EXPECT_THROW(account->obtainAccessToken(IdentityBase::OwnTokenOnly), svc::TamberLoginRequiredException);
    EXPECT_EQ(storedRefreshToken(), "");
    EXPECT_FALSE(account->isLoggedIn());

    // Without a stored token no refresh is tried at all.
    EXPECT_THROW(account->renewTokens(), svc::TamberLoginRequiredException);
    EXPECT_EQ(fake.requestCount(FakeIdentityService::RefreshPath), 1u);
}

TEST_F(IdentityAccount, TheDeviceTokenStandsInWhereTheCallerAllowsIt)
{
    storeRefreshToken("");
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    EXPECT_EQ(account->obtainAccessToken(IdentityBase::DeviceTokenFallback), "device-access-1");
    EXPECT_TRUE(device->isLoggedIn());
    EXPECT_THROW(account->obtainAccessToken(IdentityBase::OwnTokenOnly), svc::TamberLoginRequiredException);

    // Other failures reach the caller in both modes.
    storeRefreshToken(fake.identity().refreshTokenOf("player"));
    fake.queueAnswer("POST", FakeIdentityService::RefreshPath, FakeAnswer::withStatus(500, "down"));
    const svc::Exception failure = failureOf([&]() { account->obtainAccessToken(IdentityBase::DeviceTokenFallback); });
    EXPECT_EQ(failure.getErrorCode(), 500);
}

TEST_F(IdentityAccount, AProfileTheServerRefusesChangesNothing)
{
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    account->obtainAccessToken(IdentityBase::OwnTokenOnly);
    const std::string cached = account->loadCachedProfile();
    fake.identity().setProfile("player", "{\"personal\":{\"nickName\":\"Changed\"}}");

    const svc::Exception failure = failureOf([&]() { account->fetchOwnProfile("not-a-token"); });
    EXPECT_STREQ(failure.what(), "Failed to fetch user profile");
    EXPECT_EQ(failure.getErrorCode(), 401);
    EXPECT_EQ(account->loadCachedProfile(), cached);
    EXPECT_EQ(account->getUser().getNickName(), "Player");

    account->reloadUserProfile();
    EXPECT_EQ(account->getUser().getNickName(), "Changed");
}

TEST_F(IdentityAccount, UpdatingTheProfileSendsItsModel)
{
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    account->obtainAccessToken(IdentityBase::OwnTokenOnly);
    svc::UserProfile edited = account->getUser();
    edited.setAttribute("color", "blue");
    account->updateUserProfile(edited);

    const testsupport::RecordedRequest sent = fake.requestsTo(FakeIdentityService::ProfilePath).back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.header("X-Access-Token"), "access-player-2");
    const std::string model = testsupport::formValue(testsupport::parseForm(sent.body), "model");
    EXPECT_EQ(model, "{\"personal\":{\"color\":\"blue\",\"nickName\":\"Player\"}}");
    EXPECT_EQ(account->getUser().getAttribute("color"), "blue");
    EXPECT_EQ(account->getUser().getEmail(), "p@x");
}

TEST_F(IdentityAccount, LogoutForgetsBothIdentitiesAndTheStoredValues)
{
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    account->obtainAccessToken(IdentityBase::OwnTokenOnly);
    ASSERT_TRUE(device->isLoggedIn());
    account->logout();
    EXPECT_FALSE(account->isLoggedIn());
    EXPECT_FALSE(device->isLoggedIn());
    EXPECT_EQ(storedRefreshToken(), "");
    EXPECT_EQ(account->loadCachedProfile(), "");
    EXPECT_EQ(account->getUser().getAccountId(), "");
}

TEST_F(IdentityAccount, NewTokensAreStoredInTheSameCall)
{
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    account->updateTokens(svc::Tokens("a", "r-new", 0, "1"));
    EXPECT_EQ(storedRefreshToken(), "r-new");
    EXPECT_EQ(account->getAccessToken(), "a");
}

TEST_F(IdentityAccount, ADamagedCachedProfileIsLeftOut)
{
    svc::CloudRegistry().setValue("CloudUserProfile_default", "{\"accountId\":\"trunc");
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    EXPECT_EQ(account->getUser().getAccountId(), "");
    EXPECT_TRUE(log.contains("Cached user profile could not be read"));
    account->obtainAccessToken(IdentityBase::OwnTokenOnly);
    EXPECT_EQ(account->getUser().getAccountId(), "player");
}

TEST_F(IdentityAccount, AFailedAvatarDownloadDuringARenewalKeepsTheNewRefreshToken)
{
    const auto image = fake.identity().addAvatarImage("a.png", "12345");
    fake.identity().setProfile("player", "{\"accountId\":\"player\",\"personal\":{\"imageAssets\":[{\"url\":\"" +
                                             image.url + "\",\"hash\":\"" + image.hash + "\",\"size\":99}]}}");
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    const svc::Exception failure = failureOf([&]() { account->renewTokens(); });
    EXPECT_STREQ(failure.what(), "Incorrect filesize");
    // The server has moved on to the second refresh token; so has the client.
    EXPECT_EQ(storedRefreshToken(), fake.identity().refreshTokenOf("player"));
    EXPECT_EQ(storedRefreshToken(), "refresh-player-2");
}

TEST_F(IdentityAccount, TheProfileTokenStaysWithTheServiceOrigin)
{
    LoopbackServer elsewhere(LoopbackServer::Https);
    elsewhere.route("GET", "/profile", {LoopbackReply::json(200, kProfile)});
    const std::string target = elsewhere.url("/profile");
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    account->obtainAccessToken(IdentityBase::OwnTokenOnly);
    fake.route("GET", FakeIdentityService::ProfilePath,
               [target](const testsupport::RecordedRequest&) { return LoopbackReply::redirect(target, 302); });
    account->fetchOwnProfile("access-player-2");
    ASSERT_EQ(elsewhere.requestCount(), 1u);
    EXPECT_FALSE(elsewhere.requests()[0].hasHeader("X-Access-Token"));
    EXPECT_EQ(account->getUser().getAccountId(), "player");
}

TEST_F(IdentityAccount, NoLogRecordCarriesASecret)
{
    testsupport::LogCollector everything;
    svc::Cloud::enableStdoutLogging();
    testing::internal::CaptureStdout();
    lang::Ptr<TestAccountIdentity> account = makeAccount();
    account->obtainAccessToken(IdentityBase::OwnTokenOnly);
    account->reloadUserProfile();
    fake.queueAnswer("GET", FakeIdentityService::ProfilePath, FakeAnswer::withStatus(401, "{}"));
    failureOf([&]() { account->reloadUserProfile(); });
    account->resetAccessToken();
    fake.queueAnswer("POST", FakeIdentityService::RefreshPath, FakeAnswer::withStatus(403, "{}"));
    failureOf([&]() { account->renewTokens(); });
    const std::string printed = testing::internal::GetCapturedStdout();
    svc::Cloud::disableStdoutLogging();

    std::vector<std::string> secrets = {FakeIdentityService::ClientSecret, "device-access-", "device-refresh-",
                                        "access-player-", "refresh-player-"};
    for (const testsupport::FormFields& form : fake.identity().deviceLoginForms())
    {
        const std::string salt = testsupport::formValue(form, "clientSalt");
        const std::string key = svc::crypto::iteratedSha1(std::string(FakeIdentityService::ClientSecret) +
                                                              util::decodeHex(salt),
                                                          svc::crypto::ClientSignatureIterations);
        secrets.push_back(util::encodeHex(key));
    }
    const std::string logged = everything.allText() + printed;
    for (const std::string& secret : secrets)
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
}
