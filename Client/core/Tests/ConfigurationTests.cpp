/*
 * Runs Configuration against a fake cloud server and looks at the table of texts it builds. A test
 * sets the server's answer, lets the configuration fetch it with the identity's token, and reads
 * the result through get, which never asks the server, or fetch, which asks only while nothing
 * counts as fetched. The request count tells the two apart. Further tests cover the cache that
 * carries a login's configuration to the next object, and the callbacks of asynchronous fetches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Client/core/CloudRegistry.h"
#include "Client/core/Configuration.h"
#include "Client/core/Exception.h"
#include "Client/core/Tests/TestIdentity.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"
#include "TestSupport/WaitFor.h"

using svc::Configuration;
using testsupport::FakeAnswer;
using testsupport::FakeConfigurationService;

namespace {

util::JSON parsed(const std::string& text)
{
    util::JSON value;
    value.parse(text);
    return value;
}

}

// Gives each test an identity whose next tokens carry an access token issued by the fake server
// for "player", so a request can be checked against that account.
class ClientConfiguration : public testsupport::CloudFakeTest
{
protected:
    ClientConfiguration() : identity(new clienttest::TestIdentity(fake.serverUrl(), ""))
    {
        // The account has to be there before it is logged in on the next line.
        fake.identity().addAccount("player");
        identity->nextTokens = svc::Tokens(fake.identity().loginAccount("player"), "", 0, "");
    }

    size_t fetches() const { return fake.requestCount(FakeConfigurationService::SessionsPath); }

    lang::Ptr<clienttest::TestIdentity> identity;
};

// The first get comes before any request and finds nothing. The first fetch loads the whole table,
// so the second fetch and the later gets cause no further request. Members beside "config" are
// ignored, even one that could not be a property.
TEST_F(ClientConfiguration, PropertiesOfEveryKindBecomeTextsAndTheFirstFetchIsTheOnlyOne)
{
    fake.configuration().setAnswer(
        "{\"config\":{\"a\":true,\"b\":5,\"c\":\"x\",\"big\":-1,\"device.logLevel\":\"INFO\"},\"other\":[1]}");
    Configuration configuration(identity.get());
    EXPECT_EQ(configuration.get("a"), "");
    EXPECT_EQ(configuration.fetch("a"), "true");
    EXPECT_EQ(configuration.fetch("b"), "5");
    EXPECT_EQ(configuration.get("c"), "x");
    // Numbers are written as unsigned 64-bit values, so -1 comes out as 2^64 - 1.
    EXPECT_EQ(configuration.get("big"), "18446744073709551615");
    EXPECT_EQ(configuration.get("device.logLevel"), "INFO");
    EXPECT_EQ(configuration.get("missing"), "");
    EXPECT_EQ(fetches(), 1u);
    EXPECT_EQ(fake.requestsTo(FakeConfigurationService::SessionsPath)[0].header("X-Access-Token"),
              fake.identity().accessTokenOf("player"));
}

TEST_F(ClientConfiguration, AnUnusableAnswerFailsAndKeepsTheTable)
{
    fake.configuration().setAnswer("{\"config\":{\"a\":\"kept\"}}");
    Configuration configuration(identity.get());
    configuration.fetchConfiguration();
    // The first entry puts a good new value for "a" ahead of the null, so a table filled property
    // by property would already have lost "kept" when the error appears. The others have an array
    // or object as value, text that breaks off, no JSON at all, or arrays nested very deeply and
    // never closed.
    const char* const unusable[] = {
        "{\"config\":{\"a\":\"new\",\"n\":null}}",
        "{\"config\":{\"a\":[1]}}",
        "{\"config\":{\"a\":{}}}",
        "{\"config\":{\"a\":\"trunc",
        "not json",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
    };
    for (const char* answer : unusable)
    {
        fake.configuration().setAnswer(answer);
        try
        {
            // fetchConfiguration asks the server each time, unlike fetch, which would answer from
            // the table after the first success.
            configuration.fetchConfiguration();
            ADD_FAILURE() << "accepted " << answer;
        }
        catch (const svc::Exception& e)
        {
            EXPECT_STREQ(e.what(), "Unable to parse configuration response") << answer;
            EXPECT_EQ(e.getErrorCode(), -1);
        }
        EXPECT_EQ(configuration.get("a"), "kept") << answer;
    }
}

TEST_F(ClientConfiguration, AnAnswerWithoutConfigEmptiesTheTableAndCountsAsFetched)
{
    fake.configuration().setAnswer("{\"config\":{\"a\":\"1\"}}");
    Configuration configuration(identity.get());
    configuration.fetchConfiguration();
    fake.configuration().setAnswer("{\"something\":1}");
    // An answer without "config" is valid and means no properties, so the old value of "a" goes.
    // The fetch below then answers from the empty table, and the count stays at the two explicit
    // requests.
    configuration.fetchConfiguration();
    EXPECT_EQ(configuration.get("a"), "");
    EXPECT_EQ(configuration.fetch("a"), "");
    EXPECT_EQ(fetches(), 2u);
}

TEST_F(ClientConfiguration, RequestFailuresComeAsTheyAre)
{
    // The queued answer serves one request only; the second fetch gets the fake's normal answer,
    // which has no "a". The body of the failed reply becomes the exception's text and its status
    // the error code.
    fake.queueAnswer("GET", FakeConfigurationService::SessionsPath, FakeAnswer::withStatus(500, "down"));
    Configuration configuration(identity.get());
    try
    {
        configuration.fetch("a");
        FAIL() << "no exception";
    }
    catch (const svc::Exception& e)
    {
        EXPECT_STREQ(e.what(), "down");
        EXPECT_EQ(e.getErrorCode(), 500);
    }
    // Nothing was fetched: the next fetch asks again.
    EXPECT_EQ(configuration.fetch("a"), "");
    EXPECT_EQ(fetches(), 2u);
}

TEST_F(ClientConfiguration, ALoginsConfigurationIsCachedForTheNextStart)
{
    {
        Configuration configuration(identity.get());
        // Reading a login's configuration fills the table, writes the cache and counts as fetched,
        // which is why the fetch below finds "7" without a request.
        configuration.readConfiguration(parsed("{\"device.logLevel\":\"WARN\",\"n\":7,\"on\":false}"));
        EXPECT_EQ(configuration.fetch("n"), "7");
        EXPECT_EQ(fetches(), 0u);
    }
    Configuration next(identity.get());
    EXPECT_EQ(next.get("device.logLevel"), "");
    // A new object starts empty and takes the cached values only through this call. The fetch at
    // the end goes to the server, whose answer has no "n" and replaces the cached "7".
    next.loadConfigrationFromCache();
    EXPECT_EQ(next.get("device.logLevel"), "WARN");
    EXPECT_EQ(next.get("n"), "7");
    EXPECT_EQ(next.get("on"), "false");
    // Loading from the cache is not a fetch.
    EXPECT_EQ(next.fetch("n"), "");
    EXPECT_EQ(fetches(), 1u);
}

TEST_F(ClientConfiguration, ReadingRefusesWhatIsNotAnObjectOfScalarsAndKeepsTheTable)
{
    Configuration configuration(identity.get());
    configuration.readConfiguration(parsed("{\"a\":\"1\"}"));
    // A value that is no object fails with the JSON library's own exception, while an unsupported
    // property type below is reported as svc::Exception.
    EXPECT_THROW(configuration.readConfiguration(util::JSON()), util::JSON::BadType);
    try
    {
        // "a" stands ahead of the bad "b", so the final check would find "2" if properties were
        // taken over one at a time.
        configuration.readConfiguration(parsed("{\"a\":\"2\",\"b\":null}"));
        FAIL() << "no exception";
    }
    catch (const svc::Exception& e)
    {
        EXPECT_STREQ(e.what(), "JSON parse error when parsing session configuration: unsupported property value type");
    }
    EXPECT_EQ(configuration.get("a"), "1");
}

TEST_F(ClientConfiguration, ADamagedCacheLeavesTheTableAlone)
{
    Configuration configuration(identity.get());
    for (const char* cached : {"", "{\"config\":{\"a\":\"tru", "{\"config\":{\"a\":null}}", "[1,2]"})
    {
        // Reading also writes the cache, so the damaged text has to be stored after it, or it
        // would be overwritten and the load would see a good value. Doing this in every round also
        // gives each case the same starting table.
        configuration.readConfiguration(parsed("{\"a\":\"1\"}"));
        svc::CloudRegistry().setValue("session_configuration", cached);
        configuration.loadConfigrationFromCache();
        EXPECT_EQ(configuration.get("a"), "1") << cached;
    }
}

TEST_F(ClientConfiguration, AsynchronousFetchesReportThroughThePump)
{
    fake.configuration().setAnswer("{\"config\":{\"a\":\"1\"}}");
    Configuration configuration(identity.get());
    std::string got;
    configuration.fetch("a", [&got](const std::string& key, const std::string& value) { got = key + "=" + value; },
                        [&got](const std::string& message) { got = "failed: " + message; });
    // The callbacks run only when events are pumped. Both of them set got, so the wait ends on
    // failure too and the comparison shows which one ran.
    EXPECT_TRUE(pumpUntil([&got]() { return !got.empty(); }));
    EXPECT_EQ(got, "a=1");

    got.clear();
    // A fresh object is needed: the first one has already fetched and would answer from its table
    // without using the queued 503.
    Configuration failing(identity.get());
    fake.queueAnswer("GET", FakeConfigurationService::SessionsPath, FakeAnswer::withStatus(503, "later"));
    failing.fetch("a", [&got](const std::string&, const std::string&) { got = "succeeded"; },
                  [&got](const std::string& message) { got = "failed: " + message; });
    EXPECT_TRUE(pumpUntil([&got]() { return !got.empty(); }));
    EXPECT_EQ(got, "failed: later");
}

TEST_F(ClientConfiguration, DestroyingItDuringAnAsynchronousFetchCallsNothing)
{
    fake.queueAnswer("GET", FakeConfigurationService::SessionsPath,
                     FakeAnswer::delayed(300, 200, "{\"config\":{\"a\":\"1\"}}"));
    bool called = false;
    {
        Configuration configuration(identity.get());
        configuration.fetch("a", [&called](const std::string&, const std::string&) { called = true; },
                            [&called](const std::string&) { called = true; });
        // Waiting until the request has reached the server makes sure the object is destroyed
        // while the fetch is under way and not before it began.
        ASSERT_TRUE(fake.waitForRequests(FakeConfigurationService::SessionsPath, 1, 20000));
    }
    // The fetch's thread holds the configuration's state, and that the identity, until it ends.
    EXPECT_TRUE(testsupport::WaitFor([this]() { return identity->getRefCount() == 1; }));
    // Pumping on after the fetch's thread has ended gives a callback that was still posted the
    // time to run and be noticed.
    pumpFor(1.0);
    drainEvents();
    EXPECT_FALSE(called);
}
