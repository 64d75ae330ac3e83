/*
 * Follows log records from the global log through ServerLogger to the fake server. Setting a known
 * level switches the logger on; records then wait until there are ten or until the five second
 * flush, and a failed upload switches it off until a level is set again. The tests move the flush
 * timer by pumping, and wait separately for the requests to arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/identity/ServerLogger.h"
#include "Client/identity/TestDevice.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/WaitFor.h"

using identitytest::IdentityFixture;
using identitytest::TestAccountIdentity;
using svc::ServerLogger;
using testsupport::FakeAnswer;

namespace {

// Sets these records apart from what the client itself logs while a test runs.
const char kTag[] = "logger-test";

void logAt(lang::log::Level level, const std::string& message)
{
    // The message goes in as an argument, so a percent sign in it is not read as a format.
    lang::log::print(kTag, "ServerLoggerTests.cpp", "logAt", 1, level, "%s", message.c_str());
}

// The (level, message) pairs of one upload's records of this test.
std::vector<std::pair<std::string, std::string>> recordsOf(const std::string& body)
{
    util::JSON upload;
    upload.parse(body);
    std::vector<std::pair<std::string, std::string>> records;
    // Records with other tags are left out, so the result can be shorter than the upload; the
    // order is kept.
    for (const util::JSON& record : upload.getArray("logs"))
        if (record.getString("tag") == kTag)
            records.emplace_back(record.getString("level"), record.getString("message"));
    return records;
}

}

class IdentityServerLogger : public IdentityFixture
{
protected:
    IdentityServerLogger()
    {
        // The refresh token has to be stored before the account is made, and the device added
        // before a logger uploads under its id.
        storeRefreshToken(fake.identity().addAccount("tester"));
        account = makeAccount();
        logsPath = fake.session().addTestDevice(svc::TestDevice::getTestDeviceId());
    }

    // Counts differently from waitForUploads: a request the server answered with an error counts
    // there but is not listed here.
    std::vector<std::string> uploads() { return fake.session().uploads(svc::TestDevice::getTestDeviceId()); }
    bool waitForUploads(size_t count) { return fake.waitForRequests(logsPath, count, 20000); }

    lang::Ptr<TestAccountIdentity> account;
    std::string logsPath;
};

// In the fixture's folders: the first ask reads the device identifier, which
// makes the registry and the keychain.
class IdentityTestDevice : public IdentityFixture
{
};

TEST_F(IdentityTestDevice, TheIdIsTheCrcOfTheIdentifierInBase64)
{
    // The CRC-32 of "abc" is 0x352441C2. Its bytes, lowest first, are C2 41 24 35, which is
    // "wkEkNQ==" in Base64, and the padding is dropped. Four bytes make six characters for any
    // identifier.
    EXPECT_EQ(svc::testDeviceIdOf("abc"), "wkEkNQ");
    EXPECT_EQ(svc::TestDevice::getTestDeviceId().size(), 6u);
    EXPECT_EQ(svc::TestDevice::getTestDeviceId(), svc::TestDevice::getTestDeviceId());
}

TEST(IdentityServerLoggerLevels, NamesBothWays)
{
    const char* const names[] = {"ERROR", "WARN", "INFO", "DEBUG"};
    for (int32_t level = 1; level <= 4; ++level)
    {
        // Levels count from 1 and the array from 0, so level 3 is names[2], "INFO".
        EXPECT_EQ(ServerLogger::levelOf(names[level - 1]), level);
        EXPECT_STREQ(ServerLogger::uploadedLevelName(level), names[level - 1]);
    }
    // The match is exact in case and spelling. Anything else gives 0, which like other numbers
    // outside 1 to 4 is named "OFF".
    EXPECT_EQ(ServerLogger::levelOf("Debug"), 0);
    EXPECT_EQ(ServerLogger::levelOf("WARNING"), 0);
    EXPECT_STREQ(ServerLogger::uploadedLevelName(0), "OFF");
    EXPECT_STREQ(ServerLogger::uploadedLevelName(5), "OFF");
}

TEST_F(IdentityServerLogger, RecordsAtTheLevelAreUploadedEveryTenOrEveryFiveSeconds)
{
    ServerLogger logger(account.get());
    EXPECT_EQ(logger.getPath(), "apps/test-client/test_devices/" + svc::TestDevice::getTestDeviceId() + "/logs");
    EXPECT_FALSE(logger.isActive());
    logger.setLogLevel("INFO");
    ASSERT_TRUE(logger.isActive());

    // Four of these six get through at INFO. Debug and verbose fall below the level; the audit
    // record passes it but has no uploaded name of its own, so it is sent as "OFF".
    logAt(lang::log::Error, "e");
    logAt(lang::log::Warning, "w");
    logAt(lang::log::Info, "i");
    logAt(lang::log::Debug, "d");
    logAt(lang::log::Verbose, "v");
    logAt(lang::log::Audit, "a");
    // Just short of the five seconds, so nothing may be sent yet; the next 0.4 seconds cross the
    // mark.
    pumpFor(4.8);
    EXPECT_EQ(fake.requestCount(logsPath), 0u);
    pumpFor(0.4);
    ASSERT_TRUE(waitForUploads(1));
    // A request that has been counted may not have its body listed yet, so this waits for that as
    // well.
    ASSERT_TRUE(testsupport::WaitFor([this]() { return uploads().size() == 1; }));
    EXPECT_EQ(recordsOf(uploads()[0]),
              (std::vector<std::pair<std::string, std::string>>{{"ERROR", "e"}, {"WARN", "w"}, {"INFO", "i"}, {"OFF", "a"}}));
    EXPECT_EQ(fake.requestsTo(logsPath)[0].header("X-Access-Token"), fake.identity().accessTokenOf("tester"));

    // Nine wait; the tenth goes at once.
    for (int i = 1; i <= 9; ++i)
        logAt(lang::log::Error, "n" + std::to_string(i));
    // Nothing is pumped here, so the timer cannot have sent the nine.
    EXPECT_EQ(fake.requestCount(logsPath), 1u);
    logAt(lang::log::Error, "n10");
    ASSERT_TRUE(waitForUploads(2));
    ASSERT_TRUE(testsupport::WaitFor([this]() { return uploads().size() == 2; }));
    EXPECT_EQ(recordsOf(uploads()[1]).size(), 10u);
    EXPECT_EQ(recordsOf(uploads()[1]).back().second, "n10");

    // The flush goes on every five seconds.
    logAt(lang::log::Error, "later");
    pumpFor(5.2);
    ASSERT_TRUE(waitForUploads(3));
    ASSERT_TRUE(testsupport::WaitFor([this]() { return uploads().size() == 3; }));
    EXPECT_EQ(recordsOf(uploads()[2]).back().second, "later");

    util::JSON record;
    record.parse(uploads()[0]);
    EXPECT_GT(record.getArray("logs")[0].getLong("time"), 0);
}

TEST_F(IdentityServerLogger, ALevelNameOfAnotherCaseLeavesItOff)
{
    ServerLogger logger(account.get());
    logger.setLogLevel("Debug");
    EXPECT_FALSE(logger.isActive());
    // Two more than a full batch, and then more than five seconds: an active logger would have
    // uploaded for either reason.
    for (int i = 0; i < 12; ++i)
        logAt(lang::log::Error, "x");
    pumpFor(5.2);
    EXPECT_EQ(fake.requestCount(logsPath), 0u);
}

TEST_F(IdentityServerLogger, AFailedUploadSwitchesItOffUntilTheNextLevel)
{
    ServerLogger logger(account.get());
    logger.setLogLevel("ERROR");
    fake.queueAnswer("POST", logsPath, FakeAnswer::withStatus(500, "broken"));
    for (int i = 0; i < 10; ++i)
        logAt(lang::log::Error, "lost");
    // The logger goes off when the error comes back, not when the upload is sent, so the next
    // records have to wait for that.
    ASSERT_TRUE(testsupport::WaitFor([&logger]() { return !logger.isActive(); }));
    for (int i = 0; i < 10; ++i)
        logAt(lang::log::Error, "ignored");
    pumpFor(5.2);
    // Still the failed request alone; neither ten more records nor the timer added one.
    EXPECT_EQ(fake.requestCount(logsPath), 1u);

    logger.setLogLevel("ERROR");
    EXPECT_TRUE(logger.isActive());
    for (int i = 0; i < 10; ++i)
        logAt(lang::log::Error, "back");
    ASSERT_TRUE(waitForUploads(2));
    ASSERT_TRUE(testsupport::WaitFor([this]() { return uploads().size() == 1; }));
    // Two requests but one stored upload, and it starts with the new records: those that were lost
    // or ignored are not sent later.
    EXPECT_EQ(recordsOf(uploads()[0]).front().second, "back");
}

TEST_F(IdentityServerLogger, WithoutAnIdentityItNeverStarts)
{
    ServerLogger* first = ServerLogger::getInstance(nullptr);
    // The first call fixes the identity. The account passed here is ignored, so the path stays
    // empty and setting a level does not start the logger.
    EXPECT_EQ(ServerLogger::getInstance(account.get()), first);
    EXPECT_EQ(first->getPath(), "");
    first->setLogLevel("INFO");
    EXPECT_FALSE(first->isActive());
}

TEST_F(IdentityServerLogger, UploadedRecordsCarryNoToken)
{
    ServerLogger logger(account.get());
    logger.setLogLevel("DEBUG");
    // Runs the calls that handle tokens while the logger takes records down to DEBUG, so what they
    // log at that level or above is in the batch.
    account->obtainAccessToken(svc::IdentityBase::OwnTokenOnly);
    account->reloadUserProfile();
    // Ten records fill a batch however few the calls above have logged.
    for (int i = 0; i < 10; ++i)
        logAt(lang::log::Info, "filler");
    ASSERT_TRUE(waitForUploads(1));
    ASSERT_TRUE(testsupport::WaitFor([this]() { return uploads().size() == 1; }));
    // Searches the whole body, with the records of every tag, not just those of this test.
    for (const char* secret : {"access-tester", "refresh-tester", "device-access", "device-refresh",
                               testsupport::FakeIdentityService::ClientSecret})
        EXPECT_EQ(uploads()[0].find(secret), std::string::npos) << secret;
}
