// Messaging at the script level, end to end: Svc.ServiceMessaging over the manager's messaging
// service, its operations in every delegate count and their outcomes through the bridge, against
// the loopback fake's messaging service.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Bindings/generated/script/Message.h"
#include "Bindings/generated/script/Messages.h"
#include "Bindings/generated/script/Messaging.h"
#include "Bindings/generated/script/MessagingFetchRequests.h"
#include "Bindings/generated/script/MessagingFetchResponses.h"
#include "Bindings/generated/script/ServiceMessaging.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Platform/Managed/Finalizer.h"
#include "TestSupport/CloudFake/FakeMessagingService.h"

namespace {

using managed::New;
using managed::Ref;
using managed::String;
using Bridge = Svc::ServiceMessaging;
using Actor = Svc::Messaging_ActorHandle;

// Puts the messaging service on the account fixture's fake server and offers a recording delegate
// for the common outcomes. StartLoggedIn() has to come first, since the bridge and the default
// permissions are null before it.
class MessagingBridge : public accounttest::AccountGame {
protected:
    MessagingBridge() : service(fake) {}

    void StartLoggedIn() {
        Start();
        account = LogIn();
        messaging = NewMessagingBridge();
        // Left as constructed. CreatedActor() passes this one object to its createActor() call.
        permissions = New<Svc::Messaging_ActorPermissions>();
    }
    Ref<Bridge> NewMessagingBridge() {
        // Does not own the native service, so a test can make a second bridge and dispose it
        // freely.
        return New<Bridge>(SvcNative::ServiceManager_getMessaging(NativeManager()), false);
    }
    Ref<Bridge::RequestFailedHandler> RecordFailure() {
        // Makes a new delegate on each call. Any failure becomes an entry such as "failed 2", so
        // an unexpected one shows up in the comparison of outcomes.
        return Bridge::RequestFailedHandler::FromCallable(this, [this](Svc::Messaging_ErrorCode code) {
            outcomes.add("failed " + std::to_string(static_cast<int>(code)));
        });
    }
    Ref<Bridge::MessageSentHandler> RecordSent() {
        // Records the id and not the content, because the id is what the server adds to a sent
        // message.
        return Bridge::MessageSentHandler::FromCallable(
            this, [this](Ref<Svc::Message> message) { outcomes.add("sent " + accounttest::Utf8(message->getId())); });
    }
    Ref<Bridge::ReplyReceivedHandler> RecordReply() {
        // Replies are told apart by their content, which the fake takes from the question.
        return Bridge::ReplyReceivedHandler::FromCallable(
            this, [this](Ref<Svc::Message> reply) { outcomes.add("reply " + accounttest::Utf8(reply->getContent())); });
    }
    // Waits for `count` outcomes and a few frames more.
    void Outcomes(size_t count) {
        // Accepts more than `count` outcomes, so the callers compare the list or its size
        // afterwards to notice extra ones. The assertion here ends only the helper, which is why
        // tests check the size before they index.
        ASSERT_TRUE(Frames([&] { return outcomes.calls.size() >= count; }));
        MoreFrames();
        EXPECT_TRUE(outcomes.allOn(mainThread));
    }
    // An actor of type "g" that the player owns.
    Ref<Actor> CreatedActor() {
        Ref<Actor> created;
        messaging->createActor(accounttest::Text("g"), permissions, accounttest::Text("meta"),
                               Bridge::ActorCreatedHandler::FromCallable(this, [&](Ref<Actor> actor) {
                                   outcomes.add("created " + accounttest::Utf8(actor->getType()));
                                   // Makes a copy that belongs to the test, so the actor can be
                                   // used after the callback is over.
                                   created = New<Actor>(actor);
                               }),
                               RecordFailure());
        Outcomes(1);
        EXPECT_EQ(outcomes.calls, std::vector<std::string>{"created g"});
        // Hands the test an empty list, so that its own expectations do not have to include the
        // creation.
        outcomes.calls.clear();
        return created;
    }

    testsupport::FakeMessagingService service;
    std::string account;
    Ref<Bridge> messaging;
    Ref<Svc::Messaging_ActorPermissions> permissions;
};

TEST_F(MessagingBridge, NullArgumentsRaiseTheFirstMessageOnlyAndReachNoDelegate) {
    StartLoggedIn();
    // Counts every request to the server and not those to one path, so a stray call of any kind
    // would be noticed.
    const size_t requests = fake.server().requestCount();
    auto created = Bridge::ActorCreatedHandler::FromCallable(this, [this](Ref<Actor>) { outcomes.add("created"); });
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] {
                                                  // Both the type and the permissions are null; only
                                                  // the first of them, the text, is reported.
                                                  messaging->createActor(Ref<String>(), Ref<Svc::Messaging_ActorPermissions>(),
                                                                         accounttest::Text("m"), created, RecordFailure());
                                              }),
                                              "null string"));
    // The error for the second null argument must not stay pending, or a later call would raise
    // it.
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] {
                                                  // Here the permissions and the text after them are
                                                  // null. The permissions come first in the argument
                                                  // order, so theirs is the message raised.
                                                  messaging->createActor(accounttest::Text("g"), Ref<Svc::Messaging_ActorPermissions>(),
                                                                         Ref<String>(), created, RecordFailure());
                                              }),
                                              "svc::Messaging::ActorPermissions const & type is null"));
    EXPECT_TRUE(containertest::IsNullArgument(
        containertest::Thrown([&] { messaging->tell(Ref<Actor>(), New<Svc::Message>(accounttest::Text("x")), RecordSent(), RecordFailure()); }),
        "svc::Messaging::ActorHandle const & type is null"));
    // The delegate is null as well, but that is not what gets reported: the missing request list
    // is.
    EXPECT_TRUE(containertest::IsNullArgument(
        containertest::Thrown([&] { messaging->fetchMany(Ref<Svc::MessagingFetchRequests>(), Ref<Bridge::FetchResponsesReceivedHandler>()); }),
        "std::vector< svc::Messaging::FetchRequest > const & type is null"));
    // Waits before checking that nothing was sent and no delegate ran, the failure delegate
    // included.
    MoreFrames();
    EXPECT_TRUE(outcomes.calls.empty());
    EXPECT_EQ(fake.server().requestCount(), requests);
    EXPECT_EQ(accounttest::Utf8(messaging->getServiceName()), "messaging");
    // Sibling delegate types of one signature are distinct classes.
    EXPECT_NE(Bridge::MessageSentHandler::StaticClass(), Bridge::ReplyReceivedHandler::StaticClass());
    EXPECT_NE(Bridge::ActorCreatedHandler::StaticClass(), Bridge::ActorDeletedHandler::StaticClass());
    EXPECT_NE(Bridge::PermissionsModifiedHandler::StaticClass(), Bridge::MessageDeletedHandler::StaticClass());
}

TEST_F(MessagingBridge, ATellShowsTheServersIdInTheSentProxyAndInTheGamesOwnMessage) {
    StartLoggedIn();
    Ref<Actor> actor = CreatedActor();
    EXPECT_FALSE(accounttest::Utf8(actor->getId()).empty());

    Ref<Svc::Message> message = New<Svc::Message>(accounttest::Text("hello"));
    // The test keeps this message, so it can see the server's id appear in its own object once the
    // tell has succeeded.
    messaging->tell(actor, message, RecordSent(), RecordFailure());
    // A message whose last reference goes at once stays alive until its call is over.
    messaging->tell(actor, New<Svc::Message>(accounttest::Text("dropped")), RecordSent(), RecordFailure());
    // Runs the finalizers that are due. A message held by nobody would be freed here, while its
    // tell is still under way.
    managed::Finalizers::RunPending();
    // Taken while both calls are running and still hold their handles. The count has to fall once
    // they are over.
    const int32_t handles = managed::GCHandles::GetCount();
    Outcomes(2);
    ASSERT_EQ(outcomes.calls.size(), 2u);
    // The id in the sent proxy is the same as in the game's own message, and outcomes come in the
    // order of the calls.
    EXPECT_EQ(outcomes.calls[0], "sent " + accounttest::Utf8(message->getId()));
    EXPECT_FALSE(accounttest::Utf8(message->getId()).empty());
    // Both messages arrived, the dropped one included, under the key made of the type "g" and the
    // actor's id.
    ASSERT_EQ(service.messagesOf("g-" + accounttest::Utf8(actor->getId())).size(), 2u);
    EXPECT_EQ(service.messagesOf("g-" + accounttest::Utf8(actor->getId()))[0].id, accounttest::Utf8(message->getId()));
    EXPECT_TRUE(Frames([&] { return managed::GCHandles::GetCount() < handles; }));

    // Without delegates: an empty actor type raises nothing and delivers nothing; the kept message
    // is let go once the client is done with the call.
    outcomes.calls.clear();
    // The level to come back to. The call below may hold a handle for its message, but only until
    // it ends.
    const int32_t before = managed::GCHandles::GetCount();
    messaging->tell(New<Actor>(accounttest::Text("")), New<Svc::Message>(accounttest::Text("nobody")));
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    EXPECT_TRUE(Frames([&] { return managed::GCHandles::GetCount() == before; }));
    // No message at all: the error delegate gets the code for invalid arguments.
    messaging->tell(actor, Ref<Svc::Message>(), RecordSent(), RecordFailure());
    Outcomes(1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"failed 1"});
}

TEST_F(MessagingBridge, AskRunsSentBeforeReplyAndOnlyTheDelegatesGiven) {
    StartLoggedIn();
    Ref<Actor> actor = CreatedActor();
    // One ask gives two outcomes, first the sent message and then its reply. The fake answers with
    // the question's own content.
    messaging->ask(actor, New<Svc::Message>(accounttest::Text("question")), RecordSent(), RecordReply(), RecordFailure());
    Outcomes(2);
    ASSERT_EQ(outcomes.calls.size(), 2u);
    EXPECT_EQ(outcomes.calls[0].rfind("sent ", 0), 0u);
    EXPECT_EQ(outcomes.calls[1], "reply question");

    outcomes.calls.clear();
    // No reply or failure delegate is given. Outcomes() runs some more frames, so the size check
    // shows that the reply was passed over quietly.
    messaging->ask(actor, New<Svc::Message>(accounttest::Text("only sent")), RecordSent());
    Outcomes(1);
    EXPECT_EQ(outcomes.calls.size(), 1u);
    EXPECT_EQ(outcomes.calls[0].rfind("sent ", 0), 0u);

    outcomes.calls.clear();
    // The next POST to this actor is refused with 403. Only the failure delegate runs then, with
    // code 2, and neither of the other two.
    fake.queueAnswer("POST", service.messagePath("g-" + accounttest::Utf8(actor->getId())),
                     testsupport::FakeAnswer::withStatus(403, "{}"));
    messaging->ask(actor, New<Svc::Message>(accounttest::Text("refused")), RecordSent(), RecordReply(), RecordFailure());
    Outcomes(1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"failed 2"});

    // A list (of JSON contents, as lists travel): the replies as one list after the sent list.
    outcomes.calls.clear();
    Ref<Svc::Messages> list = New<Svc::Messages>();
    list->Add(New<Svc::Message>(accounttest::Text("{\"n\":1}")));
    list->Add(New<Svc::Message>(accounttest::Text("{\"n\":2}")));
    messaging->ask(actor, list,
                   Bridge::MessagesSentHandler::FromCallable(this, [this](Ref<Svc::Messages> sent) {
                       // Reads the second item, so the check below covers the ids of the whole
                       // list and not just of its first message.
                       outcomes.add("sent " + std::to_string(sent->get_Count()) + " " + accounttest::Utf8(sent->get_Item(1)->getId()));
                   }),
                   Bridge::RepliesReceivedHandler::FromCallable(
                       this, [this](Ref<Svc::Messages> replies) { outcomes.add("replies " + std::to_string(replies->get_Count())); }),
                   RecordFailure());
    Outcomes(2);
    ASSERT_EQ(outcomes.calls.size(), 2u);
    // The ids also show in the list that the game passed in, as they do for a single message.
    EXPECT_EQ(outcomes.calls[0], "sent 2 " + accounttest::Utf8(list->get_Item(1)->getId()));
    EXPECT_EQ(outcomes.calls[1], "replies 2");
}

TEST_F(MessagingBridge, FetchQueryAndDeleteReachTheirOwnDelegates) {
    StartLoggedIn();
    Ref<Actor> actor = CreatedActor();
    // Serves both fetches below, the one that finds nothing and the one that finds a message.
    auto fetched = Bridge::MessagesReceivedHandler::FromCallable(
        this, [this](Ref<Svc::Messages> messages) { outcomes.add("fetched " + std::to_string(messages->get_Count())); });
    // Nothing there: the service answers 204, which is an empty list.
    messaging->fetch(actor, accounttest::Text(""), 0, 10u, fetched, RecordFailure());
    Outcomes(1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"fetched 0"});

    outcomes.calls.clear();
    const std::string key = "g-" + accounttest::Utf8(actor->getId());
    const std::string id = service.addMessage(key, "stored");
    // Sent without waiting before the query that follows, so both calls are under way together,
    // each with its own delegate. This fetch leaves out the failure delegate.
    messaging->fetch(actor, accounttest::Text(""), 0, 10u, fetched);
    messaging->queryActor(actor, Bridge::ActorInfoReceivedHandler::FromCallable(this, [this](Ref<Svc::Messaging_ActorInfo> info) {
                              // The owner is the account that created the actor, which is the one
                              // logged in.
                              outcomes.add("owner " + accounttest::Utf8(info->getOwnerAccountId()));
                          }),
                          RecordFailure());
    Outcomes(2);
    // The two answers may come in either order; sorted, "fetched" stands before "owner".
    std::sort(outcomes.calls.begin(), outcomes.calls.end());
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"fetched 1", "owner " + account}));

    outcomes.calls.clear();
    // Uses the id that the fake gave when the message was added, so exactly that message is
    // deleted and the actor is left with none.
    messaging->deleteMessage(actor, accounttest::Text(id), Bridge::MessageDeletedHandler::FromCallable(this, [this] { outcomes.add("deleted"); }),
                             RecordFailure());
    Outcomes(1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"deleted"});
    EXPECT_TRUE(service.messagesOf(key).empty());

    // Two bridges over the one service: an outcome reaches its own call's delegate once.
    outcomes.calls.clear();
    Ref<Bridge> second = NewMessagingBridge();
    // The actor was created through the first bridge and is deleted through the second, which
    // works because both stand over the same service.
    second->deleteActor(actor, Bridge::ActorDeletedHandler::FromCallable(this, [this](Ref<Actor> gone) {
                            outcomes.add("gone " + accounttest::Utf8(gone->getType()));
                        }),
                        RecordFailure());
    Outcomes(1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"gone g"});
    // Confirms the deletion on the server's side and not only by the outcome.
    EXPECT_FALSE(service.hasActor(key));
    second->Dispose();
}

}  // namespace

namespace {

TEST_F(MessagingBridge, PermissionsAreModifiedAndABatchedFetchGivesOneResponsePerActor) {
    StartLoggedIn();
    Ref<Actor> actor = CreatedActor();
    const std::string key = "g-" + accounttest::Utf8(actor->getId());
    service.addMessage(key, "batched");
    Ref<Svc::Messaging_ActorPermissions> levels = New<Svc::Messaging_ActorPermissions>();
    // The account id is what the test looks for later in the body of the request.
    levels->setPermission(accounttest::Text("public-bob"), 3);
    messaging->modifyActorPermissions(actor, levels, accounttest::Text(""),
                                      Bridge::PermissionsModifiedHandler::FromCallable(this, [this] { outcomes.add("modified"); }),
                                      RecordFailure());
    // Done before the outcome is awaited, so the call cannot be relying on the game's object while
    // it runs.
    levels->Dispose();  // copied by the client during the call
    Outcomes(1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"modified"});
    // The permission reached the server even though `levels` was already disposed.
    EXPECT_NE(service.lastModifyBody(key).find("public-bob"), std::string::npos) << service.lastModifyBody(key);

    outcomes.calls.clear();
    Ref<Svc::MessagingFetchRequests> requests = New<Svc::MessagingFetchRequests>();
    // Asks for up to 10 messages of the one actor, so one response with the single stored message
    // is expected.
    requests->Add(New<Svc::Messaging_FetchRequest>(actor, accounttest::Text(""), 0, 10u));
    messaging->fetchMany(requests, Bridge::FetchResponsesReceivedHandler::FromCallable(this, [this](Ref<Svc::MessagingFetchResponses> responses) {
                             std::string text = "responses " + std::to_string(responses->get_Count());
                             // Guards the access to the first item. With an empty list the text
                             // would be "responses 0" and the comparison would fail plainly, with
                             // no exception inside the callback.
                             if (responses->get_Count() > 0)
                                 text += " " + std::to_string(responses->get_Item(0)->getMessages()->get_Count()) + " " +
                                         accounttest::Utf8(responses->get_Item(0)->getErrorCode());
                             outcomes.add(text);
                         }),
                         RecordFailure());
    Outcomes(1);
    // One response holding one message. The space at the end comes before the error code, which is
    // empty on success.
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"responses 1 1 "});
}

}  // namespace
