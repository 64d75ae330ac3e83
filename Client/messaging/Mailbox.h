#pragma once
// The signed-in player's inbox on the "messaging" service: a local list of the
// messages of the player's own actor, brought up to date by a two-phase full
// synchronisation (unread messages, then the history before them) and then
// by unread-only ones, optionally every 60 seconds; it sends text messages to
// other players and deletes messages. Used on the pumping thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/messaging/MailboxStorage.h"

namespace svc {

class Identity;
class IdentityLevel2;

class Mailbox
{
public:
    enum StateType : int32_t
    {
        StateNotSynced = 0,
        StateSyncing = 1,
        StateSynced = 2,
    };

    enum ErrorCode : int32_t
    {
        ErrorUnknown = 0,
        ErrorInvalidRequest = 1,
        ErrorPermissionDenied = 2,
        ErrorRequestFailed = 3,
    };

    using StateCallback = std::function<void(StateType)>;
    using MessagesCallback = std::function<void(const std::vector<Message>&)>;
    using Success = std::function<void()>;
    using Failure = std::function<void(ErrorCode)>;

    // A null identity throws the messaging service's svc::Exception.
    explicit Mailbox(Identity* identity);
    explicit Mailbox(IdentityLevel2* identity);
    ~Mailbox();
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    StateType getState() const;
    void setStateCallback(const StateCallback& callback);
    void setMessagesCallback(const MessagesCallback& callback);

    // To the user actor of the account. An empty account id fails with
    // ErrorInvalidRequest within the call; an empty content throws.
    void send(const std::string& accountId, const std::string& content, const Success& onSuccess,
              const Failure& onFailure);
    // An empty id fails with ErrorInvalidRequest within the call.
    void erase(const std::string& messageId, const Success& onSuccess, const Failure& onFailure);
    const MailboxStorage& getMessages() const;

    // Starts one synchronisation unless one is running.
    void sync();
    void startMonitoring();
    void stopMonitoring();

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}
