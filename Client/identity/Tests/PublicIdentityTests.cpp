/*
 * Runs the public Identity object, and the device and logging helpers built on it, against the
 * fixture's fake server. Answers arrive later, so a test starts a call, pumps until a counter
 * moves and then looks at the result. The callbacks write to local variables by reference, which
 * therefore have to outlive the call or the object that would deliver it. A queued answer has to
 * be in place before the request it is meant for.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Client/core/Tokens.h"
#include "Client/identity/AccountUUID.h"
#include "Client/identity/Identity.h"
#include "Client/identity/IdentityImpl.h"
#include "Client/identity/IdentityLevel1.h"
#include "Client/identity/SAgeQueryDelegate.h"
#include "Client/identity/ServerLogger.h"
#include "Client/identity/TestDevice.h"
#include "Client/identity/Time.h"
#include "Client/identity/Tests/LoginFixture.h"
#include "Client/social/SocialDirector.h"
#include "Platform/AdvertisingId/AdvertisingId.h"
#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/util/JSON.h"

using identitytest::LoginFixture;
using identitytest::LoginOutcome;
using svc::Identity;
using testsupport::FakeAnswer;

namespace {

// count goes up on success and on failure, so waiting for 1 ends either way. The other fields tell
// which it was: a success leaves code at 0 and a failure leaves token empty.
struct TokenAnswer
{
    int count = 0;
    std::string token;
    int code = 0;
    std::string message;
};

}

class PublicIdentity : public LoginFixture
{
protected:
    PublicIdentity() { svc::setSocialDirector(&social); }
    // Runs before the base fixture is torn down, so the global pointer is cleared first.
    ~PublicIdentity() override { svc::setSocialDirector(nullptr); }

    // With the channel left empty the identity reports "Apple"; a given name such as "Store" is
    // reported unchanged.
    std::unique_ptr<Identity> makePublic(const std::string& distributionChannel = "")
    {
        Identity::Params params;
        params.serverUrl = fake.serverUrl();
        params.clientId = testsupport::FakeIdentityService::ClientId;
        params.clientVersion = "1.2.3";
        params.clientSecret = testsupport::FakeIdentityService::ClientSecret;
        params.locale = "en";
        params.distributionChannel = distributionChannel;
        return std::make_unique<Identity>(params);
    }

    // Both callbacks keep a reference to the answer, so it must live until one has run or the
    // identity is destroyed.
    void fetch(Identity& identity, TokenAnswer& answer)
    {
        identity.fetchAccessToken(
            [&answer](const std::string& token) {
                ++answer.count;
                answer.token = token;
            },
            [&answer](Identity::ErrorCode code, const std::string& message) {
                ++answer.count;
                answer.code = code;
                answer.message = message;
            });
    }
};

TEST_F(PublicIdentity, AFreshInstallationLogsInAsAGuestAndLaterStartsPresentTheStoredToken)
{
    std::unique_ptr<Identity> identity = makePublic();
    EXPECT_EQ(identity->getDistributionChannel(), "Apple");
    // The cast brings both pointers to the base type, to show that the two accessors lead to the
    // same object.
    EXPECT_EQ(static_cast<svc::IdentityBase*>(identity->getIdentityLevel2()), identity->getIdentityBase());
    EXPECT_EQ(identity->getUser(), identity->getUserProfile());
    // The state is 2 before any login and 0 once the guest is logged in; the registration test
    // below takes it on to 1.
    EXPECT_EQ(identity->getAccountState(), 2);

    TokenAnswer answer;
    fetch(*identity, answer);
    ASSERT_TRUE(pumpUntil([&answer]() { return answer.count == 1; }));
    // The fake server files guests under the account UUID, which is how the test finds the account
    // it should have been given.
    const std::string account = fake.logins().guestAccountOf(svc::getAccountUUID());
    EXPECT_EQ(answer.token, fake.identity().accessTokenOf(account));
    EXPECT_EQ(identity->getAccountState(), 0);
    EXPECT_EQ(identity->getPublicAccountId(), "public-" + account);
    EXPECT_EQ(identity->getNickName(), account);
    EXPECT_TRUE(identity->isLoggedIn());

    // A held token comes without a request.
    TokenAnswer again;
    fetch(*identity, again);
    ASSERT_TRUE(pumpUntil([&again]() { return again.count == 1; }));
    EXPECT_EQ(again.token, answer.token);
    // Still the one request of the first fetch.
    EXPECT_EQ(fake.requestCount(kSession), 1u);

    // Read after the login has stored it. The first identity is then destroyed, so the second has
    // to start from storage.
    const std::string stored = storedRefreshToken();
    identity.reset();
    std::unique_ptr<Identity> next = makePublic("Store");
    EXPECT_EQ(next->getDistributionChannel(), "Store");
    // Nothing has been fetched yet, so the public id must come from what the first identity left
    // behind.
    EXPECT_EQ(next->getPublicAccountId(), "public-" + account);
    TokenAnswer later;
    fetch(*next, later);
    ASSERT_TRUE(pumpUntil([&later]() { return later.count == 1; }));
    util::JSON body;
    body.parse(fake.requestsTo(kSession).back().body);
    // The second start has to present the stored refresh token in its session request.
    EXPECT_EQ(body.at("refresh").getString("token"), stored);
    EXPECT_EQ(next->getPublicAccountId(), "public-" + account);
}

TEST_F(PublicIdentity, TheServerTimeIsAskedWithTheLoggedInAccount)
{
    std::unique_ptr<Identity> identity = makePublic();
    TokenAnswer answer;
    fetch(*identity, answer);
    ASSERT_TRUE(pumpUntil([&answer]() { return answer.count == 1; }));
    // A fixed time in the past, so a result taken from the local clock would not match.
    fake.identity().setTime(1700000123);
    int64_t serverTime = 0;
    int answers = 0;
    svc::Time time(identity.get());
    time.get(
        [&](int64_t seconds) {
            serverTime = seconds;
            // A failure raises the counter too, so the wait ends at once and the comparison then
            // fails on the 0 left in serverTime.
            ++answers;
        },
        [&](int32_t, const std::string&) { ++answers; });
    ASSERT_TRUE(pumpUntil([&answers]() { return answers == 1; }));
    EXPECT_EQ(serverTime, 1700000123);
    const std::string account = fake.logins().guestAccountOf(svc::getAccountUUID());
    EXPECT_EQ(fake.requestsTo(testsupport::FakeIdentityService::TimePath).back().header("X-Access-Token"),
              fake.identity().accessTokenOf(account));
}

TEST_F(PublicIdentity, FetchFailuresAreMappedAndAnEmptySuccessStartsNothing)
{
    std::unique_ptr<Identity> identity = makePublic();
    // Without a success callback there is nobody to hand a token to: no request goes out and the
    // failure callback stays silent.
    identity->fetchAccessToken(nullptr, [](Identity::ErrorCode, const std::string&) { ADD_FAILURE(); });
    pumpFor(0.4);
    EXPECT_EQ(fake.requestCount(kSession), 0u);

    // Pairs of HTTP status and reported code: 401 and 403 give 2, 412 gives 3, 400 and 503 give 5.
    // A failed fetch leaves no token behind, so each round sends a session request of its own.
    for (const auto& c : {std::make_pair(400, 5), std::make_pair(401, 2), std::make_pair(403, 2),
                          std::make_pair(412, 3), std::make_pair(503, 5)})
    {
        fake.queueAnswer("POST", kSession, FakeAnswer::withStatus(c.first, "no"));
        TokenAnswer answer;
        fetch(*identity, answer);
        ASSERT_TRUE(pumpUntil([&answer]() { return answer.count == 1; }));
        EXPECT_EQ(answer.code, c.second) << c.first;
    }

    fake.queueAnswer("POST", kSession, FakeAnswer::withStatus(400, "no"));
    LoginOutcome outcome;
    // The same status 400 that a fetch reports as 5 is reported as 4 by a login, so the code
    // depends on the call as well as the status.
    identity->login(Identity::SessionLogin, succeeded(outcome), failed(outcome));
    ASSERT_TRUE(settle(outcome));
    EXPECT_EQ(outcome.code, 4);

    // Without a failure callback nothing is reported.
    fake.queueAnswer("POST", kSession, FakeAnswer::withStatus(403, "no"));
    bool called = false;
    identity->fetchAccessToken([&called](const std::string&) { called = true; }, nullptr);
    // The seventh session request: five from the loop, one from the login and this one. Pumping
    // afterwards gives its answer time to reach a callback.
    ASSERT_TRUE(fake.waitForRequests(kSession, 7, 10000));
    pumpFor(0.4);
    EXPECT_FALSE(called);
}

TEST_F(PublicIdentity, ResultsForADestroyedIdentityAreDropped)
{
    // The first session request is answered after 300 ms, long after the identity is gone.
    fake.queueAnswer("POST", kSession, FakeAnswer::delayed(300, 403, "no"));
    std::unique_ptr<Identity> identity = makePublic();
    TokenAnswer answer;
    fetch(*identity, answer);
    LoginOutcome outcome;
    identity->login(Identity::SessionLogin, succeeded(outcome), failed(outcome));
    // Destroyed before anything is pumped, with both calls still open. Their requests still reach
    // the server, but neither result may be delivered.
    identity.reset();
    ASSERT_TRUE(fake.waitForRequests(kSession, 2, 10000));
    // The condition is never true, so this pumps for the full second, well past the delayed
    // answer.
    pumpUntil([]() { return false; }, 1.0);
    EXPECT_EQ(answer.count, 0);
    EXPECT_FALSE(outcome.done());
}

TEST_F(PublicIdentity, TheRegistrationViewsUpgradeTheGuestAccount)
{
    std::unique_ptr<Identity> identity = makePublic();
    TokenAnswer answer;
    fetch(*identity, answer);
    ASSERT_TRUE(pumpUntil([&answer]() { return answer.count == 1; }));
    const std::string publicId = identity->getPublicAccountId();
    const std::string accountId = identity->getUser()->getAccountId();
    const std::string uuid = svc::getAccountUUID();
    // Cleared after the guest login, so that the 1 expected below belongs to the upgrade alone.
    loggedInEvents = 0;

    LoginOutcome outcome;
    identity->loginWithUI(Identity::RegisterView, succeeded(outcome), failed(outcome));
    svc::VantorLoginUI* ui = identity->getImpl()->getLoginUI();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(views.calls->back(), "showRegisterView1");
    // The first page sends just the birth date, and empty email and password fields lead on to the
    // second page. The second call repeats the date along with the rest.
    ui->handleRegister("", "", 3, 4, 1990, "");
    EXPECT_EQ(views.calls->back(), "showRegisterView2");
    ui->handleRegister("player@b.c", "password1", 3, 4, 1990, "female");
    ASSERT_TRUE(pumpUntil([this]() { return views.calls->back() == "showRegisterAccountSuccessView"; }));
    // The success view waits for the player; the login's callback comes after this action.
    ui->handleAction(2);
    ASSERT_TRUE(settle(outcome));
    ASSERT_EQ(outcome.successes, 1) << outcome.message;
    EXPECT_EQ(identity->getAccountState(), 1);
    // An upgrade keeps the account: the public id is the same and the email leads to the old
    // account id. The UUID that guests are filed under is replaced, though.
    EXPECT_EQ(identity->getPublicAccountId(), publicId);
    EXPECT_EQ(identity->getUser()->getEmail(), "player@b.c");
    EXPECT_EQ(fake.logins().accountOfEmail("player@b.c"), accountId);
    EXPECT_NE(svc::getAccountUUID(), uuid);
    EXPECT_EQ(loggedInEvents, 1);
    const auto upgrade = fake.requestsTo("/identity/3.0/guest/upgrade");
    ASSERT_EQ(upgrade.size(), 1u);
    EXPECT_EQ(testsupport::formValue(testsupport::parseForm(upgrade[0].body), "gender"), "female");
}

// Adds nothing to the fixture; it gives the device tests a suite name of their own.
class TestDevices : public PublicIdentity
{
};

TEST_F(TestDevices, RegisterAndUnregister)
{
    std::unique_ptr<Identity> identity = makePublic();
    svc::TestDevice device(identity.get());
    // Results are kept in call order, so the n-th call is finished when the size is n and its
    // result is at n - 1.
    std::vector<bool> results;
    device.registerDevice("bench 1", [&results](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pumpUntil([&results]() { return results.size() == 1; }));
    EXPECT_TRUE(results[0]);
    const auto posted = fake.requestsTo(testsupport::FakeLoginService::TestDevicesPath);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].body, "{\"name\":\"bench 1\"}");
    EXPECT_TRUE(fake.logins().hasTestDevice("bench 1"));

    device.unregisterDevice("bench 1", [&results](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pumpUntil([&results]() { return results.size() == 2; }));
    EXPECT_TRUE(results[1]);
    EXPECT_FALSE(fake.logins().hasTestDevice("bench 1"));

    // This name was never registered, so the server refuses it: the callback gets false and a
    // warning is logged.
    device.unregisterDevice("other", [&results](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pumpUntil([&results]() { return results.size() == 3; }));
    EXPECT_FALSE(results[2]);
    EXPECT_TRUE(log.contains("UnRegister other device failed - "));

    // A name the server refuses.
    device.registerDevice("", [&results](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pumpUntil([&results]() { return results.size() == 4; }));
    EXPECT_FALSE(results[3]);
    const struct
    {
        // The second message has two spaces because the name between them is empty.
        const char* message;
        const char* function;
    } failures[] = {{"UnRegister other device failed - ", "unregister_device"}, {"Register  device failed - ", "register_device"}};
    for (const auto& failure : failures)
    {
        const std::vector<testsupport::LoggedRecord> records = log.recordsWith(failure.message);
        ASSERT_EQ(records.size(), 1u) << failure.message;
        EXPECT_EQ(records[0].tag, "Devhive");
        EXPECT_EQ(records[0].function, failure.function);
        EXPECT_EQ(records[0].level, lang::log::Warning);
    }

    // A name cannot leave its path segment (the server sees it decoded).
    device.unregisterDevice("../sessions", [&results](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(pumpUntil([&results]() { return results.size() == 5; }));
    EXPECT_FALSE(results[4]);
    // Counted under the full path, which shows that the slash stayed part of the name and did not
    // lead to a neighbouring path.
    EXPECT_EQ(fake.requestCount(testsupport::FakeLoginService::TestDevicesPath + std::string("/../sessions")), 1u);
}

TEST_F(TestDevices, DestroyedDuringARegistrationCallsNothing)
{
    std::unique_ptr<Identity> identity = makePublic();
    TokenAnswer answer;
    // Logged in beforehand, so the registration is the request left open when the device goes.
    fetch(*identity, answer);
    ASSERT_TRUE(pumpUntil([&answer]() { return answer.count == 1; }));
    fake.queueAnswer("POST", testsupport::FakeLoginService::TestDevicesPath, FakeAnswer::delayed(300, 200, "{}"));
    bool called = false;
    {
        // The device dies at the end of this block while its answer is still 300 ms away. The
        // identity lives on, so it is the device's end that must silence the callback.
        svc::TestDevice device(identity.get());
        device.registerDevice("bench", [&called](bool) { called = true; });
    }
    ASSERT_TRUE(fake.waitForRequests(testsupport::FakeLoginService::TestDevicesPath, 1, 10000));
    pumpUntil([]() { return false; }, 1.0);
    EXPECT_FALSE(called);
}

// The server log's path names the device by a hash of its identifier, and the age answer's event
// carries the advertising identifier: neither leaves while the player has ad tracking off.
TEST_F(TestDevices, NoDeviceIdentifierLeavesWhileAdTrackingIsOff)
{
    // Keeps the parameters of the latest age event and passes over other events, so each round of
    // the loop starts with a fresh one.
    struct Parameters : lang::analytics::Listener
    {
        Parameters() { lang::analytics::addListener(this); }
        ~Parameters() override { lang::analytics::removeListener(this); }
        void onEvent(const lang::analytics::Event& event) override
        {
            if (event.name == "dob_gender_result")
                last = event.parameters;
        }
        std::map<std::string, std::string> last;
    };
    std::unique_ptr<Identity> identity = makePublic();
    svc::ServerLogger logger(identity->getIdentityLevel2());
    const std::string id = svc::TestDevice::getTestDeviceId();
    fake.session().addTestDevice(id);
    util::JSON line;
    line["message"] = "line";
    for (const bool tracking : {true, false})
    {
        SCOPED_TRACE(tracking);
        advertising::SetAdvertisingState({true, "AD-ID", tracking});
        // Earlier uploads stay on the server, so the count is compared with the one before: it
        // goes from 0 to 1 with tracking on and stays at 1 with it off.
        const size_t uploads = fake.session().uploads(id).size();
        logger.upload({line});
        // Nothing is pumped in between, so upload has to be finished when it returns.
        EXPECT_EQ(fake.session().uploads(id).size(), uploads + (tracking ? 1u : 0u));

        Parameters analytics;
        svc::SAgeQueryDelegate(nullptr, nullptr).onCompletedWithAge(30, "1990-01-01", 1);
        // With tracking off the key is missing altogether, not sent empty, while
        // adv_tracking_allowed is sent both times.
        EXPECT_EQ(analytics.last.count("adv_id"), tracking ? 1u : 0u);
        EXPECT_EQ(analytics.last["adv_tracking_allowed"], tracking ? "true" : "false");
    }
    // The advertising state is global, so it is set back to its default for the tests that follow.
    advertising::SetAdvertisingState(advertising::AdvertisingState());
}

TEST_F(TestDevices, LogLinesReachTheServerLoggerOnlyWhileItIsActive)
{
    std::unique_ptr<Identity> identity = makePublic();
    svc::ServerLogger logger(identity->getIdentityLevel2());
    // The logger is a local object, so the previous instance must be put back before this function
    // ends, or the global pointer would dangle.
    svc::ServerLogger* previous = svc::ServerLogger::replaceInstance(&logger);
    const std::string id = svc::TestDevice::getTestDeviceId();
    fake.session().addTestDevice(id);

    // No level is set yet, so this line must be missing from the upload, as checked at the end.
    svc::TestDevice::log("tag", 3, "before %d", 1);
    logger.setLogLevel("INFO");
    svc::TestDevice::log("tag", 3, "count %d", 42);
    // logMessage takes the text as it is. Used as a format, the %s and %d would read arguments
    // that were not passed.
    svc::TestDevice::logMessage("script", 3, "100%s %d");
    logger.flush(false);
    const bool uploaded = pumpUntil([&]() { return !fake.session().uploads(id).empty(); });
    // Done before the assertion, because a failed ASSERT returns at once and would skip it.
    svc::ServerLogger::replaceInstance(previous);
    ASSERT_TRUE(uploaded);
    const std::string upload = fake.session().uploads(id)[0];
    EXPECT_NE(upload.find("count 42"), std::string::npos);
    EXPECT_NE(upload.find("100%s %d"), std::string::npos);
    EXPECT_EQ(upload.find("before"), std::string::npos);
}
