#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/core/Exception.h"
#include "Client/messaging/Mailbox.h"
#include "Client/messaging/Tests/MessagingFixture.h"

using svc::Mailbox;
using svc::Message;
using testsupport::FakeAnswer;

class MailboxSync : public messagingtest::MessagingFixture
{
protected:
    MailboxSync() : mailbox(std::make_unique<Mailbox>(account.get()))
    {
        mailbox->setStateCallback([this](Mailbox::StateType state) { states.push_back(state); });
        mailbox->setMessagesCallback([this](const std::vector<Message>& received) {
            std::vector<std::string> contents;
            for (const Message& message : received)
                contents.push_back(message.getContent());
            deliveries.push_back(contents);
        });
    }

    bool settled()
    {
        return pumpUntil([this]() { return mailbox->getState() != Mailbox::StateSyncing; });
    }

    std::vector<std::string> contents() const
    {
        std::vector<std::string> all;
        for (const Message& message : mailbox->getMessages())
            all.push_back(message.getContent());
        return all;
    }

    std::string cursorOf(const std::string& id) const { return "c" + id.substr(1); }
    std::string inbox() const { return service.messagePath("u"); }

    std::unique_ptr<Mailbox> mailbox;
    std::vector<Mailbox::StateType> states;
    std::vector<std::vector<std::string>> deliveries;
};

TEST_F(MailboxSync, AFullSyncDeliversTheUnreadAndPutsTheHistoryBeforeThem)
{
    EXPECT_EQ(mailbox->getState(), Mailbox::StateNotSynced);
    EXPECT_TRUE(mailbox->getMessages().empty());
    service.addMessage("u-alice", "old1");
    service.addMessage("u-alice", "old2");
    service.markRead("u-alice", "alice");
    const std::string first = service.addMessage("u-alice", "new1");
    service.addMessage("u-alice", "new2");
    service.addMessage("u-alice", "new3");

    mailbox->sync();
    mailbox->sync();
    EXPECT_EQ(mailbox->getState(), Mailbox::StateSyncing);
    ASSERT_TRUE(settled());
    EXPECT_EQ(states, (std::vector<Mailbox::StateType>{Mailbox::StateSyncing, Mailbox::StateSynced}));
    EXPECT_EQ(deliveries, (std::vector<std::vector<std::string>>{{"new1", "new2", "new3"}}));
    EXPECT_EQ(contents(), (std::vector<std::string>{"old1", "old2", "new1", "new2", "new3"}));
    EXPECT_EQ(fake.requestCount(inbox() + "/unread"), 1u);
    const auto history = fake.requestsTo(inbox() + "/" + cursorOf(first));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].query, "backwards=true");

    // Synchronised: only the unread from now on; none calls no messages callback.
    service.addMessage("u-alice", "later");
    mailbox->sync();
    ASSERT_TRUE(settled());
    mailbox->sync();
    ASSERT_TRUE(settled());
    EXPECT_EQ(fake.requestCount(inbox() + "/unread"), 3u);
    EXPECT_EQ(deliveries.back(), std::vector<std::string>{"later"});
    EXPECT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(states.size(), 6u);
    EXPECT_EQ(contents().back(), "later");
}

TEST_F(MailboxSync, NoUnreadMessagesFetchTheHistoryFromAnEmptyCursor)
{
    service.addMessage("u-alice", "old");
    service.markRead("u-alice", "alice");
    mailbox->sync();
    ASSERT_TRUE(settled());
    EXPECT_EQ(mailbox->getState(), Mailbox::StateSynced);
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(contents(), std::vector<std::string>{"old"});
    const auto history = fake.requestsTo(inbox());
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].query, "backwards=true");
}

TEST_F(MailboxSync, AFailedHistoryFetchIsRepeatedAloneFromTheSameCursor)
{
    const std::string first = service.addMessage("u-alice", "new1");
    const std::string historyPath = inbox() + "/" + cursorOf(first);
    fake.queueAnswer("GET", historyPath, FakeAnswer::withStatus(500, "{}"));
    mailbox->sync();
    ASSERT_TRUE(settled());
    EXPECT_EQ(mailbox->getState(), Mailbox::StateNotSynced);
    EXPECT_EQ(contents(), std::vector<std::string>{"new1"});

    mailbox->sync();
    ASSERT_TRUE(settled());
    EXPECT_EQ(mailbox->getState(), Mailbox::StateSynced);
    EXPECT_EQ(fake.requestCount(inbox() + "/unread"), 1u);
    EXPECT_EQ(fake.requestCount(historyPath), 2u);
    EXPECT_EQ(states, (std::vector<Mailbox::StateType>{Mailbox::StateSyncing, Mailbox::StateNotSynced,
                                                       Mailbox::StateSyncing, Mailbox::StateSynced}));
}

TEST_F(MailboxSync, AContentResetFailsTheSyncAndNoContentSucceeds)
{
    fake.queueAnswer("GET", inbox() + "/unread", FakeAnswer::withStatus(205, ""));
    mailbox->sync();
    ASSERT_TRUE(settled());
    EXPECT_EQ(mailbox->getState(), Mailbox::StateNotSynced);
    mailbox->sync();
    ASSERT_TRUE(settled());
    EXPECT_EQ(mailbox->getState(), Mailbox::StateSynced);  // 204 to both phases
    EXPECT_TRUE(mailbox->getMessages().empty());
}

TEST_F(MailboxSync, MonitoringSynchronisesEverySixtySeconds)
{
    mailbox->startMonitoring();
    mailbox->startMonitoring();
    ASSERT_TRUE(settled());
    EXPECT_EQ(fake.requestCount(inbox() + "/unread"), 1u);
    pumpFor(59.0);
    EXPECT_EQ(fake.requestCount(inbox() + "/unread"), 1u);
    pumpFor(1.2);
    ASSERT_TRUE(pumpUntil([this]() { return fake.requestCount(inbox() + "/unread") == 2; }));
    ASSERT_TRUE(settled());
    pumpFor(60.2);
    ASSERT_TRUE(pumpUntil([this]() { return fake.requestCount(inbox() + "/unread") == 3; }));
    ASSERT_TRUE(settled());
    mailbox->stopMonitoring();
    mailbox->stopMonitoring();
    pumpFor(120.0);
    drainEvents();
    EXPECT_EQ(fake.requestCount(inbox() + "/unread"), 3u);
}

TEST_F(MailboxSync, SendAndEraseReportThroughTheirCallbacks)
{
    std::vector<std::string> calls;
    auto success = [&]() { calls.push_back("ok"); };
    auto failure = [&](Mailbox::ErrorCode code) { calls.push_back("failed " + std::to_string(code)); };

    mailbox->erase("", success, failure);
    mailbox->send("", "hello", success, failure);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed 1", "failed 1"}));
    EXPECT_THROW(mailbox->send("bob", "", success, failure), svc::Exception);
    EXPECT_EQ(fake.server().requestCount(), 0u);

    service.addActor("u-bob", "bob");
    mailbox->send("bob", "hello", success, failure);
    ASSERT_TRUE(pumpUntil([&]() { return calls.size() == 3; }));
    fake.queueAnswer("POST", service.messagePath("u-bob"), FakeAnswer::withStatus(403, "{}"));
    mailbox->send("bob", "again", success, failure);
    ASSERT_TRUE(pumpUntil([&]() { return calls.size() == 4; }));
    EXPECT_EQ(calls[2], "ok");
    EXPECT_EQ(calls[3], "failed 2");
    ASSERT_EQ(service.messagesOf("u-bob").size(), 1u);
    EXPECT_EQ(service.messagesOf("u-bob")[0].content, "hello");
    EXPECT_TRUE(mailbox->getMessages().empty());

    const std::string id = service.addMessage("u-alice", "mine");
    mailbox->sync();
    ASSERT_TRUE(settled());
    ASSERT_EQ(mailbox->getMessages().size(), 1u);
    fake.queueAnswer("DELETE", inbox(), FakeAnswer::closed());
    mailbox->erase(id, success, failure);
    mailbox->erase(id, success, failure);
    ASSERT_TRUE(pumpUntil([&]() { return calls.size() == 6; }));
    EXPECT_EQ(calls[4], "failed 3");
    EXPECT_EQ(calls[5], "ok");
    EXPECT_TRUE(mailbox->getMessages().empty());
}

TEST(MailboxStorage, ErasingRemovesOnlyTheLastMessageWithTheId)
{
    svc::MailboxStorage storage;
    storage.push_back(Message("k", "a", "", "", "f", "first", 0, {}));
    storage.push_back(Message("k", "b", "", "", "f", "other", 0, {}));
    storage.push_back(Message("k", "a", "", "", "f", "second", 0, {}));
    storage.erase(std::string("a"));
    ASSERT_EQ(storage.size(), 2u);
    EXPECT_EQ(storage[0].getContent(), "first");
    EXPECT_EQ(storage[1].getContent(), "other");
    storage.erase(std::string("none"));
    EXPECT_EQ(storage.size(), 2u);
}
