/*
 * Runs the messaging service against the cloud fake and checks both sides: the callbacks a caller
 * gets and the requests the fake received. Each test adds actors to the fake or queues fixed
 * answers, starts operations, and pumps events until enough callbacks have arrived in an Outcome.
 * Results are delivered by the event loop, so nothing has arrived until a test pumps or drains it.
 * Queued answers are used up in order by requests with the same method and path, ahead of the
 * fake's own behaviour. Request counts and recorded pauses then show how node redirects and
 * retries went.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/core/Exception.h"
#include "Client/identity/UserProfile.h"
#include "Client/messaging/Messaging.h"
#include "Client/messaging/NodeKeyFile.h"
#include "Client/messaging/Tests/MessagingFixture.h"
#include "Quillon/source/util/JSON.h"
#include "TestSupport/TempDirectory.h"

using svc::Message;
using svc::Messaging;
using testsupport::FakeAnswer;
using testsupport::FakeMessagingService;

namespace {

// Collects what the callbacks report. The callbacks it hands out hold a pointer to it, so it has
// to outlive every operation started with them and must not be moved or copied in between.
struct Outcome
{
    int successes = 0;
    std::vector<Messaging::ErrorCode> failures;
    Messaging::ActorHandle actor;
    Messaging::ActorInfo info;
    std::vector<Message> messages;
    std::vector<Messaging::FetchResponse> responses;
    std::vector<std::string> order;

    // Records the code and also adds an entry to order, so a failure shows up in tests that
    // compare only the sequence of callbacks.
    Messaging::Failure failure()
    {
        return [this](Messaging::ErrorCode code) {
            failures.push_back(code);
            order.push_back("failure");
        };
    }
    Messaging::Done done()
    {
        return [this]() { ++successes; };
    }
    // True as soon as one callback of either kind has counted. The shutdown test uses it to show
    // that none did.
    bool finished() const { return successes + static_cast<int>(failures.size()) > 0; }
};

}

// Adds the service under test to the logged-in account. As a member of the derived class,
// messaging is destroyed before the base destructor clears the retry hook and before the account
// goes.
class MessagingService : public messagingtest::MessagingFixture
{
protected:
    MessagingService() : messaging(std::make_unique<Messaging>(account.get(), "messaging")) {}

    // The count is the total since the Outcome was made, not the number of new callbacks. A test
    // that reuses one has to raise it with each step: 1, then 2, then 3. Failures count too, so a
    // true result does not mean success.
    bool waitFor(const Outcome& outcome, int count = 1)
    {
        return pumpUntil([&]() { return outcome.successes + static_cast<int>(outcome.failures.size()) >= count; });
    }

    // The name contains the account id, so each account has its own node key file.
    std::string nodeFileName() { return "vantor_messaging_" + account->getUser().getAccountId(); }

    std::unique_ptr<Messaging> messaging;
};

TEST(MessagingConstruction, RefusesANullIdentityBeforeAnEmptyName)
{
    try
    {
        // Both arguments are invalid, so the text of the exception shows which check comes first.
        // The cast picks the constructor, since a bare nullptr has no type of its own.
        Messaging messaging(static_cast<svc::IdentityLevel2*>(nullptr), "");
        FAIL() << "constructed";
    }
    catch (const svc::Exception& e)
    {
        EXPECT_STREQ(e.what(), "Messaging::Messaging: Invalid 'identity' argument.");
    }
}

TEST_F(MessagingService, FailedArgumentChecksArePostedWithoutARequest)
{
    Outcome outcome;
    Message message("hi");
    std::vector<Message> none;
    // Each of these seven calls breaks one rule: an empty type, a handle without an id, a null
    // message, an empty list, an empty handle, an empty batch, an empty message id.
    messaging->createActor("", Messaging::ActorPermissions(), "", nullptr, outcome.failure());
    messaging->deleteActor(Messaging::ActorHandle("u"), nullptr, outcome.failure());
    messaging->tell(Messaging::ActorHandle("u"), static_cast<Message*>(nullptr), nullptr, outcome.failure());
    messaging->tell(Messaging::ActorHandle("u"), &none, nullptr, outcome.failure());
    messaging->ask(Messaging::ActorHandle(""), &message, nullptr, nullptr, outcome.failure());
    messaging->fetchMany({}, nullptr, outcome.failure());
    messaging->deleteMessage(Messaging::ActorHandle("u"), "", nullptr, outcome.failure());
    // The eighth call fails as well but has no failure callback; it must be harmless, and it adds
    // no entry to the seven expected below.
    messaging->createActor("", Messaging::ActorPermissions(), "", nullptr, nullptr);
    // Still empty here, because a failed check is posted to the event loop and not reported from
    // inside the call. The callbacks run in drainEvents.
    EXPECT_TRUE(outcome.failures.empty());
    drainEvents();
    EXPECT_EQ(outcome.failures, std::vector<Messaging::ErrorCode>(7, Messaging::InvalidParameters));
    EXPECT_EQ(fake.server().requestCount(), 0u);
}

TEST_F(MessagingService, CreatedActorsAreQueriedAndDeletedByTheirServerId)
{
    Outcome outcome;
    // The caller gives only the type; the id comes from the server's answer and arrives in the
    // handle. The later steps depend on that handle, hence the ASSERT checks.
    messaging->createActor("g", Messaging::ActorPermissions(), "meta",
                           [&](const Messaging::ActorHandle& actor) {
                               outcome.actor = actor;
                               ++outcome.successes;
                           },
                           outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_EQ(outcome.actor.getType(), "g");
    ASSERT_FALSE(outcome.actor.getId().empty());
    const std::string key = outcome.actor.wireKey();
    // No node is known for a new actor, so the request goes to "_index".
    EXPECT_EQ(fake.requestsTo(service.actorPath("g")).back().header("Node-Key"), "_index");

    messaging->queryActor(outcome.actor,
                          [&](const Messaging::ActorInfo& info) {
                              outcome.info = info;
                              ++outcome.successes;
                          },
                          outcome.failure());
    ASSERT_TRUE(waitFor(outcome, 2));
    EXPECT_EQ(outcome.info.getOwnerAccountId(), "alice");
    // One request to the actor's path means that no redirect to another node was needed.
    EXPECT_EQ(fake.requestCount(service.actorPath(key)), 1u);

    Messaging::ActorPermissions permissions;
    permissions.setPermission("bob", 1);
    messaging->modifyActorPermissions(outcome.actor, permissions, "", outcome.done(), outcome.failure());
    ASSERT_TRUE(waitFor(outcome, 3));
    util::JSON body;
    body.parse(service.lastModifyBody(key));
    // The empty cursor passed above goes out as "0", and level 1 as "r".
    EXPECT_EQ(body.getString("cursor"), "0");
    EXPECT_EQ(body.at("permissions").toString(false), "[{\"accountId\":\"bob\",\"attributes\":\"r\"}]");
    messaging->deleteActor(outcome.actor, [&](const Messaging::ActorHandle&) { ++outcome.successes; },
                           outcome.failure());
    ASSERT_TRUE(waitFor(outcome, 4));
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_FALSE(service.hasActor(key));
}

TEST_F(MessagingService, UnexpectedSuccessStatusesAndErrorsMapToTheirCodes)
{
    service.addActor("u-42", "alice");
    const Messaging::ActorHandle actor("u", "42");
    // The last row has status 200 but lacks ownerAccountId, so a body that cannot be read counts
    // as RequestFailed. A closed connection has no status at all and gives NetworkError. The 200
    // to a DELETE fails because a deletion expects a different success status.
    const struct
    {
        std::string method;
        FakeAnswer answer;
        Messaging::ErrorCode code;
    } cases[] = {
        {"DELETE", FakeAnswer::withStatus(200, "{}"), Messaging::RequestFailed},
        {"GET", FakeAnswer::withStatus(400, "bad"), Messaging::InvalidParameters},
        {"GET", FakeAnswer::withStatus(403, "{}"), Messaging::PermissionDenied},
        {"GET", FakeAnswer::withStatus(500, "{}"), Messaging::RequestFailed},
        {"GET", FakeAnswer::closed(), Messaging::NetworkError},
        {"GET", FakeAnswer::withStatus(200, "{\"entitySize\":1}"), Messaging::RequestFailed},
    };
    for (const auto& c : cases)
    {
        // Has to come before the call, so that the fixed answer is waiting when the request
        // arrives.
        fake.queueAnswer(c.method, service.actorPath("u-42"), c.answer);
        // A new Outcome for each row keeps the counts at one callback, so waitFor needs no growing
        // total.
        Outcome outcome;
        if (c.method == "DELETE")
            messaging->deleteActor(actor, [&](const Messaging::ActorHandle&) { ++outcome.successes; },
                                   outcome.failure());
        else
            messaging->queryActor(actor, [&](const Messaging::ActorInfo&) { ++outcome.successes; },
                                  outcome.failure());
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_EQ(outcome.successes, 0);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0], c.code) << c.method << " " << c.answer.status;
    }
    // 200 to a creation.
    fake.queueAnswer("POST", service.actorPath("u"), FakeAnswer::withStatus(200, "{\"id\":\"1\"}"));
    Outcome created;
    messaging->createActor("u", Messaging::ActorPermissions(), "", [&](const Messaging::ActorHandle&) {
        ++created.successes;
    }, created.failure());
    ASSERT_TRUE(waitFor(created));
    // The body holds a usable id, so it is the status alone that makes the creation fail.
    EXPECT_EQ(created.failures, std::vector<Messaging::ErrorCode>{Messaging::RequestFailed});
}

TEST_F(MessagingService, A410StoresTheNodeAndTheRequestFollowsIt)
{
    // The actor lives on node-b, but the client does not know that yet. It asks "_index", gets a
    // 410 that names node-b, and repeats the request there.
    service.addActor("u-42", "alice", "node-b");
    Outcome outcome;
    messaging->queryActor(Messaging::ActorHandle("u", "42"), [&](const Messaging::ActorInfo&) { ++outcome.successes; },
                          outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome.successes, 1);
    const auto requests = fake.requestsTo(service.actorPath("u-42"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Node-Key"), "_index");
    EXPECT_EQ(requests[1].header("Node-Key"), "node-b");
    // The second attempt follows at once; pauses begin only with the third.
    EXPECT_TRUE(recordedPauses().empty());
    util::JSON stored;
    stored.parse(svc::readNodeKeyFile(nodeFileName()));
    // The file's key is type and id without the dash, "u42", unlike the "u-42" used in paths.
    EXPECT_EQ(stored.at("nodes").getString("u42"), "node-b");

    // The next request goes to the stored node at once.
    messaging->queryActor(Messaging::ActorHandle("u", "42"), [&](const Messaging::ActorInfo&) { ++outcome.successes; },
                          outcome.failure());
    ASSERT_TRUE(waitFor(outcome, 2));
    // Two requests from the first query and one from the second make 3. Without the stored node,
    // the second query would have gone through "_index" again and made it 4.
    EXPECT_EQ(fake.requestCount(service.actorPath("u-42")), 3u);
}

TEST_F(MessagingService, TheNodeKeyFileHoldsNoKeyInClearTextAndReadsBack)
{
    // A long, unusual text, so that finding it in the raw bytes of the file could not be chance.
    const std::string key = "node-7f3c9a2e-clear-text-marker";
    service.addActor("u-42", "alice", key);
    Outcome outcome;
    // The query is what fills the file: its 410 names the node, which is then stored.
    messaging->queryActor(Messaging::ActorHandle("u", "42"), [&](const Messaging::ActorInfo&) { ++outcome.successes; },
                          outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_EQ(outcome.successes, 1);

    std::string onDisk;
    ASSERT_TRUE(testsupport::ReadFileBytes(documentsPath() + "/" + nodeFileName(), onDisk));
    EXPECT_FALSE(onDisk.empty());
    // Neither the node's name nor the member name "nodes" may appear in the raw bytes, so the JSON
    // around the key is hidden as well. The length is a multiple of 16 bytes.
    EXPECT_EQ(onDisk.find(key), std::string::npos);
    EXPECT_EQ(onDisk.find("nodes"), std::string::npos);
    EXPECT_EQ(onDisk.size() % 16, 0u);

    util::JSON stored;
    stored.parse(svc::readNodeKeyFile(nodeFileName()));
    EXPECT_EQ(stored.at("nodes").getString("u42"), key);

    // A second writer's content replaces the first and reads back whole.
    const std::string replaced = "{\"nodes\":{\"u42\":\"node-second\"}}";
    // The new content is shorter than the old, so a write that left old bytes behind would not
    // read back equal.
    svc::writeNodeKeyFile(nodeFileName(), replaced);
    EXPECT_EQ(svc::readNodeKeyFile(nodeFileName()), replaced);
    ASSERT_TRUE(testsupport::ReadFileBytes(documentsPath() + "/" + nodeFileName(), onDisk));
    EXPECT_EQ(onDisk.find("node-second"), std::string::npos);
}

TEST_F(MessagingService, ElevenGoneAnswersEndTheRequestWithPausesFromTheThirdAttempt)
{
    service.addActor("u-42", "alice");
    // Every answer is a 410, so the request only ends when its attempts run out.
    service.setNodeMode(FakeMessagingService::AlwaysGone);
    Outcome outcome;
    messaging->queryActor(Messaging::ActorHandle("u", "42"), nullptr, outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome.failures, std::vector<Messaging::ErrorCode>{Messaging::RequestFailed});
    EXPECT_EQ(fake.requestCount(service.actorPath("u-42")), 11u);
    // Attempts 1 and 2 go out without a pause, and attempts 3 to 11 wait 1000 ms each, which makes
    // 9 pauses. The hook returns at once, so the test does not spend those nine seconds.
    EXPECT_EQ(recordedPauses(), std::vector<uint32_t>(9, 1000));

    service.setNodeMode(FakeMessagingService::GoneWithoutJson);
    Outcome broken;
    messaging->queryActor(Messaging::ActorHandle("u", "42"), nullptr, broken.failure());
    ASSERT_TRUE(waitFor(broken));
    EXPECT_EQ(broken.failures, std::vector<Messaging::ErrorCode>{Messaging::RequestFailed});
    // The count goes from 11 to 12: a 410 whose body is not JSON names no node to follow, so it
    // ends the request after one attempt.
    EXPECT_EQ(fake.requestCount(service.actorPath("u-42")), 12u);
}

TEST_F(MessagingService, ANodeHoldingALineBreakFailsTheRequestAndAddsNoHeader)
{
    service.addActor("u-42", "alice");
    // In the JSON, \r\n is an escape, so the parsed node name holds a real line break. The name is
    // sent as the Node-Key header, where a line break would start a header of its own.
    fake.queueAnswer("GET", service.actorPath("u-42"),
                     FakeAnswer::withStatus(410, "{\"node\":\"n\\r\\nX-Injected: 1\"}"));
    Outcome outcome;
    messaging->queryActor(Messaging::ActorHandle("u", "42"), nullptr, outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome.failures, std::vector<Messaging::ErrorCode>{Messaging::RequestFailed});
    for (const auto& request : fake.server().requests())
        EXPECT_FALSE(request.hasHeader("X-Injected"));
    // The request ends at the 410 without a second attempt, and the name is not stored either: the
    // file still reads as empty.
    EXPECT_EQ(fake.requestCount(service.actorPath("u-42")), 1u);
    EXPECT_EQ(svc::readNodeKeyFile(nodeFileName()), "");
}

TEST_F(MessagingService, OperationsGoOutInCallOrderAndAnEmptySuccessReadsNoBody)
{
    service.addActor("u-42", "alice");
    // The body would fail to parse, but without a success callback nobody needs it. The query must
    // therefore not report a failure.
    fake.queueAnswer("GET", service.actorPath("u-42"), FakeAnswer::withStatus(200, "not json"));
    Outcome outcome;
    messaging->queryActor(Messaging::ActorHandle("u", "42"), nullptr, outcome.failure());
    Message message("first");
    messaging->tell(Messaging::ActorHandle("u", "42"), &message, nullptr, outcome.failure());
    messaging->deleteMessage(Messaging::ActorHandle("u", "42"), "m-none", nullptr, outcome.failure());
    // Only the deletion reports anything, and it goes out last. Its callback therefore means that
    // the two operations before it are done; drainEvents then brings out any stray ones.
    ASSERT_TRUE(waitFor(outcome));
    drainEvents();
    ASSERT_EQ(outcome.failures.size(), 1u);  // the unknown id only
    std::vector<std::string> methods;
    for (const auto& request : fake.server().requests())
        if (request.path.find("u-42") != std::string::npos)
            methods.push_back(request.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"GET", "POST", "DELETE"}));
    // The tell had no success callback, so the id in its answer was not read and the message keeps
    // its empty one, although the fake did store it.
    EXPECT_TRUE(message.getId().empty());
    EXPECT_EQ(service.messagesOf("u-42").size(), 1u);
}

TEST_F(MessagingService, DestroyingTheServiceSendsWhatWasAcceptedAndDeliversNothing)
{
    service.addActor("u-42", "alice");
    // With three 410 answers the query takes four attempts, so it is still busy while the two
    // tells wait behind it.
    for (int i = 0; i < 3; ++i)
        fake.queueAnswer("GET", service.actorPath("u-42"), FakeAnswer::withStatus(410, "{\"node\":\"n\"}"));
    Outcome outcome;
    messaging->queryActor(Messaging::ActorHandle("u", "42"), [&](const Messaging::ActorInfo&) { ++outcome.successes; },
                          outcome.failure());
    // The service gets pointers to these messages, so they have to stay alive until it has been
    // destroyed.
    Message one("one"), two("two");
    messaging->tell(Messaging::ActorHandle("u", "42"), &one, [&](Message&) { ++outcome.successes; },
                    outcome.failure());
    messaging->tell(Messaging::ActorHandle("u", "42"), &two, [&](Message&) { ++outcome.successes; },
                    outcome.failure());
    // Makes sure that the first request is under way, so the service is destroyed in the middle of
    // its work and not before it began.
    ASSERT_TRUE(fake.waitForRequests(service.actorPath("u-42"), 1, 5000));
    // Destruction waits for the accepted operations: directly afterwards the actor path has 3
    // redirects plus 1 final attempt, and the message path has both tells.
    messaging.reset();
    EXPECT_EQ(fake.requestCount(service.actorPath("u-42")), 4u);
    EXPECT_EQ(fake.requestCount(service.messagePath("u-42")), 2u);
    // Gives any callback still posted the chance to run; the Outcome staying empty shows that they
    // were dropped.
    drainEvents();
    EXPECT_FALSE(outcome.finished());
}

TEST_F(MessagingService, TellAndAskWriteTheServerIdsIntoTheCallersMessages)
{
    service.addActor("g-1", "alice");
    const Messaging::ActorHandle actor("g", "1");
    Outcome outcome;
    Message one("{\"text\":\"a b\"}");
    messaging->tell(actor, &one,
                    [&](Message& sent) {
                        // The callback gets the caller's own object, not a copy, with the id
                        // already filled in.
                        EXPECT_EQ(&sent, &one);
                        outcome.order.push_back("told " + sent.getId());
                    },
                    outcome.failure());
    std::vector<Message> two = {Message("{\"n\":1}"), Message("{\"n\":2}")};
    messaging->tell(actor, &two, [&](std::vector<Message>& sent) { outcome.order.push_back("told " + sent[1].getId()); },
                    outcome.failure());
    Message asked("{\"q\":\"a b\"}");
    messaging->ask(actor, &asked, [&](Message& sent) { outcome.order.push_back("sent " + sent.getId()); },
                   [&](const Message& reply) { outcome.order.push_back("reply " + reply.getContent()); },
                   outcome.failure());
    // The second question has a closing brace inside a string, so splitting by counting braces
    // alone would cut it in the wrong place.
    std::vector<Message> questions = {Message("{\"q\":\"x y\"}"), Message("{\"q\":\"}\"}")};
    messaging->ask(actor, &questions, nullptr,
                   [&](const std::vector<Message>& replies) {
                       for (const Message& reply : replies)
                           outcome.order.push_back("reply " + reply.getContent());
                       // Only this last callback counts a success; the others just add to order.
                       // As operations finish in call order, waiting for one success waits for
                       // them all.
                       ++outcome.successes;
                   },
                   outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    const auto stored = service.messagesOf("g-1");
    ASSERT_EQ(stored.size(), 6u);
    // The six stored messages are numbered in sending order: "one" is 0, the pair is 1 and 2, the
    // single question is 3 and the two questions are 4 and 5. "told" for the pair names its second
    // message, hence index 2. The fake's replies repeat the content of the question.
    EXPECT_EQ(outcome.order,
              (std::vector<std::string>{"told " + stored[0].id, "told " + stored[2].id, "sent " + stored[3].id,
                                        "reply {\"q\":\"a b\"}", "reply {\"q\":\"x y\"}", "reply {\"q\":\"}\"}"}));
    EXPECT_EQ(one.getId(), stored[0].id);
    EXPECT_EQ(two[0].getId(), stored[1].id);
    // For a list, ask fills in the ids even though the sent callback is null. For a single message
    // it does not, as the last test shows.
    EXPECT_EQ(questions[1].getId(), stored[5].id);
    EXPECT_EQ(stored[2].content, "{\"n\":2}");
    // Index 1 is the tell of two messages, whose body is several objects in a row and not one JSON
    // document. It still goes out as application/json.
    EXPECT_EQ(fake.requestsTo(service.messagePath("g-1"))[1].header("Content-Type"), "application/json");
}

TEST_F(MessagingService, AnswersThatDoNotMatchTheMessagesFail)
{
    service.addActor("g-1", "alice");
    const Messaging::ActorHandle actor("g", "1");
    const std::string path = service.messagePath("g-1");
    // The answers are used in the order of the calls below. The tell of two gets one id, the first
    // ask gets three objects for two messages, and the second ask gets an array instead of objects
    // in a row. The single tell gets a readable id, so there it is the status 200 that fails.
    fake.queueAnswer("POST", path, FakeAnswer::withStatus(202, "{\"id\":\"a\"}"));
    fake.queueAnswer("POST", path, FakeAnswer::withStatus(200, "{\"id\":\"a\"}{\"id\":\"b\"}{\"id\":\"c\"}"));
    fake.queueAnswer("POST", path,
                     FakeAnswer::withStatus(200, "[{\"id\":\"a\",\"response\":{}},{\"id\":\"b\",\"response\":{}}]"));
    fake.queueAnswer("POST", path, FakeAnswer::withStatus(200, "{\"id\":\"m1\"}"));
    std::vector<Message> two = {Message("{}"), Message("{}")};
    Outcome outcome;
    messaging->tell(actor, &two, [&](std::vector<Message>&) { ++outcome.successes; }, outcome.failure());
    messaging->ask(actor, &two, nullptr, [&](const std::vector<Message>&) { ++outcome.successes; }, outcome.failure());
    messaging->ask(actor, &two, [&](std::vector<Message>&) { ++outcome.successes; }, nullptr, outcome.failure());
    Message one("{}");
    messaging->tell(actor, &one, [&](Message&) { ++outcome.successes; }, outcome.failure());
    ASSERT_TRUE(waitFor(outcome, 4));
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, std::vector<Messaging::ErrorCode>(4, Messaging::RequestFailed));
    // A failed tell leaves the caller's message as it was.
    EXPECT_TRUE(one.getId().empty());
}

TEST_F(MessagingService, FetchesFollowCursorsAndDirections)
{
    service.addActor("u-42", "alice");
    const std::string first = service.addMessage("u-42", "one");
    service.addMessage("u-42", "two");
    const std::string third = service.addMessage("u-42", "three");
    const Messaging::ActorHandle actor("u", "42");
    Outcome outcome;
    // The bar closes each answer, so an empty result still leaves a mark and the three fetches can
    // be told apart in one list.
    auto collect = [&](const std::vector<Message>& messages) {
        for (const Message& message : messages)
            outcome.order.push_back(message.getContent());
        outcome.order.push_back("|");
        ++outcome.successes;
    };
    messaging->fetch(actor, "", Messaging::Forwards, 0, collect, outcome.failure());
    // The fake's cursor is the message id with its first character replaced: an id of "m3" would
    // give "c3".
    const std::string thirdCursor = "c" + third.substr(1);
    messaging->fetch(actor, thirdCursor, Messaging::Backwards, 10, collect, outcome.failure());
    messaging->fetch(actor, thirdCursor, static_cast<Messaging::FetchDirection>(2), 0, collect, outcome.failure());
    ASSERT_TRUE(waitFor(outcome, 3));
    // Backwards from the third message gives "one" and "two": the message at the cursor is left
    // out, and the order stays oldest first. The direction 2 counts as forwards, and nothing
    // follows the third message, so only the bar remains.
    EXPECT_EQ(outcome.order, (std::vector<std::string>{"one", "two", "three", "|", "one", "two", "|", "|"}));
    const auto requests = fake.requestsTo(service.messagePath("u-42"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "");
    const auto fromCursor = fake.requestsTo(service.messagePath("u-42") + "/" + thirdCursor);
    ASSERT_EQ(fromCursor.size(), 2u);
    // An amount of 0 and the forward direction are left out of the query. The cursor is part of
    // the path, and is not repeated as a parameter.
    EXPECT_EQ(fromCursor[0].query, "amount=10&backwards=true");
    EXPECT_EQ(fromCursor[1].query, "");
    EXPECT_FALSE(first.empty());

    // A 205 has a code of its own, ContentReset. The 201 fails despite its valid body, because a
    // fetch does not accept every 2xx status.
    fake.queueAnswer("GET", service.messagePath("u-42"), FakeAnswer::withStatus(205, ""));
    fake.queueAnswer("GET", service.messagePath("u-42"), FakeAnswer::withStatus(201, "{\"messages\":[]}"));
    Outcome failed;
    messaging->fetch(actor, "", Messaging::Forwards, 0, nullptr, failed.failure());
    messaging->fetch(actor, "", Messaging::Forwards, 0, nullptr, failed.failure());
    ASSERT_TRUE(waitFor(failed, 2));
    EXPECT_EQ(failed.failures, (std::vector<Messaging::ErrorCode>{Messaging::ContentReset, Messaging::RequestFailed}));
}

TEST_F(MessagingService, ServerChosenCursorsAndIdsStayOnePathSegment)
{
    // Contains each character that could change the URL's structure: slashes and dots for the
    // path, ? for the query and # for the fragment.
    const std::string cursor = "a/../../batch/message?x=1#y";
    Outcome outcome;
    messaging->fetch(Messaging::ActorHandle("u", "42"), cursor, Messaging::Forwards, 0, nullptr, outcome.failure());
    messaging->queryActor(Messaging::ActorHandle("u", "../x?y"), nullptr, outcome.failure());
    // Both success callbacks are null, so the count of 2 can only be reached by two failures.
    ASSERT_TRUE(waitFor(outcome, 2));
    const auto requests = fake.server().requests();
    ASSERT_GE(requests.size(), 2u);
    // Counted from the back, so earlier requests to the fake do not matter. The path equals the
    // raw cursor and the query is empty, so the ? was sent as part of the segment.
    EXPECT_EQ(requests[requests.size() - 2].path, service.messagePath("u-42") + "/" + cursor);
    EXPECT_EQ(requests[requests.size() - 2].query, "");
    EXPECT_EQ(requests.back().path, service.actorPath("u-../x?y"));
    EXPECT_EQ(fake.requestCount(service.batchPath()), 0u);
    EXPECT_EQ(svc::messagingPathSegment("u-42"), "u-42");
    // Dots need no escaping in a URL, but a segment of just ".." would be taken as a step up, so
    // it is escaped. Ordinary keys such as "u-42" stay unchanged.
    EXPECT_EQ(svc::messagingPathSegment(".."), "%2E%2E");
}

TEST_F(MessagingService, BatchReadsComeInKeyOrderAndDoNotFollowRedirects)
{
    service.addActor("u-2", "alice");
    service.addActor("u-10", "alice");
    service.addMessage("u-2", "hello");
    Outcome outcome;
    // "u-7" is not in the fake. It gets a "notFound" in its own response, while the batch as a
    // whole still succeeds.
    messaging->fetchMany({Messaging::FetchRequest(Messaging::ActorHandle("u", "2"), "", Messaging::Forwards, 0),
                          Messaging::FetchRequest(Messaging::ActorHandle("u", "10"), "", Messaging::Forwards, 0),
                          Messaging::FetchRequest(Messaging::ActorHandle("u", "7"), "", Messaging::Forwards, 0)},
                         [&](const std::vector<Messaging::FetchResponse>& responses) {
                             outcome.responses = responses;
                             ++outcome.successes;
                         },
                         outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_EQ(outcome.responses.size(), 3u);
    // Sorted as text, "u-10" comes before "u-2", although "u-2" was asked for first.
    EXPECT_EQ(outcome.responses[0].getActor().wireKey(), "u-10");
    EXPECT_EQ(outcome.responses[1].getActor().wireKey(), "u-2");
    ASSERT_EQ(outcome.responses[1].getMessages().size(), 1u);
    EXPECT_EQ(outcome.responses[1].getMessages()[0].getContent(), "hello");
    EXPECT_EQ(outcome.responses[2].getErrorCode(), "notFound");
    // One batch covers several actors, which may live on different nodes, so no Node-Key is sent.
    EXPECT_FALSE(fake.requestsTo(service.batchPath())[0].hasHeader("Node-Key"));

    fake.queueAnswer("POST", service.batchPath(), FakeAnswer::withStatus(410, "{\"node\":\"n\"}"));
    Outcome gone;
    messaging->fetchMany({Messaging::FetchRequest(Messaging::ActorHandle("u", "2"), "", Messaging::Forwards, 0)},
                         nullptr, gone.failure());
    ASSERT_TRUE(waitFor(gone));
    EXPECT_EQ(gone.failures, std::vector<Messaging::ErrorCode>{Messaging::RequestFailed});
    // One request from each batch makes 2: the 410 is not followed here, even though it names a
    // node.
    EXPECT_EQ(fake.requestCount(service.batchPath()), 2u);
}

TEST_F(MessagingService, DeletingAMessageSendsItsId)
{
    service.addActor("u-42", "alice");
    const std::string id = service.addMessage("u-42", "bye");
    Outcome outcome;
    messaging->deleteMessage(Messaging::ActorHandle("u", "42"), id, outcome.done(), outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome.successes, 1);
    // The message id travels as a query parameter on the actor's message path, not as a path
    // segment of its own.
    EXPECT_EQ(fake.requestsTo(service.messagePath("u-42"))[0].query, "id=" + id);
    EXPECT_TRUE(service.messagesOf("u-42").empty());
}

TEST_F(MessagingService, AnAskWithoutASentCallbackDeliversOnlyTheReply)
{
    service.addActor("g-1", "alice");
    Outcome outcome;
    Message asked("{\"q\":1}");
    messaging->ask(Messaging::ActorHandle("g", "1"), &asked, nullptr,
                   [&](const Message& reply) {
                       outcome.order.push_back("reply " + reply.getContent());
                       ++outcome.successes;
                   },
                   outcome.failure());
    ASSERT_TRUE(waitFor(outcome));
    // The reply has already been counted; draining afterwards would bring out a sent callback that
    // arrived late.
    drainEvents();
    EXPECT_EQ(outcome.order, std::vector<std::string>{"reply {\"q\":1}"});
    // Without a sent callback, the single ask leaves the caller's message without its id.
    EXPECT_TRUE(asked.getId().empty());
    // A tell and an ask use the same path; wait=true is what requests the reply.
    EXPECT_EQ(fake.requestsTo(service.messagePath("g-1"))[0].query, "wait=true");
}
