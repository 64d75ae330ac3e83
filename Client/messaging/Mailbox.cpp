/*
 * Keeps the local message list in step with the server by fetches through one Messaging object,
 * whose callbacks change the state held in Impl. sync() picks the fetch from phase: unread
 * messages first, then the history, and unread messages alone once both have arrived. The state
 * stays StateSyncing from the start of a run to its last callback, which bars a second run
 * meanwhile. Monitoring calls the same sync() from a timer. Sending and deleting leave that state
 * alone.
 */
#include "Client/messaging/Mailbox.h"

#include "Client/core/Timer.h"
#include "Client/identity/Identity.h"
#include "Client/messaging/Messaging.h"

namespace svc {

namespace {

const int MonitoringSeconds = 60;

Mailbox::ErrorCode mailboxErrorOf(Messaging::ErrorCode code)
{
    switch (code)
    {
    case Messaging::ContentReset:
    case Messaging::InvalidParameters:
        return Mailbox::ErrorInvalidRequest;
    case Messaging::PermissionDenied:
        return Mailbox::ErrorPermissionDenied;
    case Messaging::RequestFailed:
    case Messaging::NetworkError:
        return Mailbox::ErrorRequestFailed;
    }
    return Mailbox::ErrorUnknown;
}

}

class Mailbox::Impl
{
public:
    explicit Impl(IdentityLevel2* identity)
        : actor("u"), messaging(std::make_unique<Messaging>(identity, "messaging"))
    {
    }

    ~Impl()
    {
        // The service goes first: none of its results reaches this object afterwards.
        messaging.reset();
    }

    // The new state is stored before the callback runs, so getState() inside it agrees with its
    // argument. An unchanged state is not reported.
    void setState(StateType next)
    {
        if (state == next)
            return;
        state = next;
        if (stateCallback)
            stateCallback(next);
    }

    void sync()
    {
        if (state == StateSyncing)
            return;
        // Set before the fetch is queued, so a sync() made from the state callback returns at the
        // check above.
        setState(StateSyncing);
        if (phase == 0)
            doFullSyncPhase1();
        else if (phase == 1)
            doFullSyncPhase2();
        else
            doUnreadSync();
    }

    // Success goes straight on to phase 2 without leaving StateSyncing. On failure phase stays 0
    // and the next sync() starts here again.
    void doFullSyncPhase1()
    {
        messaging->fetch(
            actor, "unread", Messaging::Forwards, 0,
            [this](const std::vector<Message>& received) {
                appendUnread(received);
                // The history is fetched from the first unread message; with none, the empty
                // cursor makes fetch leave the cursor out of the path.
                cursor = received.empty() ? std::string() : received.front().getCursor();
                phase = 1;
                doFullSyncPhase2();
            },
            [this](Messaging::ErrorCode) { setState(StateNotSynced); });
    }

    // A failure keeps phase at 1 and the cursor as it was, so the next sync() asks for the history
    // alone and does not repeat phase 1.
    void doFullSyncPhase2()
    {
        messaging->fetch(
            actor, cursor, Messaging::Backwards, 0,
            [this](const std::vector<Message>& history) {
                phase = 2;
                // These go in front of the unread messages already in the list, and
                // messagesCallback is not called for them.
                messages.insert(messages.begin(), history.begin(), history.end());
                setState(StateSynced);
            },
            [this](Messaging::ErrorCode) { setState(StateNotSynced); });
    }

    void doUnreadSync()
    {
        messaging->fetch(
            actor, "unread", Messaging::Forwards, 0,
            [this](const std::vector<Message>& received) {
                appendUnread(received);
                setState(StateSynced);
            },
            [this](Messaging::ErrorCode) { setState(StateNotSynced); });
    }

    void appendUnread(const std::vector<Message>& received)
    {
        if (received.empty())
            return;
        messages.insert(messages.end(), received.begin(), received.end());
        if (messagesCallback)
            messagesCallback(received);
    }

    void startMonitoring()
    {
        if (monitoring)
            return;
        monitoring = true;
        sync();
        // Each tick starts the next 60 seconds itself. A tick that finds a synchronisation running
        // changes nothing, as sync() returns at once.
        timer.setCallback([this]() {
            sync();
            timer.start(MonitoringSeconds);
        });
        timer.start(MonitoringSeconds);
    }

    void stopMonitoring()
    {
        if (!monitoring)
            return;
        monitoring = false;
        timer.stop();
    }

    void send(const std::string& accountId, const std::string& content, const Success& onSuccess,
              const Failure& onFailure)
    {
        // Built before the account id is looked at, so an empty content throws even when the id is
        // empty too.
        auto message = std::make_shared<Message>(content);
        if (accountId.empty())
        {
            if (onFailure)
                onFailure(ErrorInvalidRequest);
            return;
        }
        // The callbacks own the message: it lives until one of them has run or the service is gone.
        messaging->tell(
            Messaging::ActorHandle("u", accountId), message.get(),
            [message, onSuccess](Message&) {
                if (onSuccess)
                    onSuccess();
            },
            [message, onFailure](Messaging::ErrorCode code) {
                if (onFailure)
                    onFailure(mailboxErrorOf(code));
            });
    }

    // The local copy is removed once the server has confirmed; after a failure the list is
    // unchanged.
    void erase(const std::string& messageId, const Success& onSuccess, const Failure& onFailure)
    {
        if (messageId.empty())
        {
            if (onFailure)
                onFailure(ErrorInvalidRequest);
            return;
        }
        messaging->deleteMessage(
            actor, messageId,
            [this, messageId, onSuccess]() {
                messages.erase(messageId);
                if (onSuccess)
                    onSuccess();
            },
            [onFailure](Messaging::ErrorCode code) {
                if (onFailure)
                    onFailure(mailboxErrorOf(code));
            });
    }

    Messaging::ActorHandle actor;
    StateType state = StateNotSynced;
    bool monitoring = false;
    // 0: nothing fetched yet; 1: unread messages in, history still due; 2: both in. It does not go
    // back.
    int phase = 0;
    std::string cursor;
    StateCallback stateCallback;
    MessagesCallback messagesCallback;
    Timer timer;
    MailboxStorage messages;
    std::unique_ptr<Messaging> messaging;
};

// A null Identity is passed on as a null IdentityLevel2, so both constructors meet the same check
// in Messaging::Impl.
Mailbox::Mailbox(Identity* identity)
    : Mailbox(identity == nullptr ? static_cast<IdentityLevel2*>(nullptr) : identity->getIdentityLevel2())
{
}

Mailbox::Mailbox(IdentityLevel2* identity) : m_impl(std::make_unique<Impl>(identity)) {}

// Defaulted here, where Impl is complete, as std::unique_ptr needs that to delete it.
Mailbox::~Mailbox() = default;

Mailbox::StateType Mailbox::getState() const
{
    return m_impl->state;
}

void Mailbox::setStateCallback(const StateCallback& callback)
{
    m_impl->stateCallback = callback;
}

void Mailbox::setMessagesCallback(const MessagesCallback& callback)
{
    m_impl->messagesCallback = callback;
}

void Mailbox::send(const std::string& accountId, const std::string& content, const Success& onSuccess,
                   const Failure& onFailure)
{
    m_impl->send(accountId, content, onSuccess, onFailure);
}

void Mailbox::erase(const std::string& messageId, const Success& onSuccess, const Failure& onFailure)
{
    m_impl->erase(messageId, onSuccess, onFailure);
}

// The live list, not a copy: a later synchronisation or erase can invalidate references and
// iterators into it.
const MailboxStorage& Mailbox::getMessages() const
{
    return m_impl->messages;
}

void Mailbox::sync()
{
    m_impl->sync();
}

void Mailbox::startMonitoring()
{
    m_impl->startMonitoring();
}

void Mailbox::stopMonitoring()
{
    m_impl->stopMonitoring();
}

}
