/*
 * Feeds hand-written answer bodies to StorageJsonParser's static functions, with no client or
 * server involved. Good bodies are compared with the fields read from them. Bad ones go through
 * refusal, which turns the thrown svc::Exception into its message, so that a test can compare the
 * text or just ask that there is one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Client/core/Exception.h"
#include "Client/storage/StorageJsonParser.h"

using svc::StorageJsonParser;

namespace {

// The message of the svc::Exception the call throws, which must have code -2; "" when it returns.
std::string refusal(const std::function<void()>& call)
{
    // Only svc::Exception is caught: an exception of another type leaves the helper and fails the
    // test that called it.
    try
    {
        call();
    }
    catch (const svc::Exception& e)
    {
        EXPECT_EQ(e.getErrorCode(), -2) << e.what();
        return e.what();
    }
    return "";
}

}

TEST(StorageJsonParser, ReadsWriteAndReadAnswers)
{
    // A member the parser does not ask for, here other, does not disturb the read.
    EXPECT_EQ(StorageJsonParser::parseHash("[{\"hash\":\"h1\",\"other\":1}]"), "h1");
    const std::string read = "[{\"hash\":\"h2\",\"value\":\"v\",\"encoding\":\"SDKv1\"}]";
    EXPECT_EQ(StorageJsonParser::parseHashAndValue(read), std::make_pair(std::string("h2"), std::string("v")));
    EXPECT_EQ(StorageJsonParser::parseEncoding(read), "SDKv1");
    // The encoding is optional: left out, or present as a number such as 3, it reads as an empty
    // string and is no error.
    EXPECT_EQ(StorageJsonParser::parseEncoding("[{\"hash\":\"h\",\"value\":\"v\"}]"), "");
    EXPECT_EQ(StorageJsonParser::parseEncoding("[{\"hash\":\"h\",\"value\":\"v\",\"encoding\":3}]"), "");
}

TEST(StorageJsonParser, RefusesAnswersOfTheWrongForm)
{
    const std::string invalid = "StorageJsonParser: Invalid JSON response.";
    // The array must hold exactly one entry, so both none and two are refused, with the same
    // message from all three functions.
    for (const char* body : {"[]", "[{\"hash\":\"a\",\"value\":\"v\"},{\"hash\":\"b\",\"value\":\"v\"}]"})
    {
        EXPECT_EQ(refusal([&]() { StorageJsonParser::parseHash(body); }), invalid) << body;
        EXPECT_EQ(refusal([&]() { StorageJsonParser::parseEncoding(body); }), invalid) << body;
        EXPECT_EQ(refusal([&]() { StorageJsonParser::parseHashAndValue(body); }), invalid) << body;
    }
    // From here on the text is pinned only where a caller could tell the cases apart; a comparison
    // with "" merely asks that the call threw.
    EXPECT_NE(refusal([]() { StorageJsonParser::parseHash("[{\"hash\":5}]"); }).find("Expected type"),
              std::string::npos);
    EXPECT_NE(refusal([]() { StorageJsonParser::parseHashAndValue("[{\"hash\":\"h\"}]"); }), "");
    EXPECT_NE(refusal([]() { StorageJsonParser::parseHash("not json"); }), "");
    EXPECT_NE(refusal([]() { StorageJsonParser::parseHash("{\"hash\":\"h\"}"); }), "");
    EXPECT_NE(refusal([]() { StorageJsonParser::parseAccountValues("[]"); }), "");
    // An account with an empty states list is refused, whereas an empty result list is a valid
    // answer without values.
    EXPECT_EQ(refusal([]() { StorageJsonParser::parseAccountValues("{\"result\":[{\"accountId\":\"a\",\"states\":[]}]}"); }),
              invalid);
    EXPECT_NE(refusal([]() { StorageJsonParser::parseAccountValues("{\"result\":[{\"states\":[{\"value\":\"v\"}]}]}"); }),
              "");
}

TEST(StorageJsonParser, ReadsValuesAcrossAccountsFirstOneWinning)
{
    EXPECT_TRUE(StorageJsonParser::parseAccountValues("{\"result\":[]}").empty());
    // Account b comes twice, with 1 and then 3. The later entry must change neither value nor
    // encoding, so two accounts remain and b keeps 1 with SDKv1.
    const auto values = StorageJsonParser::parseAccountValues(
        "{\"result\":[{\"accountId\":\"b\",\"states\":[{\"value\":\"1\",\"encoding\":\"SDKv1\"}]},"
        "{\"accountId\":\"a\",\"states\":[{\"value\":\"2\"}]},"
        "{\"accountId\":\"b\",\"states\":[{\"value\":\"3\",\"encoding\":\"SDKv2\"}]}]}");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values.at("b").value, "1");
    EXPECT_EQ(values.at("b").encoding, "SDKv1");
    EXPECT_EQ(values.at("a").value, "2");
    EXPECT_EQ(values.at("a").encoding, "");
}
