/*
 * Checks how Tokens judges its expiry and reads a login answer, and how an identity keeps, renews
 * and drops what it holds. The wall clock is replaced by one that moves only when a test moves it,
 * so limits can be tested to the second. Renewed tokens come from nextTokens or from a loopback
 * server's /token route, and the renewals counter tells a renewal from a reuse.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Client/core/Tests/TestIdentity.h"
#include "Client/core/Tokens.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Signal.h"

using clienttest::TestIdentity;
using svc::IdentityBase;
using svc::Tokens;

namespace {

const int64_t kNow = 1700000000;

// Seconds the clock has moved past kNow.
std::atomic<int64_t> g_identityNow(0);

int64_t identityClock()
{
    // Milliseconds, with 250 added so that the second is not whole: 1700000000250 has to count as
    // second 1700000000.
    return (kNow + g_identityNow.load()) * 1000 + 250;
}

}

// The offset goes back to 0 before the clock is installed, as an earlier test may have moved it.
// The clock source is process-wide, so the destructor removes it.
class ClientIdentity : public ::testing::Test
{
protected:
    ClientIdentity()
    {
        g_identityNow = 0;
        lang::setWallClockSource(&identityClock);
    }
    ~ClientIdentity() override { lang::setWallClockSource(nullptr); }
};

TEST_F(ClientIdentity, TokensExpireTenMinutesEarlyNeverWithoutExpiryAlwaysWithoutToken)
{
    // A token counts as expired from 600 seconds before its expiry: with 601 left it is valid,
    // with 600 no longer. Expiry 0 means no limit, but an empty token is expired whatever its
    // expiry says.
    const struct
    {
        const char* access;
        int64_t expiresAt;
        bool expired;
    } cases[] = {
        {"t", kNow + 601, false}, {"t", kNow + 600, true}, {"t", kNow + 599, true}, {"t", kNow - 5, true},
        {"t", 0, false},          {"", 0, true},           {"", kNow + 100000, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.access, "r", c.expiresAt, "").isExpired(), c.expired) << c.access << " " << c.expiresAt;

    EXPECT_TRUE(Tokens().isExpired());
    // Holds no access token, only what a renewal needs, so it is expired from the start.
    const Tokens stored("refresh", "1, 2");
    EXPECT_TRUE(stored.isExpired());
    EXPECT_EQ(stored.getRefreshToken(), "refresh");
    EXPECT_EQ(stored.getSegments(), "1, 2");
}

TEST_F(ClientIdentity, TokensFromALoginAnswer)
{
    // 12345678901 does not fit in 32 bits, so segments need a wider number type.
    const struct
    {
        const char* segments;
        const char* expected;
    } cases[] = {{"[3,7]", "3, 7"}, {"[]", ""}, {"[5]", "5"}, {"[12345678901]", "12345678901"}};
    for (const auto& c : cases)
    {
        util::JSON answer;
        answer.parse(std::string("{\"segments\":") + c.segments +
                     ",\"userAuth\":{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":3600}}");
        const Tokens tokens(answer);
        EXPECT_EQ(tokens.getSegments(), c.expected);
        EXPECT_EQ(tokens.getAccessToken(), "a");
        EXPECT_EQ(tokens.getRefreshToken(), "r");
        // expiresIn counts from now, but the absolute second is stored, here 1700003600.
        EXPECT_EQ(tokens.getExpiresAt(), kNow + 3600);
    }

    // In turn: no segments, no refresh token, a number as access token, a string among the
    // segments. Each must throw rather than give half-filled tokens.
    for (const char* bad : {"{\"userAuth\":{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":1}}",
                            "{\"segments\":[],\"userAuth\":{\"accessToken\":\"a\",\"expiresIn\":1}}",
                            "{\"segments\":[],\"userAuth\":{\"accessToken\":7,\"refreshToken\":\"r\",\"expiresIn\":1}}",
                            "{\"segments\":[\"x\"],\"userAuth\":{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":1}}"})
    {
        util::JSON answer;
        answer.parse(bad);
        // The braces matter: Tokens(answer) as a statement would declare a new variable named
        // answer and convert nothing.
        EXPECT_THROW(Tokens{answer}, util::JSON::JSONException) << bad;
    }
}

TEST_F(ClientIdentity, AccessTokensRenewOnlyWhenExpired)
{
    TestIdentity identity("http://s", "");
    identity.nextTokens = Tokens("fresh", "refresh", 0, "4");
    EXPECT_EQ(identity.obtainAccessToken(IdentityBase::OwnTokenOnly), "fresh");
    EXPECT_EQ(identity.renewals, 1);
    EXPECT_EQ(identity.obtainAccessToken(IdentityBase::DeviceTokenFallback), "fresh");
    EXPECT_EQ(identity.renewals, 1);

    // 599 seconds are left, inside the margin of 600, so the next call renews although the token
    // has not run out.
    identity.updateTokens(Tokens("soon", "r", kNow + 599, ""));
    identity.nextTokens = Tokens("renewed", "r2", kNow + 3600, "");
    EXPECT_EQ(identity.obtainAccessToken(IdentityBase::OwnTokenOnly), "renewed");
    EXPECT_EQ(identity.renewals, 2);

    identity.updateTokens(Tokens("later", "r", kNow + 601, ""));
    EXPECT_EQ(identity.obtainAccessToken(IdentityBase::OwnTokenOnly), "later");
    EXPECT_EQ(identity.renewals, 2);

    // Drops only the access token. The refresh token r can still be read, but obtaining one renews
    // first and returns r2 from nextTokens.
    identity.resetAccessToken();
    EXPECT_EQ(identity.getRefreshToken(), "r");
    EXPECT_FALSE(identity.isLoggedIn());
    EXPECT_EQ(identity.obtainRefreshToken(), "r2");
    EXPECT_EQ(identity.renewals, 3);
}

TEST_F(ClientIdentity, AThreadThatReadATokenSeesEveryLaterChange)
{
    TestIdentity identity("http://s", "");
    identity.updateTokens(Tokens("first", "r", kNow + 3600, ""));
    std::string seen[3];
    std::thread reader([&]() { seen[0] = identity.obtainAccessToken(IdentityBase::OwnTokenOnly); });
    reader.join();
    // Two identities read on one thread keep apart.
    TestIdentity other("http://s", "");
    other.updateTokens(Tokens("other", "r", kNow + 3600, ""));
    identity.updateTokens(Tokens("second", "r", kNow + 3600, ""));
    std::thread again([&]() {
        seen[1] = identity.obtainAccessToken(IdentityBase::OwnTokenOnly);
        seen[2] = other.obtainAccessToken(IdentityBase::OwnTokenOnly);
    });
    again.join();
    EXPECT_EQ(seen[0], "first");
    EXPECT_EQ(seen[1], "second");
    EXPECT_EQ(seen[2], "other");
    EXPECT_EQ(identity.obtainAccessToken(IdentityBase::OwnTokenOnly), "second");

    // Expiry is judged at every call, also on a token read before.
    identity.updateTokens(Tokens("short", "r", kNow + 601, ""));
    EXPECT_EQ(identity.obtainAccessToken(IdentityBase::OwnTokenOnly), "short");
    identity.nextTokens = Tokens("renewed", "r", kNow + 3600, "");
    // 601 seconds were left, so this puts the expiry 1399 seconds in the past.
    g_identityNow += 2000;
    EXPECT_EQ(identity.obtainAccessToken(IdentityBase::OwnTokenOnly), "renewed");
    EXPECT_EQ(identity.renewals, 1);
}

TEST_F(ClientIdentity, UpdatesKeepOldSegmentsOnlyWhenTheNewHaveNone)
{
    TestIdentity identity("http://s", "");
    identity.updateTokens(Tokens("a", "r", 0, "1, 2"));
    // Empty segments leave the stored ones in place, while both tokens are replaced. Expiry 5 is
    // long past, yet getAccessToken returns b: it does not renew.
    identity.updateTokens(Tokens("b", "r2", 5, ""));
    EXPECT_EQ(identity.getSegment(), "1, 2");
    EXPECT_EQ(identity.getAccessToken(), "b");
    EXPECT_EQ(identity.getRefreshToken(), "r2");
    identity.updateTokens(Tokens("c", "r3", 0, "9"));
    EXPECT_EQ(identity.getSegment(), "9");

    identity.invalidateRefreshToken();
    EXPECT_EQ(identity.getAccessToken(), "c");
    EXPECT_EQ(identity.getRefreshToken(), "");
    EXPECT_TRUE(identity.isLoggedIn());

    identity.updateTokens(Tokens("d", "r4", 0, "9"));
    // Unlike an update with empty segments, a logout clears the stored ones.
    identity.logout();
    EXPECT_FALSE(identity.isLoggedIn());
    EXPECT_EQ(identity.getRefreshToken(), "");
    EXPECT_EQ(identity.getSegment(), "");
}

TEST_F(ClientIdentity, AFailedRenewalReachesTheCallerAndTheNextCallTriesAgain)
{
    testsupport::LoopbackServer server;
    server.route("POST", "/token", {testsupport::LoopbackReply::json(503, "busy")});
    TestIdentity identity(server.baseUrl(), server.url("/token"));
    // 10 seconds are within the margin, so the call renews and meets the 503. The old token is
    // given up even so, which makes the next call renew again.
    identity.updateTokens(Tokens("old", "r", kNow + 10, ""));
    EXPECT_THROW(identity.obtainAccessToken(IdentityBase::OwnTokenOnly), svc::Exception);
    EXPECT_EQ(identity.getAccessToken(), "");

    clienttest::routeTokens(server);
    EXPECT_EQ(identity.obtainAccessToken(IdentityBase::OwnTokenOnly), "token-1");
    EXPECT_EQ(identity.getSegment(), "3, 7");
}

TEST_F(ClientIdentity, TwoThreadsAskingAnExpiredIdentityMakeOneRenewal)
{
    testsupport::LoopbackServer server;
    clienttest::routeTokens(server, 150);
    TestIdentity identity(server.baseUrl(), server.url("/token"));
    std::string first;
    std::string second;
    // Holds both threads back so that they ask at nearly the same time. One renews, and the other
    // must end up with that result instead of sending a second request.
    lang::Signal go;
    std::thread a([&]() {
        go.wait();
        first = identity.obtainAccessToken(IdentityBase::OwnTokenOnly);
    });
    std::thread b([&]() {
        go.wait();
        second = identity.obtainAccessToken(IdentityBase::OwnTokenOnly);
    });
    go.set();
    a.join();
    b.join();
    EXPECT_EQ(first, "token-1");
    EXPECT_EQ(second, "token-1");
    EXPECT_EQ(server.requestCount("/token"), 1u);
    EXPECT_EQ(identity.renewals, 1);
}
