// The mailbox at the script level, end to end: messages as proxies, Svc.ServiceMailbox over the
// manager's mailbox service and its listeners and results through the bridge, against the
// loopback fake's messaging service.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Bindings/generated/script/Message.h"
#include "Bindings/generated/script/Messages.h"
#include "Bindings/generated/script/ServiceMailbox.h"
#include "Bindings/generated/script/StringDict.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "TestSupport/CloudFake/FakeMessagingService.h"

namespace {

using managed::New;
using managed::Ref;
using managed::String;
using MailState = Svc::ServiceMailbox::StateChangedHandler;
using MailReceived = Svc::ServiceMailbox::MessagesReceivedHandler;
using MailSent = Svc::ServiceMailbox::SentHandler;
using MailSendFailed = Svc::ServiceMailbox::SendFailedHandler;
using MailErased = Svc::ServiceMailbox::ErasedHandler;
using MailEraseFailed = Svc::ServiceMailbox::EraseFailedHandler;

// Puts the mailbox service on the account fixture's fake server. Each test calls StartLoggedIn()
// first, because `mailbox` is null and `account` is empty until then. Outcomes are collected as
// short texts, so a test can compare their order and number in one go.
class MailboxBridge : public accounttest::AccountGame {
protected:
    MailboxBridge() : service(fake) {}

    void StartLoggedIn() {
        // The bridge comes last because it wraps the mailbox of the manager that the two calls
        // before it have set up.
        Start();
        account = LogIn();
        mailbox = NewMailboxBridge();
    }
    Ref<Svc::ServiceMailbox> NewMailboxBridge() {
        // The `false` makes a proxy that does not own the native mailbox. Several bridges can
        // therefore stand over the one mailbox, and disposing one of them leaves it alive.
        return New<Svc::ServiceMailbox>(SvcNative::ServiceManager_getMailbox(NativeManager()), false);
    }
    Ref<MailState> RecordStates(const std::string& name) {
        // The name is captured by value and goes into the recorded text, so two installed handlers
        // can be told apart. State 1 seen by the handler "second" becomes "second 1".
        return MailState::FromCallable(this, [this, name](Svc::Mailbox_StateType state) {
            outcomes.add(name + " " + std::to_string(static_cast<int>(state)));
        });
    }
    Ref<MailReceived> RecordMessages() {
        return MailReceived::FromCallable(this, [this](Ref<Svc::Messages> messages) {
            // Contents are joined inside the callback, while the list is still usable. Messages
            // "one" and "two" would give "messages one two".
            std::string contents = "messages";
            for (int32_t i = 0; i < messages->get_Count(); ++i) contents += " " + accounttest::Utf8(messages->get_Item(i)->getContent());
            outcomes.add(contents);
        });
    }
    void Send(const Ref<Svc::ServiceMailbox>& bridge, const std::string& to, const std::string& content) {
        // A call records either "sent" or "send failed N". An exception raised by the call itself
        // is not caught here, so a caller can pass Send() to containertest::Thrown.
        bridge->send(accounttest::Text(to), accounttest::Text(content),
                     MailSent::FromCallable(this, [this] { outcomes.add("sent"); }),
                     MailSendFailed::FromCallable(this, [this](Svc::Mailbox_ErrorCode code) {
                         outcomes.add("send failed " + std::to_string(static_cast<int>(code)));
                     }));
    }
    // The path a sync asks for. Tests count the requests to it to see how many syncs really went
    // out.
    std::string Inbox() const { return service.messagePath("u") + "/unread"; }
    bool Settled() {
        // True at once when no sync is running, so it only says something after sync() or
        // startMonitoring(). Callbacks may still be due when it returns, which is why most tests
        // run MoreFrames() before comparing outcomes.
        return Frames([&] { return mailbox->getState() != static_cast<int32_t>(Svc::Mailbox_StateType::StateSyncing); });
    }

    // Built from the base class's `fake`, which exists before the members of this class do.
    testsupport::FakeMessagingService service;
    std::string account;
    Ref<Svc::ServiceMailbox> mailbox;
};

TEST(MessageRecords, FieldsPropertiesAndRefusedArguments) {
    RegisterBindingScriptClasses();
    Ref<Svc::StringDict> properties = New<Svc::StringDict>();
    properties->Add(accounttest::Text("colour"), accounttest::Text("red"));
    Ref<Svc::Message> message = New<Svc::Message>(accounttest::Text("c"), accounttest::Text("m1"), accounttest::Text("k"),
                                                  accounttest::Text("s"), accounttest::Text("f"), accounttest::Text("hello"),
                                                  int64_t{1700000000}, properties);
    // The message took its own copy of the map: the colour is still read as "red" below, although
    // the game's dictionary is now empty.
    properties->Clear();
    EXPECT_EQ(accounttest::Utf8(message->getClass()) + accounttest::Utf8(message->getId()) + accounttest::Utf8(message->getCursor()) +
                  accounttest::Utf8(message->getSender()) + accounttest::Utf8(message->getFrom()),
              "cm1ksf");
    EXPECT_EQ(message->getTimestamp(), 1700000000);
    EXPECT_EQ(accounttest::Utf8(message->getProperty(accounttest::Text("colour"))), "red");
    // A property that is not there reads as an empty text and leaves no exception pending, unlike
    // a null name, which raises one further down.
    EXPECT_EQ(accounttest::Utf8(message->getProperty(accounttest::Text("absent"))), "");
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    Ref<Svc::StringDict> view = message->getProperties();
    // The returned dictionary is a view into the message. Disposing it must not free the message's
    // map, so a second view still counts one entry.
    EXPECT_FALSE(view->OwnsNative());
    view->Dispose();
    EXPECT_EQ(message->getProperties()->get_Count(), 1);

    // The copy is independent of its source: the content set on `message` afterwards does not show
    // in `copy`.
    Ref<Svc::Message> copy = New<Svc::Message>(message);
    message->setContent(accounttest::Text("changed"));
    EXPECT_EQ(accounttest::Utf8(copy->getContent()), "hello");
    EXPECT_EQ(accounttest::Utf8(message->getContent()), "changed");
    EXPECT_EQ(accounttest::Utf8(New<Svc::Message>()->getContent()), "");

    // A null cursor and a null map: only the text is reported.
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] {
                                                  New<Svc::Message>(accounttest::Text("c"), accounttest::Text("i"), Ref<String>(),
                                                                    accounttest::Text("s"), accounttest::Text("f"), accounttest::Text("x"),
                                                                    int64_t{0}, Ref<Svc::StringDict>());
                                              }),
                                              "null string"));
    // The null map must not leave a second exception behind, or the next script-level call would
    // raise it.
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    // A null source is caught before any copying, with a text that names the native parameter
    // type.
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { New<Svc::Message>(Ref<Svc::Message>()); }),
                                              "svc::Message const & type is null"));
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { message->getProperty(Ref<String>()); }), "null string"));
    // An empty content is the client's refusal, raised as an invalid operation.
    Ref<managed::Exception> empty = containertest::Thrown([&] { New<Svc::Message>(accounttest::Text("")); });
    EXPECT_TRUE(containertest::IsExactly<managed::InvalidOperationException>(empty));
    EXPECT_EQ(containertest::MessageOf(empty), "Message::Message: Invalid 'content' argument.");
    EXPECT_TRUE(containertest::IsNullArgument(containertest::Thrown([&] { message->setContent(Ref<String>()); }), "null string"));
    // The refused null left the earlier content in place.
    EXPECT_EQ(accounttest::Utf8(message->getContent()), "changed");
}

TEST_F(MailboxBridge, AnEmptySyncStatesOneThenTwoAndASecondSyncMeanwhileDoesNothing) {
    StartLoggedIn();
    EXPECT_EQ(mailbox->getState(), static_cast<int32_t>(Svc::Mailbox_StateType::StateNotSynced));
    // Nothing installed: a sync reaches nobody.
    mailbox->sync();
    // The states pass with no handler installed, and nothing is recorded or kept for a handler
    // installed later.
    ASSERT_TRUE(Settled());
    MoreFrames();
    EXPECT_TRUE(outcomes.calls.empty());

    // Taken before any handler is installed, so the check below counts only the handles that these
    // handlers hold.
    const int32_t handles = managed::GCHandles::GetCount();
    mailbox->setStateChangedCallback(RecordStates("first"));
    mailbox->setStateChangedCallback(RecordStates("second"));
    mailbox->setNewMessagesCallback(RecordMessages());
    // The replaced state handler is let go at once.
    EXPECT_EQ(managed::GCHandles::GetCount(), handles + 2);
    // The sync above has already asked the server, so the check is against this count and not
    // against zero.
    const size_t requests = fake.requestCount(Inbox());
    mailbox->sync();
    // Comes while the first sync is still running. It adds no request and no further state change.
    mailbox->sync();
    ASSERT_TRUE(Settled());
    MoreFrames();
    // Only the second handler is called, and there is no "messages" entry because an empty inbox
    // does not call the message handler.
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"second 1", "second 2"}));
    EXPECT_EQ(fake.requestCount(Inbox()), requests + 1);
    EXPECT_TRUE(outcomes.allOn(mainThread));
}

TEST_F(MailboxBridge, NewMessagesArriveLentAndTheMailboxListIsItsOwn) {
    StartLoggedIn();
    mailbox->setStateChangedCallback(RecordStates("state"));
    Ref<Svc::Messages> lent;
    // The handler captures the local `lent` by reference and stores the list proxy in it, so the
    // test can try the proxy after the callback has returned.
    mailbox->setNewMessagesCallback(MailReceived::FromCallable(this, [&](Ref<Svc::Messages> messages) {
        outcomes.add("messages " + std::to_string(messages->get_Count()));
        lent = messages;
    }));
    // The fake's key is the actor type and the id joined by a dash, here type "u" and the
    // logged-in account.
    service.addMessage("u-" + account, "one", "bob");
    service.addMessage("u-" + account, "two", "bob");
    mailbox->sync();
    ASSERT_TRUE(Settled());
    MoreFrames();
    // The messages arrive between the two states, so a game that sees state 2 has already been
    // given them.
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"state 1", "messages 2", "state 2"}));
    // The list is only lent for the length of the callback. A proxy kept beyond it is disposed,
    // and using it raises an exception.
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(containertest::Thrown([&] { lent->get_Count(); })));

    Ref<Svc::Messages> first = mailbox->getMessages();
    Ref<Svc::Messages> second = mailbox->getMessages();
    // Each getMessages() call makes a new proxy, yet both point to the same native list, which the
    // mailbox keeps.
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(Svc::Messages::getNativePtr(first), Svc::Messages::getNativePtr(second));
    ASSERT_EQ(first->get_Count(), 2);
    EXPECT_EQ(accounttest::Utf8(first->get_Item(1)->getContent()), "two");
    // Neither proxy owns the list, so disposing one does not disturb the other.
    first->Dispose();
    EXPECT_EQ(second->get_Count(), 2);
}

TEST_F(MailboxBridge, MonitoringStartedTwiceRunsOneTimerAndStoppingWhenIdleDoesNothing) {
    StartLoggedIn();
    // Nothing is being monitored yet; the stop must neither fail nor hinder the starts that
    // follow.
    mailbox->stopMonitoring();
    mailbox->startMonitoring();
    mailbox->startMonitoring();
    ASSERT_TRUE(Settled());
    const size_t afterStart = fake.requestCount(Inbox());
    // Starting syncs at once, and the second start adds no request of its own.
    EXPECT_EQ(afterStart, 1u);
    // Time moves in steps of one second with an update after each, so the timer runs as it would
    // in a game. Within these 61 seconds one more request is due; two running timers would give
    // more than one.
    for (int second = 0; second < 61; ++second) {
        advanceClocks(1000);
        Svc::Cloud::update();
    }
    ASSERT_TRUE(Frames([&] { return fake.requestCount(Inbox()) == 2; }));
    ASSERT_TRUE(Settled());
    mailbox->stopMonitoring();
    // 130 seconds is more than twice the 61 used above, so a timer that was still running would
    // have shown itself by now.
    for (int second = 0; second < 130; ++second) {
        advanceClocks(1000);
        Svc::Cloud::update();
    }
    // Handles whatever is still queued, so a late request could not escape the count below.
    drainEvents();
    EXPECT_EQ(fake.requestCount(Inbox()), 2u);
}

TEST_F(MailboxBridge, ASendThroughTwoBridgesIsDeliveredOnceAndFailuresCarryTheirCodes) {
    StartLoggedIn();
    // A second proxy over the same native mailbox, not a second mailbox.
    Ref<Svc::ServiceMailbox> second = NewMailboxBridge();
    service.addActor("u-bob", "bob");
    Send(second, "bob", "hello");
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    // The extra frames give a second "sent" the time to appear, should the outcome also reach the
    // other bridge.
    MoreFrames();
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"sent"});
    ASSERT_EQ(service.messagesOf("u-bob").size(), 1u);
    EXPECT_EQ(service.messagesOf("u-bob")[0].content, "hello");

    outcomes.calls.clear();
    // The next POST to bob's messages is answered with 403, which reaches the game as send error
    // code 2.
    fake.queueAnswer("POST", service.messagePath("u-bob"), testsupport::FakeAnswer::withStatus(403, "{}"));
    Send(mailbox, "bob", "again");
    // An empty id is not raised as an exception: it comes back through the failure delegate as
    // code 1.
    mailbox->erase(accounttest::Text(""), MailErased::FromCallable(this, [this] { outcomes.add("erased"); }),
                   MailEraseFailed::FromCallable(this, [this](Svc::Mailbox_ErrorCode code) {
                       outcomes.add("erase failed " + std::to_string(static_cast<int>(code)));
                   }));
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() == 2; }));
    MoreFrames();
    // The two failures may arrive in either order, so they are sorted before the comparison.
    // "erase" sorts before "send".
    std::sort(outcomes.calls.begin(), outcomes.calls.end());
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"erase failed 1", "send failed 2"}));

    // Null arguments never reach the client; disposing a bridge leaves the other working.
    const size_t sent = service.messagesOf("u-bob").size();
    EXPECT_TRUE(containertest::IsNullArgument(
        containertest::Thrown([&] { mailbox->send(accounttest::Text("bob"), Ref<String>(), Ref<MailSent>(), Ref<MailSendFailed>()); }),
        "null string"));
    // An empty content is refused while the message is being made, so it is raised from the call
    // itself and the failure delegate hears nothing.
    EXPECT_TRUE(containertest::IsExactly<managed::InvalidOperationException>(containertest::Thrown([&] { Send(mailbox, "bob", ""); })));
    second->Dispose();
    // The remaining bridge still reaches the mailbox. The state is the initial one because nothing
    // in this test has synced.
    EXPECT_EQ(mailbox->getState(), static_cast<int32_t>(Svc::Mailbox_StateType::StateNotSynced));
    MoreFrames();
    EXPECT_EQ(service.messagesOf("u-bob").size(), sent);
}

}  // namespace
