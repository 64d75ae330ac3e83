/*
 * Checks the messaging JSON layer without any network: strings go straight into the parser
 * functions, and request bodies come back as compact text. The reading tests fix which members
 * become fields, which become attributes and which exception code a bad answer gives. The writing
 * tests compare whole strings, so the order of members, which is alphabetical, counts too. Two
 * helpers serve them: one turns a thrown exception into its code, the other builds a fetched
 * message around extra members.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/core/Exception.h"
#include "Client/messaging/JsonObjectRun.h"
#include "Client/messaging/MessagingJsonParser.h"
#include "Client/messaging/MultiJsonBody.h"

namespace parser = svc::MessagingJsonParser;
using svc::Message;
using svc::Messaging;

namespace {

// The code of the svc::Exception a call throws; 0 when it returns.
template <class Call>
int32_t codeOf(Call call, std::string* message = nullptr)
{
    // Only svc::Exception is turned into a code; another exception type leaves the helper and
    // fails the test. When the call returns, message keeps its old value.
    try
    {
        call();
    }
    catch (const svc::Exception& e)
    {
        if (message != nullptr)
            *message = e.what();
        return e.getErrorCode();
    }
    return 0;
}

// The extra members are pasted directly behind "from", so a non-empty argument has to start with a
// comma.
std::string fetchedText(const std::string& members)
{
    return "{\"cursor\":\"c1\",\"message\":{\"class\":\"text\",\"id\":\"m1\",\"from\":\"u-1\"" + members + "}}";
}

}

TEST(MessagingJson, FetchedMessagesKeepTheirFieldsAndTurnOtherMembersIntoAttributes)
{
    const Message plain = parser::parseFetchedMessage(fetchedText(""));
    EXPECT_EQ(plain.getCursor(), "c1");
    EXPECT_EQ(plain.getClass(), "text");
    EXPECT_EQ(plain.getSender(), "");
    EXPECT_EQ(plain.getContent(), "");
    EXPECT_TRUE(plain.getAttributes().empty());

    // A sender that is a number is dropped: it becomes neither the sender nor an attribute. The
    // three attributes left are priority, tags and note, and values that are not strings are kept
    // as their JSON text.
    const Message rich = parser::parseFetchedMessage(
        fetchedText(",\"sender\":7,\"content\":\"hi\",\"priority\":5,\"tags\":[1,\"a\"],\"note\":\"n\",\"timestamp\":1500"));
    EXPECT_EQ(rich.getSender(), "");
    EXPECT_EQ(rich.getAttribute("sender"), "");
    EXPECT_EQ(rich.getContent(), "hi");
    EXPECT_EQ(rich.getAttribute("priority"), "5");
    EXPECT_EQ(rich.getAttribute("tags"), "[1,\"a\"]");
    EXPECT_EQ(rich.getAttribute("note"), "n");
    EXPECT_EQ(rich.getAttributes().size(), 3u);
    // The timestamp is divided by 1000 and cut towards zero: 1500 gives 1, and -1500 gives -1
    // where rounding down would give -2.
    EXPECT_EQ(rich.getTimestamp(), 1);
    EXPECT_EQ(parser::parseFetchedMessage(fetchedText(",\"timestamp\":-1500")).getTimestamp(), -1);
}

TEST(MessagingJson, ReadersReportBadAnswersWithTheirCodes)
{
    // A fetched message that lacks only "from" gives -1, while answers of the wrong shape or type
    // give -2. In a run of objects, one that ends before its closing brace is no error and gives
    // 0, but a string left open gives -2.
    const std::vector<std::pair<std::function<void()>, int32_t>> cases = {
        {[]() { parser::parseFetchedMessage(fetchedText(",\"timestamp\":\"1500\"")); }, -2},
        {[]() { parser::parseFetchedMessage("{\"cursor\":\"c\",\"message\":{\"class\":\"t\",\"id\":\"m\"}}"); }, -1},
        {[]() { parser::parseAskResponse("{\"response\":{\"class\":\"t\",\"id\":\"m\"}}"); }, -2},
        {[]() { parser::parseFetchedMessage("not json"); }, -2},
        {[]() { parser::parseMessages("{\"messages\":{}}"); }, -2},
        {[]() { parser::parseMessages("{\"messages\":[1]}"); }, -2},
        {[]() { parser::parseMessageId("{\"id\":3}"); }, -2},
        {[]() { parser::parseActorId("{}"); }, -2},
        {[]() { parser::parseActorInfo("{\"entitySize\":1}"); }, -2},
        {[]() { parser::parseActorInfo("{\"ownerAccountId\":\"a\",\"entitySize\":-1}"); }, -2},
        {[]() { parser::parseActorInfo("[]"); }, -2},
        {[]() { parser::parseFetchManyResponse("{\"batch\":{\"u7\":{}}}"); }, -2},
        {[]() { parser::parseFetchManyResponse("{\"nobatch\":{}}"); }, -2},
        {[]() { parser::parseMessageIds("[{\"id\":\"a\"},{\"id\":\"b\"}]"); }, -2},
        {[]() { parser::parseMessageIds("{\"id\":\"a\"},{\"id\":\"b\"}"); }, -2},
        {[]() { parser::parseMessageIds("{\"id\":\"a\" "); }, 0},
        {[]() { parser::parseMessageIds("{\"id\":\"a}"); }, -2},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(codeOf(cases[i].first), cases[i].second) << "case " << i;
    // The code is -2 in both cases, so only the text tells them apart. The key "u7" has no
    // separator between type and id; "u-7" or "u:7" would have one.
    std::string message;
    EXPECT_EQ(codeOf([]() { parser::parseFetchManyResponse("{\"batch\":{\"u7\":{}}}"); }, &message), -2);
    EXPECT_EQ(message, "Invalid actor ID");
    codeOf([]() { parser::parseAskResponse("{\"response\":{\"class\":\"t\",\"id\":\"m\"}}"); }, &message);
    EXPECT_EQ(message, "MessagingJsonParser: Malformed JSON response.");
}

TEST(MessagingJson, AskRepliesDropTheRequestMember)
{
    const Message reply = parser::parseAskResponse(
        "{\"id\":\"m1\",\"response\":{\"class\":\"r\",\"id\":\"r1\",\"from\":\"g-1\",\"request\":\"m1\",\"content\":\"a b\"}}");
    EXPECT_EQ(reply.getId(), "r1");
    EXPECT_EQ(reply.getContent(), "a b");
    // An ask answer carries no cursor, so the reply's stays empty. The empty attribute list shows
    // that "request" is dropped instead of being kept like other unknown members.
    EXPECT_EQ(reply.getCursor(), "");
    EXPECT_TRUE(reply.getAttributes().empty());
}

TEST(MessagingJson, ObjectRunsSplitOutsideStringsAndKeepTheirText)
{
    // Whitespace between objects is skipped, and text without a brace gives an empty list, not an
    // error.
    EXPECT_EQ(parser::parseMessageIds("{ \"id\" : \"a\" }\n{\"id\":\"b\"}"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(parser::parseMessageIds("").empty());
    EXPECT_TRUE(parser::parseMessageIds("no braces here").empty());
    // Braces inside a string must not count, and an escaped quote must not end the string.
    // Otherwise the first object would be cut at "x y}" and the second id lost.
    EXPECT_EQ(parser::parseMessageIds("{\"id\":\"x y}\\\"{\"} {\"id\":\"z\"} trailing"),
              (std::vector<std::string>{"x y}\"{", "z"}));
    // The inner object raises the nesting depth, so the first piece ends at the second closing
    // brace. Each piece is returned as written, including the blank inside the string.
    EXPECT_EQ(svc::splitJsonObjectRun("{\"a\":{\"b\":1}} \t{\"c\":\" \"}"),
              (std::vector<std::string>{"{\"a\":{\"b\":1}}", "{\"c\":\" \"}"}));
}

TEST(MessagingJson, ActorDescriptionsReadEveryMember)
{
    // Both the relation "n" and the account "a" appear twice, with different values, to show which
    // one wins.
    const Messaging::ActorInfo info = parser::parseActorInfo(
        "{\"ownerAccountId\":\"o\",\"relations\":[{\"name\":\"n\",\"owner\":\"x\"},{\"name\":\"n\",\"owner\":\"y\"}],"
        "\"properties\":{\"p\":\"v\"},\"permissions\":[{\"accountId\":\"a\",\"attributes\":\"r\"},"
        "{\"accountId\":\"b\",\"attributes\":\"w\"},{\"accountId\":\"c\",\"attributes\":\"rw\"},"
        "{\"accountId\":\"d\",\"attributes\":\"x\"},{\"accountId\":\"a\",\"attributes\":\"w\"}],"
        "\"metadata\":\"meta\",\"extra\":1}");
    EXPECT_EQ(info.getOwnerAccountId(), "o");
    // The first entry wins for duplicates: "n" stays "x" and "a" stays at 1. The attributes map as
    // r to 1, w to 2 and rw to 3, and an unknown text such as "x" gives 0.
    EXPECT_EQ(info.getRelations().at("n"), "x");
    EXPECT_EQ(info.getProperties().at("p"), "v");
    EXPECT_EQ(info.getPermissions().getPermissions(),
              (Messaging::ActorPermissions::Levels{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 0}}));
    EXPECT_EQ(info.getMetadata(), "meta");
    EXPECT_EQ(info.getEntitySize(), 0);
    // A null metadata is accepted like an absent one, and a missing entitySize reads as 0.
    EXPECT_EQ(parser::parseActorInfo("{\"ownerAccountId\":\"o\",\"metadata\":null,\"entitySize\":3}").getEntitySize(), 3);
}

TEST(MessagingJson, PermissionsKeepTheFirstLevelAndWriteNoEntryWithoutAccess)
{
    Messaging::ActorPermissions permissions;
    permissions.setPermission("a", 2);
    // A second call for the same account changes nothing, so "a" stays at 2. To change a level,
    // the entry has to be removed first.
    permissions.setPermission("a", 1);
    permissions.setPermission("b", 0);
    permissions.setPermission("c", 3);
    permissions.setPermission("d", 1);
    EXPECT_EQ(permissions.getPermissions().at("a"), 2);
    // Levels run from 0 to 3, and an account id may not be empty, neither when setting nor when
    // removing.
    EXPECT_NE(codeOf([&]() { permissions.setPermission("e", 4); }), 0);
    EXPECT_NE(codeOf([&]() { permissions.setPermission("", 1); }), 0);
    EXPECT_NE(codeOf([&]() { permissions.removePermission(""); }), 0);
    // "b" is stored with level 0 but gets no entry in the JSON, as it grants nothing.
    EXPECT_EQ(parser::permissionsToJson(permissions).toString(false),
              "[{\"accountId\":\"a\",\"attributes\":\"w\"},{\"accountId\":\"c\",\"attributes\":\"rw\"},"
              "{\"accountId\":\"d\",\"attributes\":\"r\"}]");
    permissions.removePermission("a");
    // Removing an unknown account does nothing; an exception here would fail the test.
    permissions.removePermission("missing");
    EXPECT_EQ(permissions.getPermissions().count("a"), 0u);
}

TEST(MessagingJson, BodiesWriteOnlyTheirSetMembers)
{
    const Messaging::ActorPermissions none;
    // Zero numbers and empty strings are left out, but the permissions array is written even when
    // it is empty.
    EXPECT_EQ(parser::createActorBody(none, "", 0, 0).toString(false), "{\"permissions\":[]}");
    EXPECT_EQ(parser::createActorBody(none, "m", 5, 6).toString(false),
              "{\"metadata\":\"m\",\"permissions\":[],\"timeToWrite\":6,\"ttl\":5}");
    // An empty cursor is sent as "0", not left out as in the fetch requests below.
    EXPECT_EQ(parser::modifyPermissionsBody(none, "").getString("cursor"), "0");
    EXPECT_EQ(parser::modifyPermissionsBody(none, "c9").getString("cursor"), "c9");
    // The last direction is outside the named values: only Backwards writes true, so 2 counts as
    // forwards. A handle with no id is written as its bare type, "g", without a dash.
    const std::vector<Messaging::FetchRequest> requests = {
        Messaging::FetchRequest(Messaging::ActorHandle("u", "7"), "", Messaging::Forwards, 0),
        Messaging::FetchRequest(Messaging::ActorHandle("g"), "c1", Messaging::Backwards, 4),
        Messaging::FetchRequest(Messaging::ActorHandle("g", "2"), "", static_cast<Messaging::FetchDirection>(2), 0),
    };
    EXPECT_EQ(parser::fetchManyBody(requests).toString(false),
              "{\"requests\":[{\"actor\":\"u-7\",\"backwards\":false},"
              "{\"actor\":\"g\",\"amount\":4,\"backwards\":true,\"cursor\":\"c1\"},"
              "{\"actor\":\"g-2\",\"backwards\":false}]}");
    EXPECT_EQ(parser::fetchManyBody({}).toString(false), "{\"requests\":[]}");
    EXPECT_EQ(svc::MultiJsonBody("{\"a\":1} {\"b\":2}").getContent(), "{\"a\":1} {\"b\":2}");
    EXPECT_EQ(svc::MultiJsonBody("").getHeaders(), (std::set<std::string>{"Content-type: application/json"}));
}

TEST(MessagingJson, BatchAnswersComeInKeyOrderWithTheirActors)
{
    // Answers come in the byte order of their keys, not in the order received: "u-10" precedes
    // "u-2" because '1' sorts before '2', and "u:7" is last because ':' sorts after '-'.
    const std::string element = fetchedText("");
    const std::vector<Messaging::FetchResponse> responses = parser::parseFetchManyResponse(
        "{\"batch\":{\"u-2\":{\"messages\":[" + element + "]},\"u-10\":{\"errorCode\":\"notFound\",\"messages\":[" +
        element + "]},\"u:7\":{}}}");
    ASSERT_EQ(responses.size(), 3u);
    EXPECT_EQ(responses[0].getActor().wireKey(), "u-10");
    EXPECT_EQ(responses[0].getErrorCode(), "notFound");
    // An errorCode wins over messages: the element sent along with "notFound" is ignored.
    EXPECT_TRUE(responses[0].getMessages().empty());
    EXPECT_EQ(responses[1].getActor().getId(), "2");
    EXPECT_EQ(responses[1].getMessages().size(), 1u);
    EXPECT_EQ(responses[2].getActor().getType(), "u");
    EXPECT_EQ(responses[2].getActor().getId(), "7");
    EXPECT_TRUE(responses[2].getMessages().empty());
}

TEST(MessagingJson, MessagesNeedAContent)
{
    // The code is -1 here, the same as for a fetched message without "from".
    EXPECT_EQ(codeOf([]() { Message(""); }), -1);
    EXPECT_EQ(Message("x").getContent(), "x");
}
