#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Client/core/Exception.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Client/notifications/Notifications.h"
#include "TestSupport/CloudFake/FakePushService.h"

using svc::Notifications;
using testsupport::FakeAnswer;
using testsupport::FakePushService;

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneScope
{
public:
    explicit ZoneScope(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    std::string m_old;
};

struct Results
{
    std::vector<std::string> calls;
    Notifications::Success success()
    {
        return [this]() { calls.push_back("ok"); };
    }
    Notifications::Failure failure()
    {
        return [this](int32_t code, const std::string& message) {
            calls.push_back(std::to_string(code) + " " + message);
        };
    }
};

}

class PushRegistration : public identitytest::IdentityFixture
{
protected:
    PushRegistration() : push(fake)
    {
        storeRefreshToken(fake.identity().addAccount("alice"));
        account = makeAccount();
    }

    FakePushService push;
    lang::Ptr<identitytest::TestAccountIdentity> account;
};

TEST_F(PushRegistration, TheRegisterFormCarriesTokenOffsetWithoutSummerTimeAndChannel)
{
    const struct
    {
        const char* zone;
        const char* offset;
    } cases[] = {
        // Standard time UTC+1 with summer time from September to April: in force at the test clock's November date.
        {"XST-1XDT,M9.1.0,M4.1.0", "3600"},
        {"EST5", "-18000"},
    };
    for (const auto& c : cases)
    {
        ZoneScope zone(c.zone);
        Notifications notifications(account.get(), "token-1");
        Results results;
        notifications.registerDevice(results.success(), results.failure());
        ASSERT_TRUE(pumpUntil([&]() { return !results.calls.empty(); }));
        EXPECT_EQ(results.calls, std::vector<std::string>{"ok"});
        EXPECT_EQ(push.registrationOf("alice", "token-1"),
                  (testsupport::FormFields{{"messageToken", "token-1"}, {"utcOffset", c.offset},
                                           {"serviceIds", "channel"}}))
            << c.zone;
    }
}

TEST_F(PushRegistration, UnregisterSendsNoBodyAndEmptyCallbacksStillSend)
{
    Notifications notifications(account.get(), "token-1");
    notifications.registerDevice(nullptr, nullptr);
    ASSERT_TRUE(fake.waitForRequests(FakePushService::RegisterPath, 1, 5000));
    ASSERT_TRUE(pumpUntil([&]() { return push.registrations("alice") == 1; }));
    notifications.unregisterDevice(nullptr, nullptr);
    ASSERT_TRUE(fake.waitForRequests(FakePushService::UnregisterPath, 1, 5000));
    ASSERT_TRUE(pumpUntil([&]() { return push.registrations("alice") == 0; }));
    const auto request = fake.requestsTo(FakePushService::UnregisterPath)[0];
    EXPECT_EQ(request.body, "");
    EXPECT_EQ(request.body.find("token-1"), std::string::npos);
    EXPECT_EQ(notifications.getMessageToken(), "token-1");
}

TEST_F(PushRegistration, ARefusalReachesTheFailureCallbackAndDestructionSilencesResults)
{
    fake.queueAnswer("POST", FakePushService::RegisterPath, FakeAnswer::withStatus(403, "refused"));
    Results results;
    {
        Notifications notifications(account.get(), "token-1");
        notifications.registerDevice(results.success(), results.failure());
        ASSERT_TRUE(pumpUntil([&]() { return !results.calls.empty(); }));
    }
    EXPECT_EQ(results.calls, std::vector<std::string>{"403 refused"});

    Results late;
    {
        Notifications notifications(account.get(), "token-2");
        notifications.registerDevice(late.success(), late.failure());
    }
    ASSERT_TRUE(pumpUntil([&]() { return push.registrations("alice") == 1; }));
    Notifications living(account.get(), "token-3");
    Results later;
    living.registerDevice(later.success(), later.failure());
    ASSERT_TRUE(pumpUntil([&]() { return !later.calls.empty(); }));
    drainEvents();
    EXPECT_TRUE(late.calls.empty());
    EXPECT_THROW(Notifications(static_cast<svc::IdentityBase*>(nullptr), "t"), svc::Exception);
}

TEST_F(PushRegistration, PayloadReadersFindTheServiceAndLogUnreadableText)
{
    const struct
    {
        std::string payload;
        std::string id;
        std::pair<std::string, std::string> info;
        size_t logs;
    } cases[] = {
        {"{\"aps\":{}}", "", {"", ""}, 0},
        {"{\"service\":\"x\"}", "", {"", ""}, 0},
        {"{\"service\":{\"id\":\"video\",\"content\":\"c\"}}", "video", {"video", "c"}, 0},
        {"{\"service\":{\"content\":\"c\"}}", "", {"", "c"}, 0},
        {"not json", "", {"", ""}, 2},
        {"", "", {"", ""}, 0},
        {"{\"service\":{\"id\":\"video\",\"content\":5}}", "video", {"video", ""}, 1},
    };
    for (const auto& c : cases)
    {
        log.clear();
        EXPECT_EQ(Notifications::serviceIdFromRemoteNotification(c.payload), c.id) << c.payload;
        EXPECT_EQ(Notifications::serviceInfoFromRemoteNotification(c.payload), c.info) << c.payload;
        EXPECT_EQ(log.records().size(), c.logs) << c.payload;
        for (const auto& record : log.records())
            EXPECT_EQ(record.message, "Can't parse the JSON layload of a remote notification");
    }
}
